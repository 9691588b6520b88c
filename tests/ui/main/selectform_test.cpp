// SPDX-License-Identifier: MIT
// The main window under the offscreen platform, on real files in a temporary directory.
#include "selectform.h"
#include "browserviews.h"

#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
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
#include "findcontrol.h"
#include "fixedrowdelegate.h"
#include "focusmark.h"
#include "footerlabel.h"
#include "heldvolume.h"
#include "helptext.h"
#include "posixfilesystem.h"
#include "recordingmessagebox.h"
#include "tempdir.h"
#include "windowservices.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace korvan {
namespace {

using test::Button;
using test::ChooseDrive;
using test::ComboBox;
using test::Dir1CurrentRow;
using test::Dir1Path;
using test::Find;
using test::LineEdit;
using test::ListView;
using test::Rows;
using test::WaitingForVolume;

using test::RecordingMessageBox;

// Opening with WriteOnly creates the file, or empties one that is there, and the QFile closes it
// on leaving scope. A failed ASSERT in a helper returns from the helper alone, so the calling test
// goes on without the file.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Builds a move with no button held and hands it straight to the widget, so whether that widget
// tracks the mouse plays no part here; the tracking has a test of its own further down. For a
// list, pass the viewport, because that is the widget whose mouse events an item view handles.
void MoveOver(QWidget* area) {
    const QPointF at(4, 4);
    QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
}

// What a user's double-click delivers: QTest::mouseDClick alone sends only the second press.
void DoubleClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // The order is that of a real double-click: press and release, then the double-click event in
    // place of a second press, then its release. Without the last call the button would count as
    // still held when the next event comes.
    QTest::mouseClick(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}

// A paint device that keeps the texts drawn on it, in drawing order.
class TextRecorder : public QPaintDevice {
  public:
    // The size decides how much room the painted widget believes it has, so DrawnTexts passes the
    // widget's own size; a smaller one could clip rows away and lose their texts.
    explicit TextRecorder(QSize size) : size_(size) {}

    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& texts() const { return engine_.texts; }

  protected:
    // QPainter and the font code ask the device for its measures here. Width and height come from
    // the size given, the pixel ratio is fixed at 1 whatever the screen's scale, and measures not
    // named fall to the base class.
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
            // The same ratio of 1 in the fixed-point form Qt also asks for: 1 times
            // devicePixelRatioFScale(). The two answers have to agree, or the painter would scale
            // by one and measure by the other.
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(metric);
        }
    }

  private:
    // A paint engine that throws away shapes and pictures and keeps the text items. What reaches
    // it is the text as finally drawn, after eliding, so a test can tell a shortened row from a
    // whole one, which the model's data would not show.
    class Engine : public QPaintEngine {
      public:
        // Claiming every feature keeps QPainter from emulating the ones an engine lacks, so that
        // drawing arrives in the form the widget asked for and texts come through drawTextItem().
        Engine() : QPaintEngine(AllFeatures) {}
        // A false result here would make QPainter refuse to start on the device, and nothing would
        // be recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // One call may carry just a part of a string, for instance where a fallback font takes
        // over, so a single text can leave several entries here.
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return User; }
        QStringList texts;
    };

    QSize size_;
    // Mutable because paintEngine() is const in QPaintDevice yet has to return a pointer through
    // which the painter changes the engine.
    mutable Engine engine_;
};

// Counts the paint events `widget` gets.
class PaintCounter : public QObject {
  public:
    // The counter starts at the moment it is made, so paints already pending have to be processed
    // first if they are not to count. Qt drops the filter when the counter is destroyed, which
    // lets a test keep one on the stack for a single loop pass.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Counts and passes the event on: the base class returns false, so the widget still paints
        // itself. Returning true would swallow the paint and leave the old picture on the screen.
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

// The texts `widget` draws when it paints itself.
QStringList DrawnTexts(QWidget* widget) {
    // For a list, pass the viewport, since the rows are painted there. The texts then stand in the
    // order the visible rows are drawn, which lets a caller compare the first few with the model's
    // rows from the top one on.
    TextRecorder recorder(widget->size());
    widget->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    return recorder.texts();
}

// Replaces the selection rather than adding to it: it is cleared once, then the Select flag joins
// each row to those already chosen. An empty vector leaves nothing selected. The current index is
// not moved, so the keyboard position stays where it was.
void SelectRows(QListView* view, const std::vector<int>& rows) {
    view->selectionModel()->clearSelection();
    for (const int row : rows) {
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select);
    }
}

// Records boxes, and the window's pointer at the moment each is shown.
class WatchingBox : public RecordingMessageBox {
  public:
    // The pointer is noted before the box is recorded, so with the window set pointers[i] belongs
    // to shown[i]. The pointer has to be read now, because the window puts it back once the work
    // that warned is over.
    void Warn(std::string_view title, std::string_view text) override {
        if (window != nullptr) {
            pointers.push_back(window->cursor().shape());
        }
        RecordingMessageBox::Warn(title, text);
    }

    QWidget* window = nullptr;
    std::vector<Qt::CursorShape> pointers;
};

// Each test starts with a window that is made but not yet shown, over a directory holding a.txt,
// b.txt, c.dat and sub/d.txt. The window uses the file system and the box by reference, so
// TearDown deletes it while those members still exist. Tests that need other services build them
// from Services() and call Create() again.
class SelectFormTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.valid());
        for (const char* name : {"a.txt", "b.txt", "c.dat"}) {
            Touch(dir_.qFilePath(QString::fromLatin1(name)));
        }
        ASSERT_TRUE(QDir(dir_.qPath()).mkdir(QStringLiteral("sub")));
        Touch(dir_.qFilePath(QStringLiteral("sub/d.txt")));
        // Comes last because the window lists the directory as it is made. A test that adds files
        // later has to call Create() or have the directory read again before it can expect to see
        // them.
        Create(Services());
    }

    // Goes through the QPointer, which is null once a window has closed and deleted itself, and
    // deleting null does nothing. form_ would still hold the old address and be deleted a second
    // time.
    void TearDown() override { delete alive_.data(); }

    // Replaces the window: the old one goes first, so no two of them share the box and the file
    // system. Pointers to controls taken before the call dangle afterwards and have to be looked
    // up again.
    void Create(SelectFormServices services) {
        delete alive_.data();
        form_ = new SelectForm(std::move(services));
        // These two follow form_ to the new window. alive_ tells later whether the window still
        // exists, which form_ cannot, and the box needs the window to read its pointer.
        alive_ = form_;
        box_.window = form_;
    }

    SelectFormServices Services() { return test::ServicesOver(dir_.path(), fs_, box_); }

    // Shown and active, so that focus changes arrive as they do for a user.
    void ShowActive() {
        // Key focus and QApplication::focusWidget() follow the active window, so the wait has to
        // end before a test sends keys or compares the focus. It can be called again after hide(),
        // as the footer test does.
        form_->show();
        QApplication::setActiveWindow(form_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    }

    QString Footer() const { return Find<FooterLabel>(form_, "Rodape")->text(); }
    // The expected footer texts are taken by index from the same table the window uses, so these
    // tests check which text appears, not its wording. Index 0 stands for the empty footer.
    static QString Text(int index) { return QString::fromLatin1(HelpText(index)); }

    // True adds the listed files whether selected or not. The count of 3 holds for the fixture's
    // own directory with the filter at its default and an empty rename list, so call it before
    // files are added or the filter changed.
    void FillRenameList() {
        form_->AddToRenlist(true);
        ASSERT_EQ(Rows(ListView(form_, "RenFiles")).size(), 3);
    }

    test::TempDir dir_;
    PosixFileSystem realFs_;
    test::ConfinedFileSystem fs_{realFs_};
    WatchingBox box_;
    SelectForm* form_ = nullptr;
    QPointer<SelectForm> alive_;  // null once the window has deleted itself
};

