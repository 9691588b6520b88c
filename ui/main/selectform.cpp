// SPDX-License-Identifier: MIT
#include "selectform.h"

#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <filesystem>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "accessiblenames.h"
#include "alttyping.h"
#include "backgroundpicture.h"
#include "controlevents.h"
#include "controlplacement.h"
#include "directoryrowdelegate.h"
#include "focusmarks.h"
#include "footerhelp.h"
#include "footerlabel.h"
#include "helptext.h"
#include "listbox.h"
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

ListBox* PlaceList(QWidget* parent, const char* name, const QRect& geometry,
                   QAbstractItemView::SelectionMode mode) {
    auto* view = Place(new ListBox(parent), name, geometry);
    view->setSelectionMode(mode);
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

QFont CaptionFont(int pixels, bool bold) {
    QFont font = ArialFont(8.25, bold);
    font.setPixelSize(pixels);
    return font;
}

// The title, the headings and the field names on the picture's panels. Each may take the width
// from its start to the end of its panel (or, for the title, the width of its place), its shadow
// or outline included.
void PaintCaptions(BackgroundPicture& picture) {
    const QColor shadow(0x2a, 0x12, 0x00);
    const std::vector<QPointF> shadowOffset{{2, 2}};
    const auto heading = [&](const char* text, qreal x, qreal y, qreal panelEnd) {
        picture.AddText({QString::fromLatin1(text),
                         CaptionFont(14, true),
                         {x, y},
                         panelEnd - 2 - x,
                         false,
                         Qt::white,
                         shadow,
                         shadowOffset});
    };
    const auto fieldName = [&](const char* text, qreal x, qreal y, qreal end) {
        picture.AddText({QString::fromLatin1(text),
                         CaptionFont(12, false),
                         {x, y},
                         end - x,
                         false,
                         QColor(0x8c, 0x4a, 0x00),
                         {},
                         {}});
    };
    picture.AddText(
        {QStringLiteral("KORVAN 1.33"),
         CaptionFont(37, true),
         {312.5, 34.5},
         240,
         true,
         QColor(0xff, 0x94, 0x18),
         QColor(0x3a, 0x18, 0x00),
         {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1.5, -1.5}, {1.5, 1.5}, {-1.5, 1.5}, {1.5, -1.5}}});
    heading("SOURCE FILES", 25, 67, 213);
    heading("TARGET PARAMETERS", 218, 110, 389);
    heading("TARGET FILES & NUMBERS", 401, 83, 621);
    fieldName("filter", 221, 75, 258);  // left of the filter box's panel
    fieldName("prefix", 220, 130, 373);
    fieldName("starting number", 219, 168, 373);
    fieldName("increment", 223, 210, 373);
}

BackgroundPicture* PlacePicture(QWidget* parent) {
    auto* picture = Place(new BackgroundPicture(QStringLiteral(":/assets/background.svg"), parent),
                          "Image1", Twips(0, 0, 9480, 6720));
    PaintCaptions(*picture);
    return picture;
}

FooterLabel* PlaceFooter(QWidget* parent) {
    auto* footer =
        Place(new FooterLabel(FooterGeometry.height(), parent), "Rodape", FooterGeometry);
    footer->setFont(ArialFont(8.25, true));
    footer->setAutoFillBackground(true);
    footer->setBackgroundRole(QPalette::Base);
    footer->setForegroundRole(QPalette::Text);
    return footer;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, const QString& caption,
                         const QFont& font, const QRect& geometry) {
    auto* button = Place(new QPushButton(parent), name, geometry);
    button->setText(caption);
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* PlaceBox(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* box = Place(new QLineEdit(parent), name, geometry);
    box->setMaxLength(std::numeric_limits<int>::max());  // no limit but memory's
    box->setText(text);
    AltTypingFilter::Install(*box);
    return box;
}

}  // namespace

