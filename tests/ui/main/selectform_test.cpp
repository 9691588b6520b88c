// The main window under the offscreen platform, on real files in a temporary directory.
#include "selectform.h"

#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "backgroundpicture.h"
#include "confinedfilesystem.h"
#include "directorylisting.h"
#include "focusmark.h"
#include "footerlabel.h"
#include "heldvolume.h"
#include "helptext.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "tempdir.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace korvan {
namespace {

using test::RecordingMessageBox;

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Processes events until `done` holds; access keys click after a short animation.
bool WaitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return done();
}

void MoveOver(QWidget* area) {
    const QPointF at(4, 4);
    QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
}

// What a user's double-click delivers: QTest::mouseDClick alone sends only the second press.
void DoubleClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}

QStringList Rows(const QListView* view) {
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        rows << view->model()->index(row, 0).data().toString();
    }
    return rows;
}

// A paint device that keeps the texts drawn on it, in drawing order.
class TextRecorder : public QPaintDevice {
  public:
    explicit TextRecorder(QSize size) : size_(size) {}

    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& texts() const { return engine_.texts; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

  private:
    class Engine : public QPaintEngine {
      public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return User; }
        QStringList texts;
    };

    QSize size_;
    mutable Engine engine_;
};

// Counts the paint events `widget` gets.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

// The texts `widget` draws when it paints itself.
QStringList DrawnTexts(QWidget* widget) {
    TextRecorder recorder(widget->size());
    widget->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder.texts();
}

void SelectRows(QListView* view, const std::vector<int>& rows) {
    view->selectionModel()->clearSelection();
    for (const int row : rows) {
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select);
    }
}

// Opens the drop-down of `box` and chooses `row` in it with the keyboard; true once it is closed.
bool ChooseInDropDown(QComboBox* box, int row) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitForWindowExposed(view->window())) {
        return false;
    }
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    return QTest::qWaitFor([&] { return !view->window()->isVisible(); });
}

// Records boxes, and the window's pointer at the moment each is shown.
class WatchingBox : public RecordingMessageBox {
  public:
    void Warn(std::string_view title, std::string_view text) override {
        if (window != nullptr) {
            pointers.push_back(window->cursor().shape());
        }
        RecordingMessageBox::Warn(title, text);
    }

    QWidget* window = nullptr;
    std::vector<Qt::CursorShape> pointers;
};

class SelectFormTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.valid());
        for (const char* name : {"a.txt", "b.txt", "c.dat"}) {
            Touch(dir_.qFilePath(QString::fromLatin1(name)));
        }
        ASSERT_TRUE(QDir(dir_.qPath()).mkdir(QStringLiteral("sub")));
        Touch(dir_.qFilePath(QStringLiteral("sub/d.txt")));
        Create(Services());
    }

    void TearDown() override { delete alive_.data(); }

    void Create(SelectFormServices services) {
        delete alive_.data();
        form_ = new SelectForm(std::move(services));
        alive_ = form_;
        box_.window = form_;
    }

    SelectFormServices Services() {
        SelectFormServices services;
        fs_.Confine(dir_.path());
        services.fileSystem = &fs_;
        services.messageBox = &box_;
        services.volumes = std::vector<Volume>{{"/", "rootdev", "ext4"}};
        services.workingDirectory = dir_.path();
        return services;
    }

    // Shown and active, so that focus changes arrive as they do for a user.
    void ShowActive() {
        form_->show();
        QApplication::setActiveWindow(form_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    }

    QString Footer() const { return form_->rodape()->text(); }
    static QString Text(int index) { return QString::fromLatin1(HelpText(index)); }

    void FillRenameList() {
        form_->AddToRenlist(true);
        ASSERT_EQ(Rows(form_->renFiles()).size(), 3);
    }

    test::TempDir dir_;
    PosixFileSystem realFs_;
    test::ConfinedFileSystem fs_{realFs_};
    WatchingBox box_;
    SelectForm* form_ = nullptr;
    QPointer<SelectForm> alive_;  // null once the window has deleted itself
};

