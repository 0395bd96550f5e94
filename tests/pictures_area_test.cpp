// The picture area, the sheet and the portraits: cells copied pixel for
// pixel, scene pictures keeping their size, failed loads keeping the old
// picture, and portraits by number.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/scenario_error.h"
#include "media/picture_area.h"
#include "tests/pictures_fixtures.h"

namespace zantera {
namespace {

using testing::Filled;
using testing::WriteFile;

// The sheet is three by three cells of 440 by 280. Cell n lies at column n % 3 and row n / 3, so
// cell 5 starts at (880, 280).
constexpr std::array<int, 3> kColumnX = {0, 440, 880};
constexpr std::array<int, 3> kRowY = {0, 280, 560};

// Every sheet pixel tells where it lies: red and green from its position
// inside the sheet, blue from its cell, so a copy from the wrong place or
// the wrong cell shows.
QRgb SheetPixel(int x, int y) { return qRgb(x % 251, y % 241, 20 + 25 * (x / 440 + 3 * (y / 280))); }

QImage MakeSheet(int width, int height) {
    QImage sheet(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) sheet.setPixel(x, y, SheetPixel(x, y));
    }
    return sheet;
}

// The block the cell at (x, y) should give: the sheet's pixels where it has
// them, black beyond.
QImage ExpectedCell(int x, int y, int sheetWidth, int sheetHeight) {
    // The cell starts black and takes sheet pixels only where the sheet reaches. For a 500 by 300
    // sheet, the cell at (440, 280) keeps just a 60 by 20 block.
    QImage cell = Filled(440, 280, qRgb(0, 0, 0));
    for (int dy = 0; dy < 280; ++dy) {
        for (int dx = 0; dx < 440; ++dx) {
            if (x + dx < sheetWidth && y + dy < sheetHeight) cell.setPixel(dx, dy, SheetPixel(x + dx, y + dy));
        }
    }
    return cell;
}

// A full 1320 by 840 sheet is written for every test. area_ is built from an empty picture, so it
// has no portrait strip.
class PictureAreaTest : public testing::ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        WriteFile("sheet.bmp", testing::Bitmap24(MakeSheet(1320, 840)));
    }
    PictureArea area_{QImage()};
};

TEST_F(PictureAreaTest, CellsAreCopiedFromTheirPlaceInTheSheet) {
    area_.CreateSheet();
    area_.LoadSheet("sheet.bmp");
    ASSERT_EQ(area_.Sheet().size(), QSize(1320, 840));
    for (int n : {0, 4, 8, 5, 3}) {
        SCOPED_TRACE(n);
        area_.ShowSheetCell(n);
        ASSERT_NE(area_.Scene(), nullptr);
        // n = 8 gives column 2 and row 2, which is the block at (880, 560).
        EXPECT_TRUE(*area_.Scene() == ExpectedCell(kColumnX[n % 3], kRowY[n / 3], 1320, 840));
    }
}

TEST_F(PictureAreaTest, TheFirstCellMakesAPictureOfExactlyThatCell) {
    area_.LoadSheet("sheet.bmp");
    // Loading a sheet makes no scene. The first cell copied makes one exactly the cell's size.
    EXPECT_EQ(area_.Scene(), nullptr);
    area_.CopySheetCell(440, 280);
    ASSERT_NE(area_.Scene(), nullptr);
    EXPECT_EQ(area_.Scene()->size(), QSize(440, 280));
    EXPECT_EQ(area_.Scene()->pixel(0, 0), SheetPixel(440, 280));
    // Scene pixel (439, 279) comes from sheet (440 + 439, 280 + 279), which is (879, 559).
    EXPECT_EQ(area_.Scene()->pixel(439, 279), SheetPixel(879, 559));
    EXPECT_TRUE(*area_.Scene() == ExpectedCell(440, 280, 1320, 840));
}

