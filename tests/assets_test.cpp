// The built-in assets, read back through the same calls the window uses.
#include "resources/assets.h"
#include "resources/cursor_file.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace zantera;

// Reads a little-endian 16-bit value from the two bytes at at and at + 1. Each byte is cast to
// unsigned char before the shift, so a byte of 0x80 or more is not sign-extended.
std::uint32_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
// The low half comes from at and the high half from at + 2, so the bytes 36 00 00 00 read as 54.
std::uint32_t U32(const QByteArray& b, qsizetype at) { return U16(b, at) | (U16(b, at + 2) << 16); }
// The width and height fields are signed in the BMP info header, so the same four bytes are
// reinterpreted as a signed value; a negative height would mark rows stored top-down.
std::int32_t S32(const QByteArray& b, qsizetype at) { return static_cast<std::int32_t>(U32(b, at)); }

// Holds the fields of the 14-byte file header and the 40-byte info header that the tests check,
// each widened to 32 bits whatever its width on disk.
struct BmpHeader {
    std::uint32_t fileSize, pixelOffset, infoSize, planes, bitCount, compression, coloursUsed;
    std::int32_t width, height;
};

// The EXPECT checks report a short file or a missing 'BM' signature but let reading go on. The 54
// is the 14-byte file header plus the 40-byte info header.
BmpHeader ReadHeader(const QByteArray& b) {
    EXPECT_GE(b.size(), 54);
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    // The initializer follows the struct's member order: the seven unsigned fields (file size at
    // 2, pixel offset at 10, info size at 14, planes at 26, bit count at 28, compression at 30,
    // colours used at 46), then width at 18 and height at 22.
    return {U32(b, 2), U32(b, 10), U32(b, 14), U16(b, 26), U16(b, 28), U32(b, 30), U32(b, 46), S32(b, 18), S32(b, 22)};
}

TEST(TitlePicture, IsAnEightBitBitmapWithAPaletteOf255Colours) {
    const QByteArray bmp = assets::TitlePictureBmp();
    const BmpHeader h = ReadHeader(bmp);
    EXPECT_EQ(h.fileSize, static_cast<std::uint32_t>(bmp.size()));
    EXPECT_EQ(h.infoSize, 40u);
    EXPECT_EQ(h.width, 632);
    EXPECT_EQ(h.height, 426);  // positive: rows stored bottom-up
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.bitCount, 8u);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.coloursUsed, 255u);
    // The pixels start right after the two headers and a palette of 255 four-byte entries: 14 + 40
    // + 1020 = 1074.
    ASSERT_EQ(h.pixelOffset, 14u + 40u + 4u * 255u);
    // An 8-bit row of 632 pixels takes 632 bytes, and 632 = 4 × 158 needs no row padding, so the
    // file is 1074 + 632 × 426 = 270,306 bytes.
    ASSERT_EQ(static_cast<std::uint32_t>(bmp.size()), h.pixelOffset + 632u * 426u);  // 632 is already a multiple of 4

    std::set<std::uint32_t> palette;
    // Palette entry i sits at 54 + 4i as blue, green, red and a reserved byte. The mask drops the
    // reserved byte, so only the colour decides whether two entries are distinct.
    for (std::uint32_t i = 0; i < 255; ++i) palette.insert(U32(bmp, 54 + 4 * i) & 0xFFFFFF);
    std::set<int> used;
    for (qsizetype at = h.pixelOffset; at < bmp.size(); ++at) {
        const int index = static_cast<unsigned char>(bmp[at]);
        // Valid indices run from 0 to 254, so the value 255 would name a palette entry the file
        // does not have.
        ASSERT_LT(index, 255) << "pixel at byte " << at << " names a colour beyond the palette";
        used.insert(index);
    }
    // A painted scene, not a flat placeholder: the palette is made of real,
    // different colours and the picture uses most of them.
    EXPECT_EQ(palette.size(), 255u);
    // used holds distinct indices, so this asks that at least 200 of the 255 palette colours
    // appear somewhere in the picture.
    EXPECT_GE(used.size(), 200u);
}

