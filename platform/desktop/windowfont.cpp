// SPDX-License-Identifier: MIT
#include "windowfont.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRectF>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

namespace korvan {

namespace {

// The flags have to be the ones the widget draws with: under Qt::TextShowMnemonic the ampersand of
// "&Open" takes no width, without it the ampersand is measured as a character.
bool Fits(const QFont& font, const QString& text, const QSizeF& place, int flags) {
    // Tall enough for any text: the height is compared below, and only for wrapped text.
    const QRectF room(0, 0, place.width(), 1e6);
    const QSizeF size = QFontMetricsF(font).boundingRect(room, flags, text).size();
    return size.width() <= place.width() &&
           ((flags & Qt::TextWordWrap) == 0 || size.height() <= place.height());
}

// Where a push button's style draws its text: inside its bevel.
QRect TextArea(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    // A style may set aside room for a default button's frame, which narrows the contents.
    if (button.isDefault()) {
        option.features |= QStyleOptionButton::DefaultButton;
    }
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

void FitLabel(QLabel& label) {
    // Markup would be measured as if its tags were visible characters.
    if (label.textFormat() == Qt::RichText || label.text().isEmpty()) {
        return;
    }
    const int margin = label.margin();
    // contentsRect() leaves out the frame but not the label's own margin.
    const QRect place = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    int flags = static_cast<int>(label.alignment());
    if (label.wordWrap()) {
        flags |= Qt::TextWordWrap;
    }
    // QLabel reads "&" as a mnemonic mark only when it has a buddy; otherwise it shows the
    // character.
    if (label.buddy() != nullptr) {
        flags |= Qt::TextShowMnemonic;
    }
    label.setFont(FittedFont(label.font(), label.text(), place.size(), flags));
}

void FitButton(QPushButton& button) {
    button.setFont(
        FittedFont(button.font(), button.text(), TextArea(button).size(), Qt::TextShowMnemonic));
}

}  // namespace

QFont DesignFont(const QString& family, qreal points, bool bold) {
    QStringList families{family, QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    // Asking for Arial itself would list it twice.
    families.removeDuplicates();
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont FittedFont(QFont font, const QString& text, const QSizeF& place, int flags) {
    // A QFont sized in points reports a pixel size of -1, so this tells which unit to step in.
    const bool inPixels = font.pixelSize() > 0;
    while (!Fits(font, text, place, flags)) {
        if (inPixels) {
            if (font.pixelSize() <= 1) {
                break;
            }
            font.setPixelSize(font.pixelSize() - 1);
        } else {
            if (font.pointSizeF() <= 1) {
                break;
            }
            // The clamp makes 1 the last size tried: 1.1 becomes 1.0, not 0.85, and is returned
            // even if the text still overflows.
            font.setPointSizeF(std::max(1.0, font.pointSizeF() - 0.25));
        }
    }
    return font;
}

// Fonts only shrink here, starting from their current size: a later call after a text gets shorter
// or a place wider does not enlarge them again.
void FitTexts(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        FitLabel(*label);
    }
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        FitButton(*button);
    }
}

}  // namespace korvan
