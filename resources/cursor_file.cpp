/*
 * Parses a Windows cursor file into two Qt monochrome masks and a hot spot, returning an empty
 * optional instead of throwing whenever a check fails. A small Reader gives bounds checks and
 * little-endian reads over the bytes. ReadMonochromeCursor checks the directory entry first, then
 * the 1-bit DIB header and the extents of the palette and both masks. It then walks the XOR and
 * AND rows, turning each pair of bits into an ink pixel and an opaque pixel.
 */
#include "resources/cursor_file.h"

#include <cstdint>

namespace zantera::assets {
namespace {

constexpr int kSize = 32;

// Reads little-endian integers at byte offsets. U8, U16 and U32 do no bounds checking, so every
// offset they read must first pass Has. It holds a reference, so the array must outlive the
// reader.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    // Written as at <= size - count rather than at + count <= size, so a huge offset or length
    // read from the file cannot overflow. For example, size 100, at 90 and count 20 fails.
    bool Has(qsizetype at, qsizetype count) const { return at >= 0 && count >= 0 && at <= bytes_.size() - count; }
    std::uint32_t U8(qsizetype at) const { return static_cast<unsigned char>(bytes_[at]); }
    std::uint32_t U16(qsizetype at) const { return U8(at) | (U8(at + 1) << 8); }
    std::uint32_t U32(qsizetype at) const { return U16(at) | (U16(at + 2) << 16); }

private:
    const QByteArray& bytes_;
};

// Every pixel starts at index 0, white, meaning neither ink nor drawn, so the loop below only has
// to set pixels.
QImage BlankMono() {
    QImage image(kSize, kSize, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

}  // namespace

std::optional<MonochromePointer> ReadMonochromeCursor(const QByteArray& bytes) {
    const Reader in(bytes);
    // The directory: reserved 0, type 2 (cursor), at least one image.
    if (!in.Has(0, 6 + 16) || in.U16(0) != 0 || in.U16(2) != 2 || in.U16(4) < 1) return std::nullopt;
    const qsizetype entry = 6;
    const QPoint hotSpot(static_cast<int>(in.U16(entry + 4)), static_cast<int>(in.U16(entry + 6)));
    const qsizetype length = in.U32(entry + 8);
    const qsizetype image = in.U32(entry + 12);
    if (in.U8(entry) != kSize || in.U8(entry + 1) != kSize || !in.Has(image, length)) return std::nullopt;
    if (hotSpot.x() >= kSize || hotSpot.y() >= kSize) return std::nullopt;

    // The image: a 1-bit DIB twice as high as the pointer (XOR rows, then
    // AND rows), uncompressed.
    if (!in.Has(image, 40)) return std::nullopt;
    const qsizetype headerSize = in.U32(image);
    const std::uint32_t coloursUsed = in.U32(image + 32);
    // A colour count of 0 in the header stands for the full two entries of a 1-bit image.
    const std::uint32_t colours = coloursUsed == 0 ? 2 : coloursUsed;
    if (headerSize < 40 || in.U32(image) > 1024 || in.U32(image + 4) != kSize || in.U32(image + 8) != 2 * kSize ||
        in.U16(image + 12) != 1 || in.U16(image + 14) != 1 || in.U32(image + 16) != 0 || colours > 2)
        return std::nullopt;
    const qsizetype palette = image + headerSize;
    constexpr qsizetype kStride = 4;  // 32 bits, already a multiple of four bytes
    const qsizetype xorRows = palette + 4 * static_cast<qsizetype>(colours);
    const qsizetype andRows = xorRows + kStride * kSize;
    if (!in.Has(palette, 4 * static_cast<qsizetype>(colours)) || !in.Has(andRows, kStride * kSize) ||
        andRows + kStride * kSize > image + length)
        return std::nullopt;
    // These defaults apply when the palette has a single entry: index 1 then stays not dark.
    bool dark[2] = {true, false};
    for (std::uint32_t i = 0; i < colours; ++i) {
        const qsizetype c = palette + 4 * static_cast<qsizetype>(i);
        // An entry is dark when blue, green and red sum below 384: black at 0 is dark, and white
        // at 765 is not.
        dark[i] = in.U8(c) + in.U8(c + 1) + in.U8(c + 2) < 3 * 128;
    }

    MonochromePointer pointer{BlankMono(), BlankMono(), hotSpot};
    for (int y = 0; y < kSize; ++y) {
        const qsizetype row = (kSize - 1 - y) * kStride;  // rows are stored bottom-up
        for (int x = 0; x < kSize; ++x) {
            // Bits run from the high bit of each byte, so x = 9 reads byte 1 with mask 0x40.
            const std::uint32_t mask = 0x80u >> (x % 8);
            const bool xorBit = (in.U8(xorRows + row + x / 8) & mask) != 0;
            const bool keepScreen = (in.U8(andRows + row + x / 8) & mask) != 0;
            if (!keepScreen) {
                pointer.opaque.setPixel(x, y, 1);
                if (dark[xorBit ? 1 : 0]) pointer.ink.setPixel(x, y, 1);
            } else if (xorBit) {
                // Inverts the screen under it: for Qt, ink without opacity.
                pointer.ink.setPixel(x, y, 1);
            }
        }
    }
    return pointer;
}

}  // namespace zantera::assets
