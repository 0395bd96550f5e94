// Picture files by name and by kind: which decoder a name picks, names kept
// byte for byte, and bitmaps held against their own headers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QImageWriter>
#include <string>
#include <vector>

#include "base/scenario_error.h"
#include "media/picture_area.h"
#include "tests/pictures_fixtures.h"
#include "tests/pictures_outcome.h"

namespace zantera {
namespace {

using testing::BitmapRecipe;
using ::testing::HasSubstr;
using testing::WriteFile;

// The error a load throws, or "" when it loads.
template <typename Load>
std::string ErrorOf(Load load) {
    // Only ScenarioError is caught; any other exception leaves the test. A load that succeeds
    // yields "", which fails every HasSubstr check.
    try {
        load();
    } catch (const ScenarioError& error) {
        return error.what();
    }
    return "";
}

// A negative quality leaves the writer's default. A failed write is recorded, but whatever bytes
// were produced are still returned.
std::string Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes.toStdString();
}

// Red on the left, blue on the right: wide flat areas every format keeps.
QImage TwoBars() {
    // Fills blue first, then paints columns 0 to 19 red, so the colour boundary runs between x =
    // 19 and x = 20.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    }
    return image;
}

// Each test runs in its own scratch directory as its working directory, so plain names such as
// "p.bmp" are written and loaded there.
class PictureFiles : public testing::ScratchDirTest {};

// One file name to load, how its bytes are made, and the largest per-channel difference allowed.
struct KindCase {
    const char* name;
    const char* encoding;  // "bmp" is built here, "gif" too; others by the image library
    // 0 demands an exact match; a nonzero value allows that much difference, checked only in the
    // middles of the bars.
    int tolerance;
};

TEST_F(PictureFiles, TheExtensionChoosesTheDecoderInAnyLetterCase) {
    const std::vector<KindCase> cases = {
        {"p.bmp", "bmp", 0},   {"p.BMP", "bmp", 0},    {"p.Dib", "bmp", 0}, {"p.png", "png", 0}, {"p.PNG", "png", 0},
        {"p.jpg", "jpeg", 12}, {"p.JPEG", "jpeg", 12}, {"p.gif", "gif", 0}, {"p.GiF", "gif", 0},
    };
    const QImage bars = TwoBars();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string encoding = c.encoding;
        // BMP and GIF bytes are built by the fixtures, so no other writer decides how those files
        // look.
        const std::string bytes = encoding == "bmp"   ? testing::Bitmap24(bars)
                                  : encoding == "gif" ? testing::BuildGif(bars)
                                                      : Encoded(bars, c.encoding, 95);
        WriteFile(c.name, bytes);
        QImage image;
        // Whatever the encoding, the result must be 32-bit RGB at the original 40 x 20 size.
        ASSERT_NO_THROW(image = LoadPictureFile(c.name));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(40, 20));
        if (c.tolerance == 0) {
            EXPECT_TRUE(image == bars);
        } else {
            // Lossy: only the middle of each bar keeps its colour closely.
            const QRect middles[] = {QRect(2, 2, 14, 16), QRect(24, 2, 14, 16)};
            // Each middle keeps 2 pixels from the outer edges and 4 from the boundary at x = 20: x
            // 2 to 15 and 24 to 37, y 2 to 17.
            for (const QRect& middle : middles) {
                EXPECT_LE(testing::MaxChannelDifference(image.copy(middle), bars.copy(middle)), c.tolerance);
            }
        }
    }
}

// Both files hold valid PNG data, so every error here comes from the name alone, never from the
// content.
TEST_F(PictureFiles, ANameOfNoKnownKindIsAnErrorNamingIt) {
    WriteFile("bars.png", Encoded(TwoBars(), "png"));
    WriteFile("bars.txt", Encoded(TwoBars(), "png"));
    // "bars.txt" exists and holds a PNG yet is refused, so content is never sniffed.
    // "dir.bmp/bars" shows that a .bmp in a directory part does not count, and "" must still be
    // quoted as ''.
    for (const char* name : {"bars.txt", "bars", "bars.png.txt", "bars.tga", "bars.ico", "bmp", "dir.bmp/bars", ""}) {
        SCOPED_TRACE(name);
        const std::string error = ErrorOf([&] { LoadPictureFile(name); });
        EXPECT_THAT(error, HasSubstr(std::string("'") + name + "'"));
        EXPECT_THAT(error, HasSubstr("no known kind"));
    }
}

