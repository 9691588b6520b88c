// SPDX-License-Identifier: MIT
#include "programicon.h"

namespace korvan {

QIcon ProgramIcon() {
    // The name the package installs the icon under in the hicolor theme. Without it, Qt's SVG icon
    // engine draws the built-in vector file at whatever size is asked for.
    return QIcon::fromTheme(QStringLiteral("com.korvan.Korvan"),
                            QIcon(QStringLiteral(":/assets/korvan.svg")));
}

}  // namespace korvan
