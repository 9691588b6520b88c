// SPDX-License-Identifier: MIT
// The windows with DejaVu Sans, wider than Arial, standing in for it: every text keeps inside its
// place, painted captions included.
#include <gtest/gtest.h>

#include <QColor>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "aboutwindow.h"
#include "backgroundpicture.h"
#include "windowfont.h"
#include "windowsfixture.h"

namespace korvan {
namespace {

// The text's extent as the widget would lay it out, against the widget's rectangle: a push
// button's inside its bevel (a frame's width each side), a label's inside its contents.
void ExpectTextsInside(QWidget& window) {
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(QFontInfo(button->font()).family(), QStringLiteral("DejaVu Sans"));
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const QSizeF text =
            QFontMetricsF(button->font()).size(Qt::TextShowMnemonic, button->text());
        EXPECT_LE(text.width(), button->width() - 2 * frame) << button->text().toStdString();
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            continue;
        }
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect room = label->contentsRect();
        const int flags =
            static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRectF text =
            QFontMetricsF(label->font())
                .boundingRect(QRectF(0, 0, room.width(), 1e6), flags, label->text());
        EXPECT_LE(text.width(), room.width()) << label->text().toStdString();
        if (label->wordWrap()) {
            EXPECT_LE(text.height(), room.height()) << label->text().toStdString();
        }
    }
}

class FallbackFontTest : public test::WindowsTest {
  protected:
    void SetUp() override {
        // Not Liberation Sans or another face with Arial's metrics, on which the texts fit anyway.
        ASSERT_EQ(QFontInfo(ArialFont(9.75, true)).family(), QStringLiteral("DejaVu Sans"))
            << "the test's font configuration is not in effect, or fonts-dejavu-core is missing";
    }
};

TEST_F(FallbackFontTest, MainWindowButtonsAndPaintedCaptionsKeepInsideTheirPlaces) {
    Start({QStringLiteral("a.txt")});
    ExpectTextsInside(*form_);

    auto* picture = form_->findChild<BackgroundPicture*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->texts().size(), 8U);
    for (const PaintedText& text : picture->texts()) {
        SCOPED_TRACE(text.text.toStdString());
        EXPECT_EQ(QFontInfo(text.font).family(), QStringLiteral("DejaVu Sans"));
        EXPECT_LE(QFontMetricsF(text.font).horizontalAdvance(text.text), text.width);
    }

    // On the screen: nothing of "TARGET PARAMETERS" (white, its shadow dark) between the end of
    // its panel and the target numbers' panel; the title within its place.
    const QImage shown = picture->grab().toImage();
    const auto at = [&](int x, int y) {
        return QColor(shown.pixel(QPoint(x, y) * shown.devicePixelRatio()));
    };
    for (int y = 96; y < 114; ++y) {
        for (int x = 389; x < 396; ++x) {
            ASSERT_NE(at(x, y), QColor(Qt::white)) << x << "," << y;
            ASSERT_GT(at(x, y).lightness(), 60) << x << "," << y;  // the panel or the ground
        }
    }
    const QColor orange(0xff, 0x94, 0x18);
    int left = shown.width();
    int right = -1;
    for (int y = 0; y < 45; ++y) {
        for (int x = 0; x < 631; ++x) {
            if (at(x, y) == orange) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, 0) << "the title is not painted";
    EXPECT_GE(left, 192);
    EXPECT_LE(right, 433);
}

TEST_F(FallbackFontTest, DialogTextsKeepInsideTheirPlaces) {
    Start({QStringLiteral("a.txt")});
    Select({QStringLiteral("a.txt")});
    Extension* extension = PressRename();
    ASSERT_NE(extension, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(extension));
    ExpectTextsInside(*extension);

    auto* about = new AboutWindow;
    about->Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    ExpectTextsInside(*about);
}

}  // namespace
}  // namespace korvan
