// SPDX-License-Identifier: MIT
#include "backgroundpicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <utility>

#include "windowfont.h"

namespace korvan {

// Paints a vector picture through a cached pixmap, then draws the texts over it in the order they
// were added. AddText fits each font once, so paintEvent only positions and draws. The cache is
// filled at the first paint and reused until the pixel ratio changes.
BackgroundPicture::BackgroundPicture(const QString& file, QWidget* parent)
    : QWidget(parent), renderer_(file) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BackgroundPicture::AddText(PaintedText text) {
    text.font = FittedFont(text.font, text.text, QSizeF(text.width, 0));
    texts_.push_back(std::move(text));
    update();
}

void BackgroundPicture::paintEvent(QPaintEvent* /*event*/) {
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || !qFuzzyCompare(cache_.devicePixelRatio(), ratio)) {
        const QSize natural = renderer_.defaultSize();
        // Sized in device pixels: a 400 by 300 picture at ratio 1.5 gets a 600 by 450 pixmap.
        cache_ = QPixmap((QSizeF(natural) * ratio).toSize());
        cache_.fill(Qt::transparent);
        QPainter painter(&cache_);
        renderer_.render(&painter, QRectF(QPointF(0, 0), QSizeF(cache_.size())));
        painter.end();
        // Set only after rendering, which used raw pixels; the pixmap now draws at its natural
        // size.
        cache_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PaintedText& text : texts_) {
        painter.setFont(text.font);
        QPointF origin = text.origin;
        if (text.centred) {
            // With an advance of 80, an origin at x 200 moves to 160.
            origin.rx() -= QFontMetricsF(text.font).horizontalAdvance(text.text) / 2;
        }
        painter.setPen(text.ground);
        for (const QPointF& offset : text.groundOffsets) {
            painter.drawText(origin + offset, text.text);
        }
        painter.setPen(text.colour);
        painter.drawText(origin, text.text);
    }
}

}  // namespace korvan
