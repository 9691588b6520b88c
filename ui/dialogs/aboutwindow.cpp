#include "aboutwindow.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include "dialogbutton.h"
#include "focusmarks.h"
#include "windowfont.h"
#include "windowplacement.h"

namespace korvan {

namespace {

void Fill(QWidget& widget, const QColor& background) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace

AboutWindow::AboutWindow()
    : QDialog(nullptr, FixedDialogFlags),
      Picture1_(new QWidget(this)),
      Quit_(new DialogButton(QStringLiteral("&OK"), this)),
      Title_(new QLabel(QStringLiteral("KORVAN - 1.31"), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Korvan"));
    Fill(*this, QColor(128, 128, 128));
    MarkFocusFromTheStart(*this);

    // Positions at 15 twips per pixel.
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setGeometry(32, 105, 569, 289);
    Fill(*Picture1_, QColor(0, 128, 128));

    Quit_->setObjectName(QStringLiteral("Quit"));
    Quit_->setGeometry(536, 408, 65, 33);
    Quit_->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    Quit_->setDefault(true);

    Title_->setObjectName(QStringLiteral("Title"));
    Title_->setGeometry(8, 8, 617, 25);
    Title_->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    Title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Quit_->setFocus();
    connect(Quit_, &QPushButton::clicked, this, &AboutWindow::close);
}

void AboutWindow::Open() {
    ShowAtOuterSize(*this, OuterSize);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    event->accept();
}

void AboutWindow::reject() {
    close();
}

}  // namespace korvan
