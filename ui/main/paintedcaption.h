// SPDX-License-Identifier: MIT
#pragma once
// The caption of a control whose text is already painted into the window's background picture.
// It draws nothing and lets the mouse through; it is there to be the control's label for a
// screen reader, which reads a drop-down list by its label and its current entry.

#include <QLabel>

namespace korvan {

class PaintedCaption : public QLabel {
    Q_OBJECT

  public:
    PaintedCaption(const QString& text, QWidget* buddy, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace korvan