// Content is checked against the kind the name picks, and the error must quote the file name.
TEST_F(PictureFiles, ContentOfAnotherKindThanTheNameSaysIsAnError) {
    WriteFile("png-inside.bmp", Encoded(TwoBars(), "png"));
    WriteFile("bmp-inside.png", testing::Bitmap24(TwoBars()));
    WriteFile("bmp-inside.jpg", testing::Bitmap24(TwoBars()));
    for (const char* name : {"png-inside.bmp", "bmp-inside.png", "bmp-inside.jpg"}) {
        EXPECT_THAT(ErrorOf([&] { LoadPictureFile(name); }), HasSubstr(std::string("'") + name + "'")) << name;
    }
}

TEST_F(PictureFiles, AMissingOrUnreadableFileIsAnErrorNamingIt) {
    // Relative names, so the folder and the FIFO are made in the scratch directory.
    ASSERT_EQ(::mkdir("folder.bmp", 0755), 0);
    ASSERT_EQ(::mkfifo("pipe.bmp", 0644), 0);
    struct Case {
        const char* name;
        const char* says;
    };
    for (const Case& c : {Case{"absent.bmp", "No such file"}, Case{"folder.bmp", "it is a folder"},
                          Case{"nowhere/absent.png", "No such file"}, Case{"pipe.bmp", "it is not a plain file"}}) {
        SCOPED_TRACE(c.name);
        const std::string error = ErrorOf([&] { LoadPictureFile(c.name); });
        EXPECT_THAT(error, HasSubstr(std::string("'") + c.name + "'"));
        EXPECT_THAT(error, HasSubstr(c.says));
        // LoadBitmapFile must report these cases in exactly the same words as LoadPictureFile.
        EXPECT_EQ(ErrorOf([&] { LoadBitmapFile(c.name); }), error);
    }
    // A sheet's name is not checked for a kind, so an empty one is looked
    // for, and a device is refused before any byte is read.
    EXPECT_THAT(ErrorOf([] { LoadBitmapFile(""); }), HasSubstr("'': No such file"));
    // Checked by an absolute path, outside the scratch directory.
    EXPECT_THAT(ErrorOf([] { LoadBitmapFile("/dev/zero"); }), HasSubstr("'/dev/zero': it is not a plain file"));
}

// "a.bmp " with a trailing blank is a different file from "a.bmp", which does not exist, so both
// loaders must fail on the shorter name.
TEST_F(PictureFiles, BlanksAtTheEndOfANameArePartOfIt) {
    WriteFile("a.bmp ", testing::Bitmap24(TwoBars()));
    EXPECT_EQ(LoadPictureFile("a.bmp ").size(), QSize(40, 20));
    EXPECT_EQ(LoadBitmapFile("a.bmp ").size(), QSize(40, 20));
    EXPECT_THAT(ErrorOf([] { LoadPictureFile("a.bmp"); }), HasSubstr("'a.bmp'"));
    EXPECT_THAT(ErrorOf([] { LoadBitmapFile("a.bmp"); }), HasSubstr("'a.bmp'"));
}

// Both loaders must open the name by its raw bytes, and the error for a missing file quotes those
// bytes unchanged.
TEST_F(PictureFiles, ShiftJisNamesAreOpenedByteForByte) {
    const std::string name = "\x94\x77\x8c\x69.bmp";  // 背景.bmp in code page 932
    WriteFile(name, testing::Bitmap24(TwoBars()));
    EXPECT_EQ(LoadPictureFile(name).size(), QSize(40, 20));
    EXPECT_EQ(LoadBitmapFile(name).size(), QSize(40, 20));
    const std::string missing = "\x89\xe6\x91\x9c.bmp";  // 画像.bmp
    EXPECT_THAT(ErrorOf([&] { LoadPictureFile(missing); }), HasSubstr("'" + missing + "'"));
}

// LoadBitmapFile ignores the extension and always decodes BMP, so a .png holding a bitmap loads
// and a .bmp holding a PNG is refused.
TEST_F(PictureFiles, ASheetIsReadAsABitmapWhateverItsName) {
    WriteFile("sheet.png", testing::Bitmap24(TwoBars()));
    EXPECT_EQ(LoadBitmapFile("sheet.png").size(), QSize(40, 20));
    WriteFile("sheet.bmp", Encoded(TwoBars(), "png"));
    EXPECT_THAT(ErrorOf([] { LoadBitmapFile("sheet.bmp"); }), HasSubstr("'sheet.bmp'"));
}

