// SPDX-License-Identifier: MIT
#pragma once
// Opens the extension dialog and the About window for the main window. A child of the main
// window; the windows it opens are top-level windows of their own, transient for the main window
// so that window managers keep them above it, and outlive it; when it goes it brings back the
// ones the user had minimised.

#include <QObject>
#include <QPointer>

#include "runprogress.h"

class QWidget;

namespace korvan {

class AboutWindow;
class Extension;
class RenameHost;

class DialogOpener : public QObject {
    Q_OBJECT

  public:
    // A child of `window`; the extension dialog works on `host`. The main window's RENAME and
    // ABOUT requests are connected to the openers by WireDialogs.
    DialogOpener(QWidget& window, RenameHost& host, RunTiming timing = {});
    ~DialogOpener() override;

    // A fresh dialog starts with "*"; an open one keeps its text and comes to the front, also
    // out of the taskbar.
    void OpenExtension();
    // Reuses the open About window, minimised or not.
    void OpenAbout();

  private:
    QWidget& window_;  // the main window, whose child this is
    RenameHost& host_;
    RunTiming timing_;
    QPointer<Extension> extension_;  // null once it has closed
    QPointer<AboutWindow> about_;
};

}  // namespace korvan
