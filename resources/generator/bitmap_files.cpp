/*
 * Builds bitmap and cursor files in memory, byte by byte and little-endian, for the asset
 * generator. Put16 and Put32 append integers low byte first. PutFileHeader and PutInfoHeader write
 * the 14-byte file header and the 40-byte info header that IndexedBmp and Rgb555Bmp share, and
 * RowBytes pads each stored row to a multiple of four bytes. MonochromeCursor writes its own
 * directory and header instead, since a cursor image has no file header and a doubled height.
 * WriteFile stores any of the results on disk.
 */
#include "bitmap_files.h"

#include <QFile>
#include <cstdint>
#include <stdexcept>

namespace zantera::art {
namespace {

void Put16(QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

// fileSize counts the whole file, headers and palette included; pixelOffset is where the first
// stored row begins.
void PutFileHeader(QByteArray& out, std::uint32_t fileSize, std::uint32_t pixelOffset) {
    out.append("BM", 2);
    Put32(out, fileSize);
    Put32(out, 0);  // two reserved words
    Put32(out, pixelOffset);
}

// height is written as given: positive means the rows are stored bottom-up.
void PutInfoHeader(QByteArray& out, int width, int height, int bitCount, std::uint32_t imageSize,
                   std::uint32_t coloursUsed) {
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bitCount));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageSize);
    Put32(out, 2835);  // 72 dots per inch, both ways
    Put32(out, 2835);
    Put32(out, coloursUsed);
    Put32(out, coloursUsed);  // every colour of the palette matters
}

// Rounds a row's bits up to whole 32-bit words. Width 632 at 8 bits gives 632 bytes, width 10 at 8
// bits gives 12, and width 640 at 16 bits gives 1280.
int RowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

}  // namespace

QByteArray IndexedBmp(const QImage& indexed8) {
    if (indexed8.format() != QImage::Format_Indexed8) throw std::runtime_error("IndexedBmp needs an Indexed8 image");
    const int w = indexed8.width();
    const int h = indexed8.height();
    const auto colours = static_cast<std::uint32_t>(indexed8.colorCount());
    const int stride = RowBytes(w, 8);
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(h);
    // The palette, 4 bytes per colour, sits between the headers and the pixels. With 255 colours
    // the pixels start at 14 + 40 + 1020 = 1074.
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * colours;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(offset + imageSize));
    PutFileHeader(out, offset + imageSize, offset);
    PutInfoHeader(out, w, h, 8, imageSize, colours);
    // Each palette entry is stored as blue, green, red, then a zero byte.
    for (QRgb c : indexed8.colorTable()) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    // Rows are written last to first to match the positive height in the header. Each row is
    // padded with zeros up to the stride.
    for (int y = h - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(indexed8.constScanLine(y)), w);
        out.append(QByteArray(stride - w, '\0'));
    }
    return out;
}

QByteArray Rgb555Bmp(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const int stride = RowBytes(w, 16);
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(h);
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(offset + imageSize));
    PutFileHeader(out, offset + imageSize, offset);
    PutInfoHeader(out, w, h, 16, imageSize, 0);
    // Examples: 255 becomes (7905 + 127) / 255 = 31, 128 becomes (3968 + 127) / 255 = 16, and 0
    // stays 0.
    auto to5 = [](int v) { return static_cast<std::uint32_t>((v * 31 + 127) / 255); };
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            Put16(out, (to5(qRed(line[x])) << 10) | (to5(qGreen(line[x])) << 5) | to5(qBlue(line[x])));
        // A width of 3 takes 6 bytes of pixels in an 8-byte row, so two zero bytes follow.
        out.append(QByteArray(stride - 2 * w, '\0'));
    }
    return out;
}

QByteArray MonochromeCursor(const QImage& ink, const QImage& opaque, QPoint hotSpot) {
    constexpr int kSize = 32;
    if (ink.size() != QSize(kSize, kSize) || opaque.size() != QSize(kSize, kSize))
        throw std::runtime_error("the pointer must be 32 x 32");
    const int stride = RowBytes(kSize, 1);  // 4 bytes
    const std::uint32_t maskBytes = static_cast<std::uint32_t>(stride * kSize);
    // The image is the info header, a two-entry palette of 4 bytes each, and the two 128-byte
    // masks: 40 + 8 + 256 = 304 bytes.
    const std::uint32_t imageBytes = kInfoHeaderSize + 2 * 4 + 2 * maskBytes;
    // The image begins right after the 6-byte directory and its single 16-byte entry, at offset
    // 22.
    constexpr std::uint32_t kDirSize = 6 + 16;

    QByteArray out;
    // ICONDIR: reserved, type 2 (cursor), one image.
    Put16(out, 0);
    Put16(out, 2);
    Put16(out, 1);
    // ICONDIRENTRY: size, colour count, reserved, hot spot, bytes, offset.
    out.append(static_cast<char>(kSize));
    out.append(static_cast<char>(kSize));
    out.append(static_cast<char>(2));
    out.append('\0');
    // In a cursor entry, the two words an icon uses for planes and bit count hold the hot spot
    // instead.
    Put16(out, static_cast<std::uint32_t>(hotSpot.x()));
    Put16(out, static_cast<std::uint32_t>(hotSpot.y()));
    Put32(out, imageBytes);
    Put32(out, kDirSize);
    // The image: a 1-bit DIB of twice the height, the XOR rows then the AND
    // rows, both bottom-up.
    Put32(out, kInfoHeaderSize);
    Put32(out, kSize);
    Put32(out, 2 * kSize);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 0);
    // The size covers both masks. The height of 64 counts the XOR and AND rows together.
    Put32(out, 2 * maskBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 2);
    Put32(out, 2);
    Put32(out, 0x00000000);  // colour 0: black
    Put32(out, 0x00FFFFFF);  // colour 1: white
    // Any pixel whose red, green and blue are not all zero counts as set, whatever its alpha.
    auto isSet = [](const QImage& img, int x, int y) { return (img.pixel(x, y) & 0x00FFFFFF) != 0; };
    // Writes 32 rows from the bottom up, 4 bytes each, with the leftmost pixel in the high bit of
    // the first byte.
    auto putRows = [&](auto bitOf) {
        for (int y = kSize - 1; y >= 0; --y) {
            for (int byte = 0; byte < stride; ++byte) {
                unsigned bits = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (bitOf(byte * 8 + bit, y)) bits |= 0x80u >> bit;
                out.append(static_cast<char>(bits));
            }
        }
    };
    // XOR: 1 (white) where the pointer is drawn but not inked.
    putRows([&](int x, int y) { return isSet(opaque, x, y) && !isSet(ink, x, y); });
    // AND: 1 (keep the screen) where nothing is drawn.
    putRows([&](int x, int y) { return !isSet(opaque, x, y) && !isSet(ink, x, y); });
    return out;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Truncate keeps a longer old file from leaving trailing bytes, and a short write counts as a
    // failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace zantera::art
