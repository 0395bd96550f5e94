/*
 * Hand-builds the picture files the tests decode and checks their results. BuildBitmap lays out a
 * 54-byte BMP header, then masks, palette and rows; Bitmap24 and Rows24 turn a QImage into such a
 * file. BuildGif writes a GIF made of plain 9-bit codes. WriteFile, Filled and
 * MaxChannelDifference serve the test bodies. ScratchDirTest moves the working directory into a
 * fresh temporary directory before each test and back afterwards, so every relative name the tests
 * write or load lands there.
 */
#include "tests/pictures_fixtures.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace zantera::testing {

namespace {

// Little-endian, low byte first, as BMP and GIF headers store numbers; bits above 16 are dropped.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Packs codes of `width` bits, least significant bit first, as GIF does.
class BitWriter {
public:
    // Bit i of the code goes to the next free bit of the current byte. Example: Write(256, 9)
    // fills a whole zero byte, flushes it, and leaves bit 0 of the next byte set with filled_ at
    // 1.
    void Write(unsigned code, int width) {
        for (int i = 0; i < width; ++i) {
            if (code & (1u << i)) current_ |= static_cast<unsigned char>(1u << filled_);
            if (++filled_ == 8) Flush();
        }
    }
    // A partly filled last byte is kept, its unused high bits zero.
    std::string Finish() {
        if (filled_ > 0) Flush();
        return bytes_;
    }

private:
    // Resets both current_ and filled_, so the next bit starts a new byte at bit 0.
    void Flush() {
        bytes_ += static_cast<char>(current_);
        current_ = 0;
        filled_ = 0;
    }
    // Bytes completed so far; current_ is the byte being filled and filled_ counts its used bits,
    // 0 to 7.
    std::string bytes_;
    unsigned char current_ = 0;
    int filled_ = 0;
};

}  // namespace

// Masks come before the palette, so pixelsAt is 54 plus 4 bytes for each mask and each palette
// entry. Example: two palette entries and no masks put the pixels at 62.
std::string BuildBitmap(const BitmapRecipe& recipe) {
    std::string tables;
    for (std::uint32_t mask : recipe.masks) Put32(tables, mask);
    // Written little-endian with the top byte cleared, so 0xff0000 becomes blue 0, green 0, red
    // 255 and a zero fourth byte.
    for (std::uint32_t colour : recipe.palette) Put32(tables, colour & 0xffffff);
    const std::uint32_t pixelsAt = static_cast<std::uint32_t>(14 + 40 + tables.size());

    std::string out = "BM";
    Put32(out, static_cast<std::uint32_t>(pixelsAt + recipe.pixels.size()));
    Put32(out, 0);
    Put32(out, pixelsAt);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(recipe.width));
    // A negative height keeps its two's-complement bits, so -3 arrives as the signed height the
    // format reads for a top-down bitmap.
    Put32(out, static_cast<std::uint32_t>(recipe.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(recipe.bitCount));
    Put32(out, recipe.compression);
    Put32(out, static_cast<std::uint32_t>(recipe.pixels.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    // The colours-used field is the palette size, 0 when there is no palette.
    Put32(out, static_cast<std::uint32_t>(recipe.palette.size()));
    Put32(out, 0);
    return out + tables + recipe.pixels;
}

std::string Rows24(const QImage& image) {
    std::string rows;
    // Rows are padded to a multiple of 4 bytes: width 2 gives 6 bytes padded to 8, width 40 gives
    // 120 with no padding.
    const int padded = (image.width() * 3 + 3) / 4 * 4;
    // Bottom row first, each pixel as blue, green, red, which is how a positive-height 24-bit
    // bitmap stores them.
    for (int y = image.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row += static_cast<char>(qBlue(p));
            row += static_cast<char>(qGreen(p));
            row += static_cast<char>(qRed(p));
        }
        row.resize(static_cast<std::size_t>(padded), '\0');
        rows += row;
    }
    return rows;
}

std::string Bitmap24(const QImage& image) {
    return BuildBitmap({.width = image.width(),
                        .height = image.height(),
                        .bitCount = 24,
                        .compression = 0,
                        .masks = {},
                        .palette = {},
                        .pixels = Rows24(image)});
}

// Colours get palette indexes in the order they first appear, scanning rows top to bottom.
std::string BuildGif(const QImage& image) {
    std::map<QRgb, unsigned> indexOf;
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) | 0xff000000u;
            if (indexOf.emplace(p, static_cast<unsigned>(colours.size())).second) colours.push_back(p);
        }
    }
    EXPECT_LE(colours.size(), 256u);
    // Unused entries are padded with opaque black so the table always has the 256 entries the
    // header announces.
    colours.resize(256, 0xff000000u);

    std::string out = "GIF89a";
    Put16(out, static_cast<std::uint32_t>(image.width()));
    Put16(out, static_cast<std::uint32_t>(image.height()));
    out += static_cast<char>(0xf7);  // global table of 256 colours
    out += '\0';
    out += '\0';
    for (QRgb c : colours) {
        out += static_cast<char>(qRed(c));
        out += static_cast<char>(qGreen(c));
        out += static_cast<char>(qBlue(c));
    }
    out += ',';
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(image.width()));
    Put16(out, static_cast<std::uint32_t>(image.height()));
    out += '\0';

    // Codes of 9 bits only: a clear code before the table would need a
    // tenth bit keeps the stream free of any real compression.
    constexpr unsigned kClear = 256;
    constexpr unsigned kEnd = 257;
    BitWriter bits;
    int sinceClear = 0;
    // After a clear the decoder's table holds 258 codes and grows by one for each further code;
    // with a clear every 250 codes it stays below 512, so 9 bits always suffice.
    bits.Write(kClear, 9);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear == 250) {
                bits.Write(kClear, 9);
                sinceClear = 0;
            }
            bits.Write(indexOf[image.pixel(x, y) | 0xff000000u], 9);
            ++sinceClear;
        }
    }
    bits.Write(kEnd, 9);
    const std::string data = bits.Finish();
    out += static_cast<char>(8);  // minimum code size
    // Data goes in sub-blocks of at most 255 bytes, each led by its length; a zero-length block
    // and ';' then end the image and the file.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        out += static_cast<char>(block.size());
        out += block;
    }
    out += '\0';
    out += ';';
    return out;
}

// Opens the name through the raw system call so it is used byte for byte, including trailing
// blanks and code page 932 bytes.
void WriteFile(const std::string& name, const std::string& bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << "cannot create " << name;
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    // A single write call must store every byte; a shorter write fails the test.
    ASSERT_EQ(written, static_cast<ssize_t>(bytes.size()));
}

QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Alpha is ignored. If the sizes differ, the mismatch is recorded and only the overlapping area is
// compared.
int MaxChannelDifference(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    int most = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return most;
}

void ScratchDirTest::SetUp() {
    // Made and removed by bytes: the tests leave names in code page 932
    // there, which no text-based directory class can remove.
    std::string pattern = (std::filesystem::temp_directory_path() / "zantera-pictures-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in the string's own buffer, so dir_ is taken from pattern only
    // after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(dir_);
}

void ScratchDirTest::TearDown() {
    // The old directory is restored before removal; removal errors are ignored, so a failed
    // cleanup never fails a test.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace zantera::testing