// The 24 portraits as 5-5-5 values, portrait n at column n mod 4, row n div 4.
std::vector<std::vector<std::uint16_t>> ReadPortraits(const QByteArray& bmp, std::uint32_t offset) {
    // Each portrait is 160 × 170 pixels, and the strip is 4 across (640 pixels) by 6 down (1020
    // rows).
    std::vector<std::vector<std::uint16_t>> portraits(24);
    for (int n = 0; n < 24; ++n) {
        // For n = 9 this gives column 1 and row 2, so left = 160 and top = 340.
        const int left = (n % 4) * 160;
        const int top = (n / 4) * 170;
        for (int y = top; y < top + 170; ++y) {
            // The file stores rows bottom-up, so image row y is file row 1019 − y; y = 0 is the
            // file's last row. Each row is 640 × 2 = 1280 bytes, a multiple of 4, so no padding is
            // skipped.
            const qsizetype row = offset + static_cast<qsizetype>(1019 - y) * 1280;  // bottom-up
            for (int x = left; x < left + 160; ++x)
                portraits[static_cast<std::size_t>(n)].push_back(static_cast<std::uint16_t>(U16(bmp, row + 2 * x)));
        }
    }
    // Each inner vector holds 27,200 values in row-major order, so the same index in two portraits
    // refers to the same spot in each face.
    return portraits;
}

TEST(Portraits, AreOneSixteenBitStripOfFourByFour) {
    const QByteArray bmp = assets::PortraitStripBmp();
    const BmpHeader h = ReadHeader(bmp);
    EXPECT_EQ(h.fileSize, static_cast<std::uint32_t>(bmp.size()));
    EXPECT_EQ(h.infoSize, 40u);
    EXPECT_EQ(h.width, 640);
    EXPECT_EQ(h.height, 1020);
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.bitCount, 16u);
    EXPECT_EQ(h.compression, 0u);  // BI_RGB: 5-5-5 with the top bit unused
    EXPECT_EQ(h.coloursUsed, 0u);
    ASSERT_EQ(h.pixelOffset, 54u);
    // This is 640 pixels × 2 bytes × 1020 rows after the 54 header bytes, with no palette: 54 +
    // 1,305,600 = 1,305,654.
    ASSERT_EQ(static_cast<std::uint32_t>(bmp.size()), 54u + 1280u * 1020u);
    // Every pixel is checked, two bytes at a time, and the first one with bit 15 set stops the
    // test.
    for (qsizetype at = h.pixelOffset; at < bmp.size(); at += 2)
        ASSERT_EQ(U16(bmp, at) & 0x8000u, 0u) << "top bit set at byte " << at;
}

TEST(Portraits, AreTwentyFourDistinctDetailedPictures) {
    const QByteArray bmp = assets::PortraitStripBmp();
    ASSERT_EQ(bmp.size(), 54 + 1280 * 1020);
    const auto portraits = ReadPortraits(bmp, 54);
    for (int n = 0; n < 24; ++n) {
        const auto& p = portraits[static_cast<std::size_t>(n)];
        // Counts the distinct 5-5-5 values inside one portrait; 150 or more rules out a flat or
        // nearly flat fill.
        const std::set<std::uint16_t> colours(p.begin(), p.end());
        EXPECT_GE(colours.size(), 150u) << "portrait " << n << " is nearly flat";
    }
    // Every two portraits differ over a large part of their area, so no
    // face is a copy or a near copy of another.
    for (int a = 0; a < 24; ++a)
        for (int b = a + 1; b < 24; ++b) {
            const auto& pa = portraits[static_cast<std::size_t>(a)];
            const auto& pb = portraits[static_cast<std::size_t>(b)];
            std::size_t differ = 0;
            // Counts the pixel positions where the two portraits hold different values.
            for (std::size_t i = 0; i < pa.size(); ++i) differ += pa[i] != pb[i];
            // The comparison is kept in integers: differ / size ≥ 60% is the same as differ × 100
            // ≥ size × 60. With 27,200 pixels, at least 16,320 must differ, and this is checked
            // for all 276 pairs.
            EXPECT_GE(differ * 100, pa.size() * 60) << "portraits " << a << " and " << b << " are too alike";
        }
}

// Sorts each cursor pixel into exactly one of three kinds, so the kinds can be counted and the rim
// checked by neighbour.
enum class Pixel { Black, White, Clear };

std::vector<Pixel> PointerPixels(const QPixmap& picture) {
    // After conversion to ARGB32, pixel() returns the colour together with its alpha, so opaque
    // black and transparent black come out as different values.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<Pixel> pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            // qRgb gives an alpha of 255, so only fully opaque pure black or pure white match
            // here.
            const bool black = p == qRgb(0, 0, 0);
            const bool white = p == qRgb(255, 255, 255);
            EXPECT_TRUE(black || white || qAlpha(p) == 0) << "pixel " << x << "," << y << " is neither black, "
                                                          << "white nor transparent";
            // A pixel that fails the EXPECT above is still recorded, as Clear, so the counts and
            // the rim check below go on running.
            pixels.push_back(black ? Pixel::Black : white ? Pixel::White : Pixel::Clear);
        }
    return pixels;
}