TEST_F(PictureAreaTest, ASceneLargerThanACellKeepsItsSizeAndTheRestOfItsPixels) {
    const QRgb grey = qRgb(90, 90, 90);
    WriteFile("big.bmp", testing::Bitmap24(Filled(600, 400, grey)));
    area_.LoadBackground("big.bmp");
    area_.LoadSheet("sheet.bmp");
    area_.CopySheetCell(880, 560);
    const QImage& scene = *area_.Scene();
    ASSERT_EQ(scene.size(), QSize(600, 400));
    EXPECT_TRUE(scene.copy(0, 0, 440, 280) == ExpectedCell(880, 560, 1320, 840));
    // These points lie just outside the copied 440 by 280 block, so they must keep the scene's
    // grey.
    for (const QPoint p : {QPoint(440, 0), QPoint(0, 280), QPoint(599, 399), QPoint(440, 279)}) {
        EXPECT_EQ(scene.pixel(p), grey) << p.x() << ", " << p.y();
    }
}

TEST_F(PictureAreaTest, ASceneSmallerThanACellTakesThePartThatFits) {
    ASSERT_TRUE(Filled(200, 100, qRgb(1, 2, 3)).save("small.png", "png"));
    area_.LoadBackground("small.png");
    area_.LoadSheet("sheet.bmp");
    // The scene is smaller than a cell, so only the cell's top-left 200 by 100 pixels land in it.
    // A PNG scene loads as well as a BMP one.
    area_.CopySheetCell(440, 0);
    ASSERT_EQ(area_.Scene()->size(), QSize(200, 100));
    EXPECT_TRUE(*area_.Scene() == ExpectedCell(440, 0, 1320, 840).copy(0, 0, 200, 100));
}

TEST_F(PictureAreaTest, WhatLiesOutsideTheSheetCopiesBlack) {
    area_.CreateSheet();
    area_.CopySheetCell(440, 280);
    // A created sheet with nothing loaded has no pixels, so any cell copies black.
    EXPECT_TRUE(*area_.Scene() == Filled(440, 280, qRgb(0, 0, 0))) << "an empty sheet gives a black cell";

    WriteFile("short-sheet.bmp", testing::Bitmap24(MakeSheet(500, 300)));
    area_.LoadSheet("short-sheet.bmp");
    area_.CopySheetCell(440, 280);
    EXPECT_TRUE(*area_.Scene() == ExpectedCell(440, 280, 500, 300));
    EXPECT_EQ(area_.Scene()->pixel(59, 19), SheetPixel(499, 299));
    // Scene x 60 would be sheet x 500, one past the short sheet's last column.
    EXPECT_EQ(area_.Scene()->pixel(60, 0), qRgb(0, 0, 0));
}

TEST_F(PictureAreaTest, ALoadedPictureReplacesTheSceneWithItsOwnSize) {
    WriteFile("big.bmp", testing::Bitmap24(Filled(600, 400, qRgb(9, 9, 9))));
    WriteFile("tiny.bmp", testing::Bitmap24(Filled(30, 20, qRgb(200, 100, 50))));
    area_.LoadSheet("sheet.bmp");
    area_.CopySheetCell(0, 0);
    area_.LoadBackground("big.bmp");
    // Each loaded picture sets the scene to its own size, whatever cell or larger picture came
    // before.
    area_.LoadBackground("tiny.bmp");
    EXPECT_TRUE(*area_.Scene() == Filled(30, 20, qRgb(200, 100, 50)));
}

