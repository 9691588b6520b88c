#include "programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace korvan {

namespace {

QIcon PencilIcon() {
    QSvgRenderer renderer(QStringLiteral(":/assets/korvan.svg"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon ProgramIcon() {
    // The name the package installs the icon under in the hicolor theme.
    return QIcon::fromTheme(QStringLiteral("com.korvan.Korvan"), PencilIcon());
}

}  // namespace korvan
