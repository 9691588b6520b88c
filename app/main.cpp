// Korvan gives a block of files in one directory new sequential names. It starts with its splash
// window, which brings up the main window; the program ends when its last window closes.
#include <QApplication>

#include "form1.h"
#include "posixfilesystem.h"
#include "programicon.h"
#include "quitonsignal.h"
#include "selectform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvan"));
    // The desktop links the windows to the installed launcher and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.korvan.Korvan"));
    QApplication::setWindowIcon(korvan::ProgramIcon());
    QApplication::setQuitOnLastWindowClosed(true);

    korvan::QuitOnSignal quitOnSignal;
    korvan::PosixFileSystem fileSystem;
    auto* splash = new korvan::Form1([&fileSystem] {
        korvan::SelectFormServices services;
        services.fileSystem = &fileSystem;
        // The window deletes itself when closed; message boxes come up over it.
        return new korvan::SelectForm(services);
    });
    splash->Start();
    return QApplication::exec();
}
