// The authors' contact sheet of the portraits: the committed picture is the
// one the build draws from the built-in strip, and portrait n stands above
// number n.
#include <gtest/gtest.h>

#include <QImage>

#include "media/picture_area.h"
#include "resources/assets.h"
#include "resources/contact_sheet.h"

namespace {

using namespace zantera;

TEST(ContactSheet, TheCommittedSheetIsTheOneTheBuildDraws) {
    const QImage strip = DecodeBitmap(assets::PortraitStripBmp(), "the built-in portraits");
    const QImage drawn = PortraitContactSheet(strip);
    const QImage committed =
        QImage(QStringLiteral(ZANTERA_DOCS_DIR "/portraits.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(committed.isNull()) << "docs/portraits.png is missing";
    EXPECT_EQ(committed, drawn) << "docs/portraits.png is out of date: copy <build>/docs/portraits.png over it";
    const QImage built =
        QImage(QStringLiteral(ZANTERA_BUILT_DOCS_DIR "/portraits.png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(built, drawn) << "the build's own sheet differs";
}

TEST(ContactSheet, EachPortraitStandsInItsNumberedCell) {
    const QImage strip = DecodeBitmap(assets::PortraitStripBmp(), "the built-in portraits");
    const QImage sheet = PortraitContactSheet(strip);
    // Six cells to a row, each the portrait's 160 x 170 with a margin of 8
    // and a band of 26 for its number.
    for (int n = 0; n < 24; ++n) {
        SCOPED_TRACE(n);
        const QPoint cell(8 + (n % 6) * 168, 8 + (n / 6) * 204);
        const QImage shown = sheet.copy(QRect(cell, QSize(160, 170)));
        const QImage portrait = strip.copy(QRect((n % 4) * 160, (n / 4) * 170, 160, 170));
        EXPECT_EQ(shown, portrait);
        // The number's band holds white digits, and only there.
        int white = 0;
        for (int y = cell.y() + 170; y < cell.y() + 196; ++y) {
            for (int x = cell.x(); x < cell.x() + 160; ++x) white += sheet.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        }
        // Each digit's 3 x 5 pattern lights 7 to 13 of its cells, 9 pixels each.
        const int digits = n < 10 ? 1 : 2;
        EXPECT_GE(white, digits * 7 * 9);
        EXPECT_LE(white, digits * 13 * 9);
    }
}

}  // namespace