TEST_F(SelectFormTest, WindowAndControlsStandWhereTheBackgroundExpectsThem) {
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Korvan 1.33d"));
    EXPECT_EQ(form_->size(), QSize(634, 447));
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_FALSE(form_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form_->windowIcon().pixmap(16).isNull());
    EXPECT_FALSE(form_->windowIcon().pixmap(32).isNull());

    struct Placed {
        const char* name;
        QWidget* control;
        QRect geometry;
    };
    const Placed table[] = {
        {"RenFiles", form_->renFiles(), {464, 88, 153, 264}},
        {"About", form_->about(), {16, 416, 609, 25}},
        {"Dir1", form_->dir1(), {24, 96, 185, 137}},
        {"Cancelar", form_->cancelar(), {224, 360, 161, 25}},
        {"Renomear", form_->renomear(), {224, 304, 161, 49}},
        {"Desmarcar", form_->desmarcar(), {224, 272, 161, 25}},
        {"List1", form_->list1(), {400, 88, 57, 264}},
        {"Accept", form_->accept(), {224, 248, 161, 25}},
        {"NameList", form_->nameList(), {24, 232, 185, 134}},
        {"FiltSt", form_->filtSt(), {264, 64, 105, 19}},
        {"IncrementValue", form_->incrementValue(), {248, 216, 121, 19}},
        {"StNumber", form_->stNumber(), {248, 176, 121, 19}},
        {"FinalPreffix", form_->finalPreffix(), {248, 136, 121, 19}},
        {"Drive1", form_->drive1(), {24, 72, 185, 21}},
        {"Rodape", form_->rodape(), {16, 392, 610, 13}},
        {"Image1", form_->image1(), {0, 0, 632, 448}},
    };
    for (const Placed& placed : table) {
        EXPECT_EQ(placed.control->geometry(), placed.geometry) << placed.name;
        EXPECT_EQ(placed.control->parentWidget(), form_) << placed.name;
    }

    // The picture lies behind everything, the footer behind ABOUT.
    const QObjectList& stack = form_->children();
    const auto depth = [&](const QWidget* widget) { return stack.indexOf(widget); };
    for (const Placed& placed : table) {
        if (placed.control != form_->image1()) {
            EXPECT_LT(depth(form_->image1()), depth(placed.control)) << placed.name;
        }
    }
    EXPECT_LT(depth(form_->rodape()), depth(form_->about()));
    EXPECT_EQ(form_->image1()->focusPolicy(), Qt::NoFocus);

    EXPECT_EQ(form_->accept()->text(), QStringLiteral(">> &SELECT >>"));
    EXPECT_EQ(form_->desmarcar()->text(), QStringLiteral("<< &UNSELECT <<"));
    EXPECT_EQ(form_->renomear()->text(), QStringLiteral("&RENAME"));
    EXPECT_EQ(form_->cancelar()->text(), QStringLiteral("&QUIT"));
    EXPECT_EQ(form_->about()->text(), QStringLiteral("&ABOUT THE PROGRAM"));
    EXPECT_TRUE(form_->renomear()->font().bold());
    EXPECT_DOUBLE_EQ(form_->renomear()->font().pointSizeF(), 12.0);
    EXPECT_FALSE(form_->about()->font().bold());
    EXPECT_DOUBLE_EQ(form_->accept()->font().pointSizeF(), 9.75);
    EXPECT_TRUE(form_->rodape()->font().bold());
    EXPECT_EQ(form_->nameList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(form_->renFiles()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(form_->list1()->selectionMode(), QAbstractItemView::SingleSelection);
    // Neither list on the right takes a horizontal scroll bar that would put it out of step.
    EXPECT_EQ(form_->list1()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form_->renFiles()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(SelectFormTest, TheWindowShowsTheIconThePackageInstallsInTheTheme) {
    // A theme holding only the program's icon, here a plain red square.
    test::TempDir themes;
    ASSERT_TRUE(themes.valid());
    ASSERT_TRUE(QDir(themes.qPath()).mkpath(QStringLiteral("hicolor/32x32/apps")));
    QFile index(themes.qFilePath(QStringLiteral("hicolor/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write(
        "[Icon Theme]\nName=hicolor\nDirectories=32x32/apps\n\n"
        "[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(
        red.save(themes.qFilePath(QStringLiteral("hicolor/32x32/apps/com.korvan.Korvan.png"))));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.qPath()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    Create(Services());
    const QImage shown = form_->windowIcon().pixmap(32).toImage();
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
}

TEST_F(SelectFormTest, BackgroundIsPaintedFromTheArtwork) {
    ASSERT_TRUE(form_->image1()->isValid());
    EXPECT_EQ(form_->image1()->pictureSize(), QSize(631, 447));
    const QImage shot = form_->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&](int x, int y) {
        return QColor(shot.pixel(QPoint(x, y) * ratio)).rgb() & 0xffffff;
    };
    EXPECT_EQ(at(100, 368), QColor(189, 140, 82).rgb() & 0xffffff);   // panel under the lists
    EXPECT_EQ(at(633, 200), QColor(128, 128, 128).rgb() & 0xffffff);  // beyond the picture
    // The picture starts in the top-left corner: the window's grey shows at none of its corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(630, 0), QPoint(0, 446), QPoint(630, 446)}) {
        EXPECT_NE(at(corner.x(), corner.y()), QColor(128, 128, 128).rgb() & 0xffffff)
            << corner.x() << "," << corner.y();
    }
}

TEST_F(SelectFormTest, FooterShowsTheTextColourOnTheBaseColour) {
    // Colours that differ in every role, so that a wrong role shows.
    QPalette palette = form_->palette();
    palette.setColor(QPalette::Base, QColor(250, 250, 200));
    palette.setColor(QPalette::Text, QColor(0, 0, 160));
    palette.setColor(QPalette::Window, QColor(200, 250, 250));
    palette.setColor(QPalette::WindowText, QColor(160, 0, 0));
    form_->setPalette(palette);
    form_->show();
    form_->ImprimaRodape(4);
    const QImage shot = form_->rodape()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            colours.insert(shot.pixel(x, y) & 0xffffff);
        }
    }
    EXPECT_EQ(shot.pixel(shot.width() - 2, 1) & 0xffffff, QColor(250, 250, 200).rgb() & 0xffffff);
    EXPECT_TRUE(colours.contains(QColor(0, 0, 160).rgb() & 0xffffff));
    EXPECT_FALSE(colours.contains(QColor(160, 0, 0).rgb() & 0xffffff));
}

TEST_F(SelectFormTest, StartsWithTheDefaultsAndTextOneInTheFooter) {
    EXPECT_EQ(form_->finalPreffix()->text(), QStringLiteral("UNTITLED"));
    EXPECT_EQ(form_->stNumber()->text(), QStringLiteral("0001"));
    EXPECT_EQ(form_->incrementValue()->text(), QStringLiteral("0001"));
    EXPECT_EQ(form_->filtSt()->text(), QStringLiteral("*.*"));
    EXPECT_FALSE(form_->renomear()->isEnabled());
    EXPECT_EQ(form_->renFiles()->model()->rowCount(), 0);
    EXPECT_EQ(form_->list1()->model()->rowCount(), 0);
    EXPECT_EQ(Rows(form_->nameList()), (QStringList{"a.txt", "b.txt", "c.dat"}));
    EXPECT_EQ(form_->drive1()->currentText(), QStringLiteral("/"));
    EXPECT_EQ(Footer(), QString());

    form_->show();
    EXPECT_EQ(Footer(), Text(1));
    EXPECT_EQ(form_->focusWidget(), form_->drive1());
}

TEST_F(SelectFormTest, TabWalksTheControlsAndTheFooterFollows) {
    ShowActive();
    ASSERT_EQ(QApplication::focusWidget(), form_->drive1());
    std::vector<QWidget*> focused;
    const auto walk = [&](int steps) {
        QStringList seen;
        focused.clear();
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << Footer();
            focused.push_back(QApplication::focusWidget());
        }
        return seen;
    };
    SelectForm& f = *form_;
    // RENAME is skipped while disabled; ABOUT and the number list show nothing of their own.
    EXPECT_EQ(walk(13), (QStringList{Text(2), Text(3), Text(5), Text(6), Text(7), Text(8), Text(9),
                                     Text(10), Text(4), Text(4), Text(4), Text(12), Text(1)}));
    EXPECT_EQ(focused, (std::vector<QWidget*>{f.dir1(), f.nameList(), f.filtSt(), f.finalPreffix(),
                                              f.stNumber(), f.incrementValue(), f.accept(),
                                              f.desmarcar(), f.cancelar(), f.about(), f.list1(),
                                              f.renFiles(), f.drive1()}));
    form_->renomear()->setEnabled(true);
    EXPECT_EQ(walk(10), (QStringList{Text(2), Text(3), Text(5), Text(6), Text(7), Text(8), Text(9),
                                     Text(10), Text(13), Text(4)}));
    EXPECT_EQ(focused, (std::vector<QWidget*>{f.dir1(), f.nameList(), f.filtSt(), f.finalPreffix(),
                                              f.stNumber(), f.incrementValue(), f.accept(),
                                              f.desmarcar(), f.renomear(), f.cancelar()}));
}

TEST_F(SelectFormTest, EveryControlShowsTheFocusFromStartUpEmptyOrFilled) {
    ShowActive();
    // Before any key is pressed: the drive list has the focus and shows it.
    ASSERT_EQ(QApplication::focusWidget(), form_->drive1());
    const QImage atStart = test::Look(form_->drive1());
    form_->dir1()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(test::Look(form_->drive1()) != atStart);

    EXPECT_EQ(test::ControlsThatHideTheFocus(form_), "") << "empty rename list";
    FillRenameList();
    EXPECT_EQ(test::ControlsThatHideTheFocus(form_), "") << "filled rename list";
}

// What the screen shows of `control` now, without painting it anew: the offscreen platform hands
// back its backing store, where only the parts marked for repainting have been drawn again.
QImage OnScreen(QWidget* control) {
    QApplication::processEvents();
    QWidget* window = control->window();
    const QPoint at = control->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), control->width(), control->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST_F(SelectFormTest, AListsFocusFrameLeavesTheScreenWithTheFocus) {
    ShowActive();
    FillRenameList();
    for (QListView* list : {form_->dir1(), form_->nameList(), form_->renFiles()}) {
        SCOPED_TRACE(list->accessibleName().toStdString());
        list->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
        const QImage focused = OnScreen(list);
        form_->filtSt()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->hasFocus(); }));
        const QImage left = OnScreen(list);
        const QImage unfocused = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(focused != unfocused) << "the focus frame was never on the screen";
        EXPECT_TRUE(left == unfocused) << "the focus frame stayed on the screen";
    }
}

// How many colours `image` holds: one where nothing but the background was drawn.
int Colours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

// The focus frame is drawn over the rows, never instead of them.
TEST_F(SelectFormTest, EveryListDrawsItsRowsWithOrWithoutTheFocus) {
    ShowActive();
    FillRenameList();
    for (QListView* list : {form_->dir1(), form_->nameList(), form_->list1(), form_->renFiles()}) {
        SCOPED_TRACE(list->accessibleName().toStdString());
        for (const bool focused : {false, true}) {
            (focused ? static_cast<QWidget*>(list) : form_->filtSt())
                ->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus() == focused; }));
            // The first row, inside the frame.
            const QRect row = list->visualRect(list->model()->index(0, 0)).adjusted(3, 3, -3, -3);
            EXPECT_GT(Colours(test::Look(list->viewport()).copy(row)), 1) << "focused " << focused;
        }
    }
}