// The controls have to match headings and frames painted in a fixed picture, so positions are
// compared to the pixel. Moving a control here means the artwork has to agree with it.
TEST_F(SelectFormTest, WindowAndControlsStandWhereTheBackgroundExpectsThem) {
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Korvan 1.33d"));
    EXPECT_EQ(form_->size(), QSize(634, 447));
    // Equal minimum and maximum sizes are what fix the window's size; a resizable window would
    // pull away from the painted background.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_FALSE(form_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form_->windowIcon().pixmap(16).isNull());
    EXPECT_FALSE(form_->windowIcon().pixmap(32).isNull());

    struct Placed {
        const char* name;
        QRect geometry;
    };
    // Left, top, width and height, relative to the window. List1 and RenFiles share top 88 and
    // height 264 so that equal rows stand side by side, and List1 ends at 400 + 57 = 457, seven
    // pixels before RenFiles begins at 464.
    const Placed table[] = {
        {"RenFiles", {464, 88, 153, 264}},
        {"About", {16, 416, 609, 25}},
        {"Dir1", {24, 96, 185, 137}},
        {"Cancelar", {224, 360, 161, 25}},
        {"Renomear", {224, 304, 161, 49}},
        {"Desmarcar", {224, 272, 161, 25}},
        {"List1", {400, 88, 57, 264}},
        {"Accept", {224, 248, 161, 25}},
        {"NameList", {24, 232, 185, 134}},
        {"FiltSt", {264, 64, 105, 19}},
        {"IncrementValue", {248, 216, 121, 19}},
        {"StNumber", {248, 176, 121, 19}},
        {"FinalPreffix", {248, 136, 121, 19}},
        {"Drive1", {24, 72, 185, 21}},
        {"Rodape", {16, 392, 610, 13}},
        {"Image1", {0, 0, 632, 448}},
    };
    for (const Placed& placed : table) {
        const QWidget* control = Find(form_, placed.name);
        EXPECT_EQ(control->geometry(), placed.geometry) << placed.name;
        EXPECT_EQ(control->parentWidget(), form_) << placed.name;
    }

    // The picture lies behind everything, the footer behind ABOUT.
    const QObjectList& stack = form_->children();
    // Qt keeps sibling widgets in their parent's child list in stacking order, the rearmost first,
    // so a smaller index means further behind.
    const auto depth = [&](const QWidget* widget) { return stack.indexOf(widget); };
    const QWidget* picture = Find(form_, "Image1");
    for (const Placed& placed : table) {
        // The picture itself is left out, since it cannot lie behind itself. For the others a
        // smaller index of the picture means that none of them is covered by it.
        if (Find(form_, placed.name) != picture) {
            EXPECT_LT(depth(picture), depth(Find(form_, placed.name))) << placed.name;
        }
    }
    EXPECT_LT(depth(Find<FooterLabel>(form_, "Rodape")), depth(Button(form_, "About")));
    EXPECT_EQ(Find<BackgroundPicture>(form_, "Image1")->focusPolicy(), Qt::NoFocus);

    EXPECT_EQ(Button(form_, "Accept")->text(), QStringLiteral(">> &SELECT >>"));
    EXPECT_EQ(Button(form_, "Desmarcar")->text(), QStringLiteral("<< &UNSELECT <<"));
    EXPECT_EQ(Button(form_, "Renomear")->text(), QStringLiteral("&RENAME"));
    EXPECT_EQ(Button(form_, "Cancelar")->text(), QStringLiteral("&QUIT"));
    EXPECT_EQ(Button(form_, "About")->text(), QStringLiteral("&ABOUT THE PROGRAM"));
    struct Face {
        const char* button;
        qreal points;
        bool bold;
    };
    // The sizes are in points and one of them is a fraction, 9.75, so they are read back with
    // pointSizeF(); pointSize() would round it away.
    const Face faces[] = {
        {"About", 12, false},      {"Cancelar", 9.75, false}, {"Renomear", 12, true},
        {"Desmarcar", 9.75, true}, {"Accept", 9.75, true},
    };
    for (const Face& face : faces) {
        const QFont font = Button(form_, face.button)->font();
        // family() gives the family asked for, not the one found in its place, so this holds on a
        // machine without Arial too.
        EXPECT_EQ(font.family(), QStringLiteral("Arial")) << face.button;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), face.points) << face.button;
        EXPECT_EQ(font.bold(), face.bold) << face.button;
    }
    EXPECT_TRUE(Find<FooterLabel>(form_, "Rodape")->font().bold());
    // The two file lists take several rows at once, for SELECT and UNSELECT to work on, while the
    // number list takes one.
    EXPECT_EQ(ListView(form_, "NameList")->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(ListView(form_, "RenFiles")->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(ListView(form_, "List1")->selectionMode(), QAbstractItemView::SingleSelection);
    // Neither list on the right takes a horizontal scroll bar that would put it out of step.
    EXPECT_EQ(ListView(form_, "List1")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(ListView(form_, "RenFiles")->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(SelectFormTest, TheWindowShowsTheIconThePackageInstallsInTheTheme) {
    // A theme holding only the program's icon, here a plain red square.
    test::TempDir themes;
    // The icon theme is built from scratch in a directory of its own, so the result does not
    // depend on which themes the machine has installed.
    ASSERT_TRUE(themes.valid());
    ASSERT_TRUE(QDir(themes.qPath()).mkpath(QStringLiteral("hicolor/32x32/apps")));
    QFile index(themes.qFilePath(QStringLiteral("hicolor/index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Qt finds icons through this index: the directory has to be named under Directories and
    // described in a section of its own, or the picture in it is not found.
    index.write(
        "[Icon Theme]\nName=hicolor\nDirectories=32x32/apps\n\n"
        "[32x32/apps]\nSize=32\nType=Fixed\n");
    // Closing writes the buffered text out, so that the index is complete on disk before the theme
    // is looked up.
    index.close();
    QImage red(32, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(
        red.save(themes.qFilePath(QStringLiteral("hicolor/32x32/apps/com.korvan.Korvan.png"))));
    // Search paths and theme name belong to the whole program, so they are kept here and put back
    // before the first check on the result; a failing assertion then cannot leave the red icon to
    // the tests that follow.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    // Replaces the search paths instead of adding to them, so no other directory on the list can
    // supply an icon of the same name.
    QIcon::setThemeSearchPaths({themes.qPath()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    // The window from SetUp was made before this theme was in place, so a new one is needed to
    // pick the icon up.
    Create(Services());
    const QImage shown = form_->windowIcon().pixmap(32).toImage();
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    ASSERT_FALSE(shown.isNull());
    // The middle is worked out from the image's own size, which need not be 32 by 32 when the
    // tests run at another scale.
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
}

TEST_F(SelectFormTest, BackgroundIsPaintedFromTheArtwork) {
    ASSERT_TRUE(Find<BackgroundPicture>(form_, "Image1")->isValid());
    EXPECT_EQ(Find<BackgroundPicture>(form_, "Image1")->pictureSize(), QSize(631, 447));
    const QImage shot = form_->grab().toImage();
    // grab() gives device pixels, so window coordinates are multiplied by the ratio: at scale 1.5
    // the point (100, 368) is read at (150, 552). The mask drops the alpha byte, leaving red,
    // green and blue to compare.
    const qreal ratio = shot.devicePixelRatio();
    const auto at = [&](int x, int y) {
        return QColor(shot.pixel(QPoint(x, y) * ratio)).rgb() & 0xffffff;
    };
    EXPECT_EQ(at(100, 368), QColor(189, 140, 82).rgb() & 0xffffff);   // panel under the lists
    // The window is 634 wide and the picture 631, so the picture's last column is 630 and column
    // 633 shows the window's own grey.
    EXPECT_EQ(at(633, 200), QColor(128, 128, 128).rgb() & 0xffffff);  // beyond the picture
    // The picture starts in the top-left corner: the window's grey shows at none of its corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(630, 0), QPoint(0, 446), QPoint(630, 446)}) {
        // 630 and 446 are the last column and row of a picture of 631 by 447. A picture shifted by
        // one pixel would leave a line of grey at one of these corners.
        EXPECT_NE(at(corner.x(), corner.y()), QColor(128, 128, 128).rgb() & 0xffffff)
            << corner.x() << "," << corner.y();
    }
}

// Colours that differ in every role, so that a wrong role shows: given to the window once made,
// and to the program before it is, as a dark desktop theme gives them, with a Text that differs
// from its WindowText.
TEST_F(SelectFormTest, FooterShowsTheTextColourOnTheBaseColour) {
    struct Case {
        const char* name;
        bool toTheProgram;  // QApplication::setPalette before the window is made
        QColor base, text, window, windowText;
    };
    const Case cases[] = {
        {"the window's", false, {250, 250, 200}, {0, 0, 160}, {200, 250, 250}, {160, 0, 0}},
        {"a dark theme's", true, {30, 30, 40}, {240, 240, 150}, {50, 50, 60}, {150, 220, 240}},
    };
    // The program's palette is shared by the tests that follow, so it is kept for putting back.
    const QPalette before = QApplication::palette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPalette palette = before;
        palette.setColor(QPalette::Base, c.base);
        palette.setColor(QPalette::Text, c.text);
        palette.setColor(QPalette::Window, c.window);
        palette.setColor(QPalette::WindowText, c.windowText);
        // In this case the palette has to be set before the window exists, so that its controls
        // take their colours from it while they are made. In the other case it reaches the
        // existing controls through the window.
        if (c.toTheProgram) {
            QApplication::setPalette(palette);
            Create(Services());
        } else {
            form_->setPalette(palette);
        }
        form_->show();
        // A text is needed for the text colour to appear at all; an empty footer would show the
        // base colour alone.
        form_->ImprimaRodape(4);
        const QImage shot = Find<FooterLabel>(form_, "Rodape")
                                ->grab()
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        // Put back as soon as the picture is taken and before the checks. The first case did not
        // change it, so there the call makes no difference.
        QApplication::setPalette(before);
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                colours.insert(shot.pixel(x, y) & 0xffffff);
            }
        }
        // A point next to the top right corner, past the end of the short text, so what it shows
        // is the background.
        EXPECT_EQ(shot.pixel(shot.width() - 2, 1) & 0xffffff, c.base.rgb() & 0xffffff);
        // Smoothed letter edges give many blended colours, so the test asks for at least one pixel
        // in the pure text colour and for none in the pure WindowText colour.
        EXPECT_TRUE(colours.contains(c.text.rgb() & 0xffffff));
        EXPECT_FALSE(colours.contains(c.windowText.rgb() & 0xffffff));
    }
}

TEST_F(SelectFormTest, StartsWithTheDefaultsAndTextOneInTheFooter) {
    EXPECT_EQ(LineEdit(form_, "FinalPreffix")->text(), QStringLiteral("UNTITLED"));
    EXPECT_EQ(LineEdit(form_, "StNumber")->text(), QStringLiteral("0001"));
    EXPECT_EQ(LineEdit(form_, "IncrementValue")->text(), QStringLiteral("0001"));
    EXPECT_EQ(LineEdit(form_, "FiltSt")->text(), QStringLiteral("*.*"));
    EXPECT_FALSE(Button(form_, "Renomear")->isEnabled());
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 0);
    EXPECT_EQ(ListView(form_, "List1")->model()->rowCount(), 0);
    EXPECT_EQ(Rows(ListView(form_, "NameList")), (QStringList{"a.txt", "b.txt", "c.dat"}));
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentText(), QStringLiteral("/"));
    // The window is made but not yet shown: text 1 comes with the first showing, not with the
    // making.
    EXPECT_EQ(Footer(), QString());

    form_->show();
    EXPECT_EQ(Footer(), Text(1));
    // Asks the window which of its controls holds the focus, so the answer does not depend on the
    // window having become active.
    EXPECT_EQ(form_->focusWidget(), ComboBox(form_, "Drive1"));
}

TEST_F(SelectFormTest, TabWalksTheControlsAndTheFooterFollows) {
    ShowActive();
    ASSERT_EQ(QApplication::focusWidget(), ComboBox(form_, "Drive1"));
    std::vector<QWidget*> focused;
    // Presses Tab the given number of times, each press going to the control the last one reached.
    // It returns the footer after each step and leaves the controls reached in `focused`, which it
    // empties first.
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
    // Thirteen steps go once round and end on the drive list again, so the second walk starts from
    // the same place. Text 4 stands three times in a row because it was set by QUIT and neither
    // ABOUT nor the number list replaces it.
    EXPECT_EQ(focused,
              (std::vector<QWidget*>{
                  ListView(&f, "Dir1"), ListView(&f, "NameList"), LineEdit(&f, "FiltSt"),
                  LineEdit(&f, "FinalPreffix"), LineEdit(&f, "StNumber"),
                  LineEdit(&f, "IncrementValue"), Button(&f, "Accept"), Button(&f, "Desmarcar"),
                  Button(&f, "Cancelar"), Button(&f, "About"), ListView(&f, "List1"),
                  ListView(&f, "RenFiles"), ComboBox(&f, "Drive1")}));
    // Enabled by hand, with the rename list empty, since the tab order depends on the button's
    // state alone. RENAME then comes between UNSELECT and QUIT, so the second walk is compared up
    // to QUIT, ten steps on.
    Button(form_, "Renomear")->setEnabled(true);
    EXPECT_EQ(walk(10), (QStringList{Text(2), Text(3), Text(5), Text(6), Text(7), Text(8), Text(9),
                                     Text(10), Text(13), Text(4)}));
    EXPECT_EQ(focused,
              (std::vector<QWidget*>{ListView(&f, "Dir1"), ListView(&f, "NameList"),
                                     LineEdit(&f, "FiltSt"), LineEdit(&f, "FinalPreffix"),
                                     LineEdit(&f, "StNumber"), LineEdit(&f, "IncrementValue"),
                                     Button(&f, "Accept"), Button(&f, "Desmarcar"),
                                     Button(&f, "Renomear"), Button(&f, "Cancelar")}));
}

TEST_F(SelectFormTest, EveryControlShowsTheFocusFromStartUpEmptyOrFilled) {
    ShowActive();
    // Before any key is pressed: the drive list has the focus and shows it.
    ASSERT_EQ(QApplication::focusWidget(), ComboBox(form_, "Drive1"));
    // Taken before the focus moves. The picture after the move has to differ from it, or the drive
    // list would look the same with and without the focus.
    const QImage atStart = test::Look(ComboBox(form_, "Drive1"));
    ListView(form_, "Dir1")->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(test::Look(ComboBox(form_, "Drive1")) != atStart);

    // The helper names the controls that look the same with and without the focus, so an empty
    // string means none do. It is asked twice because an empty list has no row on which a focus
    // could be drawn, while a filled one has.
    EXPECT_EQ(test::ControlsThatHideTheFocus(form_), "") << "empty rename list";
    FillRenameList();
    EXPECT_EQ(test::ControlsThatHideTheFocus(form_), "") << "filled rename list";
}

// What the screen shows of `control` now, without painting it anew: the offscreen platform hands
// back its backing store, where only the parts marked for repainting have been drawn again.
QImage OnScreen(QWidget* control) {
    // Lets repaints already asked for reach the backing store; without it the picture could still
    // be the one from before the focus change.
    QApplication::processEvents();
    QWidget* window = control->window();
    const QPoint at = control->mapTo(window, QPoint(0, 0));
    // The control's corner is mapped to window coordinates because the grab is made from the
    // window as a whole. The format is made the same as that of the pictures it is compared with.
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), control->width(), control->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Compares three pictures: the screen with the focus, the screen after the focus has left, and a
// complete fresh painting without it. If losing the focus marked just one row for repainting, the
// rest of the frame would remain in the second picture and not in the third.
TEST_F(SelectFormTest, AListsFocusFrameLeavesTheScreenWithTheFocus) {
    ShowActive();
    FillRenameList();
    for (QListView* list :
         {ListView(form_, "Dir1"), ListView(form_, "NameList"), ListView(form_, "RenFiles")}) {
        SCOPED_TRACE(list->accessibleName().toStdString());
        list->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
        const QImage focused = OnScreen(list);
        LineEdit(form_, "FiltSt")->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->hasFocus(); }));
        // Has to be taken before the list is grabbed, so that nothing but the list's own
        // repainting can have cleaned the frame away.
        const QImage left = OnScreen(list);
        const QImage unfocused = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Guards the next check: if the frame had not been painted in the first place, the other
        // two pictures would agree without proving anything.
        EXPECT_TRUE(focused != unfocused) << "the focus frame was never on the screen";
        EXPECT_TRUE(left == unfocused) << "the focus frame stayed on the screen";
    }
}

// How many colours `image` holds: one where nothing but the background was drawn.
int Colours(const QImage& image) {
    // An image of no size leaves the set empty and gives 0, which fails the callers' check for
    // more than one colour just as a blank row does.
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
    for (QListView* list : {ListView(form_, "Dir1"), ListView(form_, "NameList"),
                            ListView(form_, "List1"), ListView(form_, "RenFiles")}) {
        SCOPED_TRACE(list->accessibleName().toStdString());
        // Without the focus first, then with it, so the second pass also covers the change from
        // one to the other.
        for (const bool focused : {false, true}) {
            (focused ? static_cast<QWidget*>(list) : LineEdit(form_, "FiltSt"))
                ->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus() == focused; }));
            // The top row on screen, inside the frame: in a deep directory Dir1 is scrolled to
            // the directory, past its first rows.
            const QModelIndex top = list->indexAt(QPoint(4, 4));
            ASSERT_TRUE(top.isValid());
            // Three pixels are cut off on each side to keep the frame's own lines out of the
            // count. What is left has more than one colour if the name was drawn over the
            // background.
            const QRect row = list->visualRect(top).adjusted(3, 3, -3, -3);
            EXPECT_GT(Colours(test::Look(list->viewport()).copy(row)), 1) << "focused " << focused;
        }
    }
}