SelectForm::SelectForm(SelectFormServices services, QWidget* parent)
    : QWidget(parent),
      ownFileSystem_(OwnFileSystem(services)),
      ownMessageBox_(services.messageBox ? nullptr : std::make_unique<QtMessageBox>(this)),
      fileSystem_(services.fileSystem ? *services.fileSystem : *ownFileSystem_),
      messageBox_(services.messageBox ? *services.messageBox : *ownMessageBox_),
      boxes_(messageBox_),
      browser_(services.volumes ? std::move(*services.volumes) : MountedVolumes(),
               WorkingDirectory(services), boxes_, NaturalOrder::ForUser(),
               std::move(services.volumeReading)),
      renameList_(*browser_.nameListModel(), *browser_.nameListSelection(), boxes_),
      footerHelp_(*this, [this](int row) { ImprimaRodape(row); }),
      Image1_(PlacePicture(this)),
      Rodape_(PlaceFooter(this)),
      RenFiles_(PlaceList(this, "RenFiles", Twips(6960, 1320, 2295, 3960),
                          QAbstractItemView::ExtendedSelection)),
      About_(PlaceButton(this, "About", QStringLiteral("&ABOUT THE PROGRAM"), ArialFont(12, false),
                         Twips(240, 6240, 9135, 375))),
      Dir1_(PlaceList(this, "Dir1", Twips(360, 1440, 2775, 2055),
                      QAbstractItemView::SingleSelection)),
      Cancelar_(PlaceButton(this, "Cancelar", QStringLiteral("&QUIT"), ArialFont(9.75, false),
                            Twips(3360, 5400, 2415, 375))),
      Renomear_(PlaceButton(this, "Renomear", QStringLiteral("&RENAME"), ArialFont(12, true),
                            Twips(3360, 4560, 2415, 735))),
      Desmarcar_(PlaceButton(this, "Desmarcar", QStringLiteral("<< &UNSELECT <<"),
                             ArialFont(9.75, true), Twips(3360, 4080, 2415, 375))),
      // The number column and the rename list must stay the same height, side by side: the
      // coupling (WireEvents) gives them one row height and no horizontal scroll bars.
      List1_(PlaceList(this, "List1", Twips(6000, 1320, 855, 3960),
                       QAbstractItemView::SingleSelection)),
      Accept_(PlaceButton(this, "Accept", QStringLiteral(">> &SELECT >>"), ArialFont(9.75, true),
                          Twips(3360, 3720, 2415, 375))),
      NameList_(PlaceList(this, "NameList", Twips(360, 3480, 2775, 2010),
                          QAbstractItemView::ExtendedSelection)),
      FiltSt_(PlaceBox(this, "FiltSt", QStringLiteral("*.*"), Twips(3960, 960, 1575, 285))),
      IncrementValue_(
          PlaceBox(this, "IncrementValue", QStringLiteral("0001"), Twips(3720, 3240, 1815, 285))),
      StNumber_(PlaceBox(this, "StNumber", QStringLiteral("0001"), Twips(3720, 2640, 1815, 285))),
      FinalPreffix_(
          PlaceBox(this, "FinalPreffix", QStringLiteral("UNTITLED"), Twips(3720, 2040, 1815, 285))),
      Drive1_(Place(new QComboBox(this), "Drive1", Twips(360, 1080, 2775, 315))) {
    setWindowTitle(QStringLiteral("Korvan 1.33d"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ArialFont(8.25, false));
    MarkFocusFromTheStart(*this);  // the focus starts in the drive list

    SetUpLists();
    SetTabOrder();
    NameForScreenReaders(*this);
    WireEvents();
    if (!services.volumes) {
        auto* monitor = new VolumeMonitor(this);
        connect(monitor, &VolumeMonitor::volumesChanged, &browser_, &SourceBrowser::VolumesChanged);
    }
    Renomear_->setEnabled(false);
    Drive1_->setFocus();
    FitTexts(*this);
}

SelectForm::~SelectForm() {
    waitingForDrive_.reset();
    // Closed during a run (QUIT): what the run held back is taken up without a word, as the
    // user has left.
    boxes_.Mute();
    runHold_.reset();
    // The controls go first, while the lists they show and the handlers they call still exist.
    delete coupling_;
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void SelectForm::SetUpLists() {
    List1_->setTextElideMode(Qt::ElideLeft);  // rows differ at the end of their numbers
    List1_->setFixedRowSizes(true);           // renumbered at every keystroke in two boxes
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

void SelectForm::WireEvents() {
    using enum FooterHelp::Trigger;
    footerHelp_.Explain(*Drive1_, HelpDrive, OnFocus);
    footerHelp_.Explain(*Dir1_, HelpDirectory, OnFocus | OnMouseMove);
    footerHelp_.Explain(*NameList_, HelpFiles, OnFocus | OnMouseMove);
    footerHelp_.Explain(*Cancelar_, HelpQuit, OnFocus | OnMouseMove);
    footerHelp_.Explain(*FiltSt_, HelpFilter, OnFocus | OnMouseMove);
    footerHelp_.Explain(*FinalPreffix_, HelpPrefix, OnFocus | OnMouseMove);
    footerHelp_.Explain(*StNumber_, HelpStart, OnFocus | OnMouseMove);
    footerHelp_.Explain(*IncrementValue_, HelpIncrement, OnFocus | OnMouseMove);
    footerHelp_.Explain(*Accept_, HelpSelect, OnFocus | OnMouseMove);
    footerHelp_.Explain(*Desmarcar_, HelpUnselect, OnFocus | OnMouseMove);
    footerHelp_.Explain(*List1_, HelpNumbers, OnMouseMove);
    footerHelp_.Explain(*RenFiles_, HelpRenameList, OnFocus | OnMouseMove);
    footerHelp_.Explain(*Renomear_, HelpRename, OnFocus | OnMouseMove);
    footerHelp_.Explain(*Rodape_, HelpFooter, OnMouseDown);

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
    // A wheel turned over the closed drive list would choose another drive and empty the rename
    // list; it acts only once the user has put the focus there.
    WheelOnlyWithFocus(*Drive1_);
    OnTypedCharacter(*Dir1_, QLatin1Char(' '), [this] {
        const QModelIndex highlighted = Dir1_->currentIndex();
        const PointerShape wait(this, Qt::WaitCursor);
        browser_.SpaceInDir1(highlighted.isValid() ? highlighted.row()
                                                   : browser_.dir1Model()->currentRow());
    });
    OnLeftDoubleClick(*Dir1_, [this](const QModelIndex& index) {
        const PointerShape wait(this, Qt::WaitCursor);
        browser_.ActivateDirectory(index.row());
    });
    OnLeftDoubleClick(*NameList_, [this](const QModelIndex&) { AddToRenlist(false); });
    OnLeftDoubleClick(*RenFiles_, [this](const QModelIndex&) { EraseFromRenlist(false); });
    OnClick(*FiltSt_, [this] { ReadDirectory(); });
    // SELECT and UNSELECT act on the release of any button, and only on it.
    OnMouseRelease(*Accept_, [this](Qt::KeyboardModifiers modifiers) {
        AddToRenlist(modifiers.testFlag(Qt::ShiftModifier));
    });
    OnMouseRelease(*Desmarcar_, [this](Qt::KeyboardModifiers modifiers) {
        EraseFromRenlist(modifiers.testFlag(Qt::ShiftModifier));
    });
    coupling_ = new TopRowCoupling(List1_, RenFiles_, this);

    connect(Renomear_, &QPushButton::clicked, this, &SelectForm::renameRequested);
    connect(About_, &QPushButton::clicked, this, &SelectForm::aboutRequested);
    connect(Cancelar_, &QPushButton::clicked, this, &QWidget::close);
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
    korvan::IncrementError(boxes_);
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

RenameJob SelectForm::RenameJobFor(const std::string& extensionRule) {
    RenameJob job;
    job.directory = browser_.directoryPath();
    job.entries = std::span<const std::string>(renameList_.entries());
    job.prefix = FinalPreffix_->text().toStdString();
    job.startText = StNumber_->text().toStdString();
    job.incrementText = IncrementValue_->text().toStdString();
    job.extensionRule = extensionRule;
    return job;
}

RenameOutcome SelectForm::RenameIt(const std::string& extensionRule, RenameProgress* progress) {
    // The job holds the rename list's entries, which a volume that goes would empty.
    const auto hold = browser_.HoldChanges();
    return korvan::RenameIt(RenameJobFor(extensionRule), fileSystem_, boxes_, progress);
}

void SelectForm::RunStarted() {
    // The hold is made in place: it can be neither copied nor moved.
    runHold_.reset(new OperationGate::Hold(browser_.HoldChanges()));
}

void SelectForm::RunEnded(std::string_view summaryTitle, std::string_view summaryText,
                          const std::function<void()>& reread) {
    if (!summaryText.empty()) {
        boxes_.SetPreface(summaryTitle, summaryText);
    }
    runHold_.reset();
    if (reread) {
        reread();
    }
    boxes_.ClearPreface();
}

QWidget* SelectForm::quitControl() {
    return Cancelar_;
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
