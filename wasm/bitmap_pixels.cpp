/*
 * Decodes uncompressed and bit-field bitmaps from the raw file bytes into RGB rows ordered from
 * the top, reading little-endian fields straight from the buffer. DecodeUncompressedBitmap chooses
 * per bit depth: palette lookup at 8 bits or fewer, a byte copy for 24 bits and unmasked 32 bits,
 * and Channel's mask extraction otherwise. RgbPicture::Pixel reads the result back, giving black
 * off the picture.
 */
#include "wasm/bitmap_pixels.h"

#include <bit>
#include <cstddef>

namespace zantera {

namespace {

// Compression codes 0 and 3 of the bitmap format; 14 bytes of file header; 12 bytes is the oldest
// info header.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12;

// Little-endian: bytes 0x34 0x12 read by U16 give 0x1234.
std::uint32_t U8(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t U16(std::string_view b, std::size_t at) { return U8(b, at) | U8(b, at + 1) << 8; }
std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// A channel under its mask, widened as the native decoder widens it: n bits
// scaled so that the top value is 255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    // A 5-bit mask 0x7C00 shifts by 10, leaving a level from 0 to 31.
    const std::uint32_t level = (pixel & mask) >> std::countr_zero(mask);
    const int bits = std::popcount(mask);
    if (bits >= 8) return static_cast<std::uint8_t>(level);
    const std::uint32_t top = (1u << bits) - 1;
    // Rounded scaling to 0..255: with 5 bits top is 31, level 31 gives 255 and level 16 gives
    // (4080 + 15) / 31 = 132.
    return static_cast<std::uint8_t>((level * 255 + top / 2) / top);
}

}  // namespace

void RgbPicture::Pixel(int x, int y, std::uint8_t out[3]) const {
    // Outside the picture the pixel is black, so crops past an edge fill with black.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    out[0] = rgb[at];
    out[1] = rgb[at + 1];
    out[2] = rgb[at + 2];
}

bool DecodeUncompressedBitmap(std::string_view bytes, const BitmapLayout& layout, RgbPicture& out) {
    // Any other compression returns false for the caller to report.
    if (layout.compression != kRgb && layout.compression != kBitFields) return false;
    const std::uint32_t headerSize = U32(bytes, kFileHeader);
    const int bits = layout.bitCount;
    // The palette follows the header (as blue, green, red and, but in the
    // oldest header, one byte more), holding colorsUsed colours or all.
    const std::size_t paletteAt = kFileHeader + headerSize;
    const std::size_t entry = headerSize == kCoreHeader ? 3 : 4;
    std::size_t colors = 0;
    if (bits <= 8) {
        // The colours-used field at offset 46; zero, or a core header without one, means the full
        // 1 << bits entries.
        const std::uint32_t used = headerSize == kCoreHeader ? 0 : U32(bytes, 46);
        colors = used != 0 ? used : std::size_t{1} << bits;
    }
    const std::size_t pixelsAt = U32(bytes, 10);
    const auto width = static_cast<std::size_t>(layout.width);
    const auto rows = static_cast<std::size_t>(layout.rows);
    // Rows are padded to four bytes: 10 pixels at 4 bits need 40 bits, (40 + 31) / 32 * 4 = 8
    // bytes.
    const std::size_t rowBytes = (width * static_cast<std::size_t>(bits) + 31) / 32 * 4;

    out.width = layout.width;
    out.height = layout.rows;
    out.rgb.assign(width * rows * 3, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        // Rows are stored bottom-up unless the layout says top-down.
        const std::size_t fileRow = layout.topDown ? y : rows - 1 - y;
        const std::size_t rowAt = pixelsAt + fileRow * rowBytes;
        std::uint8_t* to = out.rgb.data() + y * width * 3;
        for (std::size_t x = 0; x < width; ++x, to += 3) {
            if (bits <= 8) {
                const std::size_t bit = x * static_cast<std::size_t>(bits);
                const std::uint32_t byte = U8(bytes, rowAt + bit / 8);
                // Pixels fill each byte from its high bits: at 4 bits, x 0 takes the high nibble
                // (shift 4) and x 1 the low one (shift 0).
                const std::uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // rgb was zero-filled, so skipping leaves this pixel black.
                if (index >= colors) continue;  // black
                const std::size_t at = paletteAt + index * entry;
                to[0] = static_cast<std::uint8_t>(U8(bytes, at + 2));
                to[1] = static_cast<std::uint8_t>(U8(bytes, at + 1));
                to[2] = static_cast<std::uint8_t>(U8(bytes, at));
            } else if (bits == 24 || (bits == 32 && !layout.hasMasks)) {
                const std::size_t at = rowAt + x * static_cast<std::size_t>(bits / 8);
                // Stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
                to[0] = static_cast<std::uint8_t>(U8(bytes, at + 2));
                to[1] = static_cast<std::uint8_t>(U8(bytes, at + 1));
                to[2] = static_cast<std::uint8_t>(U8(bytes, at));
            } else {
                const std::uint32_t pixel = bits == 16 ? U16(bytes, rowAt + x * 2) : U32(bytes, rowAt + x * 4);
                for (std::size_t c = 0; c < 3; ++c) to[c] = Channel(pixel, layout.masks[c]);
            }
        }
    }
    return true;
}

}  // namespace zantera
