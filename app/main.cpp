// SPDX-License-Identifier: MIT
// Korvan gives a block of files in one directory new sequential names. It starts with its splash
// window; when the splash's time is up, the main window comes up centred with its dialogs wired.
// The program ends when its last window closes, or at a stop signal from the session. A rename
// run works on a thread of its own; a volume that has stopped answering may hold it in the kernel
// after the windows have gone, and the process then ends when the kernel lets that thread go.
#include <QApplication>

#include "dialogopener.h"
#include "form1.h"
#include "posixfilesystem.h"
#include "programicon.h"
#include "quitonsignal.h"
#include "selectform.h"
#include "volumes.h"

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
    // Never destroyed: a run's thread held by a volume may still be inside it while the program
    // ends.
    static auto* const fileSystem = new korvan::PosixFileSystem;
    auto* splash = new korvan::Form1;
    QObject::connect(splash, &korvan::Form1::timeUp, [] {
        korvan::SelectFormServices services;
        services.fileSystem = fileSystem;
        // The window deletes itself when closed; message boxes come up over it.
        auto* form = new korvan::SelectForm(services);
        form->ShowCentred();
        auto* opener = new korvan::DialogOpener(*form, *form);
        QObject::connect(form, &korvan::SelectForm::renameRequested, opener,
                         &korvan::DialogOpener::OpenExtension);
        QObject::connect(form, &korvan::SelectForm::aboutRequested, opener,
                         &korvan::DialogOpener::OpenAbout);
    });
    splash->Start();
    return QApplication::exec();
}