TEST_F(SelectFormTest, FooterFollowsFocusMouseMovesAndPressesAsWired) {
    ShowActive();
    form_->renomear()->setEnabled(true);
    enum Event { Focus, Move, Press };
    struct Case {
        const char* name;
        QWidget* control;
        Event event;
        int text;  // -1: the footer stays as it was
    };
    const Case table[] = {
        {"Drive1 focus", form_->drive1(), Focus, 1},
        {"Drive1 move", form_->drive1(), Move, -1},
        {"Dir1 focus", form_->dir1(), Focus, 2},
        {"Dir1 move", form_->dir1()->viewport(), Move, 2},
        {"NameList focus", form_->nameList(), Focus, 3},
        {"NameList move", form_->nameList()->viewport(), Move, 3},
        {"Cancelar focus", form_->cancelar(), Focus, 4},
        {"Cancelar move", form_->cancelar(), Move, 4},
        {"FiltSt focus", form_->filtSt(), Focus, 5},
        {"FiltSt move", form_->filtSt(), Move, 5},
        {"FinalPreffix focus", form_->finalPreffix(), Focus, 6},
        {"FinalPreffix move", form_->finalPreffix(), Move, 6},
        {"StNumber focus", form_->stNumber(), Focus, 7},
        {"StNumber move", form_->stNumber(), Move, 7},
        {"IncrementValue focus", form_->incrementValue(), Focus, 8},
        {"IncrementValue move", form_->incrementValue(), Move, 8},
        {"Accept focus", form_->accept(), Focus, 9},
        {"Accept move", form_->accept(), Move, 9},
        {"Desmarcar focus", form_->desmarcar(), Focus, 10},
        {"Desmarcar move", form_->desmarcar(), Move, 10},
        {"List1 focus", form_->list1(), Focus, -1},
        {"List1 move", form_->list1()->viewport(), Move, 11},
        {"RenFiles focus", form_->renFiles(), Focus, 12},
        {"RenFiles move", form_->renFiles()->viewport(), Move, 12},
        {"Renomear focus", form_->renomear(), Focus, 13},
        {"Renomear move", form_->renomear(), Move, 13},
        {"About focus", form_->about(), Focus, -1},
        {"About move", form_->about(), Move, -1},
        {"Rodape move", form_->rodape(), Move, -1},
        {"Rodape press", form_->rodape(), Press, 14},
    };
    for (const Case& c : table) {
        // Somewhere without a text of its own first.
        (c.control == form_->list1() ? static_cast<QWidget*>(form_->about()) : form_->list1())
            ->setFocus(Qt::TabFocusReason);
        form_->ImprimaRodape(0);
        switch (c.event) {
            case Focus:
                c.control->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), c.control) << c.name;
                break;
            case Move:
                MoveOver(c.control);
                break;
            case Press:
                QTest::mousePress(c.control, Qt::RightButton, {}, QPoint(4, 4));
                QTest::mouseRelease(c.control, Qt::RightButton, {}, QPoint(4, 4));
                break;
        }
        EXPECT_EQ(Footer(), c.text < 0 ? QString() : Text(c.text)) << c.name;
    }

    // Every arrival replaces the text again; a disabled RENAME explains nothing.
    QStringList seen;
    for (QWidget* box : {form_->finalPreffix(), form_->stNumber(), form_->finalPreffix()}) {
        MoveOver(box);
        seen << Footer();
    }
    EXPECT_EQ(seen, (QStringList{Text(6), Text(7), Text(6)}));
    form_->renomear()->setEnabled(false);
    MoveOver(form_->renomear());
    EXPECT_EQ(Footer(), Text(6));
}

TEST_F(SelectFormTest, FocusComingBackToTheSameControlLeavesTheFooterAlone) {
    ShowActive();

    // Back from the drive list's own drop-down.
    form_->drive1()->setFocus(Qt::TabFocusReason);
    MoveOver(form_->filtSt());
    ASSERT_EQ(Footer(), Text(5));
    ASSERT_TRUE(ChooseInDropDown(form_->drive1(), 0));
    EXPECT_EQ(QApplication::focusWidget(), form_->drive1());
    EXPECT_EQ(Footer(), Text(5));

    // Back from another window.
    form_->finalPreffix()->setFocus(Qt::TabFocusReason);
    MoveOver(form_->stNumber());
    ASSERT_EQ(Footer(), Text(7));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    EXPECT_EQ(QApplication::focusWidget(), form_->finalPreffix());
    EXPECT_EQ(Footer(), Text(7));

    // A control that newly gets the focus still explains itself.
    MoveOver(form_->filtSt());
    QTest::keyClick(form_->finalPreffix(), Qt::Key_Tab);
    EXPECT_EQ(Footer(), Text(7));
}

TEST_F(SelectFormTest, FooterGrowsDownForALongTextAndShrinksBack) {
    form_->show();
    FooterLabel* footer = form_->rodape();
    form_->ImprimaRodape(8);
    const QRect needed =
        QFontMetrics(footer->font()).boundingRect(QRect(0, 0, 610, 0), Qt::TextWordWrap, Text(8));
    EXPECT_GT(footer->height(), 13);
    EXPECT_GE(footer->height(), needed.height());
    EXPECT_EQ(footer->geometry().topLeft(), QPoint(16, 392));
    EXPECT_EQ(footer->width(), 610);
    // Where the grown footer overlaps ABOUT, ABOUT stays in front.
    ASSERT_GT(footer->geometry().bottom(), form_->about()->geometry().top());
    EXPECT_EQ(form_->childAt(300, form_->about()->geometry().top() + 1), form_->about());

    form_->ImprimaRodape(4);
    EXPECT_EQ(footer->height(), 13);
    form_->ImprimaRodape(0);
    EXPECT_EQ(footer->height(), 13);

    // A font smaller than the design's, as another machine may give, keeps the one line too.
    QFont small = footer->font();
    small.setPixelSize(6);
    footer->setFont(small);
    for (const int index : {4, 0}) {
        form_->ImprimaRodape(index);
        EXPECT_EQ(footer->height(), 13) << index;
    }
}

TEST_F(SelectFormTest, EnterOpensTheExtensionDialogOnlyWhileRenameIsEnabled) {
    ShowActive();
    QSignalSpy rename(form_, &SelectForm::renameRequested);
    struct Case {
        const char* name;
        QWidget* focus;
    };
    const Case table[] = {
        {"filter box", form_->filtSt()},  {"prefix box", form_->finalPreffix()},
        {"file list", form_->nameList()}, {"directory list", form_->dir1()},
        {"drive list", form_->drive1()},  {"rename list", form_->renFiles()},
        {"number list", form_->list1()},
    };
    for (const bool enabled : {false, true}) {
        form_->renomear()->setEnabled(enabled);
        for (const Case& c : table) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                rename.clear();
                c.focus->setFocus(Qt::TabFocusReason);
                QTest::keyClick(c.focus, key);
                EXPECT_EQ(rename.count(), enabled ? 1 : 0) << c.name << " enabled " << enabled;
            }
        }
    }
    EXPECT_TRUE(form_->isVisible());
}

TEST_F(SelectFormTest, AFocusedButtonAnswersEnterItself) {
    ShowActive();
    form_->renomear()->setEnabled(true);
    QSignalSpy rename(form_, &SelectForm::renameRequested);
    QSignalSpy about(form_, &SelectForm::aboutRequested);
    form_->about()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->about(), Qt::Key_Return);
    EXPECT_EQ(about.count(), 1);
    form_->renomear()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->renomear(), Qt::Key_Return);
    EXPECT_EQ(rename.count(), 1);
    form_->cancelar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->cancelar(), Qt::Key_Return);
    EXPECT_EQ(rename.count(), 1);
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(SelectFormTest, EscapeClosesTheWindowAtOnceFromAnyControl) {
    struct Case {
        const char* name;
        std::function<QWidget*(SelectForm&)> control;
    };
    const Case table[] = {
        {"filter box", [](SelectForm& f) { return f.filtSt(); }},
        {"file list", [](SelectForm& f) { return f.nameList(); }},
        {"rename list", [](SelectForm& f) { return f.renFiles(); }},
        {"SELECT", [](SelectForm& f) { return f.accept(); }},
        {"drive list", [](SelectForm& f) { return f.drive1(); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        if (!alive_) {
            Create(Services());
        }
        ShowActive();
        FillRenameList();
        QWidget* focus = c.control(*form_);
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(alive_ && form_->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive_.isNull());
        EXPECT_TRUE(box_.shown.empty());
    }
}

TEST_F(SelectFormTest, QuitClosesTheWindow) {
    ShowActive();
    QTest::mouseClick(form_->cancelar(), Qt::LeftButton);
    EXPECT_FALSE(alive_ && form_->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive_.isNull());
}

TEST_F(SelectFormTest, AccessKeysForAboutRenameAndQuit) {
    ShowActive();
    QSignalSpy about(form_, &SelectForm::aboutRequested);
    QSignalSpy rename(form_, &SelectForm::renameRequested);

    QTest::keyClick(form_->filtSt(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return about.count() == 1; }));
    QTest::keyClick(form_->filtSt(), Qt::Key_R, Qt::AltModifier);  // RENAME disabled
    form_->renomear()->setEnabled(true);
    QTest::keyClick(form_->filtSt(), Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return rename.count() >= 1; }));
    EXPECT_EQ(rename.count(), 1);

    QTest::keyClick(form_->filtSt(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&] { return !alive_ || !form_->isVisible(); }));
}

