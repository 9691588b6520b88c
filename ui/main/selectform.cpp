// SPDX-License-Identifier: MIT
#include "selectform.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "accessiblenames.h"
#include "alttyping.h"
#include "backgroundpicture.h"
#include "controlevents.h"
#include "directoryrowdelegate.h"
#include "focusmarks.h"
#include "footerhelp.h"
#include "footerlabel.h"
#include "helptext.h"
#include "listbox.h"
#include "maincontrols.h"
#include "pointershape.h"
#include "programicon.h"
#include "toprowcoupling.h"
#include "volumemonitor.h"
#include "windowfont.h"
#include "windowplacement.h"

namespace korvan {

namespace {

ListBox* PlaceList(MainControls& controls, ControlName name,
                   QAbstractItemView::SelectionMode mode) {
    auto* view = controls.Make<ListBox>(name);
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

BackgroundPicture* PlacePicture(MainControls& controls) {
    auto* picture =
        controls.Make<BackgroundPicture>("Image1", QStringLiteral(":/assets/background.svg"));
    PaintCaptions(*picture);
    return picture;
}

FooterLabel* PlaceFooter(MainControls& controls) {
    constexpr ControlName footerName("Rodape");
    auto* footer = controls.Make<FooterLabel>(footerName, footerName->place.height());  // one line
    footer->setFont(ArialFont(8.25, true));
    footer->setAutoFillBackground(true);
    footer->setBackgroundRole(QPalette::Base);
    footer->setForegroundRole(QPalette::Text);
    return footer;
}

QPushButton* PlaceButton(MainControls& controls, ControlName name, const QString& caption,
                         const QFont& font) {
    auto* button = controls.Make<QPushButton>(name);
    button->setText(caption);
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* PlaceBox(MainControls& controls, ControlName name, const QString& text) {
    auto* box = controls.Make<QLineEdit>(name);
    box->setMaxLength(std::numeric_limits<int>::max());  // no limit but memory's
    box->setText(text);
    AltTypingFilter::Install(*box);
    return box;
}

}  // namespace

SelectForm::SelectForm(SelectFormServices services, QWidget* parent)
    : QWidget(parent),
      fileSystem_(services.fileSystem),
      messageBox_(services.messageBox),
      boxes_(messageBox_),
      browser_(std::move(services.volumes), services.workingDirectory, boxes_,
               NaturalOrder::ForUser(), std::move(services.volumeReading)),
      renameList_(*browser_.nameListModel(), *browser_.nameListSelection(), boxes_),
      footerHelp_(*this, [this](int row) { ImprimaRodape(row); }),
      controls_(std::make_unique<MainControls>(*this)),
      Image1_(PlacePicture(*controls_)),
      Rodape_(PlaceFooter(*controls_)),
      RenFiles_(PlaceList(*controls_, "RenFiles", QAbstractItemView::ExtendedSelection)),
      About_(PlaceButton(*controls_, "About", QStringLiteral("&ABOUT THE PROGRAM"),
                         ArialFont(12, false))),
      Dir1_(PlaceList(*controls_, "Dir1", QAbstractItemView::SingleSelection)),
      Cancelar_(
          PlaceButton(*controls_, "Cancelar", QStringLiteral("&QUIT"), ArialFont(9.75, false))),
      Renomear_(
          PlaceButton(*controls_, "Renomear", QStringLiteral("&RENAME"), ArialFont(12, true))),
      Desmarcar_(PlaceButton(*controls_, "Desmarcar", QStringLiteral("<< &UNSELECT <<"),
                             ArialFont(9.75, true))),
      // The number column and the rename list must stay the same height, side by side: the
      // coupling (WireEvents) gives them one row height and no horizontal scroll bars.
      List1_(PlaceList(*controls_, "List1", QAbstractItemView::SingleSelection)),
      Accept_(PlaceButton(*controls_, "Accept", QStringLiteral(">> &SELECT >>"),
                          ArialFont(9.75, true))),
      NameList_(PlaceList(*controls_, "NameList", QAbstractItemView::ExtendedSelection)),
      FiltSt_(PlaceBox(*controls_, "FiltSt", QStringLiteral("*.*"))),
      IncrementValue_(PlaceBox(*controls_, "IncrementValue", QStringLiteral("0001"))),
      StNumber_(PlaceBox(*controls_, "StNumber", QStringLiteral("0001"))),
      FinalPreffix_(PlaceBox(*controls_, "FinalPreffix", QStringLiteral("UNTITLED"))),
      Drive1_(controls_->Make<QComboBox>("Drive1")) {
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
    NameForScreenReaders(*this, *controls_);
    WireEvents();
    if (services.volumeMonitor != nullptr) {
        connect(services.volumeMonitor, &VolumeMonitor::volumesChanged, &browser_,
                &SourceBrowser::VolumesChanged);
    }
    Renomear_->setEnabled(false);
    Drive1_->setFocus();
    FitTexts(*this);
}

SelectForm::~SelectForm() {
    // What the browser does as it goes no longer reaches the window.
    disconnect(&browser_, nullptr, this, nullptr);
    waiting_.reset();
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
    // setModel makes the combo box pick an entry by itself, so the browser's drive is set after
    // it.
    Drive1_->setCurrentIndex(browser_.currentDrive());
    Dir1_->setModel(browser_.dir1Model());
    Dir1_->setItemDelegate(new DirectoryRowDelegate(Dir1_));
    NameList_->setModel(browser_.nameListModel());
    // setModel gives the view a fresh selection model, so the shared one has to be set afterwards.
    // It is the one renameList_ was built with; with another, SELECT would not see what the user
    // marked.
    NameList_->setSelectionModel(browser_.nameListSelection());
    RenFiles_->setModel(renameList_.renFilesModel());
    RenFiles_->setSelectionModel(renameList_.renFilesSelection());
    List1_->setModel(renameList_.list1Model());
    // directoryChanged is not connected yet, so the first directory is shown by hand.
    ShowCurrentDirectory();
}

void SelectForm::SetTabOrder() {
    const std::vector<QWidget*> order = controls_->TabChain();
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void SelectForm::WireEvents() {
    controls_->ExplainWith(footerHelp_);

    browser_.setFilterSource([this] { return FiltSt_->text(); });
    renameList_.setParameterSource([this] { return parameters(); });
    connect(StNumber_, &QLineEdit::textChanged, &renameList_, &RenameList::NumberTextsChanged);
    connect(IncrementValue_, &QLineEdit::textChanged, &renameList_,
            &RenameList::NumberTextsChanged);
    connect(&browser_, &SourceBrowser::listingRead, &renameList_, &RenameList::ListingRead);
    connect(&browser_, &SourceBrowser::currentDriveChanged, Drive1_, &QComboBox::setCurrentIndex);
    connect(&browser_, &SourceBrowser::directoryChanged, this, &SelectForm::ShowCurrentDirectory);
    connect(&renameList_, &RenameList::renameEnabledChanged, Renomear_, &QPushButton::setEnabled);

    connect(&browser_, &SourceBrowser::waitingForDriveChanged, this, &SelectForm::ShowWaiting);
    connect(&browser_, &SourceBrowser::waitingForReadingChanged, this, &SelectForm::ShowWaiting);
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
        StartReading([this, highlighted] {
            browser_.SpaceInDir1(highlighted.isValid() ? highlighted.row()
                                                       : browser_.dir1Model()->currentRow());
        });
    });
    OnLeftDoubleClick(*Dir1_, [this](const QModelIndex& index) {
        StartReading([this, row = index.row()] { browser_.ActivateDirectory(row); });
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

// Qt passes a key up to the window when the focused control has left it unhandled. Return is the
// main key, Enter the keypad's.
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

void SelectForm::closeEvent(QCloseEvent* event) {
    // The window goes (QUIT): a reading still waited for finds nothing when it answers or its
    // deadline passes, and nothing more is said to the user, who has left.
    boxes_.Mute();
    browser_.AbandonReading();
    QWidget::closeEvent(event);
}

// With ABOUT focused, Enter opens what ABOUT asks for; with SELECT focused nothing happens, not
// even RENAME; with the filter box focused, or no focus at all, RENAME is clicked.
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
    // The qualification is needed: inside the class the plain name finds the member, which takes
    // no argument and hides the free function.
    korvan::ShowCentred(*this);
}

// Runs at start and at every directoryChanged. A negative row means there is no current directory
// in the list, and the highlight is then left alone.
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
    // The hourglass lasts as long as this local object, so it ends on every way out of the
    // function.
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
    StartReading([this] { browser_.ReadDirectory(); });
}

void SelectForm::StartReading(const std::function<void()>& start) {
    // One pointer for the reading, in place and then from the event loop: guards that nest only
    // undo each other in the order they were made.
    readingInPlace_ = true;
    ShowWaiting();
    start();
    readingInPlace_ = false;
    ShowWaiting();
}

void SelectForm::ReadDirectoryKeeping(std::vector<std::string> entries) {
    const std::string directory = browser_.directoryPath();
    renameList_.KeepAcrossReading(std::move(entries));
    StartReading([this] { browser_.ReadDirectory(); });
    AfterReading([this, directory] {
        // A reading abandoned for another keeps nothing across that one.
        renameList_.KeepAcrossReading({});
        // A directory that has gone is left for another one: its files are not the entries.
        if (browser_.directoryPath() != directory) {
            renameList_.Clear();
        }
    });
}

void SelectForm::AfterReading(std::function<void()> then) {
    if (!browser_.waitingForReading()) {
        then();
        return;
    }
    connect(&browser_, &SourceBrowser::readingEnded, this, std::move(then),
            Qt::SingleShotConnection);
}

RenameParameters SelectForm::parameters() const {
    return {FinalPreffix_->text().toStdString(), StNumber_->text().toStdString(),
            IncrementValue_->text().toStdString()};
}

RenameJob SelectForm::RenameJobFor(const RenameParameters& parameters,
                                   const std::string& extensionRule) {
    return {browser_.directoryPath(), std::span<const std::string>(renameList_.entries()),
            parameters, extensionRule};
}

RenameOutcome SelectForm::RenameIt(const std::string& extensionRule, RenameProgress* progress) {
    // The job holds the rename list's entries, which a volume that goes would empty.
    const auto hold = browser_.HoldChanges();
    return korvan::RenameIt(RenameJobFor(parameters(), extensionRule), fileSystem_, boxes_,
                            progress);
}

void SelectForm::RunStarted() {
    // The hold is made in place: it can be neither copied nor moved.
    runHold_.reset(new OperationGate::Hold(browser_.HoldChanges()));
    // The run renames what NameList shows; a reading still waited for would change it under it.
    browser_.AbandonReading();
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
    // The preface stays until the reading, or the loss of the volume taken up above, has said what
    // it met, and goes then, before any later box.
    AfterReading([this] { boxes_.ClearPreface(); });
}

QWidget* SelectForm::quitControl() {
    return Cancelar_;
}

void SelectForm::ShowWaiting() {
    if (!readingInPlace_ && !browser_.waitingForDrive() && !browser_.waitingForReading()) {
        waiting_.reset();
    } else if (!waiting_) {
        waiting_ = std::make_unique<PointerShape>(this, Qt::WaitCursor);
    }
}

// footerHelp_ is built before Rodape_ and calls this, so it must not report anything until the
// footer exists; the controls are registered with it only in WireEvents.
void SelectForm::ImprimaRodape(int Index) {
    Rodape_->ShowText(QString::fromLatin1(HelpText(Index)));
}

}  // namespace korvan