TEST_F(SelectFormTest, FooterFollowsFocusMouseMovesAndPressesAsWired) {
    ShowActive();
    // RENAME starts disabled and a disabled button cannot take the focus, so its two rows in the
    // table need it enabled first.
    Button(form_, "Renomear")->setEnabled(true);
    // For Focus and Press the table names the control itself. For Move on a list it names the
    // viewport, where the mouse events arrive, so the two rows for one list hold different
    // widgets.
    enum Event { Focus, Move, Press };
    struct Case {
        const char* name;
        QWidget* control;
        Event event;
        int text;  // -1: the footer stays as it was
    };
    const Case table[] = {
        {"Drive1 focus", ComboBox(form_, "Drive1"), Focus, 1},
        {"Drive1 move", ComboBox(form_, "Drive1"), Move, -1},
        {"Dir1 focus", ListView(form_, "Dir1"), Focus, 2},
        {"Dir1 move", ListView(form_, "Dir1")->viewport(), Move, 2},
        {"NameList focus", ListView(form_, "NameList"), Focus, 3},
        {"NameList move", ListView(form_, "NameList")->viewport(), Move, 3},
        {"Cancelar focus", Button(form_, "Cancelar"), Focus, 4},
        {"Cancelar move", Button(form_, "Cancelar"), Move, 4},
        {"FiltSt focus", LineEdit(form_, "FiltSt"), Focus, 5},
        {"FiltSt move", LineEdit(form_, "FiltSt"), Move, 5},
        {"FinalPreffix focus", LineEdit(form_, "FinalPreffix"), Focus, 6},
        {"FinalPreffix move", LineEdit(form_, "FinalPreffix"), Move, 6},
        {"StNumber focus", LineEdit(form_, "StNumber"), Focus, 7},
        {"StNumber move", LineEdit(form_, "StNumber"), Move, 7},
        {"IncrementValue focus", LineEdit(form_, "IncrementValue"), Focus, 8},
        {"IncrementValue move", LineEdit(form_, "IncrementValue"), Move, 8},
        {"Accept focus", Button(form_, "Accept"), Focus, 9},
        {"Accept move", Button(form_, "Accept"), Move, 9},
        {"Desmarcar focus", Button(form_, "Desmarcar"), Focus, 10},
        {"Desmarcar move", Button(form_, "Desmarcar"), Move, 10},
        {"List1 focus", ListView(form_, "List1"), Focus, -1},
        {"List1 move", ListView(form_, "List1")->viewport(), Move, 11},
        {"RenFiles focus", ListView(form_, "RenFiles"), Focus, 12},
        {"RenFiles move", ListView(form_, "RenFiles")->viewport(), Move, 12},
        {"Renomear focus", Button(form_, "Renomear"), Focus, 13},
        {"Renomear move", Button(form_, "Renomear"), Move, 13},
        {"About focus", Button(form_, "About"), Focus, -1},
        {"About move", Button(form_, "About"), Move, -1},
        {"Rodape move", Find<FooterLabel>(form_, "Rodape"), Move, -1},
        {"Rodape press", Find<FooterLabel>(form_, "Rodape"), Press, 14},
    };
    for (const Case& c : table) {
        // Somewhere without a text of its own first.
        (c.control == ListView(form_, "List1") ? static_cast<QWidget*>(Button(form_, "About"))
                                               : ListView(form_, "List1"))
            ->setFocus(Qt::TabFocusReason);
        // Emptied after the focus has been put aside, so that what the footer shows next comes
        // from the event under test. That is why -1 is compared with an empty string below.
        form_->ImprimaRodape(0);
        switch (c.event) {
            case Focus:
                c.control->setFocus(Qt::TabFocusReason);
                // A control that refused the focus would leave the footer empty, and for the rows
                // with -1 that would look like success.
                ASSERT_EQ(QApplication::focusWidget(), c.control) << c.name;
                break;
            case Move:
                MoveOver(c.control);
                break;
            case Press:
                // The right button is used, so the footer has to answer a press of a button other
                // than the left one. The release keeps the button from counting as held in the
                // next row.
                QTest::mousePress(c.control, Qt::RightButton, {}, QPoint(4, 4));
                QTest::mouseRelease(c.control, Qt::RightButton, {}, QPoint(4, 4));
                break;
        }
        EXPECT_EQ(Footer(), c.text < 0 ? QString() : Text(c.text)) << c.name;
    }

    // Every arrival replaces the text again; a disabled RENAME explains nothing.
    QStringList seen;
    for (QWidget* box : {LineEdit(form_, "FinalPreffix"), LineEdit(form_, "StNumber"),
                         LineEdit(form_, "FinalPreffix")}) {
        MoveOver(box);
        seen << Footer();
    }
    // Returning to the prefix box brings text 6 back, so the footer does not merely remember which
    // texts it has shown before.
    EXPECT_EQ(seen, (QStringList{Text(6), Text(7), Text(6)}));
    Button(form_, "Renomear")->setEnabled(false);
    MoveOver(Button(form_, "Renomear"));
    // The footer still holds text 6 from the last arrival: passing over the disabled button
    // neither sets its text 13 nor clears what is there.
    EXPECT_EQ(Footer(), Text(6));
}

// The window system sends a move with no button pressed only to a widget that tracks the mouse.
TEST_F(SelectFormTest, FooterFollowsTheMouseWithNoButtonPressed) {
    ShowActive();
    // For the lists the viewport is what has to track the mouse, so tracking set on the list
    // widget alone would not satisfy these rows.
    const struct {
        QWidget* area;
        int text;
    } table[] = {
        {ListView(form_, "Dir1")->viewport(), 2},
        {LineEdit(form_, "FiltSt"), 5},
        {Button(form_, "Accept"), 9},
        {ListView(form_, "List1")->viewport(), 11},
        {ListView(form_, "RenFiles")->viewport(), 12},
        {Button(form_, "Cancelar"), 4},
    };
    for (const auto& c : table) {
        // Cleared before each move, so that a text left by the row before cannot pass for an
        // answer.
        form_->ImprimaRodape(0);
        QTest::mouseMove(c.area, QPoint(6, 6));
        EXPECT_EQ(Footer(), Text(c.text)) << c.area->objectName().toStdString();
    }
}

TEST_F(SelectFormTest, FocusComingBackToTheSameControlLeavesTheFooterAlone) {
    ShowActive();

    // Back from the drive list's own drop-down.
    ComboBox(form_, "Drive1")->setFocus(Qt::TabFocusReason);
    // Puts the two apart: the pointer explains the filter box while the focus stays on the drive
    // list. If the returning focus set its text again, the footer would jump from 5 back to 1.
    MoveOver(LineEdit(form_, "FiltSt"));
    ASSERT_EQ(Footer(), Text(5));
    // Choosing the row already current opens and closes the drop-down without changing the drive,
    // so the coming and going of the focus is the event under test.
    ASSERT_NO_FATAL_FAILURE(ChooseDrive(form_, 0));
    EXPECT_EQ(QApplication::focusWidget(), ComboBox(form_, "Drive1"));
    EXPECT_EQ(Footer(), Text(5));

    // Shown again after being hidden, as a window restored from the taskbar: the drive list's
    // text belongs to the first showing only.
    form_->hide();
    // The window is shown for the second time here, and the footer has to keep text 5 instead of
    // starting over with text 1.
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), ComboBox(form_, "Drive1"));
    EXPECT_EQ(Footer(), Text(5));

    // Back from another window.
    LineEdit(form_, "FinalPreffix")->setFocus(Qt::TabFocusReason);
    MoveOver(LineEdit(form_, "StNumber"));
    ASSERT_EQ(Footer(), Text(7));
    // A second top-level window takes activation, and with it the focus, away from the form.
    // Activating the form again gives the focus back to the prefix box, which has text 6, while
    // the footer has to keep 7.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    EXPECT_EQ(QApplication::focusWidget(), LineEdit(form_, "FinalPreffix"));
    EXPECT_EQ(Footer(), Text(7));

    // A control that newly gets the focus still explains itself.
    MoveOver(LineEdit(form_, "FiltSt"));
    // The footer shows text 5 just before this. Tab leads from the prefix box to the starting
    // number, whose text is 7, so the value expected below is newly set.
    QTest::keyClick(LineEdit(form_, "FinalPreffix"), Qt::Key_Tab);
    EXPECT_EQ(Footer(), Text(7));
}

// The footer shows its texts as they are written: what looks like markup is text too.
TEST(FooterLabelTest, ShowsATextCharacterForCharacter) {
    FooterLabel footer(13);
    footer.resize(400, 13);
    // Holds tags, a bare less-than sign and an ampersand. Read as markup the tags would vanish,
    // and read as an access-key mark the ampersand would.
    const QString text = QStringLiteral("<b>5 < 6</b> & <i>done</i>");
    footer.ShowText(text);
    // Joined because one string may reach the recorder in several pieces; the pieces together have
    // to give the text back.
    EXPECT_EQ(DrawnTexts(&footer).join(QString()), text);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&footer);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), text);
}

