// SPDX-License-Identifier: MIT
// Korvan gives a block of files in one directory new sequential names. It starts with its splash
// window; when the splash's time is up, the main window comes up centred with its dialogs wired.
// The program ends when its last window closes, or at a stop signal from the session. A rename
// run works on a thread of its own; a volume that has stopped answering may hold it in the kernel
// after the windows have gone, and the process then ends when the kernel lets that thread go.
#include <QApplication>
#include <filesystem>
#include <string>
#include <system_error>

#include "dialogopener.h"
#include "form1.h"
#include "posixfilesystem.h"
#include "programicon.h"
#include "qtmessagebox.h"
#include "quitonsignal.h"
#include "selectform.h"
#include "volumemonitor.h"
#include "volumes.h"
#include "wiredialogs.h"

namespace {

// The directory the program was started in, or the root when it cannot be told.
std::string WorkingDirectory() {
    std::error_code error;
    std::string path = std::filesystem::current_path(error).native();
    return error ? std::string("/") : path;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvan"));
    // The desktop links the windows to the installed launcher and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.korvan.Korvan"));
    QApplication::setWindowIcon(korvan::ProgramIcon());
    QApplication::setQuitOnLastWindowClosed(true);

    // While the splash shows: a volume that does not answer is then not waited for again when the
    // main window lists the volumes.
    korvan::ProbeVolumesAhead();
    korvan::QuitOnSignal quitOnSignal;
    // Never destroyed: a run's thread held by a volume may still be inside the file system while
    // the program ends. The boxes' adapter outlives the window as well.
    static auto* const fileSystem = new korvan::PosixFileSystem;
    static auto* const messageBox = new korvan::QtMessageBox;
    auto* splash = new korvan::Form1;
    QObject::connect(splash, &korvan::Form1::timeUp, [] {
        // This machine's volumes, followed as they are mounted and unmounted.
        auto* monitor = new korvan::VolumeMonitor;
        korvan::SelectFormServices services(*fileSystem, *messageBox, korvan::MountedVolumes(),
                                            WorkingDirectory());
        services.volumeMonitor = monitor;
        // The window deletes itself when closed, and the monitor with it; message boxes come up
        // over it.
        auto* form = new korvan::SelectForm(std::move(services));
        monitor->setParent(form);
        messageBox->setParentWindow(form);
        form->ShowCentred();
        korvan::WireDialogs(*form, *new korvan::DialogOpener(*form, *form));
    });
    splash->Start();
    return QApplication::exec();
}