// Each pixel is composited over black: alpha 0 gives black, alpha 128 on white gives 255 * 128 /
// 255 = 128 grey, and an opaque pixel keeps its colour.
TEST_F(PictureFiles, TransparentPixelsOfOtherKindsLieOnBlack) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 255, 255, 0));
    image.setPixel(1, 0, qRgba(255, 255, 255, 128));
    image.setPixel(2, 0, qRgba(10, 200, 30, 255));
    WriteFile("glass.png", Encoded(image, "png"));
    const QImage loaded = LoadPictureFile("glass.png");
    EXPECT_EQ(loaded.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(loaded.pixel(1, 0), qRgb(128, 128, 128));
    EXPECT_EQ(loaded.pixel(2, 0), qRgb(10, 200, 30));
}

// The CRC that PNG chunks end in.
std::uint32_t PngCrc(const std::string& bytes) {
    // Standard reflected CRC-32 over the chunk type and data. The term 0u - (crc & 1u) is all ones
    // when the low bit is set, so the polynomial is XORed in only then.
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG stores lengths and sizes.
std::string BigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A chunk is length, type, data and a CRC over type and data; with a correct CRC the reader
// accepts the chunk and goes on to its contents.
std::string PngChunk(const std::string& type, const std::string& data) {
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian32(PngCrc(type + data));
}

TEST_F(PictureFiles, PicturesClaimingAHugeSizeAreRefusedNotAllocated) {
    // An IHDR body: width and height, then the remaining five header bytes.
    const std::string header = BigEndian32(100000) + BigEndian32(100000) + std::string("\x08\x02\x00\x00\x00", 5);
    // One zero byte, stored uncompressed: the reader needs image data to
    // get as far as the size.
    const std::string data("\x78\x01\x01\x01\x00\xfe\xff\x00\x00\x01\x00\x01", 12);
    // Signature and well-formed chunks, so the size check is what must stop this file; the message
    // quotes the size from the header.
    WriteFile("huge.png", std::string("\x89PNG\r\n\x1a\n") + PngChunk("IHDR", header) + PngChunk("IDAT", data) +
                              PngChunk("IEND", ""));
    EXPECT_THAT(ErrorOf([] { LoadPictureFile("huge.png"); }),
                HasSubstr("'huge.png' cannot be decoded: its size 100000 x 100000 is larger than this program draws"));

    // A screen and an image of 65535 x 65535, then one code and the end.
    const std::string gif = std::string("GIF89a\xff\xff\xff\xff\x00\x00\x00", 13) +
                            std::string(",\x00\x00\x00\x00\xff\xff\xff\xff\x00", 10) +
                            std::string("\x02\x02\x4c\x01\x00;", 6);
    WriteFile("huge.gif", gif);
    EXPECT_THAT(ErrorOf([] { LoadPictureFile("huge.gif"); }), HasSubstr("'huge.gif' cannot be decoded"));
}

// Each broken file says what is wrong with it: the reader's own text is the
// same for all of them.
TEST_F(PictureFiles, ABrokenFileSaysWhyItCannotBeDecoded) {
    const std::string png = Encoded(TwoBars(), "png");
    // The offset of the IDAT chunk's length field, 4 bytes before its type; its data begins 8
    // bytes after it, at idat + 8.
    const std::size_t idat = png.find("IDAT") - 4;
    std::string wrongSum = png;
    // Byte idat + 10 is the third data byte; flipping it keeps the chunk's stored CRC, which then
    // no longer matches.
    wrongSum[idat + 10] = static_cast<char>(wrongSum[idat + 10] ^ 0x55);  // inside the compressed pixels
    // A JPEG header of 0 x 0 pixels, then its end.
    const std::string emptyJpeg =
        std::string("\xff\xd8\xff\xc0\x00\x0b\x08\x00\x00\x00\x00\x01\x01\x11\x00\xff\xd9", 17);
    // The expected reasons give byte offsets counted from the start of the file, so they are built
    // from idat. Cutting at idat + 20 leaves 12 bytes of IDAT data.
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"sum.png", wrongSum, "(its IDAT chunk at byte " + std::to_string(idat) + " fails its CRC check)"},
        {"cut.png", png.substr(0, idat + 20),
         "(the file ends at byte " + std::to_string(idat + 20) + ", inside its IDAT chunk"},
        {"empty.jpg", emptyJpeg, "(Empty JPEG image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        const std::string error = ErrorOf([&] { LoadPictureFile(c.name); });
        EXPECT_THAT(error, HasSubstr("'" + std::string(c.name) + "' cannot be decoded: "));
        EXPECT_THAT(error, HasSubstr(c.why));
    }
}

