// SPDX-License-Identifier: MIT
#include "aboutwindow.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "controlplacement.h"
#include "dialogbutton.h"
#include "focusmarks.h"
#include "twips.h"
#include "windowbackground.h"
#include "windowfont.h"
#include "windowplacement.h"

namespace korvan {

AboutWindow::AboutWindow()
    : QDialog(nullptr, FixedDialogFlags),
      Picture1_(new QWidget(this)),
      Quit_(new DialogButton(QStringLiteral("&OK"), this)),
      Title_(new QLabel(QStringLiteral("KORVAN - 1.31"), this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("About Korvan"));
    FillBackground(*this, QColor(128, 128, 128));
    MarkFocusFromTheStart(*this);

    Place(Picture1_, "Picture1", Twips(480, 1575, 8535, 4335));
    FillBackground(*Picture1_, QColor(0, 128, 128));

    Place(Quit_, "Quit", Twips(8040, 6120, 975, 495));
    Quit_->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    Quit_->setDefault(true);

    Place(Title_, "Title", Twips(120, 120, 9255, 375));
    Title_->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    Title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Quit_->setFocus();
    connect(Quit_, &QPushButton::clicked, this, &AboutWindow::close);
    FitTexts(*this);
}

void AboutWindow::Open() {
    ShowAtOuterSize(*this, OuterSize);
}

// QDialog's own handler would call reject(), which here calls close() again; accepting directly
// keeps the two from depending on each other.
void AboutWindow::closeEvent(QCloseEvent* event) {
    event->accept();
}

// Escape arrives here, and so takes the same path as OK.
void AboutWindow::reject() {
    close();
}

}  // namespace korvan