TEST_F(SelectFormTest, AltWithALetterThatIsNoAccessKeyLeavesEveryBoxAsItWas) {
    ShowActive();
    ASSERT_FALSE(form_->renomear()->isEnabled());  // Alt+R is no access key now
    QSignalSpy rename(form_, &SelectForm::renameRequested);

    for (QLineEdit* box :
         {form_->filtSt(), form_->finalPreffix(), form_->stNumber(), form_->incrementValue()}) {
        const QString before = box->text();
        box->setFocus();
        box->end(false);
        QTest::keyClick(box, Qt::Key_R, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(box->text(), before) << box->accessibleName().toStdString();
    }
    EXPECT_EQ(rename.count(), 0);
}

TEST_F(SelectFormTest, SelectAndUnselectActOnTheMouseReleaseWithShiftFromTheShiftBit) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QStringList afterSelect;    // NameList row 1 selected, rename list empty
        QStringList afterUnselect;  // rename list full, its row 1 selected
    };
    const QStringList all{"a.txt", "b.txt", "c.dat"};
    const Case table[] = {
        {"left", Qt::LeftButton, {}, {"b.txt"}, {"a.txt", "c.dat"}},
        {"left with Shift", Qt::LeftButton, Qt::ShiftModifier, all, {}},
        {"right", Qt::RightButton, {}, {"b.txt"}, {"a.txt", "c.dat"}},
        {"right with Shift", Qt::RightButton, Qt::ShiftModifier, all, {}},
        {"middle with Shift", Qt::MiddleButton, Qt::ShiftModifier, all, {}},
        {"left with Ctrl", Qt::LeftButton, Qt::ControlModifier, {"b.txt"}, {"a.txt", "c.dat"}},
        {"left with Ctrl and Alt",
         Qt::LeftButton,
         Qt::ControlModifier | Qt::AltModifier,
         {"b.txt"},
         {"a.txt", "c.dat"}},
        {"right with Shift and Ctrl",
         Qt::RightButton,
         Qt::ShiftModifier | Qt::ControlModifier,
         all,
         {}},
    };
    form_->show();
    for (const Case& c : table) {
        form_->EraseFromRenlist(true);
        SelectRows(form_->nameList(), {1});
        QTest::mouseClick(form_->accept(), c.button, c.modifiers, QPoint(10, 10));
        EXPECT_EQ(Rows(form_->renFiles()), c.afterSelect) << c.name;
        EXPECT_EQ(form_->list1()->model()->rowCount(), c.afterSelect.size()) << c.name;
        EXPECT_TRUE(form_->renomear()->isEnabled()) << c.name;

        form_->EraseFromRenlist(true);
        form_->AddToRenlist(true);
        SelectRows(form_->renFiles(), {1});
        QTest::mouseClick(form_->desmarcar(), c.button, c.modifiers, QPoint(10, 10));
        EXPECT_EQ(Rows(form_->renFiles()), c.afterUnselect) << c.name;
        EXPECT_EQ(form_->renomear()->isEnabled(), !c.afterUnselect.isEmpty()) << c.name;
    }
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(SelectFormTest, KeyboardActivationOfSelectAndUnselectDoesNothing) {
    ShowActive();
    QSignalSpy rename(form_, &SelectForm::renameRequested);
    form_->renomear()->setEnabled(true);
    SelectRows(form_->nameList(), {0, 1});
    for (QPushButton* button : {form_->accept(), form_->desmarcar()}) {
        button->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(button, key);
        }
    }
    // An access key clicks its button after a short animation: the click is waited for, and
    // must have done nothing.
    QSignalSpy selectClicked(form_->accept(), &QPushButton::clicked);
    QSignalSpy unselectClicked(form_->desmarcar(), &QPushButton::clicked);
    QTest::keyClick(form_->filtSt(), Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(form_->filtSt(), Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(
        WaitUntil([&] { return selectClicked.size() == 1 && unselectClicked.size() == 1; }));
    EXPECT_EQ(form_->renFiles()->model()->rowCount(), 0);
    EXPECT_EQ(rename.count(), 0);

    form_->AddToRenlist(true);
    SelectRows(form_->renFiles(), {0});
    form_->desmarcar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->desmarcar(), Qt::Key_Space);
    QTest::keyClick(form_->filtSt(), Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(WaitUntil([&] { return unselectClicked.size() == 3; }));
    EXPECT_EQ(form_->renFiles()->model()->rowCount(), 3);
    EXPECT_EQ(rename.count(), 0);
}

TEST_F(SelectFormTest, ListEventsReachTheBrowserAndTheRenameList) {
    ShowActive();
    const auto centre = [](QListView* view, int row) {
        return view->visualRect(view->model()->index(row, 0)).center();
    };

    // Double-click in the file list adds, in the rename list removes.
    DoubleClick(form_->nameList()->viewport(), centre(form_->nameList(), 2));
    EXPECT_EQ(Rows(form_->renFiles()), QStringList{"c.dat"});
    EXPECT_TRUE(form_->renomear()->isEnabled());
    DoubleClick(form_->nameList()->viewport(), centre(form_->nameList(), 2));
    EXPECT_EQ(Rows(form_->renFiles()), QStringList{"c.dat"});
    DoubleClick(form_->renFiles()->viewport(), centre(form_->renFiles(), 0));
    EXPECT_EQ(form_->renFiles()->model()->rowCount(), 0);
    EXPECT_FALSE(form_->renomear()->isEnabled());

    // A typed pattern waits for a click in the filter box, which also empties the rename list.
    FillRenameList();
    form_->filtSt()->setText(QStringLiteral("*.txt"));
    QTest::mouseClick(form_->dir1()->viewport(), Qt::LeftButton, {}, centre(form_->dir1(), 0));
    EXPECT_EQ(Rows(form_->nameList()).size(), 3);
    QTest::mouseClick(form_->filtSt(), Qt::LeftButton);
    EXPECT_EQ(Rows(form_->nameList()), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(form_->renFiles()->model()->rowCount(), 0);
    EXPECT_EQ(form_->list1()->model()->rowCount(), 0);

    // Double-click on a subdirectory enters it; Space on the highlighted parent goes back.
    const QStringList dirs = Rows(form_->dir1());
    const int sub = static_cast<int>(dirs.indexOf(QRegularExpression(QStringLiteral(" *sub"))));
    ASSERT_GE(sub, 0) << dirs.join(',').toStdString();
    const int parent = sub - 1;
    DoubleClick(form_->dir1()->viewport(), centre(form_->dir1(), sub));
    EXPECT_EQ(Rows(form_->nameList()), QStringList{"d.txt"});
    EXPECT_EQ(form_->browser().directoryPath(), dir_ / "sub");
    EXPECT_EQ(form_->dir1()->currentIndex().row(), form_->browser().dir1Model()->currentRow());

    form_->dir1()->setFocus(Qt::TabFocusReason);
    form_->dir1()->setCurrentIndex(form_->dir1()->model()->index(parent, 0));
    QTest::keyClick(form_->dir1(), Qt::Key_Space);
    EXPECT_EQ(form_->browser().directoryPath(), dir_.path());
    EXPECT_EQ(Rows(form_->nameList()), (QStringList{"a.txt", "b.txt"}));
}

// The root is the first row of the directory list, its own only ancestor. Reading only.
TEST_F(SelectFormTest, SpaceOnTheRootShowsItAndLeavesTheHighlightOnIt) {
    ShowActive();
    QListView* dir1 = form_->dir1();
    dir1->setFocus(Qt::TabFocusReason);
    dir1->setCurrentIndex(dir1->model()->index(0, 0));
    ASSERT_EQ(dir1->currentIndex().data().toString(), QStringLiteral("/"));
    QTest::keyClick(dir1, Qt::Key_Space);
    ASSERT_EQ(form_->browser().directoryPath(), "/");
    EXPECT_EQ(dir1->currentIndex().row(), 0);
    EXPECT_EQ(dir1->currentIndex().data().toString(), QStringLiteral("/"));
}

// The rows are indented by drawing; the list's own search by typed letters meets the names alone.
TEST_F(SelectFormTest, KeysTypedInTheDirectoryListSearchTheNamesNotTheIndentation) {
    ASSERT_TRUE(QDir(dir_.qPath()).mkdir(QStringLiteral("tools")));
    Create(Services());
    ShowActive();
    QListView* dir1 = form_->dir1();
    const QStringList dirs = Rows(dir1);
    const int sub = static_cast<int>(dirs.indexOf(QRegularExpression(QStringLiteral(" *sub"))));
    ASSERT_GE(sub, 0) << dirs.join(',').toStdString();
    dir1->setFocus(Qt::TabFocusReason);

    // A typed letter goes to the next row whose name begins with it.
    QTest::keyClick(dir1, Qt::Key_T);
    EXPECT_EQ(dir1->currentIndex().data().toString().trimmed(), QStringLiteral("tools"));

    // Space enters the highlighted directory and leaves the highlight on it.
    dir1->setCurrentIndex(dir1->model()->index(sub, 0));
    QTest::keyClick(dir1, Qt::Key_Space);
    ASSERT_EQ(form_->browser().dir1Path(), dir_ / "sub");
    EXPECT_EQ(dir1->currentIndex().row(), form_->browser().dir1Model()->currentRow());
}

TEST_F(SelectFormTest, ChoosingAnotherDriveShowsItsDirectory) {
    test::TempDir other;
    ASSERT_TRUE(other.valid());
    Touch(other.qFilePath(QStringLiteral("z.txt")));
    const std::string mount = other.path();
    SelectFormServices services = Services();
    services.volumes = std::vector<Volume>{{"/", "rootdev", "ext4"}, {mount, "usb", "vfat"}};
    Create(std::move(services));
    ShowActive();
    FillRenameList();

    // The drive already shown, chosen again in the drop-down, changes nothing.
    form_->drive1()->setFocus(Qt::TabFocusReason);
    ChooseInDropDown(form_->drive1(), 0);
    EXPECT_EQ(form_->drive1()->currentIndex(), 0);
    EXPECT_EQ(form_->renFiles()->model()->rowCount(), 3);
    EXPECT_EQ(form_->list1()->model()->rowCount(), 3);

    QTest::keyClick(form_->drive1(), Qt::Key_Down);
    EXPECT_EQ(form_->drive1()->currentIndex(), 1);
    // The volume is read on a thread of its own; the window shows it when it answers.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows(form_->nameList()) == QStringList{"z.txt"}; }));
    EXPECT_EQ(form_->browser().directoryPath(), mount);
    EXPECT_EQ(form_->renFiles()->model()->rowCount(), 0);
    EXPECT_TRUE(box_.shown.empty());
}

// A share whose server has stopped answering: every reading of it waits until released.
TEST_F(SelectFormTest, ASilentVolumeLeavesTheWindowAnsweringAndQuitEndsItAtOnce) {
    test::TempDir share;
    ASSERT_TRUE(share.valid());
    test::HeldVolume server;
    SelectFormServices services = Services();
    services.volumes =
        std::vector<Volume>{{"/", "rootdev", "ext4"}, {share.path(), "ana@host:", "fuse.sshfs"}};
    services.volumeReading.read = [held = server.handle(),
                                   point = share.path()](const std::string& path) {
        if (path.starts_with(point)) {
            held.Wait();
        }
        return ReadDirectoryEntries(path);
    };
    services.volumeReading.deadline = std::chrono::milliseconds(300);
    Create(std::move(services));
    ShowActive();
    FillRenameList();

    form_->drive1()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->drive1(), Qt::Key_Down);
    EXPECT_EQ(form_->cursor().shape(), Qt::WaitCursor);
    // Typing goes on meanwhile.
    form_->finalPreffix()->clear();
    QTest::keyClicks(form_->finalPreffix(), QStringLiteral("IMG"));
    EXPECT_EQ(form_->finalPreffix()->text(), QStringLiteral("IMG"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !box_.shown.empty(); }, 10000));
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, "That device appears unavailable.");
    EXPECT_EQ(box_.pointers[0], Qt::WaitCursor);
    EXPECT_EQ(form_->drive1()->currentText(), QStringLiteral("/"));
    EXPECT_EQ(form_->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Rows(form_->renFiles()).size(), 0);
    EXPECT_EQ(server.returned(), 0);

    // Chosen again while still silent: the same reading is waited for, and QUIT closes at once.
    QTest::keyClick(form_->drive1(), Qt::Key_Down);
    QTest::mouseClick(form_->cancelar(), Qt::LeftButton);
    EXPECT_FALSE(alive_ && form_->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive_.isNull());

    // The server answers once the window has gone: the answer finds nothing to touch.
    server.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.returned() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.calls(), 1);  // one thread held on it, not one for each choice
    EXPECT_EQ(box_.shown.size(), 1u);
}

