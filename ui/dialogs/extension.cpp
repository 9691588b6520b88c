// SPDX-License-Identifier: MIT
#include "extension.h"

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <utility>

#include "alttyping.h"
#include "controlplacement.h"
#include "dialogbutton.h"
#include "focusmarks.h"
#include "twips.h"
#include "windowbackground.h"
#include "windowfont.h"
#include "windowplacement.h"

namespace korvan {

Extension::Extension(RenameHost& host, RunTiming timing)
    : QDialog(nullptr, FixedDialogFlags),
      workflow_(host, std::move(timing)),
      Command2_(new DialogButton(QStringLiteral("&forget it!"), this)),
      Command1_(new DialogButton(QStringLiteral("&Proceed"), this)),
      ChangeString_(new QLineEdit(this)),
      Label1_(new QLabel(this)),
      Label5_(new QLabel(QStringLiteral("What To Do ?"), this)),
      ChangeNote1_(new QLabel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Extension"));
    setWindowTitle(QStringLiteral("EXTENSION FILE NAME"));
    FillBackground(*this, QColor(192, 192, 192));
    MarkFocusFromTheStart(*this);

    Place(Command2_, "Command2", Twips(4200, 2520, 2055, 495));
    Command2_->setFont(ArialFont(9.75, false));
    // Enter anywhere in the dialog means Proceed, even with the focus on this button.
    Command2_->setAutoDefault(false);

    Place(Command1_, "Command1", Twips(1440, 2520, 2055, 495));
    Command1_->setFont(ArialFont(9.75, true));
    Command1_->setDefault(true);

    Place(ChangeString_, "ChangeString", Twips(480, 1320, 6495, 375));
    ChangeString_->setText(QStringLiteral("*"));
    // The file system, not the box, refuses an extension that is too long.
    ChangeString_->setMaxLength(std::numeric_limits<int>::max());
    AltTypingFilter::Install(*ChangeString_);

    Place(Label1_, "Label1", Twips(480, 720, 6495, 495));
    Label1_->setText(
        QStringLiteral("Rename the selected files sequentially using the following string as "
                       "the extension for that file(s).   [up to 255 characters long]"));
    Label1_->setFont(ArialFont(9.75, true));
    Label1_->setWordWrap(true);
    Label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Place(Label5_, "Label5", Twips(1920, 120, 3855, 375));
    Label5_->setFont(ArialFont(18, true));
    Label5_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Place(ChangeNote1_, "ChangeNote1", Twips(480, 1800, 6495, 495));
    ChangeNote1_->setText(
        QStringLiteral("Fill this box with an asterisk if you want to keep the file(s) "
                       "extension(s) untouched.  Leaving it blank will generate target file(s) "
                       "with no extension."));
    ChangeNote1_->setFont(ArialFont(9, false));
    ChangeNote1_->setWordWrap(true);
    ChangeNote1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The labels above and below the box say what it is for; a screen reader hears them as its
    // label and its description.
    Label1_->setBuddy(ChangeString_);
    ChangeString_->setAccessibleName(QStringLiteral("extension"));
    ChangeString_->setAccessibleDescription(ChangeNote1_->text());

    setTabOrder(ChangeString_, Command1_);
    setTabOrder(Command1_, Command2_);

    connect(Command1_, &QPushButton::clicked, this, &Extension::Proceed);
    connect(Command2_, &QPushButton::clicked, this, &Extension::ForgetIt);
    FitTexts(*this);
}

void Extension::Open() {
    const bool fresh = !isVisible();
    ShowAtOuterSize(*this, OuterSize);
    // An open dialog comes back as the user left it.
    if (fresh) {
        ChangeString_->setFocus();
        ChangeString_->selectAll();
    }
}

void Extension::Proceed() {
    if (running_) {
        return;
    }
    if (!workflow_.HostAlive()) {
        close();
        return;
    }
    running_ = true;
    workflow_.Proceed(ChangeString_->text().toStdString(), *this, [this] {
        running_ = false;
        close();
    });
}

void Extension::ForgetIt() {
    close();
}

void Extension::closeEvent(QCloseEvent* event) {
    // The progress window stands over the dialog until the run has ended.
    if (running_) {
        event->ignore();
        return;
    }
    event->accept();
}

void Extension::reject() {
    close();
}

}  // namespace korvan