TEST_F(PictureAreaTest, AFailedLoadKeepsThePictureAndTheSheetItHad) {
    WriteFile("scene.bmp", testing::Bitmap24(Filled(100, 50, qRgb(7, 70, 170))));
    const std::string whole = testing::Bitmap24(Filled(100, 50, qRgb(250, 0, 0)));
    WriteFile("cut.bmp", whole.substr(0, whole.size() - 300));
    WriteFile("scene.txt", whole);
    area_.LoadBackground("scene.bmp");
    area_.LoadSheet("sheet.bmp");
    // The cases are a missing file, one cut 300 bytes short, bitmap bytes under a .txt name, and
    // an empty name. Each throws ScenarioError and leaves the scene as it was.
    for (const char* name : {"absent.bmp", "cut.bmp", "scene.txt", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(area_.LoadBackground(name), ScenarioError);
        EXPECT_TRUE(*area_.Scene() == Filled(100, 50, qRgb(7, 70, 170)));
    }
    for (const char* name : {"absent.bmp", "cut.bmp", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(area_.LoadSheet(name), ScenarioError);
        // A failed sheet load keeps the old sheet whole, down to its last pixel.
        EXPECT_EQ(area_.Sheet().size(), QSize(1320, 840));
        EXPECT_EQ(area_.Sheet().pixel(1319, 839), SheetPixel(1319, 839));
    }
}

// ---- portraits

// Portrait n is one colour (5-bit levels n, 31 - n, and 3n mod 32) with a
// white top-left pixel, in a 16-bit 5-5-5 strip like the built-in one.
std::uint16_t StripPixel(int x, int y) {
    // The 640 by 1020 strip is four columns by six rows of 160 by 170 portraits, numbered 0 to 23
    // along each row. The pixel (500, 400) lies in portrait 2 * 4 + 3 = 11.
    const int n = y / 170 * 4 + x / 160;
    if (x % 160 == 0 && y % 170 == 0) return 0x7fff;
    // Red takes n, green 31 - n and blue 3n mod 32, as 5-bit levels in 5-5-5 order.
    return static_cast<std::uint16_t>(n << 10 | (31 - n) << 5 | (3 * n) % 32);
}

QImage Strip() {
    const testing::BitmapRecipe recipe{.width = 640,
                                       .height = 1020,
                                       .bitCount = 16,
                                       .compression = 0,
                                       .masks = {},
                                       .palette = {},
                                       .pixels = testing::Rows16(640, 1020, StripPixel)};
    return DecodeBitmap(QByteArray::fromStdString(testing::BuildBitmap(recipe)), "portraits");
}

// This widens a 5-bit level to 8 bits with rounding: 31 gives (7905 + 15) / 31 = 255, and 16 gives
// 132.
int Widen5(int level) { return (level * 255 + 15) / 31; }

TEST(Portraits, EachNumberDrawsItsPlaceInTheStripOverTheWholeArea) {
    const QImage strip = Strip();
    PictureArea area(strip);
    EXPECT_EQ(area.Portrait(), nullptr);
    for (int n : {23, 0, 5, 22}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(area.ShowPortrait(n));
        const QImage& portrait = *area.Portrait();
        ASSERT_EQ(portrait.size(), QSize(160, 170));
        // Portrait 23 comes from column 3 and row 5, which is the block at (480, 850). Its
        // bottom-right pixel is not white, so it shows the portrait's own colour.
        EXPECT_TRUE(portrait == strip.copy(n % 4 * 160, n / 4 * 170, 160, 170));
        EXPECT_EQ(portrait.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(portrait.pixel(159, 169), qRgb(Widen5(n), Widen5(31 - n), Widen5(3 * n % 32)));
    }
}

TEST(Portraits, NumbersOutsideTheListDrawNothing) {
    PictureArea area(Strip());
    ASSERT_TRUE(area.ShowPortrait(23));
    const QImage last = *area.Portrait();
    // Every number outside 0 to 23, the smallest int among them, returns false and leaves the last
    // portrait drawn.
    for (int n : {24, -1, 100, -2147483647 - 1}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(area.ShowPortrait(n));
        EXPECT_TRUE(*area.Portrait() == last);
    }
}

TEST(Portraits, TheFirstUseMakesABlankPortraitEvenWhenNothingIsDrawn) {
    PictureArea area(Strip());
    // Even a refused number creates the portrait, as a black 160 by 170 picture.
    EXPECT_FALSE(area.ShowPortrait(24));
    ASSERT_NE(area.Portrait(), nullptr);
    EXPECT_TRUE(*area.Portrait() == Filled(160, 170, qRgb(0, 0, 0)));
}

}  // namespace
}  // namespace zantera
