#include "selectform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <filesystem>
#include <limits>
#include <span>
#include <utility>

#include "alttyping.h"
#include "backgroundpicture.h"
#include "directoryrowdelegate.h"
#include "focusmarks.h"
#include "footerlabel.h"
#include "helptext.h"
#include "listbox.h"
#include "paintedcaption.h"
#include "pointershape.h"
#include "posixfilesystem.h"
#include "programicon.h"
#include "qtmessagebox.h"
#include "toprowcoupling.h"
#include "twips.h"
#include "volumemonitor.h"
#include "windowfont.h"
#include "windowplacement.h"

namespace korvan {

namespace {

// Footer texts by control.
enum Help : int {
    HelpDrive = 1,
    HelpDirectory = 2,
    HelpFiles = 3,
    HelpQuit = 4,
    HelpFilter = 5,
    HelpPrefix = 6,
    HelpStart = 7,
    HelpIncrement = 8,
    HelpSelect = 9,
    HelpUnselect = 10,
    HelpNumbers = 11,
    HelpRenameList = 12,
    HelpRename = 13,
    HelpFooter = 14,
    NoHelp = -1,
};

constexpr QRect FooterGeometry = Twips(240, 5880, 9150, 195);  // one line high

std::unique_ptr<FileSystem> OwnFileSystem(const SelectFormServices& services) {
    if (services.fileSystem != nullptr) {
        return nullptr;
    }
    return std::make_unique<PosixFileSystem>();
}

std::string WorkingDirectory(const SelectFormServices& services) {
    if (services.workingDirectory) {
        return *services.workingDirectory;
    }
    std::error_code error;
    std::string path = std::filesystem::current_path(error).native();
    return error ? std::string("/") : path;
}

template <class Widget>
Widget* Place(QWidget* parent, const QRect& geometry) {
    auto* widget = new Widget(parent);
    widget->setGeometry(geometry);
    return widget;
}

ListBox* PlaceList(QWidget* parent, const QRect& geometry, QAbstractItemView::SelectionMode mode) {
    auto* view = Place<ListBox>(parent, geometry);
    view->setSelectionMode(mode);
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->viewport()->setMouseTracking(true);
    return view;
}

QPushButton* PlaceButton(QWidget* parent, const QString& caption, const QFont& font,
                         const QRect& geometry) {
    auto* button = Place<QPushButton>(parent, geometry);
    button->setText(caption);
    button->setFont(font);
    button->setAutoDefault(false);
    button->setMouseTracking(true);
    return button;
}

QLineEdit* PlaceBox(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* box = Place<QLineEdit>(parent, geometry);
    box->setMaxLength(std::numeric_limits<int>::max());  // no limit but memory's
    box->setText(text);
    box->setMouseTracking(true);
    AltTypingFilter::Install(*box);
    return box;
}

// The main window is the program's frame to a screen reader; as a plain widget it would be read
// as a filler inside nothing.
QAccessibleInterface* FrameAccessible(const QString& key, QObject* object) {
    if (key != QLatin1String(SelectForm::staticMetaObject.className()) || !object->isWidgetType()) {
        return nullptr;
    }
    auto* window = static_cast<QWidget*>(object);
    return window->isWindow() ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

int TextFor(const std::vector<std::pair<const QObject*, int>>& table, const QObject* watched) {
    for (const auto& [object, index] : table) {
        if (object == watched) {
            return index;
        }
    }
    return NoHelp;
}

}  // namespace

SelectForm::SelectForm(SelectFormServices services, QWidget* parent)
    : QWidget(parent),
      ownFileSystem_(OwnFileSystem(services)),
      ownMessageBox_(services.messageBox ? nullptr : std::make_unique<QtMessageBox>(this)),
      fileSystem_(services.fileSystem ? *services.fileSystem : *ownFileSystem_),
      messageBox_(services.messageBox ? *services.messageBox : *ownMessageBox_),
      browser_(services.volumes ? std::move(*services.volumes) : MountedVolumes(),
               WorkingDirectory(services), messageBox_, NaturalOrder::ForUser(),
               std::move(services.volumeReading)),
      renameList_(*browser_.nameListModel(), *browser_.nameListSelection(), messageBox_) {
    setWindowTitle(QStringLiteral("Korvan 1.33d"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ArialFont(8.25, false));
    MarkFocusFromTheStart(*this);                  // the focus starts in the drive list
    QAccessible::installFactory(FrameAccessible);  // once: Qt ignores a factory it holds

    CreateControls();
    SetTabOrder();
    DescribeControls();
    WireEvents();
    if (!services.volumes) {
        auto* monitor = new VolumeMonitor(this);
        connect(monitor, &VolumeMonitor::volumesChanged, &browser_, &SourceBrowser::VolumesChanged);
    }
    Renomear_->setEnabled(false);
    Drive1_->setFocus();
}

SelectForm::~SelectForm() {
    waitingForDrive_.reset();
    // The controls go first, while the lists they show and the handlers they call still exist.
    delete coupling_;
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        control->removeEventFilter(this);
    }
    qDeleteAll(controls);
}

void SelectForm::CreateControls() {
    const QFont buttonFont = ArialFont(9.75, false);
    const QFont boldButtonFont = ArialFont(9.75, true);

    // Created from back to front: the picture behind everything, the footer behind ABOUT.
    Image1_ = new BackgroundPicture(QStringLiteral(":/assets/background.svg"), this);
    Image1_->setGeometry(Twips(0, 0, 9480, 6720));

    Rodape_ = new FooterLabel(FooterGeometry.height(), this);
    Rodape_->setGeometry(FooterGeometry);
    Rodape_->setFont(ArialFont(8.25, true));
    Rodape_->setAutoFillBackground(true);
    Rodape_->setBackgroundRole(QPalette::Base);
    Rodape_->setForegroundRole(QPalette::Text);

    RenFiles_ =
        PlaceList(this, Twips(6960, 1320, 2295, 3960), QAbstractItemView::ExtendedSelection);
    About_ = PlaceButton(this, QStringLiteral("&ABOUT THE PROGRAM"), ArialFont(12, false),
                         Twips(240, 6240, 9135, 375));
    Dir1_ = PlaceList(this, Twips(360, 1440, 2775, 2055), QAbstractItemView::SingleSelection);
    Cancelar_ =
        PlaceButton(this, QStringLiteral("&QUIT"), buttonFont, Twips(3360, 5400, 2415, 375));
    Renomear_ = PlaceButton(this, QStringLiteral("&RENAME"), ArialFont(12, true),
                            Twips(3360, 4560, 2415, 735));
    Desmarcar_ = PlaceButton(this, QStringLiteral("<< &UNSELECT <<"), boldButtonFont,
                             Twips(3360, 4080, 2415, 375));
    // The number column and the rename list must stay the same height, side by side: the
    // coupling (WireEvents) gives them one row height and no horizontal scroll bars.
    ListBox* numbers =
        PlaceList(this, Twips(6000, 1320, 855, 3960), QAbstractItemView::SingleSelection);
    numbers->setTextElideMode(Qt::ElideLeft);  // rows differ at the end of their numbers
    numbers->setFixedRowSizes(true);           // renumbered at every keystroke in two boxes
    List1_ = numbers;
    Accept_ = PlaceButton(this, QStringLiteral(">> &SELECT >>"), boldButtonFont,
                          Twips(3360, 3720, 2415, 375));
    NameList_ = PlaceList(this, Twips(360, 3480, 2775, 2010), QAbstractItemView::ExtendedSelection);
    FiltSt_ = PlaceBox(this, QStringLiteral("*.*"), Twips(3960, 960, 1575, 285));
    IncrementValue_ = PlaceBox(this, QStringLiteral("0001"), Twips(3720, 3240, 1815, 285));
    StNumber_ = PlaceBox(this, QStringLiteral("0001"), Twips(3720, 2640, 1815, 285));
    FinalPreffix_ = PlaceBox(this, QStringLiteral("UNTITLED"), Twips(3720, 2040, 1815, 285));
    Drive1_ = Place<QComboBox>(this, Twips(360, 1080, 2775, 315));
    // A wheel turned over the closed drive list would choose another drive and empty the rename
    // list; it acts only once the user has put the focus there.
    Drive1_->setFocusPolicy(Qt::StrongFocus);

    Drive1_->setModel(browser_.drive1Model());
    Drive1_->setCurrentIndex(browser_.currentDrive());
    Dir1_->setModel(browser_.dir1Model());
    Dir1_->setItemDelegate(new DirectoryRowDelegate(Dir1_));
    NameList_->setModel(browser_.nameListModel());
    NameList_->setSelectionModel(browser_.nameListSelection());
    RenFiles_->setModel(renameList_.renFilesModel());
    RenFiles_->setSelectionModel(renameList_.renFilesSelection());
    List1_->setModel(renameList_.list1Model());
    ShowCurrentDirectory();
}

void SelectForm::SetTabOrder() {
    QWidget* const order[] = {Drive1_,   Dir1_,           NameList_, FiltSt_,    FinalPreffix_,
                              StNumber_, IncrementValue_, Accept_,   Desmarcar_, Renomear_,
                              Cancelar_, About_,          List1_,    RenFiles_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void SelectForm::DescribeControls() {
    // The headings and field names are painted into the picture; these say the same to a screen
    // reader.
    const auto describe = [](QWidget* control, const QString& name, int help) {
        control->setAccessibleName(name);
        if (help != NoHelp) {
            control->setAccessibleDescription(QString::fromLatin1(HelpText(help)));
        }
    };
    describe(Drive1_, QStringLiteral("source drive"), HelpDrive);
    // A drop-down list is read by its label and its entry, never by its own name.
    auto* driveCaption = new PaintedCaption(QStringLiteral("source drive"), Drive1_, this);
    driveCaption->setGeometry(Drive1_->x(), Drive1_->y() - 16, Drive1_->width(), 16);
    Drive1_->view()->setAccessibleName(QStringLiteral("drives"));  // its drop-down
    describe(Dir1_, QStringLiteral("source directory"), HelpDirectory);
    describe(NameList_, QStringLiteral("source files"), HelpFiles);
    describe(FiltSt_, QStringLiteral("filter"), HelpFilter);
    describe(FinalPreffix_, QStringLiteral("prefix"), HelpPrefix);
    describe(StNumber_, QStringLiteral("starting number"), HelpStart);
    describe(IncrementValue_, QStringLiteral("increment"), HelpIncrement);
    describe(Accept_, QStringLiteral("select"), HelpSelect);
    describe(Desmarcar_, QStringLiteral("unselect"), HelpUnselect);
    describe(Renomear_, QStringLiteral("rename"), HelpRename);
    describe(Cancelar_, QStringLiteral("quit"), HelpQuit);
    describe(About_, QStringLiteral("about the program"), NoHelp);
    describe(List1_, QStringLiteral("target numbers"), HelpNumbers);
    describe(RenFiles_, QStringLiteral("target files"), HelpRenameList);
    // The footer has no name of its own: it is read out as the text it shows, and announced
    // when that changes.
    Rodape_->setAccessibleDescription(QString::fromLatin1(HelpText(HelpFooter)));
    describe(Image1_, QStringLiteral("KORVAN 1.33"), NoHelp);
}

void SelectForm::WatchForHelp(QWidget* control, QWidget* mouseArea, int focusText, int moveText) {
    control->installEventFilter(this);
    if (focusText != NoHelp) {
        focusText_.emplace_back(control, focusText);
    }
    if (moveText != NoHelp) {
        mouseArea->installEventFilter(this);
        moveText_.emplace_back(mouseArea, moveText);
    }
}

void SelectForm::WireEvents() {
    WatchForHelp(Drive1_, Drive1_, HelpDrive, NoHelp);
    WatchForHelp(Dir1_, Dir1_->viewport(), HelpDirectory, HelpDirectory);
    WatchForHelp(NameList_, NameList_->viewport(), HelpFiles, HelpFiles);
    WatchForHelp(Cancelar_, Cancelar_, HelpQuit, HelpQuit);
    WatchForHelp(FiltSt_, FiltSt_, HelpFilter, HelpFilter);
    WatchForHelp(FinalPreffix_, FinalPreffix_, HelpPrefix, HelpPrefix);
    WatchForHelp(StNumber_, StNumber_, HelpStart, HelpStart);
    WatchForHelp(IncrementValue_, IncrementValue_, HelpIncrement, HelpIncrement);
    WatchForHelp(Accept_, Accept_, HelpSelect, HelpSelect);
    WatchForHelp(Desmarcar_, Desmarcar_, HelpUnselect, HelpUnselect);
    WatchForHelp(List1_, List1_->viewport(), NoHelp, HelpNumbers);
    WatchForHelp(RenFiles_, RenFiles_->viewport(), HelpRenameList, HelpRenameList);
    WatchForHelp(Renomear_, Renomear_, HelpRename, HelpRename);
    Rodape_->installEventFilter(this);

    browser_.setFilterSource([this] { return FiltSt_->text(); });
    renameList_.setNumberTexts([this] { return StNumber_->text(); },
                               [this] { return IncrementValue_->text(); });
    renameList_.setPrefixText([this] { return FinalPreffix_->text(); });
    connect(StNumber_, &QLineEdit::textChanged, &renameList_, &RenameList::NumberTextsChanged);
    connect(IncrementValue_, &QLineEdit::textChanged, &renameList_,
            &RenameList::NumberTextsChanged);
    connect(&browser_, &SourceBrowser::listingRead, &renameList_, &RenameList::ListingRead);
    connect(&browser_, &SourceBrowser::currentDriveChanged, Drive1_, &QComboBox::setCurrentIndex);
    connect(&browser_, &SourceBrowser::directoryChanged, this, &SelectForm::ShowCurrentDirectory);
    connect(&renameList_, &RenameList::renameEnabledChanged, Renomear_, &QPushButton::setEnabled);

    connect(&browser_, &SourceBrowser::waitingForDriveChanged, this,
            &SelectForm::ShowWaitingForDrive);
    connect(Drive1_, &QComboBox::activated, this, [this](int index) {
        if (index != browser_.currentDrive()) {
            browser_.DriveChange(index);
        }
    });
    // The views report a double-click of any button; only the left one acts.
    const auto onLeftDoubleClick = [this](QListView* view, auto action) {
        connect(view, &QListView::doubleClicked, this, [this, action](const QModelIndex& index) {
            if (latestPress_.button == Qt::LeftButton) {
                action(index);
            }
        });
    };
    onLeftDoubleClick(Dir1_, [this](const QModelIndex& index) {
        const PointerShape wait(this, Qt::WaitCursor);
        browser_.ActivateDirectory(index.row());
    });
    onLeftDoubleClick(NameList_, [this](const QModelIndex&) { AddToRenlist(false); });
    onLeftDoubleClick(RenFiles_, [this](const QModelIndex&) { EraseFromRenlist(false); });
    coupling_ = new TopRowCoupling(List1_, RenFiles_, this);

    connect(Renomear_, &QPushButton::clicked, this, &SelectForm::renameRequested);
    connect(About_, &QPushButton::clicked, this, &SelectForm::aboutRequested);
    connect(Cancelar_, &QPushButton::clicked, this, &QWidget::close);
}

bool SelectForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            // Only a control that newly gets the focus explains itself, not one that keeps it
            // while its window or its drop-down comes and goes.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const int text = TextFor(focusText_, watched);
            if (text != NoHelp && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason) {
                ImprimaRodape(text);
            }
            break;
        }
        case QEvent::MouseMove: {
            const int text = TextFor(moveText_, watched);
            if (text != NoHelp && static_cast<QWidget*>(watched)->isEnabled()) {
                ImprimaRodape(text);
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonPress:
            // Seen here before the control itself handles the press.
            latestPress_ = {event->type() == QEvent::MouseButtonDblClick,
                            static_cast<QMouseEvent*>(event)->button()};
            if (event->type() == QEvent::MouseButtonPress && watched == Rodape_) {
                ImprimaRodape(HelpFooter);
            }
            break;
        case QEvent::MouseButtonRelease: {
            // SELECT and UNSELECT act on the release of any button, and only on it.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool shiftDown = mouse->modifiers().testFlag(Qt::ShiftModifier);
            if (watched == Accept_) {
                AddToRenlist(shiftDown);
            } else if (watched == Desmarcar_) {
                EraseFromRenlist(shiftDown);
            } else if (watched == FiltSt_ && mouse->button() == Qt::LeftButton &&
                       !latestPress_.doubleClick &&
                       FiltSt_->rect().contains(mouse->position().toPoint())) {
                // The release after a double-click ends no click of its own.
                ReadDirectory();
            }
            break;
        }
        case QEvent::Wheel:
            if (watched == Drive1_ && !Drive1_->hasFocus()) {
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (watched == Dir1_ && static_cast<QKeyEvent*>(event)->text() == QLatin1String(" ")) {
                // The list still gets the key afterwards.
                const QModelIndex highlighted = Dir1_->currentIndex();
                const PointerShape wait(this, Qt::WaitCursor);
                browser_.SpaceInDir1(highlighted.isValid() ? highlighted.row()
                                                           : browser_.dir1Model()->currentRow());
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void SelectForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PressEnter();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void SelectForm::PressEnter() {
    // A focused button answers Enter itself; SELECT and UNSELECT do nothing from the keyboard.
    // Everywhere else Enter is RENAME's, which does nothing while it is disabled.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
        if (button != Accept_ && button != Desmarcar_) {
            button->click();
        }
        return;
    }
    Renomear_->click();
}

void SelectForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        // The focus starts in the drive list; its text is there from the first moment, whether
        // or not the window is active yet.
        if (focusWidget() == Drive1_) {
            ImprimaRodape(HelpDrive);
        }
    }
}

void SelectForm::paintEvent(QPaintEvent* /*event*/) {
    // The window's own colour shows only where the picture ends.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
}

void SelectForm::ShowCentred() {
    korvan::ShowCentred(*this);
}

void SelectForm::ShowCurrentDirectory() {
    const int row = browser_.dir1Model()->currentRow();
    if (row >= 0) {
        const QModelIndex current = browser_.dir1Model()->index(row);
        Dir1_->setCurrentIndex(current);
        Dir1_->scrollTo(current);
    }
}

std::int64_t SelectForm::Confere() const {
    return renameList_.Confere();
}

void SelectForm::AddToRenlist(bool ShiftDown) {
    const PointerShape wait(this, Qt::WaitCursor);
    renameList_.AddToRenlist(ShiftDown);
}

void SelectForm::EraseFromRenlist(bool ShiftDown) {
    const PointerShape wait(this, Qt::WaitCursor);
    renameList_.EraseFromRenlist(ShiftDown);
}

void SelectForm::IncrementError() {
    korvan::IncrementError(messageBox_);
}

void SelectForm::ReadDirectory() {
    const PointerShape wait(this, Qt::WaitCursor);
    browser_.ReadDirectory();
}

void SelectForm::ReadDirectoryKeeping(std::vector<std::string> entries) {
    const PointerShape wait(this, Qt::WaitCursor);
    const std::string directory = browser_.directoryPath();
    renameList_.KeepAcrossReading(std::move(entries));
    browser_.ReadDirectory();
    // A directory that has gone is left for another one: its files are not the entries.
    if (browser_.directoryPath() != directory) {
        renameList_.Clear();
    }
}

RenameOutcome SelectForm::RenameIt(const std::string& extensionRule, RenameProgress* progress) {
    RenameJob job;
    job.directory = browser_.directoryPath();
    job.entries = std::span<const std::string>(renameList_.entries());
    job.prefix = FinalPreffix_->text().toStdString();
    job.startText = StNumber_->text().toStdString();
    job.incrementText = IncrementValue_->text().toStdString();
    job.extensionRule = extensionRule;
    // The job holds the rename list's entries, which a volume that goes would empty.
    const auto hold = browser_.HoldChanges();
    return korvan::RenameIt(job, fileSystem_, messageBox_, progress);
}

void SelectForm::ShowWaitingForDrive(bool waiting) {
    if (!waiting) {
        waitingForDrive_.reset();
    } else if (!waitingForDrive_) {
        waitingForDrive_ = std::make_unique<PointerShape>(this, Qt::WaitCursor);
    }
}

void SelectForm::ImprimaRodape(int Index) {
    Rodape_->ShowText(QString::fromLatin1(HelpText(Index)));
}

QString SelectForm::incrementText() const {
    return IncrementValue_->text();
}

}  // namespace korvan