TEST_F(SelectFormTest, WheelOverTheDriveListChoosesADriveOnlyWhileItHasTheFocus) {
    test::TempDir other;
    ASSERT_TRUE(other.valid());
    SelectFormServices services = Services();
    services.volumes = std::vector<Volume>{{"/", "rootdev", "ext4"}, {other.path(), "usb", "vfat"}};
    Create(std::move(services));
    ShowActive();
    FillRenameList();
    QWidget* drive = form_->drive1();
    // As the window system delivers it, so that the wheel may also move the focus.
    const auto wheelDown = [&] {
        const QPointF at = drive->rect().center();
        QWheelEvent wheel(at, drive->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::sendEvent(drive, &wheel);
    };

    // Passing over it on the way to another control changes nothing, not even the focus.
    form_->filtSt()->setFocus(Qt::TabFocusReason);
    wheelDown();
    EXPECT_EQ(QApplication::focusWidget(), form_->filtSt());
    EXPECT_EQ(form_->drive1()->currentIndex(), 0);
    EXPECT_EQ(form_->renFiles()->model()->rowCount(), 3);
    EXPECT_EQ(Footer(), Text(5));

    drive->setFocus(Qt::TabFocusReason);
    wheelDown();
    EXPECT_EQ(form_->drive1()->currentIndex(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->browser().directoryPath() == other.path(); }));
}

TEST_F(SelectFormTest, ReadingADirectoryShowsTheHourglassAndPutsThePointerBack) {
    // The directory vanishes, so the reading says so while the hourglass is up.
    form_->show();
    ASSERT_TRUE(dir_.Remove());
    QTest::mouseClick(form_->filtSt(), Qt::LeftButton);
    ASSERT_EQ(box_.pointers.size(), 1u);
    EXPECT_EQ(box_.pointers[0], Qt::WaitCursor);
    EXPECT_EQ(form_->cursor().shape(), Qt::ArrowCursor);

    // A pointer that someone else set stays once the reading is over.
    form_->setCursor(Qt::BusyCursor);
    form_->ReadDirectory();
    EXPECT_EQ(form_->cursor().shape(), Qt::BusyCursor);
}