TEST_F(SelectFormTest, FooterGrowsDownForALongTextAndShrinksBack) {
    form_->show();
    FooterLabel* footer = Find<FooterLabel>(form_, "Rodape");
    form_->ImprimaRodape(8);
    // The height the word-wrapped text needs at the footer's width of 610 in its own font. It is
    // measured here rather than written down, because the font found differs between machines.
    const QRect needed =
        QFontMetrics(footer->font()).boundingRect(QRect(0, 0, 610, 0), Qt::TextWordWrap, Text(8));
    EXPECT_GT(footer->height(), 13);
    EXPECT_GE(footer->height(), needed.height());
    EXPECT_EQ(footer->geometry().topLeft(), QPoint(16, 392));
    EXPECT_EQ(footer->width(), 610);
    // Where the grown footer overlaps ABOUT, ABOUT stays in front.
    ASSERT_GT(footer->geometry().bottom(), Button(form_, "About")->geometry().top());
    // childAt() gives the frontmost child at a point. The footer starts at 392 and ABOUT at 416,
    // so they overlap once the footer is at least 26 pixels high, and a point one pixel below
    // ABOUT's top edge then belongs to both.
    EXPECT_EQ(form_->childAt(300, Button(form_, "About")->geometry().top() + 1),
              Button(form_, "About"));

    // Text 4 fits on one line and text 0 is empty; both have to bring back the design's 13 pixels,
    // so the growth for a long text leaves nothing behind.
    form_->ImprimaRodape(4);
    EXPECT_EQ(footer->height(), 13);
    form_->ImprimaRodape(0);
    EXPECT_EQ(footer->height(), 13);

    // A font smaller than the design's, as another machine may give, keeps the one line too.
    QFont small = footer->font();
    // A line of a 6-pixel font needs less than 13 pixels, so a height taken from the text alone
    // would make the footer shrink below its place in the picture.
    small.setPixelSize(6);
    footer->setFont(small);
    for (const int index : {4, 0}) {
        form_->ImprimaRodape(index);
        EXPECT_EQ(footer->height(), 13) << index;
    }
}

// The controls in the table are those that do not answer Enter themselves; the buttons do, and
// have the next test. With RENAME disabled, the same key in the same control has to do nothing.
TEST_F(SelectFormTest, EnterOpensTheExtensionDialogOnlyWhileRenameIsEnabled) {
    ShowActive();
    QSignalSpy rename(form_, &SelectForm::renameRequested);
    struct Case {
        const char* name;
        QWidget* focus;
    };
    const Case table[] = {
        {"filter box", LineEdit(form_, "FiltSt")},  {"prefix box", LineEdit(form_, "FinalPreffix")},
        {"file list", ListView(form_, "NameList")}, {"directory list", ListView(form_, "Dir1")},
        {"drive list", ComboBox(form_, "Drive1")},  {"rename list", ListView(form_, "RenFiles")},
        {"number list", ListView(form_, "List1")},
    };
    for (const bool enabled : {false, true}) {
        Button(form_, "Renomear")->setEnabled(enabled);
        for (const Case& c : table) {
            // Return is the main key and Enter the one on the number pad; Qt reports them as two
            // different keys.
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                // Cleared for each key, so the expected count is 0 or 1 and a key that asks twice
                // is noticed.
                rename.clear();
                c.focus->setFocus(Qt::TabFocusReason);
                QTest::keyClick(c.focus, key);
                EXPECT_EQ(rename.count(), enabled ? 1 : 0) << c.name << " enabled " << enabled;
            }
        }
    }
    // Fourteen keys with RENAME disabled and fourteen with it enabled have gone by, and none of
    // them may have closed the window as a dialog's default action would.
    EXPECT_TRUE(form_->isVisible());
}

// RENAME is enabled throughout, so an Enter that acted on the focused button and on RENAME as well
// would show in the rename count. That count may rise only at RENAME's own turn: 0 after ABOUT, 1
// after RENAME, still 1 after QUIT.
TEST_F(SelectFormTest, AFocusedButtonAnswersEnterItself) {
    ShowActive();
    Button(form_, "Renomear")->setEnabled(true);
    QSignalSpy rename(form_, &SelectForm::renameRequested);
    QSignalSpy about(form_, &SelectForm::aboutRequested);
    Button(form_, "About")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(form_, "About"), Qt::Key_Return);
    EXPECT_EQ(about.count(), 1);
    Button(form_, "Renomear")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(form_, "Renomear"), Qt::Key_Return);
    EXPECT_EQ(rename.count(), 1);
    Button(form_, "Cancelar")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(form_, "Cancelar"), Qt::Key_Return);
    EXPECT_EQ(rename.count(), 1);
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(SelectFormTest, EscapeClosesTheWindowAtOnceFromAnyControl) {
    // The control is looked up by a function because each case after the first has a new window;
    // widget pointers stored in the table would belong to one already deleted.
    struct Case {
        const char* name;
        std::function<QWidget*(SelectForm&)> control;
    };
    const Case table[] = {
        {"filter box", [](SelectForm& f) { return LineEdit(&f, "FiltSt"); }},
        {"file list", [](SelectForm& f) { return ListView(&f, "NameList"); }},
        {"rename list", [](SelectForm& f) { return ListView(&f, "RenFiles"); }},
        {"SELECT", [](SelectForm& f) { return Button(&f, "Accept"); }},
        {"drive list", [](SelectForm& f) { return ComboBox(&f, "Drive1"); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // The first case uses the window from SetUp. Escape ends the window in every case, so the
        // later ones start by making another.
        if (!alive_) {
            Create(Services());
        }
        ShowActive();
        FillRenameList();
        QWidget* focus = c.control(*form_);
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, Qt::Key_Escape);
        // alive_ is tested first: if the window has already been deleted, form_ must not be
        // followed, and the window counts as closed.
        EXPECT_FALSE(alive_ && form_->isVisible());
        // A window deleted with deleteLater() goes when control returns to the event loop. This
        // carries the waiting deletions out now, so that the next line can check that the window
        // deletes itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive_.isNull());
        // The rename list held three files when Escape was pressed, and the window still closes
        // without asking about them.
        EXPECT_TRUE(box_.shown.empty());
    }
}

TEST_F(SelectFormTest, QuitClosesTheWindow) {
    ShowActive();
    QTest::mouseClick(Button(form_, "Cancelar"), Qt::LeftButton);
    // Hidden or already deleted both count as closed, and the order of the test keeps form_ from
    // being used in the second case.
    EXPECT_FALSE(alive_ && form_->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive_.isNull());
}

TEST_F(SelectFormTest, AccessKeysForAboutRenameAndQuit) {
    ShowActive();
    QSignalSpy about(form_, &SelectForm::aboutRequested);
    QSignalSpy rename(form_, &SelectForm::renameRequested);

    // The clicks come in the order of their keys: by the time ABOUT's comes, RENAME's would
    // have come before it.
    QTest::keyClick(LineEdit(form_, "FiltSt"), Qt::Key_R, Qt::AltModifier);  // RENAME disabled
    QTest::keyClick(LineEdit(form_, "FiltSt"), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.count() == 1; }));
    EXPECT_EQ(rename.count(), 0);
    Button(form_, "Renomear")->setEnabled(true);
    QTest::keyClick(LineEdit(form_, "FiltSt"), Qt::Key_R, Qt::AltModifier);
    QTest::keyClick(LineEdit(form_, "FiltSt"), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.count() == 2; }));
    // The count is 1, not 2: the Alt+R pressed while RENAME was disabled was dropped, not kept
    // until the button came on.
    EXPECT_EQ(rename.count(), 1);

    QTest::keyClick(LineEdit(form_, "FiltSt"), Qt::Key_Q, Qt::AltModifier);
    // The wait runs the event loop, in which the window may be deleted, so each round asks alive_
    // before it touches form_.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive_ || !form_->isVisible(); }));
}

TEST_F(SelectFormTest, AltWithALetterThatIsNoAccessKeyLeavesEveryBoxAsItWas) {
    ShowActive();
    ASSERT_FALSE(Button(form_, "Renomear")->isEnabled());  // Alt+R is no access key now
    QSignalSpy rename(form_, &SelectForm::renameRequested);

    for (QLineEdit* box : {LineEdit(form_, "FiltSt"), LineEdit(form_, "FinalPreffix"),
                           LineEdit(form_, "StNumber"), LineEdit(form_, "IncrementValue")}) {
        const QString before = box->text();
        box->setFocus();
        // Puts the cursor at the end with nothing selected, so that a letter wrongly taken as
        // typing would be added to the text and show in the comparison.
        box->end(false);
        QTest::keyClick(box, Qt::Key_R, Qt::AltModifier);
        QTest::keyClick(box, Qt::Key_E, Qt::AltModifier);
        // Shift is added because it turns the letter into a capital, which a check for Alt alone
        // could let through as typed text.
        QTest::keyClick(box, Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(box->text(), before) << box->accessibleName().toStdString();
    }
    EXPECT_EQ(rename.count(), 0);
}

TEST_F(SelectFormTest, SelectAndUnselectActOnTheMouseReleaseWithShiftFromTheShiftBit) {
    // Each row gives one click and the rename list it has to leave, once for SELECT and once for
    // UNSELECT. Shift means the whole list whichever button is used and whatever other modifier is
    // held; Ctrl and Alt change nothing.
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
        // Each case starts with an empty rename list, so what the row before added cannot hide a
        // click that did nothing.
        form_->EraseFromRenlist(true);
        SelectRows(ListView(form_, "NameList"), {1});
        QTest::mouseClick(Button(form_, "Accept"), c.button, c.modifiers, QPoint(10, 10));
        EXPECT_EQ(Rows(ListView(form_, "RenFiles")), c.afterSelect) << c.name;
        // The number column has a row for each file in the rename list, so the two counts have to
        // change together.
        EXPECT_EQ(ListView(form_, "List1")->model()->rowCount(), c.afterSelect.size()) << c.name;
        EXPECT_TRUE(Button(form_, "Renomear")->isEnabled()) << c.name;

        // Emptied and filled afresh with all three files, so UNSELECT is tested on the same list
        // whatever SELECT left behind.
        form_->EraseFromRenlist(true);
        form_->AddToRenlist(true);
        SelectRows(ListView(form_, "RenFiles"), {1});
        QTest::mouseClick(Button(form_, "Desmarcar"), c.button, c.modifiers, QPoint(10, 10));
        EXPECT_EQ(Rows(ListView(form_, "RenFiles")), c.afterUnselect) << c.name;
        // RENAME follows the list: removing row 1 leaves a.txt and c.dat and keeps it enabled,
        // while the cases with Shift leave nothing and disable it.
        EXPECT_EQ(Button(form_, "Renomear")->isEnabled(), !c.afterUnselect.isEmpty()) << c.name;
    }
    EXPECT_TRUE(box_.shown.empty());
}

TEST_F(SelectFormTest, KeyboardActivationOfSelectAndUnselectDoesNothing) {
    ShowActive();
    QSignalSpy rename(form_, &SelectForm::renameRequested);
    // Enabled so that a Return passed on from SELECT or UNSELECT would reach RENAME and be
    // counted; while disabled it could not show.
    Button(form_, "Renomear")->setEnabled(true);
    // Two files are selected, so a SELECT that did act on a key would leave rows in the rename
    // list.
    SelectRows(ListView(form_, "NameList"), {0, 1});
    for (QPushButton* button : {Button(form_, "Accept"), Button(form_, "Desmarcar")}) {
        button->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(button, key);
        }
    }
    // An access key clicks its button after a short animation: the click is waited for, and
    // must have done nothing.
    QSignalSpy selectClicked(Button(form_, "Accept"), &QPushButton::clicked);
    QSignalSpy unselectClicked(Button(form_, "Desmarcar"), &QPushButton::clicked);
    QTest::keyClick(LineEdit(form_, "FiltSt"), Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(LineEdit(form_, "FiltSt"), Qt::Key_U, Qt::AltModifier);
    // Shows that the access keys did reach their buttons. Without that, an unchanged rename list
    // could just mean that the keys were lost.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return selectClicked.size() == 1 && unselectClicked.size() == 1; }));
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 0);
    EXPECT_EQ(rename.count(), 0);

    form_->AddToRenlist(true);
    SelectRows(ListView(form_, "RenFiles"), {0});
    Button(form_, "Desmarcar")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(form_, "Desmarcar"), Qt::Key_Space);
    QTest::keyClick(LineEdit(form_, "FiltSt"), Qt::Key_U, Qt::AltModifier);
    // Three clicks in all: Alt+U from above, then Space, then the second Alt+U. The spy was made
    // after the first round of keys, so that round is not among them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return unselectClicked.size() == 3; }));
    // Row 0 was selected, so a click that acted would have left two files.
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 3);
    EXPECT_EQ(rename.count(), 0);
}