// ---- bitmaps against their headers

TEST(Bitmaps, ATopDownBitmapHasItsRowsAsHeightAndItsFirstRowOnTop) {
    // A negative height marks a top-down bitmap: its row count is 3 and the first stored row is
    // the top one.
    BitmapRecipe recipe{
        .width = 2, .height = -3, .bitCount = 24, .compression = 0, .masks = {}, .palette = {}, .pixels = {}};
    // Stored top row first: red, then green, then blue rows.
    for (QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}) {
        const char pixel[3] = {static_cast<char>(qBlue(colour)), static_cast<char>(qGreen(colour)),
                               static_cast<char>(qRed(colour))};
        // Two pixels take 6 bytes, so two zero bytes pad each row to 8.
        recipe.pixels += std::string(pixel, 3) + std::string(pixel, 3) + std::string(2, '\0');
    }
    const QImage image = DecodeBitmap(QByteArray::fromStdString(testing::BuildBitmap(recipe)), "top-down");
    ASSERT_EQ(image.size(), QSize(2, 3));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 2), qRgb(0, 0, 255));
}

TEST(Bitmaps, SixteenBitChannelsAreWidenedToTheFullRange) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> masks;
        std::uint16_t pixel;
        QRgb expected;
    };
    // The expected colours fit each level widened to 8 bits by repeating its high bits below it.
    // For 5 bits: 16 * 8 + 16 / 4 = 132, 1 * 8 = 8, 30 * 8 + 30 / 4 = 247; for 6-bit green 32: 32
    // * 4 + 32 / 16 = 130.
    const std::vector<Case> cases = {
        {"5-5-5 white", {}, 0x7fff, qRgb(255, 255, 255)},
        {"5-5-5 black", {}, 0x0000, qRgb(0, 0, 0)},
        {"5-5-5 levels 16, 1, 30", {}, static_cast<std::uint16_t>(16 << 10 | 1 << 5 | 30), qRgb(132, 8, 247)},
        {"5-6-5 white", {0xf800, 0x07e0, 0x001f}, 0xffff, qRgb(255, 255, 255)},
        {"5-6-5 green level 32", {0xf800, 0x07e0, 0x001f}, 32 << 5, qRgb(0, 130, 0)},
        {"4-4-4 white", {0x0f00, 0x00f0, 0x000f}, 0x0fff, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without masks, compression 0 makes the default 5-5-5 layout; with masks, compression 3
        // uses those masks for red, green and blue.
        const BitmapRecipe recipe{.width = 3,
                                  .height = 2,
                                  .bitCount = 16,
                                  .compression = c.masks.empty() ? 0u : 3u,
                                  .masks = c.masks,
                                  .palette = {},
                                  .pixels = testing::Rows16(3, 2, [&](int, int) { return c.pixel; })};
        const QImage image = DecodeBitmap(QByteArray::fromStdString(testing::BuildBitmap(recipe)), c.what);
        EXPECT_EQ(image.pixel(2, 1), c.expected) << std::hex << image.pixel(2, 1);
    }
}

TEST(Bitmaps, WhatTheRunsLeaveOutAndIndexesPastThePaletteDrawBlack) {
    // Palette entry 0 is red: pixels the runs never reach must not take it.
    const std::vector<std::uint32_t> palette = {0xff0000, 0x00ff00};
    // Bottom row: two green pixels, end of line; then the end of the bitmap.
    const BitmapRecipe runs{.width = 4,
                            .height = 2,
                            .bitCount = 8,
                            .compression = 1,
                            .masks = {},
                            .palette = palette,
                            .pixels = std::string("\x02\x01\x00\x00\x00\x01", 6)};
    const QImage image = DecodeBitmap(QByteArray::fromStdString(testing::BuildBitmap(runs)), "runs");
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));

    // Index 1 is green; index 7 is past the two-entry palette and must draw black. Two zero bytes
    // pad the row to 4.
    const BitmapRecipe pastPalette{.width = 2,
                                   .height = 1,
                                   .bitCount = 8,
                                   .compression = 0,
                                   .masks = {},
                                   .palette = palette,
                                   .pixels = std::string("\x01\x07\x00\x00", 4)};
    const QImage indexed = DecodeBitmap(QByteArray::fromStdString(testing::BuildBitmap(pastPalette)), "indexes");
    EXPECT_EQ(indexed.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(indexed.pixel(1, 0), qRgb(0, 0, 0));
}