TEST_F(SelectFormTest, SelectShowsTheHourglassWhileItWarnsAndPutsThePointerBack) {
    form_->show();
    form_->stNumber()->setText(QStringLiteral("1"));
    form_->incrementValue()->setText(QStringLiteral("5"));
    QTest::mouseClick(form_->accept(), Qt::LeftButton);  // nothing chosen: the last number is -4
    ASSERT_EQ(box_.pointers.size(), 1u);
    EXPECT_EQ(box_.pointers[0], Qt::WaitCursor);
    EXPECT_EQ(form_->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SelectFormTest, ClickInEitherListAlignsTheOtherByTopRow) {
    for (int i = 0; i < 60; ++i) {
        Touch(dir_.qFilePath(QStringLiteral("many%1.txt").arg(i)));
    }
    form_->ReadDirectory();
    form_->show();
    form_->AddToRenlist(true);
    QListView* files = form_->renFiles();
    QListView* numbers = form_->list1();
    files->scrollTo(files->model()->index(30, 0), QAbstractItemView::PositionAtTop);
    const int top = files->indexAt(QPoint(1, 1)).row();
    ASSERT_GT(top, 0);
    EXPECT_EQ(numbers->indexAt(QPoint(1, 1)).row(), 0);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(numbers->indexAt(QPoint(1, 1)).row(), top);

    numbers->scrollToTop();
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(files->indexAt(QPoint(1, 1)).row(), 0);
}

TEST_F(SelectFormTest, RenameItUsesTheBoxesAsTheyStandNow) {
    SelectRows(form_->nameList(), {0, 2});
    form_->AddToRenlist(false);
    form_->finalPreffix()->setText(QStringLiteral("photo"));
    form_->stNumber()->setText(QStringLiteral("0009"));
    form_->incrementValue()->setText(QStringLiteral("1"));

    const RenameOutcome outcome = form_->RenameIt("*", nullptr);
    EXPECT_TRUE(outcome.renameOK);
    EXPECT_EQ(outcome.renamed, 2u);
    QStringList names = QDir(dir_.qPath()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, (QStringList{"b.txt", "photo0009.txt", "photo0010.dat"}));

    // A name that exists already stops the run with the disk-error message.
    form_->ReadDirectory();
    SelectRows(form_->nameList(), {0});
    form_->AddToRenlist(false);
    form_->finalPreffix()->setText(QStringLiteral("photo"));
    const RenameOutcome clash = form_->RenameIt("txt", nullptr);
    EXPECT_FALSE(clash.renameOK);
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "DISK ERROR");
    EXPECT_TRUE(QFile::exists(dir_.qFilePath(QStringLiteral("b.txt"))));
}

TEST_F(SelectFormTest, NegativeLastNumberWarnsThroughTheInjectedBox) {
    form_->stNumber()->setText(QStringLiteral("1"));
    form_->incrementValue()->setText(QStringLiteral("5"));
    EXPECT_EQ(form_->Confere(), -4);
    form_->AddToRenlist(false);  // nothing selected: the check still runs
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, std::string(IncrementErrorTitle));
}

TEST_F(SelectFormTest, EveryControlTellsAScreenReaderItsPaintedNameAndHelp) {
    struct Described {
        QWidget* control;
        const char* name;
        int help;
    };
    const Described table[] = {
        {form_->drive1(), "source drive", 1},
        {form_->dir1(), "source directory", 2},
        {form_->nameList(), "source files", 3},
        {form_->cancelar(), "quit", 4},
        {form_->filtSt(), "filter", 5},
        {form_->finalPreffix(), "prefix", 6},
        {form_->stNumber(), "starting number", 7},
        {form_->incrementValue(), "increment", 8},
        {form_->accept(), "select", 9},
        {form_->desmarcar(), "unselect", 10},
        {form_->list1(), "target numbers", 11},
        {form_->renFiles(), "target files", 12},
        {form_->renomear(), "rename", 13},
        {form_->about(), "about the program", 0},
    };
    for (const Described& d : table) {
        EXPECT_EQ(d.control->accessibleName(), QString::fromLatin1(d.name));
        EXPECT_EQ(d.control->accessibleDescription(), Text(d.help)) << d.name;
    }

    // The window is a frame, and the drop-down list, which speaks its entry as its name, has a
    // label.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Korvan 1.33d"));
    QAccessibleInterface* drive = QAccessible::queryAccessibleInterface(form_->drive1());
    ASSERT_NE(drive, nullptr);
    const auto labels = drive->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("source drive"));
    // The label stands where the picture paints the heading: just above the list, as wide.
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    const QRect label = labels.front().first->rect();
    const QRect list = drive->rect();
    EXPECT_EQ(label.bottom() + 1, list.top());
    EXPECT_EQ(label.left(), list.left());
    EXPECT_EQ(label.width(), list.width());

    // The footer is read out as the text it shows now.
    form_->ImprimaRodape(8);
    QAccessibleInterface* footer = QAccessible::queryAccessibleInterface(form_->rodape());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(QAccessible::Name), Text(8));
    EXPECT_EQ(footer->text(QAccessible::Description), Text(14));
}

TEST_F(SelectFormTest, TextBoxesTakeTextsOfAnyLength) {
    const QString longText(40000, QLatin1Char('x'));
    for (QLineEdit* box :
         {form_->filtSt(), form_->finalPreffix(), form_->stNumber(), form_->incrementValue()}) {
        box->clear();
        box->insert(longText);
        EXPECT_EQ(box->text().size(), longText.size()) << box->accessibleName().toStdString();
    }
}

TEST_F(SelectFormTest, OnlyALeftDoubleClickActsInTheLists) {
    ShowActive();
    const auto centre = [](QListView* view, int row) {
        return view->visualRect(view->model()->index(row, 0)).center();
    };
    const QStringList dirs = Rows(form_->dir1());
    const int sub = static_cast<int>(dirs.indexOf(QRegularExpression(QStringLiteral(" *sub"))));
    ASSERT_GE(sub, 0);

    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        DoubleClick(form_->nameList()->viewport(), centre(form_->nameList(), 1), button);
        EXPECT_EQ(form_->renFiles()->model()->rowCount(), 0);

        form_->AddToRenlist(true);
        DoubleClick(form_->renFiles()->viewport(), centre(form_->renFiles(), 0), button);
        EXPECT_EQ(form_->renFiles()->model()->rowCount(), 3);
        form_->EraseFromRenlist(true);

        DoubleClick(form_->dir1()->viewport(), centre(form_->dir1(), sub), button);
        EXPECT_EQ(form_->browser().directoryPath(), dir_.path());
    }

    // A left double-click still acts after the others.
    DoubleClick(form_->nameList()->viewport(), centre(form_->nameList(), 1));
    EXPECT_EQ(Rows(form_->renFiles()), QStringList{"b.txt"});
}