TEST_F(SelectFormTest, ListEventsReachTheBrowserAndTheRenameList) {
    ShowActive();
    // The middle of a row in viewport coordinates, where the clicks are sent. The row has to be in
    // view, since for one scrolled away the point lies outside the viewport.
    const auto centre = [](QListView* view, int row) {
        return view->visualRect(view->model()->index(row, 0)).center();
    };

    // Double-click in the file list adds, in the rename list removes.
    DoubleClick(ListView(form_, "NameList")->viewport(), centre(ListView(form_, "NameList"), 2));
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), QStringList{"c.dat"});
    EXPECT_TRUE(Button(form_, "Renomear")->isEnabled());
    // The same file again: the rename list takes a file once, so the second double-click leaves it
    // with one row.
    DoubleClick(ListView(form_, "NameList")->viewport(), centre(ListView(form_, "NameList"), 2));
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), QStringList{"c.dat"});
    DoubleClick(ListView(form_, "RenFiles")->viewport(), centre(ListView(form_, "RenFiles"), 0));
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 0);
    EXPECT_FALSE(Button(form_, "Renomear")->isEnabled());

    // A typed pattern waits for a click in the filter box, which also empties the rename list.
    FillRenameList();
    LineEdit(form_, "FiltSt")->setText(QStringLiteral("*.txt"));
    // A plain click on a row of the directory list serves as an action elsewhere in the window, to
    // show that the typed pattern is not taken up by it: three files are still listed.
    QTest::mouseClick(ListView(form_, "Dir1")->viewport(), Qt::LeftButton, {},
                      centre(ListView(form_, "Dir1"), 0));
    EXPECT_EQ(Rows(ListView(form_, "NameList")).size(), 3);
    QTest::mouseClick(LineEdit(form_, "FiltSt"), Qt::LeftButton);
    EXPECT_EQ(Rows(ListView(form_, "NameList")), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 0);
    EXPECT_EQ(ListView(form_, "List1")->model()->rowCount(), 0);

    // Double-click on a subdirectory enters it; Space on the highlighted parent goes back.
    const QStringList dirs = Rows(ListView(form_, "Dir1"));
    // The pattern has to match the whole row, with leading blanks allowed, so an ancestor whose
    // name merely contains \"sub\" is not taken for it.
    const int sub = static_cast<int>(dirs.indexOf(QRegularExpression(QStringLiteral(" *sub"))));
    ASSERT_GE(sub, 0) << dirs.join(',').toStdString();
    // The rows run from the root down to the current directory, followed by its subdirectories. As
    // sub is the fixture's only subdirectory, the row above it is the current directory itself.
    const int parent = sub - 1;
    DoubleClick(ListView(form_, "Dir1")->viewport(), centre(ListView(form_, "Dir1"), sub));
    EXPECT_EQ(Rows(ListView(form_, "NameList")), QStringList{"d.txt"});
    EXPECT_EQ(Dir1Path(form_), dir_ / "sub");
    EXPECT_EQ(ListView(form_, "Dir1")->currentIndex().row(), Dir1CurrentRow(form_));

    ListView(form_, "Dir1")->setFocus(Qt::TabFocusReason);
    ListView(form_, "Dir1")->setCurrentIndex(ListView(form_, "Dir1")->model()->index(parent, 0));
    QTest::keyClick(ListView(form_, "Dir1"), Qt::Key_Space);
    EXPECT_EQ(Dir1Path(form_), dir_.path());
    // Back in the parent, c.dat is still missing: the pattern stays in force when the directory
    // changes.
    EXPECT_EQ(Rows(ListView(form_, "NameList")), (QStringList{"a.txt", "b.txt"}));
}

// The root is the first row of the directory list, its own only ancestor. Reading only.
TEST_F(SelectFormTest, SpaceOnTheRootShowsItAndLeavesTheHighlightOnIt) {
    ShowActive();
    QListView* dir1 = ListView(form_, "Dir1");
    dir1->setFocus(Qt::TabFocusReason);
    // Row 0 is highlighted by hand, because the list starts with the highlight on the working
    // directory, several rows further down.
    dir1->setCurrentIndex(dir1->model()->index(0, 0));
    ASSERT_EQ(dir1->currentIndex().data().toString(), QStringLiteral("/"));
    QTest::keyClick(dir1, Qt::Key_Space);
    ASSERT_EQ(Dir1Path(form_), "/");
    EXPECT_EQ(dir1->currentIndex().row(), 0);
    EXPECT_EQ(dir1->currentIndex().data().toString(), QStringLiteral("/"));
}

// The rows are indented by drawing; the list's own search by typed letters meets the names alone.
TEST_F(SelectFormTest, KeysTypedInTheDirectoryListSearchTheNamesNotTheIndentation) {
    // The directory is made after SetUp, so the window has to be made again to list it. Its first
    // letter differs from that of sub, which gives the typed letter something to tell apart.
    ASSERT_TRUE(QDir(dir_.qPath()).mkdir(QStringLiteral("tools")));
    Create(Services());
    ShowActive();
    QListView* dir1 = ListView(form_, "Dir1");
    const QStringList dirs = Rows(dir1);
    const int sub = static_cast<int>(dirs.indexOf(QRegularExpression(QStringLiteral(" *sub"))));
    ASSERT_GE(sub, 0) << dirs.join(',').toStdString();
    dir1->setFocus(Qt::TabFocusReason);

    // A typed letter goes to the next row whose name begins with it.
    QTest::keyClick(dir1, Qt::Key_T);
    // A row text that began with blanks for the indentation would not match the typed letter, and
    // the highlight would stay where it was.
    EXPECT_EQ(dir1->currentIndex().data().toString().trimmed(), QStringLiteral("tools"));

    // Space enters the highlighted directory and leaves the highlight on it.
    dir1->setCurrentIndex(dir1->model()->index(sub, 0));
    QTest::keyClick(dir1, Qt::Key_Space);
    ASSERT_EQ(Dir1Path(form_), dir_ / "sub");
    // After entering sub the list is made anew, with sub as the current directory, so its row is
    // asked for again rather than kept from before.
    EXPECT_EQ(dir1->currentIndex().row(), Dir1CurrentRow(form_));
}

TEST_F(SelectFormTest, ChoosingAnotherDriveShowsItsDirectory) {
    test::TempDir other;
    ASSERT_TRUE(other.valid());
    Touch(other.qFilePath(QStringLiteral("z.txt")));
    const std::string mount = other.path();
    SelectFormServices services = Services();
    // Replaces the volume list with two entries, the root and a second temporary directory
    // standing in for a stick. The order decides the row in the drop-down: 0 is the root, 1 the
    // stick.
    services.volumes = std::vector<Volume>{{"/", "rootfs", "ext4"}, {mount, "usb", "vfat"}};
    Create(std::move(services));
    ShowActive();
    FillRenameList();

    // The drive already shown, chosen again in the drop-down, changes nothing.
    ASSERT_NO_FATAL_FAILURE(ChooseDrive(form_, 0));
    // The rename list and its numbers have to survive, since choosing the current drive again is
    // no change of drive; a real change empties them, as the end of this test shows.
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentIndex(), 0);
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 3);
    EXPECT_EQ(ListView(form_, "List1")->model()->rowCount(), 3);

    // Down on the closed drop-down moves to the next entry and chooses it at once.
    QTest::keyClick(ComboBox(form_, "Drive1"), Qt::Key_Down);
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentIndex(), 1);
    // The volume is read on a thread of its own; the window shows it when it answers.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Rows(ListView(form_, "NameList")) == QStringList{"z.txt"}; }));
    EXPECT_EQ(Dir1Path(form_), mount);
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 0);
    EXPECT_TRUE(box_.shown.empty());
}

// A share whose server has stopped answering: every reading of it waits until released.
TEST_F(SelectFormTest, ASilentVolumeLeavesTheWindowAnsweringAndQuitEndsItAtOnce) {
    test::TempDir share;
    ASSERT_TRUE(share.valid());
    // Stands for the server: readings wait on its handle until Release(), and it counts the calls
    // made, those that have returned, and the threads ended.
    test::HeldVolume server;
    SelectFormServices services = Services();
    services.volumes =
        std::vector<Volume>{{"/", "rootfs", "ext4"}, {share.path(), "ana@host:", "fuse.sshfs"}};
    // The handle and the path are captured by value, because the reading runs on another thread
    // and may outlast the window that started it. Paths outside the share go straight to the real
    // reading, so the root and the working directory answer at once.
    services.volumeReading.read = [held = server.handle(),
                                   point = share.path()](const std::string& path) {
        if (path.starts_with(point)) {
            held.Wait();
        }
        return ReadDirectoryEntries(path);
    };
    // Short, so that the test need not wait long, yet long enough for the pointer and the typing
    // to be checked before it runs out.
    services.volumeReading.deadline = std::chrono::milliseconds(300);
    Create(std::move(services));
    ShowActive();
    FillRenameList();

    ComboBox(form_, "Drive1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ComboBox(form_, "Drive1"), Qt::Key_Down);
    // Checked before the event loop runs again, so the hourglass has to be set by the choice
    // itself and not by the reading's answer.
    EXPECT_EQ(form_->cursor().shape(), Qt::WaitCursor);
    // Typing goes on meanwhile.
    LineEdit(form_, "FinalPreffix")->clear();
    QTest::keyClicks(LineEdit(form_, "FinalPreffix"), QStringLiteral("IMG"));
    EXPECT_EQ(LineEdit(form_, "FinalPreffix")->text(), QStringLiteral("IMG"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !box_.shown.empty(); }, 10000));
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, "That device appears unavailable.");
    // The hourglass is still up while the box is shown; it is taken away afterwards, as the check
    // on the cursor below confirms.
    EXPECT_EQ(box_.pointers[0], Qt::WaitCursor);
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentText(), QStringLiteral("/"));
    EXPECT_EQ(form_->cursor().shape(), Qt::ArrowCursor);
    // The drive goes back to the root, but the rename list emptied by the change is not filled
    // again.
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")).size(), 0);
    // No reading has come back, so the report came from the deadline while the thread was still
    // held.
    EXPECT_EQ(server.returned(), 0);

    // Chosen again while still silent: the same reading is waited for, and QUIT closes at once.
    QTest::keyClick(ComboBox(form_, "Drive1"), Qt::Key_Down);
    // Sent without waiting for the deadline, so QUIT has to work in the middle of the second wait.
    QTest::mouseClick(Button(form_, "Cancelar"), Qt::LeftButton);
    EXPECT_FALSE(alive_ && form_->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive_.isNull());

    // The server answers once the window has gone: the answer finds nothing to touch.
    server.Release();
    // The return and the end of the thread are waited for in turn, and pending events are run
    // after both, so an answer sent to the window that has gone would be delivered here and not in
    // some later test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.returned() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.threadsEnded(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.calls(), 1);  // one thread held on it, not one for each choice
    // Still the one box from the first choice: neither the second choice nor the late answer
    // reports anything more.
    EXPECT_EQ(box_.shown.size(), 1u);
}

TEST_F(SelectFormTest, WheelOverTheDriveListChoosesADriveOnlyWhileItHasTheFocus) {
    test::TempDir other;
    ASSERT_TRUE(other.valid());
    SelectFormServices services = Services();
    services.volumes = std::vector<Volume>{{"/", "rootfs", "ext4"}, {other.path(), "usb", "vfat"}};
    Create(std::move(services));
    ShowActive();
    FillRenameList();
    QWidget* drive = ComboBox(form_, "Drive1");
    // As the window system delivers it, so that the wheel may also move the focus.
    const auto wheelDown = [&] {
        // The local and the global position have to agree, as they do in a real event. The angle
        // of -120 is one notch of an ordinary wheel, turned down.
        const QPointF at = drive->rect().center();
        QWheelEvent wheel(at, drive->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Qt lets a wheel move the focus only for an event marked as coming from the window
        // system. Without the mark the check that the focus stays put would pass whatever the
        // focus policy was.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // Not sendEvent(), which would make it the program's own event again.
        QApplication::instance()->notify(drive, &wheel);
    };

    // Passing over it on the way to another control changes nothing, not even the focus.
    LineEdit(form_, "FiltSt")->setFocus(Qt::TabFocusReason);
    // Without the focus the wheel must leave four things alone: the focus, the drive, the rename
    // list and the footer, which still shows the filter box's text 5.
    wheelDown();
    EXPECT_EQ(QApplication::focusWidget(), LineEdit(form_, "FiltSt"));
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentIndex(), 0);
    EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 3);
    EXPECT_EQ(Footer(), Text(5));

    drive->setFocus(Qt::TabFocusReason);
    wheelDown();
    EXPECT_EQ(ComboBox(form_, "Drive1")->currentIndex(), 1);
    // Only the choice itself is immediate; the other volume is read on a thread of its own, so its
    // directory has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dir1Path(form_) == other.path(); }));
}

