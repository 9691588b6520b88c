// SPDX-License-Identifier: MIT
#include "backgroundpicture.h"

#include <QPainter>

namespace korvan {

BackgroundPicture::BackgroundPicture(const QString& file, QWidget* parent)
    : QWidget(parent), renderer_(file) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Not opaque, so Qt paints what lies behind first and the picture's transparent parts show it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BackgroundPicture::paintEvent(QPaintEvent* /*event*/) {
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || !qFuzzyCompare(cache_.devicePixelRatio(), ratio)) {
        const QSize natural = renderer_.defaultSize();
        // Sized in device pixels: a natural size of 400 by 300 at ratio 1.5 gives 600 by 450.
        cache_ = QPixmap((QSizeF(natural) * ratio).toSize());
        cache_.fill(Qt::transparent);
        QPainter painter(&cache_);
        renderer_.render(&painter, QRectF(QPointF(0, 0), QSizeF(cache_.size())));
        painter.end();
        // Set only after rendering, which worked in device pixels; drawPixmap then covers the
        // natural size again.
        cache_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
}

}  // namespace korvan