TEST_F(SelectFormTest, DoubleClickInTheFilterBoxReadsTheDirectoryOnce) {
    ShowActive();
    form_->filtSt()->setText(QStringLiteral("*.txt"));
    const QPoint at(10, 10);
    QTest::mouseClick(form_->filtSt(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Rows(form_->nameList()), (QStringList{"a.txt", "b.txt"}));

    // The second press of the double-click is no click of its own.
    Touch(dir_.qFilePath(QStringLiteral("new.txt")));
    QTest::mouseDClick(form_->filtSt(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(form_->filtSt(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Rows(form_->nameList()), (QStringList{"a.txt", "b.txt"}));

    // A later click does read again.
    QTest::mouseClick(form_->filtSt(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Rows(form_->nameList()), (QStringList{"a.txt", "b.txt", "new.txt"}));
}

// Dir1's rows below the current directory, as names.
QStringList Subfolders(SelectForm& form) {
    QStringList names;
    const QAbstractItemModel* model = form.dir1()->model();
    for (int row = form.browser().dir1Model()->currentRow() + 1; row < model->rowCount(); ++row) {
        names << model->index(row, 0).data().toString().trimmed();
    }
    return names;
}

// A link that leads to a directory is listed and entered as a directory, under its own path; a
// link to a file, a dangling link and a loop stay files.
TEST_F(SelectFormTest, LinksToDirectoriesAreDirectories) {
    const QString other = dir_.qFilePath(QStringLiteral("sub"));
    struct Link {
        const char* name;
        QString target;
    };
    const Link links[] = {
        {"to-sub", QStringLiteral("sub")},
        {"to-link", QStringLiteral("to-sub")},
        {"absolute", other},
        {"to-file", QStringLiteral("a.txt")},
        {"dangling", QStringLiteral("gone")},
        {"loop", QStringLiteral("loop")},
        {".hidden-link", QStringLiteral("sub")},
    };
    for (const Link& link : links) {
        ASSERT_TRUE(QFile::link(link.target, dir_.qFilePath(QString::fromLatin1(link.name))))
            << link.name;
    }
    Create(Services());
    ShowActive();
    EXPECT_EQ(Subfolders(*form_), (QStringList{"absolute", "sub", "to-link", "to-sub"}));
    EXPECT_EQ(Rows(form_->nameList()),
              (QStringList{"a.txt", "b.txt", "c.dat", "dangling", "loop", "to-file"}));

    struct Entry {
        const char* name;
        std::string shownPath;  // what Dir1 and NameList then show as the directory
    };
    const std::string work = dir_.path();
    const Entry entries[] = {
        {"to-sub", work + "/to-sub"},
        {"to-link", work + "/to-link"},
        {"absolute", work + "/absolute"},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        QListView* dir1 = form_->dir1();
        const int row = static_cast<int>(Rows(dir1).indexOf(
            QRegularExpression(QStringLiteral("^ *%1$").arg(QString::fromLatin1(entry.name)))));
        ASSERT_GE(row, 0);
        DoubleClick(dir1->viewport(), dir1->visualRect(dir1->model()->index(row, 0)).center());
        EXPECT_EQ(form_->browser().dir1Path(), entry.shownPath);
        EXPECT_EQ(form_->browser().directoryPath(), entry.shownPath);
        EXPECT_EQ(dir1->currentIndex().data().toString().trimmed(),
                  QString::fromLatin1(entry.name));
        EXPECT_EQ(Rows(form_->nameList()), QStringList{"d.txt"});

        // Its parent in Dir1 is the directory holding the link.
        const int parent = form_->browser().dir1Model()->currentRow() - 1;
        dir1->setFocus(Qt::TabFocusReason);
        dir1->setCurrentIndex(dir1->model()->index(parent, 0));
        QTest::keyClick(dir1, Qt::Key_Space);
        ASSERT_EQ(form_->browser().dir1Path(), work);
    }

    // Files are renamed through the link's path, in the directory it leads to.
    const int toSub = static_cast<int>(Rows(form_->dir1()).indexOf(QRegularExpression(" *to-sub")));
    ASSERT_GE(toSub, 0);
    DoubleClick(form_->dir1()->viewport(),
                form_->dir1()->visualRect(form_->dir1()->model()->index(toSub, 0)).center());
    form_->AddToRenlist(true);
    EXPECT_EQ(form_->RenameIt("*", nullptr).renamed, 1u);
    const QStringList inSub = QDir(other).entryList(QDir::Files);
    ASSERT_EQ(inSub.size(), 1);
    EXPECT_TRUE(inSub.front().startsWith(QStringLiteral("UNTITLED")))
        << inSub.front().toStdString();
    EXPECT_TRUE(box_.shown.empty());
}

// Reading the directory again shows the subdirectories made or removed meanwhile in Dir1 too,
// with the highlight on the current directory; read with nothing changed, Dir1 keeps the
// highlight where the user left it.
TEST_F(SelectFormTest, ReadingAgainRefreshesTheDirectoryList) {
    struct Case {
        const char* what;
        bool changeOnDisk;
        std::function<void(SelectForm&)> readAgain;
        QStringList subfolders;
        bool highlightOnCurrent;
    };
    const auto space = [](SelectForm& form) {
        form.dir1()->setFocus(Qt::TabFocusReason);
        form.dir1()->setCurrentIndex(
            form.dir1()->model()->index(form.browser().dir1Model()->currentRow(), 0));
        QTest::keyClick(form.dir1(), Qt::Key_Space);
    };
    const auto click = [](SelectForm& form) {
        QTest::mouseClick(form.filtSt(), Qt::LeftButton, {}, QPoint(10, 10));
    };
    const Case cases[] = {
        {"Space on the current entry", true, space, {"made", "tools"}, true},
        {"click in the filter box", true, click, {"made", "tools"}, true},
        {"click in the filter box, nothing new", false, click, {"sub", "tools"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_TRUE(dir.valid());
        for (const char* name : {"sub", "tools"}) {
            ASSERT_TRUE(QDir(dir.qPath()).mkdir(QString::fromLatin1(name)));
        }
        SelectFormServices services = Services();
        services.workingDirectory = dir.path();
        Create(std::move(services));
        ShowActive();
        ASSERT_EQ(Subfolders(*form_), (QStringList{"sub", "tools"}));
        // The user highlights the last subdirectory, then another program changes the folder.
        QListView* dir1 = form_->dir1();
        dir1->setCurrentIndex(dir1->model()->index(dir1->model()->rowCount() - 1, 0));
        if (c.changeOnDisk) {
            ASSERT_TRUE(QDir(dir.qPath()).mkdir(QStringLiteral("made")));
            ASSERT_TRUE(QDir(dir.qPath()).rmdir(QStringLiteral("sub")));
        }
        Touch(dir.qFilePath(QStringLiteral("new.txt")));
        c.readAgain(*form_);
        EXPECT_EQ(Subfolders(*form_), c.subfolders);
        EXPECT_EQ(Rows(form_->nameList()), QStringList{"new.txt"});
        EXPECT_EQ(form_->browser().dir1Path(), dir.path());
        const QString highlighted = dir1->currentIndex().data().toString().trimmed();
        EXPECT_EQ(highlighted,
                  c.highlightOnCurrent ? QDir(dir.qPath()).dirName() : QStringLiteral("tools"));
    }
}

// Without a horizontal scroll bar a long name is elided at the list's edge; pointing at it shows
// it whole. A name that fits has no tooltip.
TEST_F(SelectFormTest, AnElidedNameInTheRenameListIsWholeInItsTooltip) {
    const QString longName =
        QStringLiteral("photo-taken-on-the-long-summer-holiday-by-the-lake-with-everyone.jpg");
    Touch(dir_.qFilePath(longName));
    Create(Services());
    ShowActive();
    form_->AddToRenlist(true);
    QListView* files = form_->renFiles();
    struct Case {
        QString name;
        QString tooltip;
    };
    const Case cases[] = {{longName, longName}, {QStringLiteral("a.txt"), QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QToolTip::hideText();
        ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));  // it fades out
        const int row = static_cast<int>(Rows(files).indexOf(c.name));
        ASSERT_GE(row, 0);
        const QPoint at = files->visualRect(files->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, files->viewport()->mapToGlobal(at));
        QApplication::sendEvent(files->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.tooltip);
    }

    // Pointing from the long name on to one that fits takes the long name's tooltip away.
    const auto pointAt = [&](const QString& name) {
        const QPoint at =
            files->visualRect(files->model()->index(static_cast<int>(Rows(files).indexOf(name)), 0))
                .center();
        QHelpEvent help(QEvent::ToolTip, at, files->viewport()->mapToGlobal(at));
        QApplication::sendEvent(files->viewport(), &help);
    };
    pointAt(longName);
    ASSERT_TRUE(QToolTip::isVisible());
    pointAt(QStringLiteral("a.txt"));
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));

    // So does pointing below the last row.
    pointAt(longName);
    ASSERT_TRUE(QToolTip::isVisible());
    const QPoint below(4, files->viewport()->height() - 2);
    ASSERT_FALSE(files->indexAt(below).isValid());
    QHelpEvent help(QEvent::ToolTip, below, files->viewport()->mapToGlobal(below));
    QApplication::sendEvent(files->viewport(), &help);
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    QToolTip::hideText();
}

// Typing in the starting number or increment box changes the column at once, to the numbers the
// run then gives; the rows stay beside their files, and each row's tooltip is its file's new name.
TEST_F(SelectFormTest, TheNumberColumnShowsTheNumbersOfTheRunAsTheyAreTyped) {
    for (int i = 0; i < 60; ++i) {
        Touch(dir_.qFilePath(QStringLiteral("many%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
    }
    form_->ReadDirectory();
    ShowActive();
    form_->AddToRenlist(true);
    QListView* files = form_->renFiles();
    QListView* numbers = form_->list1();
    ASSERT_EQ(Rows(numbers).size(), 63);
    // Both lists scrolled down together, as a click in the files leaves them.
    files->scrollTo(files->model()->index(40, 0), QAbstractItemView::PositionAtTop);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    const int top = numbers->indexAt(QPoint(1, 1)).row();
    ASSERT_GT(top, 0);
    ASSERT_EQ(files->indexAt(QPoint(1, 1)).row(), top);
    const auto shownFrom = [&](int row) {
        return DrawnTexts(numbers->viewport()).mid(0, 3) == Rows(numbers).mid(row, 3);
    };
    ASSERT_TRUE(shownFrom(top));

    struct Step {
        QLineEdit* box;
        QString typed;
        QStringList firstRows;  // of the column, the first three
    };
    const Step steps[] = {
        {form_->stNumber(), QStringLiteral("01"), {" 1", " 2", " 3"}},
        {form_->stNumber(), QStringLiteral("0100"), {" 100", " 101", " 102"}},
        {form_->incrementValue(), QStringLiteral("-"), {" 100", " 100", " 100"}},
        {form_->incrementValue(), QStringLiteral("2.5"), {" 100", " 102.5", " 105"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed.toStdString());
        step.box->setFocus();
        step.box->clear();
        QApplication::processEvents();
        const PaintCounter painted(numbers->viewport());
        QTest::keyClicks(step.box, step.typed);
        EXPECT_EQ(Rows(numbers).mid(0, 3), step.firstRows);
        // In place: still scrolled beside the files, painted again with the new numbers.
        EXPECT_EQ(numbers->indexAt(QPoint(1, 1)).row(), top);
        EXPECT_TRUE(WaitUntil([&] { return painted.paints > 0; }));
        EXPECT_TRUE(shownFrom(top));
    }
    // The click the help texts ask for finds the column right as it is.
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(Rows(numbers).mid(0, 3), steps[3].firstRows);

    // The tooltips give the whole names, and the run gives the files exactly those.
    form_->finalPreffix()->setText(QStringLiteral("B"));
    QStringList toolTips;
    for (const int row : {0, 1, 2, top}) {
        QToolTip::hideText();
        ASSERT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
        numbers->scrollTo(numbers->model()->index(row, 0));
        const QPoint at = numbers->visualRect(numbers->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, numbers->viewport()->mapToGlobal(at));
        QApplication::sendEvent(numbers->viewport(), &help);
        toolTips << (QToolTip::isVisible() ? QToolTip::text() : QString());
    }
    QToolTip::hideText();
    EXPECT_EQ(toolTips.mid(0, 3), QStringList({"B0100.txt", "B102.5.txt", "B00105.dat"}));
    EXPECT_EQ(toolTips[3],
              QStringLiteral("B%1.txt").arg(100 + 2.5 * top, 5, 'f', 0, QLatin1Char('0')));
    const QStringList sources = Rows(files);
    ASSERT_TRUE(form_->RenameIt("*", nullptr).renameOK);
    for (const int row : {0, 1, 2, top}) {
        EXPECT_TRUE(QFile::exists(dir_.qFilePath(toolTips[row == top ? 3 : row])))
            << sources[row].toStdString();
    }
}

// A number wider than the column loses its start, where the rows are alike, not its end.
TEST_F(SelectFormTest, ANumberTooWideForTheColumnIsElidedAtItsStart) {
    ShowActive();
    FillRenameList();
    QListView* numbers = form_->list1();
    EXPECT_EQ(numbers->textElideMode(), Qt::ElideLeft);
    form_->stNumber()->setFocus();
    form_->stNumber()->clear();
    QTest::keyClicks(form_->stNumber(), QStringLiteral("100000000039984"));
    const QStringList whole{" 100000000039984", " 100000000039985", " 100000000039986"};
    ASSERT_EQ(Rows(numbers), whole);
    QApplication::processEvents();
    const QStringList drawn = DrawnTexts(numbers->viewport());
    ASSERT_EQ(drawn.size(), 3);
    const QFontMetrics metrics(numbers->font());
    for (int row = 0; row < 3; ++row) {
        const QString& text = drawn[row];
        EXPECT_TRUE(text.startsWith(QChar(0x2026))) << text.toStdString();
        // Its last digits, those that tell the rows apart, are all there.
        EXPECT_GE(text.size(), 5) << text.toStdString();
        EXPECT_TRUE(whole[row].endsWith(text.mid(1))) << text.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(text), numbers->viewport()->width());
    }
    // One that fits is drawn whole.
    form_->stNumber()->clear();
    QTest::keyClicks(form_->stNumber(), QStringLiteral("39984"));
    QApplication::processEvents();
    EXPECT_EQ(DrawnTexts(numbers->viewport()), QStringList({" 39984", " 39985", " 39986"}));
}

// At every height of the two lists on the right, the number shown is the number of the file
// shown beside it: at the top and scrolled to the end, after a click in either list, for long
// names wider than the list (first, last, or all of them), names drawn in a taller fallback
// font, and short ones. The same cases run again at scale 1.5 (a second CTest entry).
TEST_F(SelectFormTest, EveryNumberStandsBesideItsFile) {
    const QString wide = QStringLiteral("a-name-far-wider-than-the-rename-list-").repeated(4);
    struct Case {
        const char* what;
        std::function<QString(int)> name;  // the name of file i of 90
    };
    const Case cases[] = {
        {"short names", [](int i) { return QStringLiteral("f%1.txt").arg(i, 2, 10, QChar('0')); }},
        {"a long first name",
         [&](int i) {
             return (i == 0 ? QStringLiteral("0") + wide : QStringLiteral("f%1").arg(i));
         }},
        {"a long last name",
         [&](int i) {
             return (i == 89 ? QStringLiteral("z") + wide : QStringLiteral("f%1").arg(i));
         }},
        {"long names only", [&](int i) { return wide + QString::number(i); }},
        {"taller glyphs first",
         [](int i) {
             return i == 0 ? QString::fromUtf8("0\u0F00\u0F4F\u0F7A\u2603\U0001D11E")
                           : QStringLiteral("f%1").arg(i);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_TRUE(dir.valid());
        for (int i = 0; i < 90; ++i) {
            Touch(dir.qFilePath(c.name(i)));
        }
        SelectFormServices services = Services();
        services.workingDirectory = dir.path();
        Create(std::move(services));
        ShowActive();
        form_->AddToRenlist(true);
        QListView* files = form_->renFiles();
        QListView* numbers = form_->list1();
        ASSERT_EQ(files->model()->rowCount(), 90);
        ASSERT_EQ(numbers->model()->rowCount(), 90);

        // Row under each line of the number column's viewport, and beside it in the files.
        const auto expectInStep = [&](const char* when) {
            const int height = numbers->viewport()->height();
            int differing = 0;
            QString first;
            for (int y = 0; y < height; ++y) {
                const QPoint inNumbers(1, y);
                const QPoint inFiles =
                    files->viewport()->mapFrom(form_, numbers->viewport()->mapTo(form_, inNumbers));
                const int number = numbers->indexAt(inNumbers).row();
                const int file = files->indexAt(QPoint(1, inFiles.y())).row();
                if (number != file && differing++ == 0) {
                    first = QStringLiteral("at y %1: number row %2, file row %3")
                                .arg(y)
                                .arg(number)
                                .arg(file);
                }
            }
            EXPECT_EQ(differing, 0) << when << ", first " << first.toStdString();
            EXPECT_EQ(files->viewport()->height(), height) << when;
        };
        // Scrolled to the end, the last row is wholly in view; a click on it aligns the other.
        const auto clickLastRow = [](QListView* view) {
            view->scrollToBottom();
            const QRect last = view->visualRect(view->model()->index(89, 0));
            ASSERT_TRUE(view->viewport()->rect().contains(last));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, last.center());
        };

        expectInStep("at the top");
        clickLastRow(files);
        expectInStep("after a click in the files at the end");
        files->scrollToTop();
        numbers->scrollToTop();
        clickLastRow(numbers);
        expectInStep("after a click in the numbers at the end");
    }
}

// The scaled entry must really run scaled.
TEST(SelectFormScaleTest, RunsAtTheScaleItWasAskedFor) {
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    const qreal scale = asked.isEmpty() ? 1.0 : asked.toDouble();
    EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), scale);
}

}  // namespace
}  // namespace korvan