TEST_F(SelectFormTest, ReadingADirectoryShowsTheHourglassAndPutsThePointerBack) {
    // The directory vanishes, so the reading says so while the hourglass is up.
    form_->show();
    // Makes the next reading fail. The warning is what lets the test see the pointer during the
    // reading, since WatchingBox notes it as the box comes up.
    ASSERT_TRUE(dir_.Remove());
    QTest::mouseClick(LineEdit(form_, "FiltSt"), Qt::LeftButton);
    ASSERT_EQ(box_.pointers.size(), 1u);
    EXPECT_EQ(box_.pointers[0], Qt::WaitCursor);
    EXPECT_EQ(form_->cursor().shape(), Qt::ArrowCursor);

    // A pointer that someone else set stays once the reading is over.
    form_->setCursor(Qt::BusyCursor);
    // A reading that put back a fixed arrow, and not the pointer it found, would lose the busy
    // pointer set just before.
    form_->ReadDirectory();
    EXPECT_EQ(form_->cursor().shape(), Qt::BusyCursor);
}

TEST_F(SelectFormTest, SelectShowsTheHourglassWhileItWarnsAndPutsThePointerBack) {
    form_->show();
    // Start 1 and increment 5 with no files give 1 + (0 - 1) × 5 = -4. The negative result brings
    // up the warning, and with it the chance to see the pointer.
    LineEdit(form_, "StNumber")->setText(QStringLiteral("1"));
    LineEdit(form_, "IncrementValue")->setText(QStringLiteral("5"));
    QTest::mouseClick(Button(form_, "Accept"),
                      Qt::LeftButton);  // nothing chosen: the last number is -4
    ASSERT_EQ(box_.pointers.size(), 1u);
    EXPECT_EQ(box_.pointers[0], Qt::WaitCursor);
    EXPECT_EQ(form_->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SelectFormTest, ClickInEitherListAlignsTheOtherByTopRow) {
    // Sixty files more, 63 in all, make both lists far longer than their 264 pixels, so that they
    // can be scrolled apart.
    for (int i = 0; i < 60; ++i) {
        Touch(dir_.qFilePath(QStringLiteral("many%1.txt").arg(i)));
    }
    form_->ReadDirectory();
    form_->show();
    form_->AddToRenlist(true);
    QListView* files = ListView(form_, "RenFiles");
    QListView* numbers = ListView(form_, "List1");
    files->scrollTo(files->model()->index(30, 0), QAbstractItemView::PositionAtTop);
    // The top row is asked for and not taken to be 30, because the view decides where the
    // scrolling really ends.
    const int top = files->indexAt(QPoint(1, 1)).row();
    ASSERT_GT(top, 0);
    // Scrolling by itself leaves the other list alone; it is the click that follows which brings
    // the numbers to the same top row.
    EXPECT_EQ(numbers->indexAt(QPoint(1, 1)).row(), 0);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(numbers->indexAt(QPoint(1, 1)).row(), top);

    // The same the other way round: the numbers go back to row 0 while the files are still at
    // `top`, and a click in the numbers has to bring the files along.
    numbers->scrollToTop();
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(files->indexAt(QPoint(1, 1)).row(), 0);
}

TEST_F(SelectFormTest, RenameItUsesTheBoxesAsTheyStandNow) {
    // Rows 0 and 2 are a.txt and c.dat. The boxes are changed after the files are added, so the
    // names below show that the run reads the boxes when it starts.
    SelectRows(ListView(form_, "NameList"), {0, 2});
    form_->AddToRenlist(false);
    LineEdit(form_, "FinalPreffix")->setText(QStringLiteral("photo"));
    LineEdit(form_, "StNumber")->setText(QStringLiteral("0009"));
    LineEdit(form_, "IncrementValue")->setText(QStringLiteral("1"));

    // With \"*\" the files keep their own extensions: a.txt becomes photo0009.txt and c.dat
    // becomes photo0010.dat, the number filled up to the four digits typed as the start.
    const RenameOutcome outcome = form_->RenameIt("*", nullptr);
    EXPECT_TRUE(outcome.renameOK);
    EXPECT_EQ(outcome.renamed, 2u);
    QStringList names = QDir(dir_.qPath()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, (QStringList{"b.txt", "photo0009.txt", "photo0010.dat"}));

    // A name that exists already stops the run with the disk-error message.
    form_->ReadDirectory();
    // The directory now holds b.txt, photo0009.txt and photo0010.dat, so row 0 is b.txt. Its new
    // name would be photo0009.txt, which the first run has already given.
    SelectRows(ListView(form_, "NameList"), {0});
    form_->AddToRenlist(false);
    LineEdit(form_, "FinalPreffix")->setText(QStringLiteral("photo"));
    const RenameOutcome clash = form_->RenameIt("txt", nullptr);
    EXPECT_FALSE(clash.renameOK);
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].title, "DISK ERROR");
    // The file that could not be renamed keeps its old name.
    EXPECT_TRUE(QFile::exists(dir_.qFilePath(QStringLiteral("b.txt"))));
}

TEST_F(SelectFormTest, NegativeLastNumberWarnsThroughTheInjectedBox) {
    LineEdit(form_, "StNumber")->setText(QStringLiteral("1"));
    LineEdit(form_, "IncrementValue")->setText(QStringLiteral("5"));
    // The last number is worked out as 1 + (0 - 1) × 5 = -4 with no files in the list. Asking for
    // it shows no box, as the single box counted below confirms.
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
    // Each name is the heading painted beside the control, which a screen reader cannot see, and
    // each number is the footer text that serves as its description. Index 0 means that there is
    // no description.
    const Described table[] = {
        {ComboBox(form_, "Drive1"), "source drive", 1},
        {ListView(form_, "Dir1"), "source directory", 2},
        {ListView(form_, "NameList"), "source files", 3},
        {Button(form_, "Cancelar"), "quit", 4},
        {LineEdit(form_, "FiltSt"), "filter", 5},
        {LineEdit(form_, "FinalPreffix"), "prefix", 6},
        {LineEdit(form_, "StNumber"), "starting number", 7},
        {LineEdit(form_, "IncrementValue"), "increment", 8},
        {Button(form_, "Accept"), "select", 9},
        {Button(form_, "Desmarcar"), "unselect", 10},
        {ListView(form_, "List1"), "target numbers", 11},
        {ListView(form_, "RenFiles"), "target files", 12},
        {Button(form_, "Renomear"), "rename", 13},
        {Button(form_, "About"), "about the program", 0},
        // The footer is read out as the text it shows, and says what it is for.
        {Find(form_, "Rodape"), "", 14},
        {Find(form_, "Image1"), "KORVAN 1.33", 0},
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
    // That role is the main window's alone: the program's other windows keep their own.
    QDialog dialog;
    QMessageBox message(QMessageBox::Warning, QStringLiteral("T"), QStringLiteral("text"));
    ASSERT_NE(QAccessible::queryAccessibleInterface(&dialog), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&dialog)->role(), QAccessible::Dialog);
    ASSERT_NE(QAccessible::queryAccessibleInterface(&message), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&message)->role(), QAccessible::AlertMessage);
    QAccessibleInterface* drive = QAccessible::queryAccessibleInterface(ComboBox(form_, "Drive1"));
    ASSERT_NE(drive, nullptr);
    // The relation leads from the drop-down to the widget that labels it. There has to be exactly
    // one, or a screen reader would have several headings to choose from.
    const auto labels = drive->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->text(QAccessible::Name), QStringLiteral("source drive"));
    // The label stands where the picture paints the heading: just above the list, as wide.
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    const QRect label = labels.front().first->rect();
    const QRect list = drive->rect();
    // QRect::bottom() is the last row inside the rectangle, so one more is the row on which the
    // list has to begin. These are screen positions, so the window has to be on the screen first.
    EXPECT_EQ(label.bottom() + 1, list.top());
    EXPECT_EQ(label.left(), list.left());
    EXPECT_EQ(label.width(), list.width());

    // The footer is read out as the text it shows now.
    form_->ImprimaRodape(8);
    QAccessibleInterface* footer =
        QAccessible::queryAccessibleInterface(Find<FooterLabel>(form_, "Rodape"));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(QAccessible::Name), Text(8));
    EXPECT_EQ(footer->text(QAccessible::Description), Text(14));
}

TEST_F(SelectFormTest, TextBoxesTakeTextsOfAnyLength) {
    // Longer than the 32767 characters a QLineEdit takes by default, so a box left at its default
    // limit would cut the text short.
    const QString longText(40000, QLatin1Char('x'));
    for (QLineEdit* box : {LineEdit(form_, "FiltSt"), LineEdit(form_, "FinalPreffix"),
                           LineEdit(form_, "StNumber"), LineEdit(form_, "IncrementValue")}) {
        box->clear();
        // insert() goes in at the cursor under the same length limit as typed text.
        box->insert(longText);
        EXPECT_EQ(box->text().size(), longText.size()) << box->accessibleName().toStdString();
    }
}

TEST_F(SelectFormTest, OnlyALeftDoubleClickActsInTheLists) {
    ShowActive();
    const auto centre = [](QListView* view, int row) {
        return view->visualRect(view->model()->index(row, 0)).center();
    };
    const QStringList dirs = Rows(ListView(form_, "Dir1"));
    // The row is found once and used in both passes, which holds because no double-click in the
    // loop may change the directory.
    const int sub = static_cast<int>(dirs.indexOf(QRegularExpression(QStringLiteral(" *sub"))));
    ASSERT_GE(sub, 0);

    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        DoubleClick(ListView(form_, "NameList")->viewport(), centre(ListView(form_, "NameList"), 1),
                    button);
        EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 0);

        // Filled by a direct call, because the double-click just tried must not have added
        // anything, and the next one needs rows to fail to remove.
        form_->AddToRenlist(true);
        DoubleClick(ListView(form_, "RenFiles")->viewport(), centre(ListView(form_, "RenFiles"), 0),
                    button);
        EXPECT_EQ(ListView(form_, "RenFiles")->model()->rowCount(), 3);
        // Emptied again so that the next button also starts from an empty rename list.
        form_->EraseFromRenlist(true);

        DoubleClick(ListView(form_, "Dir1")->viewport(), centre(ListView(form_, "Dir1"), sub),
                    button);
        EXPECT_EQ(Dir1Path(form_), dir_.path());
    }

    // A left double-click still acts after the others.
    DoubleClick(ListView(form_, "NameList")->viewport(), centre(ListView(form_, "NameList"), 1));
    // One file and no more: the right and middle double-clicks before it left nothing pending.
    EXPECT_EQ(Rows(ListView(form_, "RenFiles")), QStringList{"b.txt"});
}

