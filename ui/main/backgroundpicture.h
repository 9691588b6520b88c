// SPDX-License-Identifier: MIT
#pragma once
// A picture drawn from a vector file at its natural size, from the top-left corner.

#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

namespace korvan {

// Rendered again whenever the device pixel ratio changes, so it stays crisp on any screen. It
// takes neither focus nor mouse events: the widgets in front of it do.
class BackgroundPicture : public QWidget {
    Q_OBJECT

  public:
    explicit BackgroundPicture(const QString& file, QWidget* parent = nullptr);

    QSize pictureSize() const { return renderer_.defaultSize(); }
    bool isValid() const { return renderer_.isValid(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QSvgRenderer renderer_;
    QPixmap cache_;  // the picture at the ratio it was last drawn for
};

}  // namespace korvan
