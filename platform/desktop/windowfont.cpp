// SPDX-License-Identifier: MIT
#include "windowfont.h"

#include <QStringList>

namespace korvan {

// Builds the font from an ordered fallback list; asking for "Arial" itself gives Arial, Liberation
// Sans, since the repeated entry is dropped.
QFont DesignFont(const QString& family, qreal points, bool bold) {
    QStringList families{family, QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    families.removeDuplicates();
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace korvan