TEST_F(SelectFormTest, DoubleClickInTheFilterBoxReadsTheDirectoryOnce) {
    ShowActive();
    LineEdit(form_, "FiltSt")->setText(QStringLiteral("*.txt"));
    const QPoint at(10, 10);
    QTest::mouseClick(LineEdit(form_, "FiltSt"), Qt::LeftButton, {}, at);
    EXPECT_EQ(Rows(ListView(form_, "NameList")), (QStringList{"a.txt", "b.txt"}));

    // The second press of the double-click is no click of its own.
    Touch(dir_.qFilePath(QStringLiteral("new.txt")));
    // Sent without the first click, which was already made above at the same place: that click is
    // the first half of this double-click. If the second press read the directory too, new.txt
    // would appear.
    QTest::mouseDClick(LineEdit(form_, "FiltSt"), Qt::LeftButton, {}, at);
    QTest::mouseRelease(LineEdit(form_, "FiltSt"), Qt::LeftButton, {}, at);
    EXPECT_EQ(Rows(ListView(form_, "NameList")), (QStringList{"a.txt", "b.txt"}));

    // A later click does read again.
    QTest::mouseClick(LineEdit(form_, "FiltSt"), Qt::LeftButton, {}, at);
    EXPECT_EQ(Rows(ListView(form_, "NameList")), (QStringList{"a.txt", "b.txt", "new.txt"}));
}

