// SPDX-License-Identifier: MIT
#include "windowfont.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRectF>

namespace korvan {
namespace {

// Checks that FittedFont returns the largest font, no bigger than the design font, at which a text
// fits its room. Each room is computed from the text's measured size in the design font, so no
// expected width is written down as a number. The helper lays text out in a rectangle 1e6 high, so
// height never limits the measurement, and a width of 1e6 keeps the text from wrapping.
QSizeF Laid(const QFont& font, const QString& text, qreal width, int flags) {
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), flags, text).size();
}

// Places measured from the design font itself, so that the cases hold whatever face stands in.
TEST(FittedFontTest, TheLargestSizeNotAboveTheDesignsAtWhichTheTextFits) {
    const QString text = QStringLiteral("TARGET PARAMETERS");
    QFont inPixels = ArialFont(9, true);
    // Setting a pixel size replaces the point size, so pointSizeF() is -1 from here on.
    inPixels.setPixelSize(14);
    struct Case {
        const char* name;
        QFont font;
        qreal widthFactor;  // of the text's width at the design size
        qreal step;         // to the next larger size
    };
    const Case cases[] = {
        {"points, room to spare", ArialFont(9.75, true), 1.5, 0.25},
        {"points, exactly its width", ArialFont(9.75, true), 1.0, 0.25},
        {"points, too narrow", ArialFont(9.75, true), 0.8, 0.25},
        {"pixels, too narrow", inPixels, 0.8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qreal width = Laid(c.font, text, 1e6, 0).width() * c.widthFactor;
        // The height of 0 sets no limit here: the rows with enough width still expect the design
        // font back.
        const QFont fitted = FittedFont(c.font, text, {width, 0});
        EXPECT_LE(Laid(fitted, text, 1e6, 0).width(), width);
        EXPECT_EQ(fitted.family(), c.font.family());
        EXPECT_EQ(fitted.bold(), c.font.bold());
        if (c.widthFactor >= 1) {
            EXPECT_EQ(fitted, c.font);
            continue;
        }
        // One step up must overflow, which proves the fitted size is the largest and not merely
        // one that fits.
        QFont larger = fitted;
        // pixelSize() is -1 for a font sized in points, which tells the two kinds of row apart.
        if (c.font.pixelSize() > 0) {
            EXPECT_LT(fitted.pixelSize(), c.font.pixelSize());
            larger.setPixelSize(fitted.pixelSize() + 1);
        } else {
            EXPECT_LT(fitted.pointSizeF(), c.font.pointSizeF());
            larger.setPointSizeF(fitted.pointSizeF() + c.step);
        }
        EXPECT_GT(Laid(larger, text, 1e6, 0).width(), width);
    }
}

TEST(FittedFontTest, WrappedTextFitsTheHeightAndAnAccessKeyTakesNoRoom) {
    const QFont font = ArialFont(9.75, true);
    const QString words = QStringLiteral("Rename the selected files sequentially using the string");
    const qreal width = Laid(font, words, 1e6, 0).width() / 2.5;  // three lines at the design size
    const qreal twoLines = 2 * QFontMetricsF(font).lineSpacing();
    const QFont fitted = FittedFont(font, words, {width, twoLines}, Qt::TextWordWrap);
    EXPECT_LT(fitted.pointSizeF(), font.pointSizeF());
    EXPECT_LE(Laid(fitted, words, width, Qt::TextWordWrap).height(), twoLines);

    // Measured without the ampersand: if the fit counted it, the text would be too wide and the
    // font would shrink.
    const qreal quit = Laid(font, QStringLiteral("QUIT"), 1e6, 0).width();
    EXPECT_EQ(FittedFont(font, QStringLiteral("&QUIT"), {quit, 0}, Qt::TextShowMnemonic), font);
}

// Nothing fits a width of 0, so the search must stop at 1, in pixels or points.
TEST(FittedFontTest, NoRoomAtAllEndsAtTheSmallestSize) {
    QFont inPixels = ArialFont(9, false);
    inPixels.setPixelSize(12);
    EXPECT_EQ(FittedFont(inPixels, QStringLiteral("filter"), {0, 0}).pixelSize(), 1);
    EXPECT_EQ(FittedFont(ArialFont(9, false), QStringLiteral("filter"), {0, 0}).pointSizeF(), 1);
}

}  // namespace
}  // namespace korvan
