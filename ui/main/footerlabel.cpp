// SPDX-License-Identifier: MIT
#include "footerlabel.h"

#include <algorithm>

namespace korvan {

FooterLabel::FooterLabel(int lineHeight, QWidget* parent)
    : QLabel(parent), lineHeight_(lineHeight) {
    // heightForWidth, which ShowText relies on, gives a usable height only with word wrap on.
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void FooterLabel::ShowText(const QString& text) {
    setText(text);
    // With a line height of 16, a text needing 40 gets 40 and one needing 13 gets 16.
    resize(width(), std::max(lineHeight_, heightForWidth(width())));
}

}  // namespace korvan