// Each case is a valid 24-bit bitmap with one change. Offsets follow BuildBitmap: 10 holds the
// pixel offset, 18 the width, 22 the height, 28 the bits per pixel and 30 the compression.
TEST(Bitmaps, HeadersThatDoNotFitTheirFileAreRefusedNamingIt) {
    const std::string good = testing::Bitmap24(TwoBars());
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Overwrites value.size() bytes at offset at, leaving the file length unchanged.
    auto patched = [&](std::size_t at, std::string value) {
        std::string bytes = good;
        bytes.replace(at, value.size(), value);
        return bytes;
    };
    // "header only" keeps the 54 header bytes, so the pixel offset points past the end; "empty"
    // has no header at all.
    const std::vector<Case> cases = {
        {"one byte short", good.substr(0, good.size() - 1), "ends before its pixels"},
        {"header only", good.substr(0, 54), "past the end of the file"},
        {"empty", "", "too short"},
        {"not BM", patched(0, "MB"), "signature"},
        {"huge width", patched(18, std::string("\xa0\x86\x01\x00", 4)), "larger than this program draws"},
        {"zero height", patched(22, std::string(4, '\0')), "not a picture size"},
        {"two bits per pixel", patched(28, std::string("\x02\x00", 2)), "bits per pixel"},
        {"run-length 24 bits", patched(30, std::string("\x01\x00\x00\x00", 4)), "compression"},
        {"pixels inside the header", patched(10, std::string("\x20\x00\x00\x00", 4)), "inside its header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name is not valid UTF-8, so every error must carry it through byte for byte.
        const std::string error =
            ErrorOf([&] { DecodeBitmap(QByteArray::fromStdString(c.bytes), std::string("\x8a\x47.bmp")); });
        EXPECT_THAT(error, HasSubstr("'\x8a\x47.bmp'"));
        EXPECT_THAT(error, HasSubstr(c.says));
    }
}

// Every prefix of a run-length file, and files with one byte of the header
// changed, either fail cleanly or draw the same pixels twice.
TEST_F(PictureFiles, CutAndAlteredBitmapsFailCleanlyOrDrawTheSameTwice) {
    std::vector<std::string> sources;
    for (const char* name : {"g/pal8rle.bmp", "g/pal4rle.bmp", "g/rgb16-565.bmp", "g/pal8os2.bmp"}) {
        // ZANTERA_BMPSUITE_DIR is supplied at build time; a missing file fails the test at once
        // through the ASSERT.
        const std::string path = std::string(ZANTERA_BMPSUITE_DIR) + "/" + name;
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        std::string bytes;
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file)) bytes.append(buffer, got);
        // The whole file is read in 4096-byte pieces before closing.
        std::fclose(file);
        sources.push_back(bytes);
    }
    auto check = [&](const std::string& bytes) {
        WriteFile("variant.bmp", bytes);
        const std::string first = testing::PictureOutcome("variant.bmp");
        ASSERT_EQ(testing::PictureOutcome("variant.bmp"), first);
        // Starts with "error: " only when the outcome is an error; a failed decode must name the
        // file.
        if (first.rfind("error: ", 0) == 0) {
            ASSERT_THAT(first, HasSubstr("'variant.bmp'"));
        }
    };
    for (const std::string& source : sources) {
        // The step is size / 61 + 1, so at most 61 prefixes are tried. Example: a 9000-byte file
        // steps by 148, giving lengths 0, 148, up to 8880.
        for (std::size_t length = 0; length < source.size(); length += source.size() / 61 + 1) {
            check(source.substr(0, length));
        }
        // Every byte of the file and information headers.
        for (std::size_t at = 0; at < 54; ++at) {
            // Bytes 0 to 53 cover the 14-byte file header and a 40-byte information header as
            // BuildBitmap lays them out; each byte is set in turn to 0x00, 0x7f and 0xff.
            for (unsigned char value : {0x00, 0x7f, 0xff}) {
                std::string altered = source;
                altered[at] = static_cast<char>(value);
                check(altered);
            }
        }
    }
}

}  // namespace
}  // namespace zantera
