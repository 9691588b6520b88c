// SPDX-License-Identifier: MIT
#pragma once
// SelectForm, Korvan's main window.
//
// The window is made of the source browser (SourceBrowser: Drive1, Dir1, NameList and the filter
// box FiltSt), the rename list (RenameList: RenFiles and its number column List1, kept scrolled
// together by TopRowCoupling), the three parameter boxes, the buttons, the help footer Rodape
// (FooterLabel, texts from HelpText) and the painted background Image1 (BackgroundPicture), which
// carries every heading and field name. SelectForm lays them out, routes each control event to
// the operation that handles it and offers those operations under their own names. Each control
// is made from its row of MainWindowControls (maincontrols.h): its name, place, help text and its
// triggers in the footer (FooterHelp), spoken name (NameForScreenReaders) and tab position. The
// control events that Qt has no signal for (a text
// box's click, a button's mouse release, a left double-click, a typed Space) come from the filters
// of controlevents.h. Each control has its name from the design as its object name. The engine
// (engine/) composes the new names and renames; SelectForm hands it the rename list, the three
// boxes read once (RenameParameters) and NameList's directory. The extension dialog (ui/dialogs/)
// reaches the window only through RenameHost; it is opened on renameRequested(), the About window
// on aboutRequested() (WireDialogs). The file system, the message boxes and the volumes are given
// to the window (SelectFormServices); the busy pointer, the icon, the font and the placing on the
// screen come from the desktop helpers in platform/desktop/, which the dialogs share.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "filesystem.h"
#include "footerhelp.h"
#include "messagebox.h"
#include "operationgate.h"
#include "prefacedmessagebox.h"
#include "renamehost.h"
#include "renamelist.h"
#include "renamerun.h"
#include "sourcebrowser.h"
#include "volumes.h"

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;

namespace korvan {

class BackgroundPicture;
class FooterLabel;
class ListBox;
class MainControls;
class PointerShape;
class TopRowCoupling;

class VolumeMonitor;

// What the window works with, all made where the program (or a test) puts the window together:
// the window makes none of its own.
struct SelectFormServices {
    SelectFormServices(FileSystem& files, MessageBox& boxes, std::vector<Volume> startVolumes,
                       std::string startDirectory)
        : fileSystem(files),
          messageBox(boxes),
          volumes(std::move(startVolumes)),
          workingDirectory(std::move(startDirectory)) {}

    FileSystem& fileSystem;        // not owned; must outlive the window
    MessageBox& messageBox;        // not owned; must outlive the window
    std::vector<Volume> volumes;   // the drive list at the start
    std::string workingDirectory;  // absolute, as bytes
    // When given, the drive list follows its lists of the volumes; not owned.
    VolumeMonitor* volumeMonitor = nullptr;
    VolumeReading volumeReading;  // how a volume the user goes to is read
};

class SelectForm : public QWidget, public RenameHost {
    Q_OBJECT

  public:
    static constexpr int ClientWidth = 634;
    static constexpr int ClientHeight = 447;

    explicit SelectForm(SelectFormServices services, QWidget* parent = nullptr);
    ~SelectForm() override;

    // Centres the window on its screen by its outer size and shows it; centres it again once a
    // window manager has framed it.
    void ShowCentred();

    // The window's operations, as the handlers and the extension dialog call them.
    std::int64_t Confere() const override;
    void AddToRenlist(bool ShiftDown);
    void EraseFromRenlist(bool ShiftDown);
    void IncrementError() override;
    void ReadDirectory() override;
    void ReadDirectoryKeeping(std::vector<std::string> entries) override;
    // Renames the rename list in NameList's directory with the boxes' prefix, start and
    // increment and the given extension rule, on this thread, holding the browser's changes back
    // until it returns.
    RenameOutcome RenameIt(const std::string& extensionRule, RenameProgress* progress);
    void ImprimaRodape(int Index);

    // RenameHost
    QWidget* hostWindow() override { return this; }
    QWidget* quitControl() override;
    RenameParameters parameters() const override;
    RenameJob RenameJobFor(const RenameParameters& parameters,
                           const std::string& extensionRule) override;
    FileSystem& fileSystem() override { return fileSystem_; }
    void RunStarted() override;
    void RunEnded(std::string_view summaryTitle, std::string_view summaryText,
                  const std::function<void()>& reread) override;
    MessageBox& messageBox() override { return boxes_; }

  signals:
    // RENAME clicked, Enter with RENAME enabled, or Alt+R.
    void renameRequested();
    // ABOUT clicked or Alt+A.
    void aboutRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void SetUpLists();
    void SetTabOrder();
    void WireEvents();
    void PressEnter();
    void ShowCurrentDirectory();
    // The hourglass while a drive change or a reading is waited for from the event loop.
    void ShowWaiting();
    // Calls `start`, which starts a reading, under the busy pointer, which stays up while the
    // reading is waited for.
    void StartReading(const std::function<void()>& start);
    // Runs `then` once the reading under way has ended, at once when none is.
    void AfterReading(std::function<void()> then);

    FileSystem& fileSystem_;
    MessageBox& messageBox_;
    PrefacedMessageBox boxes_;  // over messageBox_: every box of the window goes through it
    SourceBrowser browser_;
    RenameList renameList_;
    FooterHelp footerHelp_;
    std::unique_ptr<MainControls> controls_;  // the rows of the controls below

    // Children of the window, made from their rows of MainWindowControls in the rows' order,
    // which is their stacking order: the picture at the back, the footer behind ABOUT.
    BackgroundPicture* const Image1_;  // the painted background with the headings
    FooterLabel* const Rodape_;        // the help footer
    ListBox* const RenFiles_;          // the rename list ("target files")
    QPushButton* const About_;
    ListBox* const Dir1_;           // the directory list
    QPushButton* const Cancelar_;   // QUIT
    QPushButton* const Renomear_;   // RENAME
    QPushButton* const Desmarcar_;  // << UNSELECT <<
    ListBox* const List1_;          // the number column ("target numbers")
    QPushButton* const Accept_;     // >> SELECT >>
    ListBox* const NameList_;       // the file list ("source files")
    QLineEdit* const FiltSt_;       // the filter box
    QLineEdit* const IncrementValue_;
    QLineEdit* const StNumber_;      // the starting number box
    QLineEdit* const FinalPreffix_;  // the prefix box
    QComboBox* const Drive1_;        // the drive list
    // Made once the two lists it couples show their models.
    TopRowCoupling* coupling_ = nullptr;
    // The hourglass while a drive change or a reading waits for its volume.
    std::unique_ptr<PointerShape> waiting_;
    bool readingInPlace_ = false;  // a reading is being started, its grace waited for in place
    // The browser's changes held back while a run is under way.
    std::unique_ptr<OperationGate::Hold> runHold_;
};

}  // namespace korvan