TEST(ClickCursor, IsA32By32BlackAndWhitePointerWithItsHotSpotTopLeft) {
    const QCursor cursor = assets::ClickCursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
    // A picture, not bitmap and mask: the form every platform shows.
    ASSERT_EQ(cursor.pixmap().size(), QSize(32, 32));
    const std::vector<Pixel> pixels = PointerPixels(cursor.pixmap());
    // Returns how many of the 1024 pixels are of the given kind.
    auto count = [&](Pixel kind) { return std::count(pixels.begin(), pixels.end(), kind); };
    // Black strokes (the word and the drawing), a white rim round them, and
    // a transparent surround.
    EXPECT_GE(count(Pixel::Black), 60);
    EXPECT_GE(count(Pixel::White), 60);
    EXPECT_GE(count(Pixel::Clear), 300);
    // The rim: every black pixel's neighbours are drawn, never transparent.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Pixels are stored row-major, so (x, y) is at index y × 32 + x.
            if (pixels[static_cast<std::size_t>(y * 32 + x)] != Pixel::Black) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // Neighbours that fall off the 32 × 32 picture are skipped, so a black pixel
                    // on the border is checked only on its inner sides.
                    if (nx >= 0 && ny >= 0 && nx < 32 && ny < 32) {
                        EXPECT_NE(pixels[static_cast<std::size_t>(ny * 32 + nx)], Pixel::Clear)
                            << "black pixel " << x << "," << y << " has no rim";
                    }
                }
        }
}

TEST(CursorFile, ReadsTheBuiltInPointerAndRejectsDamagedCopies) {
    const QByteArray good = assets::ClickCursorFile();
    const auto pointer = assets::ReadMonochromeCursor(good);
    ASSERT_TRUE(pointer.has_value());
    EXPECT_EQ(pointer->hotSpot, QPoint(0, 0));

    // Each case pairs a label for the failure message with a change made to a copy of the good
    // file.
    struct Damage {
        const char* what;
        std::function<void(QByteArray&)> apply;
    };
    // Returns a closure that captures the position and the value by copy, so each Damage keeps its
    // own byte to set.
    auto setByte = [](qsizetype at, char value) { return [=](QByteArray& b) { b[at] = value; }; };
    // In the cursor file format, 22 is the 6-byte directory header plus the single 16-byte entry.
    // Inside the image's 40-byte header, offset 8 is the height, 14 the bit count and 16 the
    // compression.
    constexpr qsizetype kImage = 22;  // the one image follows the directory
    const Damage damages[] = {
        {"an icon, not a cursor", setByte(2, 1)},
        {"a 16-pixel entry", setByte(6, 16)},
        {"the hot spot outside the pointer", setByte(10, 32)},
        {"the image beyond the end of the file", setByte(18, 0x7F)},
        {"a height that is not doubled", setByte(kImage + 8, 32)},
        {"four bits per pixel", setByte(kImage + 14, 4)},
        {"a compressed image", setByte(kImage + 16, 1)},
        {"the AND rows cut off", [](QByteArray& b) { b.chop(40); }},
        {"nothing but the directory", [](QByteArray& b) { b.truncate(22); }},
        {"an empty file", [](QByteArray& b) { b.clear(); }},
    };
    // Each case starts again from a fresh copy of good, so no two damages ever combine.
    for (const Damage& damage : damages) {
        QByteArray bytes = good;
        damage.apply(bytes);
        // The label goes into the failure message, so the case that was wrongly accepted can be
        // told apart from the rest.
        EXPECT_FALSE(assets::ReadMonochromeCursor(bytes).has_value()) << damage.what;
    }
}

TEST(Icon, IsASquarePngWithRoundedTransparentCorners) {
    QImage icon;
    ASSERT_TRUE(icon.loadFromData(assets::IconPng(), "PNG"));
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_GE(icon.width(), 128);
    // A transparent top-left corner and an opaque centre together show the corner is cut away
    // while the body is filled.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 2)), 255);
    std::set<QRgb> colours;
    // Takes every second pixel in both directions, a quarter of the image, and asks for at least
    // 500 distinct colours among them.
    for (int y = 0; y < icon.height(); y += 2)
        for (int x = 0; x < icon.width(); x += 2) colours.insert(icon.pixel(x, y));
    EXPECT_GE(colours.size(), 500u);
}

}  // namespace

// The file has its own main because a QGuiApplication has to exist before any test builds a
// QPixmap.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The pointer is a QPixmap, which needs a GUI application; no
    // screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is built after InitGoogleTest, which removes the test framework's own flags
    // from argc and argv.
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
