// SPDX-License-Identifier: MIT
#pragma once
// The faces the windows are designed in, and their sizes fitted to the places of the texts.

#include <QFont>
#include <QSizeF>
#include <QString>

class QWidget;

namespace korvan {

// `family` at `points`; where it is not installed Arial, then Liberation Sans, which has Arial's
// metrics, then any sans-serif face.
QFont DesignFont(const QString& family, qreal points, bool bold);

// The face of the main window and the extension dialog.
inline QFont ArialFont(qreal points, bool bold) {
    return DesignFont(QStringLiteral("Arial"), points, bold);
}

// `font` at the largest size not above its own at which `text`, laid out with `flags` (such as
// Qt::TextShowMnemonic or Qt::TextWordWrap), fits inside `place`: its width, and where the text
// wraps its height too. The windows are laid out for Arial's metrics; a wider face that stands in
// for it would run texts past their places. Steps of a quarter point, or of a pixel for a font
// sized in pixels, down to 1.
QFont FittedFont(QFont font, const QString& text, const QSizeF& place, int flags = 0);

// Fits the font of every label and push button inside `window` to its text and its place, as
// laid out at the time of the call.
void FitTexts(QWidget& window);

}  // namespace korvan
