// SPDX-License-Identifier: MIT
#include "dialogopener.h"

#include <QWidget>
#include <utility>

#include "aboutwindow.h"
#include "extension.h"
#include "renamehost.h"
#include "windowplacement.h"

namespace korvan {

DialogOpener::DialogOpener(QWidget& window, RenameHost& host, RunTiming timing)
    : QObject(&window), window_(window), host_(host), timing_(std::move(timing)) {}

DialogOpener::~DialogOpener() {
    // The main window is going. A dialog left in the taskbar would keep the program running
    // with nothing on the screen, and nothing of the program would lead back to it.
    for (QWidget* window :
         {static_cast<QWidget*>(extension_.data()), static_cast<QWidget*>(about_.data())}) {
        if (window != nullptr && window->isMinimized()) {
            BringToFront(*window);
        }
    }
}

void DialogOpener::OpenExtension() {
    if (extension_ == nullptr) {
        extension_ = new Extension(host_, timing_);
        KeepAbove(*extension_, window_);
    }
    extension_->Open();
}

void DialogOpener::OpenAbout() {
    if (about_ == nullptr) {
        about_ = new AboutWindow;
        KeepAbove(*about_, window_);
    }
    about_->Open();
}

}  // namespace korvan
