// SPDX-License-Identifier: MIT
#include "form1.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTimer>

#include "windowplacement.h"

namespace korvan {

namespace {

QPixmap SplashPicture(qreal pixelRatio) {
    QSvgRenderer renderer(QStringLiteral(":/assets/splash.svg"));
    const QSize size = renderer.defaultSize();
    QPixmap picture(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

}  // namespace

Form1::Form1(std::chrono::milliseconds delay)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      Timer1_(new QTimer(this)),
      Image1_(new QLabel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The program must not end in the moment between the splash and the main window.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(ClientSize + QSize(2 * Border, 2 * Border));

    // At its natural size from the top-left corner; the client area cuts off the rest.
    Image1_->setGeometry(QRect(QPoint(Border, Border), ClientSize));
    Image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1_->setPixmap(SplashPicture(devicePixelRatioF()));
    Image1_->setAttribute(Qt::WA_TransparentForMouseEvents);

    Timer1_->setSingleShot(true);
    Timer1_->setInterval(delay);
    connect(Timer1_, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

void Form1::Start() {
    CentreOnScreen(*this);
    show();
    Timer1_->start();
}

void Form1::Timer1_Timer() {
    unloading_ = true;
    close();  // deletes the splash later, once control is back in the event loop
    emit timeUp();
}

void Form1::paintEvent(QPaintEvent* /*event*/) {
    // The picture covers all but the border. Filled rather than outlined, the border reaches the
    // window's last pixels also on a screen scaled by a fraction.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

// The splash takes no input: clicks and keys neither close it nor shorten its time.
void Form1::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void Form1::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void Form1::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
void Form1::keyPressEvent(QKeyEvent* event) {
    event->accept();
}
void Form1::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace korvan
