// SPDX-License-Identifier: MIT
#pragma once
// The help footer: one line of text that grows downward when a text needs more lines.

#include <QLabel>

namespace korvan {

class FooterLabel : public QLabel {
    Q_OBJECT

  public:
    // `lineHeight` is the design height, which the label never goes below.
    explicit FooterLabel(int lineHeight, QWidget* parent = nullptr);

    // Replaces the text and fits the height to the wrapped text; the width stays.
    void ShowText(const QString& text);

  private:
    int lineHeight_;
};

}  // namespace korvan
