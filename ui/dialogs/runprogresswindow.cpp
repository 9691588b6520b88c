// SPDX-License-Identifier: MIT
#include "runprogresswindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <utility>

#include "dialogbutton.h"
#include "focusmarks.h"
#include "windowplacement.h"

namespace korvan {

namespace {

constexpr int TextWidth = 400;
constexpr int TextLines = 3;  // the count, what the run waits for, the time left or the stop

int ClampToInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

RunProgressWindow::RunProgressWindow(QWidget* over, std::function<void()> stop)
    : QDialog(over, FixedDialogFlags),
      stop_(std::move(stop)),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      stopButton_(new DialogButton(QStringLiteral("&Stop"), this)) {
    setObjectName(QStringLiteral("RunProgress"));
    setWindowTitle(QStringLiteral("Renaming"));
    setWindowModality(Qt::NonModal);
    MarkFocusFromTheStart(*this);
    text_->setObjectName(QStringLiteral("ProgressText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setFixedWidth(TextWidth);
    // Room for every line from the start: the window keeps its size as the lines come and go.
    text_->setMinimumHeight(text_->fontMetrics().lineSpacing() * TextLines);
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    stopButton_->setObjectName(QStringLiteral("Stop"));
    stopButton_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(stopButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(stopButton_, &QPushButton::clicked, this, [this] { stop_(); });
    stopButton_->setFocus();
}

void RunProgressWindow::Show(const QString& text, std::size_t done, std::size_t total) {
    text_->setText(text);
    bar_->setRange(0, ClampToInt(total));
    bar_->setValue(ClampToInt(done));
    if (placed_) {
        return;
    }
    placed_ = true;
    if (const QWidget* over = parentWidget(); over != nullptr && over->isVisible()) {
        PlaceOver(*over);
    }
    show();
}

QString RunProgressWindow::Fitted(const QString& head, const QString& tail) const {
    const QFontMetrics metrics = text_->fontMetrics();
    return head + metrics.elidedText(tail, Qt::ElideMiddle,
                                     std::max(0, TextWidth - metrics.horizontalAdvance(head)));
}

void RunProgressWindow::PlaceOver(const QWidget& over) {
    // Placed by hand, once: a dialog left to place itself is centred again over its parent at
    // each showing, wherever that parent is then, or is not.
    adjustSize();
    const QRect frame = over.frameGeometry();
    QPoint corner = frame.center() - QPoint(width() / 2, height() / 2);
    // Kept on the screen's available area, but only where one is known: clamped to an empty area,
    // a window lands in the screen's corner, its title bar under a panel.
    if (const QScreen* screen = over.screen();
        screen != nullptr && !screen->availableGeometry().isEmpty()) {
        const QRect area = screen->availableGeometry();
        corner.setX(
            std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - width())));
        corner.setY(
            std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(corner);
}

void RunProgressWindow::reject() {
    stop_();  // Esc: the window stays until the run has ended
}

void RunProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    stop_();
}

}  // namespace korvan
