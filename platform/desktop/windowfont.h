// SPDX-License-Identifier: MIT
#pragma once
// The faces the windows are designed in.

#include <QFont>
#include <QString>

namespace korvan {

// `family` at `points`; where it is not installed Arial, then Liberation Sans, which has Arial's
// metrics, then any sans-serif face.
QFont DesignFont(const QString& family, qreal points, bool bold);

// The face of the main window and the extension dialog.
inline QFont ArialFont(qreal points, bool bold) {
    return DesignFont(QStringLiteral("Arial"), points, bold);
}

}  // namespace korvan