// Dir1's rows below the current directory, as names.
QStringList Subfolders(SelectForm& form) {
    QStringList names;
    const QAbstractItemModel* model = ListView(&form, "Dir1")->model();
    // The list holds the ancestors, then the current directory, then its subdirectories, so the
    // rows after the current one are the subdirectories. With none of them the loop does not run
    // and the result is empty.
    for (int row = Dir1CurrentRow(&form) + 1; row < model->rowCount(); ++row) {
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
    // to-link leads to sub in two steps, through to-sub; absolute holds a full path where the
    // others hold relative ones; loop points at itself and so leads nowhere. The hidden link leads
    // to a directory too, yet is expected in neither list, because its name begins with a dot.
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
    // The links were made after SetUp, so a new window is needed to list them.
    Create(Services());
    ShowActive();
    EXPECT_EQ(Subfolders(*form_), (QStringList{"absolute", "sub", "to-link", "to-sub"}));
    EXPECT_EQ(Rows(ListView(form_, "NameList")),
              (QStringList{"a.txt", "b.txt", "c.dat", "dangling", "loop", "to-file"}));

    struct Entry {
        const char* name;
        std::string shownPath;  // what Dir1 and NameList then show as the directory
    };
    const std::string work = dir_.path();
    // All three lead to the same directory, so the path shown is what tells them apart: it has to
    // keep the link's name and not turn into the path of sub.
    const Entry entries[] = {
        {"to-sub", work + "/to-sub"},
        {"to-link", work + "/to-link"},
        {"absolute", work + "/absolute"},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        QListView* dir1 = ListView(form_, "Dir1");
        // The name is anchored at both ends, and the rows are read afresh in each pass because
        // entering and leaving a directory makes the list anew.
        const int row = static_cast<int>(Rows(dir1).indexOf(
            QRegularExpression(QStringLiteral("^ *%1$").arg(QString::fromLatin1(entry.name)))));
        ASSERT_GE(row, 0);
        DoubleClick(dir1->viewport(), dir1->visualRect(dir1->model()->index(row, 0)).center());
        EXPECT_EQ(Dir1Path(form_), entry.shownPath);
        EXPECT_EQ(Dir1Path(form_), entry.shownPath);
        EXPECT_EQ(dir1->currentIndex().data().toString().trimmed(),
                  QString::fromLatin1(entry.name));
        EXPECT_EQ(Rows(ListView(form_, "NameList")), QStringList{"d.txt"});

        // Its parent in Dir1 is the directory holding the link.
        const int parent = Dir1CurrentRow(form_) - 1;
        dir1->setFocus(Qt::TabFocusReason);
        dir1->setCurrentIndex(dir1->model()->index(parent, 0));
        QTest::keyClick(dir1, Qt::Key_Space);
        // Has to succeed before the next pass, which looks for its link in this directory.
        ASSERT_EQ(Dir1Path(form_), work);
    }

    // Files are renamed through the link's path, in the directory it leads to.
    const int toSub =
        static_cast<int>(Rows(ListView(form_, "Dir1")).indexOf(QRegularExpression(" *to-sub")));
    ASSERT_GE(toSub, 0);
    DoubleClick(ListView(form_, "Dir1")->viewport(),
                ListView(form_, "Dir1")
                    ->visualRect(ListView(form_, "Dir1")->model()->index(toSub, 0))
                    .center());
    form_->AddToRenlist(true);
    EXPECT_EQ(form_->RenameIt("*", nullptr).renamed, 1u);
    // Looks into the real directory, not through the link: d.txt has to be gone from there and its
    // one file to carry the default prefix.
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
    // Moves the highlight to the current directory itself before Space, so the key reads the same
    // directory again and does not enter another.
    const auto space = [](SelectForm& form) {
        ListView(&form, "Dir1")->setFocus(Qt::TabFocusReason);
        ListView(&form, "Dir1")
            ->setCurrentIndex(ListView(&form, "Dir1")->model()->index(Dir1CurrentRow(&form), 0));
        QTest::keyClick(ListView(&form, "Dir1"), Qt::Key_Space);
    };
    const auto click = [](SelectForm& form) {
        QTest::mouseClick(LineEdit(&form, "FiltSt"), Qt::LeftButton, {}, QPoint(10, 10));
    };
    // In the first two cases sub is removed and made is added, so the list has to change and the
    // highlight goes to the current directory. In the third nothing has changed among the
    // subdirectories, and the highlight stays on tools.
    const Case cases[] = {
        {"Space on the current entry", true, space, {"made", "tools"}, true},
        {"click in the filter box", true, click, {"made", "tools"}, true},
        {"click in the filter box, nothing new", false, click, {"sub", "tools"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory for each case, because the cases change it and the next one has to start
        // from sub and tools again.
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
        QListView* dir1 = ListView(form_, "Dir1");
        // The last row is tools, as subdirectories come last in name order. It remains on disk in
        // all the cases, so a highlight that moves away does so because the list was refreshed,
        // not because its row vanished.
        dir1->setCurrentIndex(dir1->model()->index(dir1->model()->rowCount() - 1, 0));
        if (c.changeOnDisk) {
            ASSERT_TRUE(QDir(dir.qPath()).mkdir(QStringLiteral("made")));
            ASSERT_TRUE(QDir(dir.qPath()).rmdir(QStringLiteral("sub")));
        }
        // Made in each case, also in the one where no subdirectory changes: its appearance in the
        // file list proves that the directory really was read again.
        Touch(dir.qFilePath(QStringLiteral("new.txt")));
        c.readAgain(*form_);
        EXPECT_EQ(Subfolders(*form_), c.subfolders);
        EXPECT_EQ(Rows(ListView(form_, "NameList")), QStringList{"new.txt"});
        EXPECT_EQ(Dir1Path(form_), dir.path());
        const QString highlighted = dir1->currentIndex().data().toString().trimmed();
        // The current directory's row shows its last path component, so the expected highlight is
        // the directory's own name.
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
    QListView* files = ListView(form_, "RenFiles");
    struct Case {
        QString name;
        QString tooltip;
    };
    const Case cases[] = {{longName, longName}, {QStringLiteral("a.txt"), QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // There is a single tooltip for the whole program, so one left from the case before has to
        // be gone before the next is judged.
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));  // it fades out
        const int row = static_cast<int>(Rows(files).indexOf(c.name));
        ASSERT_GE(row, 0);
        const QPoint at = files->visualRect(files->model()->index(row, 0)).center();
        // What Qt sends once the pointer has rested on a widget; sending it directly saves waiting
        // for that delay.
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
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));

    // So does pointing below the last row.
    pointAt(longName);
    ASSERT_TRUE(QToolTip::isVisible());
    // Four short rows do not fill the list, so a point two pixels above the lower edge lies below
    // the last of them. The assertion after it makes sure of that, whatever the font's height.
    const QPoint below(4, files->viewport()->height() - 2);
    ASSERT_FALSE(files->indexAt(below).isValid());
    QHelpEvent help(QEvent::ToolTip, below, files->viewport()->mapToGlobal(below));
    QApplication::sendEvent(files->viewport(), &help);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    // Leaves no tooltip behind for the tests that follow.
    QToolTip::hideText();
}

// At its design width, beside its scroll bar, the number column shows six digits whole: a number
// of as many digits as one that would not show whole with its leading blank shows without it. Its
// tooltip, the file's new name, has the whole number.
TEST_F(SelectFormTest, SixDigitsShowWholeInTheNumberColumnBesideItsScrollBar) {
    // With the fixture's three files this makes 43 rows, enough to bring up the scroll bar that
    // narrows the column. The numbers in the names are padded to two digits so that name order is
    // also number order.
    for (int i = 0; i < 40; ++i) {
        Touch(dir_.qFilePath(QStringLiteral("many%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
    }
    form_->ReadDirectory();
    ShowActive();
    // Starting at 99999 puts the change from five digits to six between rows 0 and 1, and row 12
    // has 99999 + 12 = 100011.
    Find<QLineEdit>(form_, "StNumber")->setText(QStringLiteral("99999"));
    form_->AddToRenlist(true);
    QListView* numbers = ListView(form_, "List1");
    ASSERT_EQ(numbers->width(), 57);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numbers->verticalScrollBar()->isVisible(); }));
    // ShownText() belongs to the delegate, so the list has to be using this kind of delegate for
    // the next checks to mean anything.
    const auto* rows = dynamic_cast<const FixedRowDelegate*>(numbers->itemDelegate());
    ASSERT_NE(rows, nullptr);
    struct Case {
        int row;
        QString number;
        QString shown;
    };
    const Case cases[] = {{0, QStringLiteral(" 99999"), QStringLiteral(" 99999")},
                          {1, QStringLiteral(" 100000"), QStringLiteral("100000")},
                          // narrower digits, but as many: no blank either
                          {12, QStringLiteral(" 100011"), QStringLiteral("100011")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        const QModelIndex index = numbers->model()->index(c.row, 0);
        ASSERT_EQ(index.data().toString(), c.number);
        // Filled in by hand from the list, with the font, eliding and row rectangle it has, so
        // that the delegate decides on the same width as when it paints.
        QStyleOptionViewItem option;
        option.initFrom(numbers);
        option.widget = numbers;
        option.font = numbers->font();
        option.fontMetrics = numbers->fontMetrics();
        option.textElideMode = numbers->textElideMode();
        option.rect = numbers->visualRect(index);
        EXPECT_EQ(rows->ShownText(option, index), c.shown);
        EXPECT_TRUE(index.data(Qt::ToolTipRole).toString().contains(c.number.trimmed()));
        // And drawn: the dark text in the row spans the digits.
        const QImage shown = numbers->viewport()->grab().toImage();
        // Both start beyond their ends, so a row with no dark pixel leaves left greater than
        // right, gives a negative width and fails the check below.
        int left = shown.width();
        int right = -1;
        for (int y = option.rect.top(); y <= option.rect.bottom(); ++y) {
            for (int x = 0; x < option.rect.width(); ++x) {
                // The loop counts in the viewport's own pixels and the image is in device pixels,
                // hence the factor; left and right stay comparable with the font's measures.
                if (QColor(shown.pixel(QPoint(x, y) * shown.devicePixelRatio())).lightness() <
                    128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        const QFontMetrics metrics(numbers->font());
        // The drawn digits have a little empty space at both sides that the advance includes, so
        // half a digit is allowed. A digit missing altogether would go beyond that.
        EXPECT_GE(right - left + 1, metrics.horizontalAdvance(c.shown.trimmed()) -
                                        metrics.horizontalAdvance(QLatin1Char('0')) / 2);
    }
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
    QListView* files = ListView(form_, "RenFiles");
    QListView* numbers = ListView(form_, "List1");
    ASSERT_EQ(Rows(numbers).size(), 63);
    // Both lists scrolled down together, as a click in the files leaves them.
    files->scrollTo(files->model()->index(40, 0), QAbstractItemView::PositionAtTop);
    // Scrolling moved the files alone; the click aligns the numbers with them, which the next
    // lines make sure of before any typing.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    const int top = numbers->indexAt(QPoint(1, 1)).row();
    ASSERT_GT(top, 0);
    ASSERT_EQ(files->indexAt(QPoint(1, 1)).row(), top);
    // Compares what is painted with what the model holds: the first three texts drawn have to be
    // the three rows from `row` on. This notices a column whose data changed but whose picture did
    // not.
    const auto shownFrom = [&](int row) {
        return DrawnTexts(numbers->viewport()).mid(0, 3) == Rows(numbers).mid(row, 3);
    };
    ASSERT_TRUE(shownFrom(top));

    struct Step {
        QLineEdit* box;
        QString typed;
        QStringList firstRows;  // of the column, the first three
    };
    // The steps build on one another: the increment is still 1 for the first two, and the start is
    // still 0100 for the last two. A lone minus sign is no number yet and counts as no step, so
    // the rows all show 100; with 2.5 they go 100, 102.5, 105.
    const Step steps[] = {
        {LineEdit(form_, "StNumber"), QStringLiteral("01"), {" 1", " 2", " 3"}},
        {LineEdit(form_, "StNumber"), QStringLiteral("0100"), {" 100", " 101", " 102"}},
        {LineEdit(form_, "IncrementValue"), QStringLiteral("-"), {" 100", " 100", " 100"}},
        {LineEdit(form_, "IncrementValue"), QStringLiteral("2.5"), {" 100", " 102.5", " 105"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed.toStdString());
        step.box->setFocus();
        step.box->clear();
        // Clearing the box changes the column too. Its repaint is finished here, before the
        // counter is made, so that the paints counted come from the typing.
        QApplication::processEvents();
        const PaintCounter painted(numbers->viewport());
        QTest::keyClicks(step.box, step.typed);
        EXPECT_EQ(Rows(numbers).mid(0, 3), step.firstRows);
        // In place: still scrolled beside the files, painted again with the new numbers.
        EXPECT_EQ(numbers->indexAt(QPoint(1, 1)).row(), top);
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints > 0; }));
        EXPECT_TRUE(shownFrom(top));
    }
    // The click the help texts ask for finds the column right as it is.
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    // The last step left 100, 102.5 and 105, and the click must not work them out differently.
    EXPECT_EQ(Rows(numbers).mid(0, 3), steps[3].firstRows);

    // The tooltips give the whole names, and the run gives the files exactly those.
    LineEdit(form_, "FinalPreffix")->setText(QStringLiteral("B"));
    QStringList toolTips;
    // The first three rows cover the whole and the broken numbers, and `top` a row far down, where
    // an error that adds up from row to row would show.
    for (const int row : {0, 1, 2, top}) {
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        // The row has to be in view, or its rectangle would lie outside the viewport and the point
        // would hit nothing.
        numbers->scrollTo(numbers->model()->index(row, 0));
        const QPoint at = numbers->visualRect(numbers->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, numbers->viewport()->mapToGlobal(at));
        QApplication::sendEvent(numbers->viewport(), &help);
        toolTips << (QToolTip::isVisible() ? QToolTip::text() : QString());
    }
    QToolTip::hideText();
    // The number in a name is filled up with zeros where the one in the column is not. The first
    // has the four digits typed, while the third, after 102.5 with its five characters, is filled
    // up to five.
    EXPECT_EQ(toolTips.mid(0, 3), QStringList({"B0100.txt", "B102.5.txt", "B00105.dat"}));
    // The same rule for a row further down, written without decimals: for row 40 it is 100 + 2.5 ×
    // 40 = 200, giving B00200.txt.
    EXPECT_EQ(toolTips[3],
              QStringLiteral("B%1.txt").arg(100 + 2.5 * top, 5, 'f', 0, QLatin1Char('0')));
    // Copied before the run, so that a failure can still name the source file whatever the run
    // does to the list.
    const QStringList sources = Rows(files);
    ASSERT_TRUE(form_->RenameIt("*", nullptr).renameOK);
    for (const int row : {0, 1, 2, top}) {
        // The tooltip of row `top` was stored fourth, at index 3, while rows 0 to 2 stand at their
        // own index.
        EXPECT_TRUE(QFile::exists(dir_.qFilePath(toolTips[row == top ? 3 : row])))
            << sources[row].toStdString();
    }
}

// A number wider than the column loses its start, where the rows are alike, not its end.
TEST_F(SelectFormTest, ANumberTooWideForTheColumnIsElidedAtItsStart) {
    ShowActive();
    FillRenameList();
    QListView* numbers = ListView(form_, "List1");
    EXPECT_EQ(numbers->textElideMode(), Qt::ElideLeft);
    LineEdit(form_, "StNumber")->setFocus();
    LineEdit(form_, "StNumber")->clear();
    QTest::keyClicks(LineEdit(form_, "StNumber"), QStringLiteral("100000000039984"));
    // The three differ in the last digit alone, so a number cut at its end would make the rows
    // look the same.
    const QStringList whole{" 100000000039984", " 100000000039985", " 100000000039986"};
    ASSERT_EQ(Rows(numbers), whole);
    QApplication::processEvents();
    const QStringList drawn = DrawnTexts(numbers->viewport());
    ASSERT_EQ(drawn.size(), 3);
    const QFontMetrics metrics(numbers->font());
    for (int row = 0; row < 3; ++row) {
        const QString& text = drawn[row];
        // U+2026 is the ellipsis Qt puts where it cuts a text; standing first, it shows that the
        // cut was made at the start.
        EXPECT_TRUE(text.startsWith(QChar(0x2026))) << text.toStdString();
        // Its last digits, those that tell the rows apart, are all there.
        EXPECT_GE(text.size(), 5) << text.toStdString();
        // What follows the ellipsis has to be the unbroken end of the number. With the check on
        // the size before it, at least four of the last digits are there.
        EXPECT_TRUE(whole[row].endsWith(text.mid(1))) << text.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(text), numbers->viewport()->width());
    }
    // One that fits is drawn whole.
    LineEdit(form_, "StNumber")->clear();
    QTest::keyClicks(LineEdit(form_, "StNumber"), QStringLiteral("39984"));
    QApplication::processEvents();
    // The leading blank is back here, since these numbers have room for it.
    EXPECT_EQ(DrawnTexts(numbers->viewport()), QStringList({" 39984", " 39985", " 39986"}));
}

// At every height of the two lists on the right, the number shown is the number of the file
// shown beside it: at the top and scrolled to the end, after a click in either list, for long
// names wider than the list (first, last, or all of them), names drawn in a taller fallback
// font, and short ones. The same cases run again at scale 1.5 (a second CTest entry).
TEST_F(SelectFormTest, EveryNumberStandsBesideItsFile) {
    // 38 characters four times are 152, many times the width of the list and still within the 255
    // bytes that a Linux file name may have.
    const QString wide = QStringLiteral("a-name-far-wider-than-the-rename-list-").repeated(4);
    struct Case {
        const char* what;
        std::function<QString(int)> name;  // the name of file i of 90
    };
    const Case cases[] = {
        {"short names", [](int i) { return QStringLiteral("f%1.txt").arg(i, 2, 10, QChar('0')); }},
        {"a long first name",
         [&](int i) {
             // A digit sorts before the letter f, so this name takes the first row, where its
             // width is met before the list is scrolled.
             return (i == 0 ? QStringLiteral("0") + wide : QStringLiteral("f%1").arg(i));
         }},
        {"a long last name",
         [&](int i) {
             // The letter z sorts after f, so this name is in the last row and comes into view
             // once the list has been scrolled to its end.
             return (i == 89 ? QStringLiteral("z") + wide : QStringLiteral("f%1").arg(i));
         }},
        {"long names only", [&](int i) { return wide + QString::number(i); }},
        {"taller glyphs first",
         [](int i) {
             // The leading 0 puts this name first. The characters after it are ones that the
             // list's font may lack, so another font with taller glyphs may draw them and stretch
             // a row sized by its content.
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
        QListView* files = ListView(form_, "RenFiles");
        QListView* numbers = ListView(form_, "List1");
        ASSERT_EQ(files->model()->rowCount(), 90);
        ASSERT_EQ(numbers->model()->rowCount(), 90);

        // Row under each line of the number column's viewport, and beside it in the files.
        const auto expectInStep = [&](const char* when) {
            // Goes down the column line by line instead of row by row, so a difference of a single
            // pixel in the row heights is found as well.
            const int height = numbers->viewport()->height();
            int differing = 0;
            QString first;
            for (int y = 0; y < height; ++y) {
                const QPoint inNumbers(1, y);
                // The position goes through the window's coordinates, so a viewport that starts
                // lower in one list than in the other counts as a difference too.
                const QPoint inFiles =
                    files->viewport()->mapFrom(form_, numbers->viewport()->mapTo(form_, inNumbers));
                // Below the last row indexAt() gives an invalid index with row -1, so lines that
                // are empty in both lists agree.
                const int number = numbers->indexAt(inNumbers).row();
                const int file = files->indexAt(QPoint(1, inFiles.y())).row();
                // The counter goes up just where the rows differ, and the first such line is
                // written down for the message; a count alone would not tell where the lists part.
                if (number != file && differing++ == 0) {
                    first = QStringLiteral("at y %1: number row %2, file row %3")
                                .arg(y)
                                .arg(number)
                                .arg(file);
                }
            }
            EXPECT_EQ(differing, 0) << when << ", first " << first.toStdString();
            // A horizontal scroll bar in one list would make its viewport lower than the other's
            // and let it scroll further at the end.
            EXPECT_EQ(files->viewport()->height(), height) << when;
        };
        // Scrolled to the end, the last row is wholly in view; a click on it aligns the other.
        const auto clickLastRow = [](QListView* view) {
            view->scrollToBottom();
            const QRect last = view->visualRect(view->model()->index(89, 0));
            // A row cut off at the lower edge might be scrolled by the click itself, and the lists
            // would then be compared at another position than the one meant.
            ASSERT_TRUE(view->viewport()->rect().contains(last));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, last.center());
        };

        expectInStep("at the top");
        clickLastRow(files);
        expectInStep("after a click in the files at the end");
        // Both go back to the top, so the second click has to do the aligning itself and cannot
        // profit from the first.
        files->scrollToTop();
        numbers->scrollToTop();
        clickLastRow(numbers);
        expectInStep("after a click in the numbers at the end");
    }
}

// Names in scripts that other fonts draw keep the rows of the browser's lists one height.
TEST_F(SelectFormTest, TheBrowserListsKeepOneRowHeightWhateverTheScript) {
    for (const char* name : {"\u0928\u093F.txt", "\u0E01\u0E34\u0E49.txt", "\u4E2D.txt"}) {
        // Each name makes a file for the file list and a directory for the directory list, so both
        // lists get rows in all three scripts besides their Latin ones.
        Touch(dir_.qFilePath(QString::fromUtf8(name)));
        ASSERT_TRUE(QDir(dir_.qPath()).mkdir(QString::fromUtf8(name) + QStringLiteral("-dir")));
    }
    Create(Services());
    ShowActive();
    for (QListView* list : {ListView(form_, "Dir1"), ListView(form_, "NameList")}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // A set of the heights found: one entry means that all the rows agree, whatever the height
        // itself is on this machine.
        QSet<int> heights;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            heights.insert(list->visualRect(list->model()->index(row, 0)).height());
        }
        EXPECT_EQ(heights.size(), 1);
    }
}

// The scaled entry must really run scaled.
TEST(SelectFormScaleTest, RunsAtTheScaleItWasAskedFor) {
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    // With the variable unset the expected scale is 1. A value that is no number converts to 0,
    // which no screen has, so the check fails rather than letting the run pass unscaled.
    const qreal scale = asked.isEmpty() ? 1.0 : asked.toDouble();
    EXPECT_DOUBLE_EQ(qApp->devicePixelRatio(), scale);
}

}  // namespace
}  // namespace korvan
