/*
 * Reads a BMP file's headers byte by byte in little-endian order and checks each field the decoder
 * relies on, throwing a ScenarioError that names the file at the first one that fails. The checks
 * run in a fixed order: signature and header size, then planes and dimensions, bit depth against
 * compression, colour masks, palette size, and last, that the pixel offset and every uncompressed
 * row fall inside the file. Each check that passes fills part of the BitmapLayout that is
 * returned.
 */
#include "media/bitmap_header.h"

#include <bit>
#include <climits>

#include "base/quoted.h"
#include "base/scenario_error.h"

namespace zantera {

namespace {

// Header sizes the image library's bitmap reader understands: OS/2 1.x (12),
// Windows 3 (40), OS/2 2.x (64), Windows 4 and 5 (108, 124). It reads any
// other size as an OS/2 1.x header and so gets the picture's size wrong.
constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kOs2Header = 64;
constexpr std::uint32_t kV4Header = 108;
constexpr std::uint32_t kV5Header = 124;

// Compression codes of the info header; a 12-byte header has no such field, so its layout keeps
// the default kRgb.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;

// The BM file header comes before the info header, which starts at byte 14; the pixel offset is
// read from byte 10 of it.
constexpr std::int64_t kFileHeader = 14;

class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    // There is no bounds check here: every caller must first make sure the bytes it reads lie
    // below Size().
    std::uint32_t U8(std::int64_t at) const { return static_cast<unsigned char>(bytes_[static_cast<std::size_t>(at)]); }
    std::uint32_t U16(std::int64_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(std::int64_t at) const { return U16(at) | U16(at + 2) << 16; }
    // The 32 bits are reinterpreted as signed, so a stored height of 0xFFFFFF9C reads as -100 and
    // marks a top-down picture.
    std::int32_t I32(std::int64_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::string_view bytes_;
};

[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
    throw ScenarioError("Bitmap file " + Quoted(name) + " cannot be drawn: " + reason);
}

std::string Text(std::int64_t n) { return std::to_string(n); }

// A mask must be one run of bits no wider than 8: the decoder scales wider
// channels to 0 and cannot place scattered ones.
void CheckMask(std::uint32_t mask, const std::string& name) {
    if (mask == 0) return;
    // Shifting out the trailing zeros moves the run down to bit 0. For example, 0x03e0 becomes
    // 0x1f, and 0x1f & 0x20 is 0, so it is one run; 5 & 6 is 4, so a mask of 0x05 is refused.
    const std::uint32_t run = mask >> std::countr_zero(mask);
    if ((run & (run + 1)) != 0) Refuse(name, "its colour masks are not runs of adjacent bits");
    if (std::popcount(run) > 8) Refuse(name, "its colour masks are wider than 8 bits");
}

}  // namespace

BitmapLayout CheckBitmapHeader(std::string_view data, const std::string& name) {
    const Bytes bytes(data);
    // Eighteen bytes are the least that lets the 4-byte header size at offset 14 be read.
    if (bytes.Size() < kFileHeader + 4) Refuse(name, "the file is too short to hold a bitmap header");
    if (data[0] != 'B' || data[1] != 'M') Refuse(name, "it does not begin with the bitmap signature BM");

    const std::uint32_t headerSize = bytes.U32(kFileHeader);
    if (headerSize != kCoreHeader && headerSize != kInfoHeader && headerSize != kOs2Header && headerSize != kV4Header &&
        headerSize != kV5Header) {
        Refuse(name, "its header size of " + Text(headerSize) +
                         " bytes is not one this program reads (12, 40, 64, 108 or 124)");
    }
    const std::int64_t headerEnd = kFileHeader + headerSize;
    if (bytes.Size() < headerEnd) Refuse(name, "the file ends inside its header");

    BitmapLayout layout;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t colorsUsed = 0;
    if (headerSize == kCoreHeader) {
        // A 12-byte header stores width and height as unsigned 16-bit values, so its pictures are
        // never top-down.
        width = bytes.U16(18);
        height = bytes.U16(20);
        planes = bytes.U16(22);
        layout.bitCount = static_cast<int>(bytes.U16(24));
    } else {
        width = bytes.I32(18);
        height = bytes.I32(22);
        planes = bytes.U16(26);
        layout.bitCount = static_cast<int>(bytes.U16(28));
        layout.compression = bytes.U32(30);
        colorsUsed = bytes.U32(46);
    }

    if (planes != 1) Refuse(name, "it has " + Text(planes) + " colour planes instead of 1");
    if (width <= 0 || height == 0 || height == INT_MIN) {
        Refuse(name, "its size " + Text(width) + " x " + Text(height) + " is not a picture size");
    }
    layout.topDown = height < 0;
    const std::int64_t rows = height < 0 ? -height : height;
    // This is checked in 64 bits before narrowing to int. For example, 16384 x 1024 is exactly 1
    // << 24 pixels and passes, while 16384 x 1025 is refused.
    if (width > kMaxPictureSide || rows > kMaxPictureSide || width * rows > kMaxPicturePixels) {
        Refuse(name, "its size " + Text(width) + " x " + Text(rows) + " is larger than this program draws (" +
                         Text(kMaxPictureSide) + " on a side, " + Text(kMaxPicturePixels) + " pixels in all)");
    }
    layout.width = static_cast<int>(width);
    layout.rows = static_cast<int>(rows);

    const int bits = layout.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        Refuse(name, Text(bits) + " bits per pixel is not a kind of bitmap this program reads");
    }
    const std::uint32_t compression = layout.compression;
    const bool fits = compression == kRgb || (compression == kRle8 && bits == 8) ||
                      (compression == kRle4 && bits == 4) || (compression == kBitFields && (bits == 16 || bits == 32));
    if (!fits) {
        Refuse(name, "its compression " + Text(compression) + " with " + Text(bits) +
                         " bits per pixel is not one this program reads");
    }
    const bool runLength = compression == kRle8 || compression == kRle4;
    // Run-length data is written from the bottom row up; a top-down header
    // cannot say where its runs go.
    if (runLength && layout.topDown) Refuse(name, "it is top-down and run-length compressed at once");

    // Whatever lies between the header and the pixels: colour masks or a
    // palette, read in this order by the decoder.
    std::int64_t tablesEnd = headerEnd;
    if (compression == kBitFields) {
        // V4 and V5 headers hold the masks inside themselves at bytes 54, 58 and 62 (54 is 14 +
        // 40); a 40- or 64-byte header is followed by them as 12 extra bytes.
        if (headerSize >= kV4Header) {
            layout.masks = {bytes.U32(54), bytes.U32(58), bytes.U32(62)};
        } else {
            tablesEnd += 12;
            if (bytes.Size() < tablesEnd) Refuse(name, "the file ends inside its colour masks");
            layout.masks = {bytes.U32(headerEnd), bytes.U32(headerEnd + 4), bytes.U32(headerEnd + 8)};
        }
        layout.hasMasks = true;
    } else if (bits == 16) {
        // Plain 16-bit pixels are 5-5-5, so they get masks of their own and pass through the same
        // mask check.
        layout.masks = {0x7c00, 0x03e0, 0x001f};
        layout.hasMasks = true;
    }
    // Masks left at 0 (neither bitfields nor 16-bit) pass CheckMask untouched.
    for (std::uint32_t mask : layout.masks) CheckMask(mask, name);

    if (bits <= 8) {
        // A colorsUsed of 0 means a full palette. At 8 bits that is 256 entries, or 1024 bytes
        // after a 40-byte header; a 12-byte header's entries take 3 bytes each.
        const std::int64_t most = std::int64_t{1} << bits;
        const std::int64_t colors = colorsUsed != 0 ? colorsUsed : most;
        if (colors > most) {
            Refuse(name, "its palette of " + Text(colors) + " colours is more than " + Text(bits) +
                             " bits per pixel can use");
        }
        tablesEnd += colors * (headerSize == kCoreHeader ? 3 : 4);
    }

    const std::int64_t pixelsAt = bytes.U32(10);
    if (pixelsAt < tablesEnd) {
        Refuse(name, "its pixels begin at byte " + Text(pixelsAt) +
                         ", inside its header or palette (which end at byte " + Text(tablesEnd) + ")");
    }
    // An offset at the very end of the file is refused as well, so run-length data always has at
    // least one byte.
    if (pixelsAt >= bytes.Size()) {
        Refuse(name, "its pixels begin at byte " + Text(pixelsAt) + ", past the end of the file (" +
                         Text(bytes.Size()) + " bytes)");
    }
    // Run-length data has no length the header fixes, so only the offset checks above apply to it.
    if (!runLength) {
        // Each row is padded to 4 bytes. For example, 3 pixels at 24 bits are 72 bits, and (72 +
        // 31) / 32 * 4 = 12 bytes a row.
        const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
        const std::int64_t needed = pixelsAt + rowBytes * rows;
        if (needed > bytes.Size()) {
            Refuse(name, "the file ends before its pixels do (it has " + Text(bytes.Size()) +
                             " bytes, its pixels need " + Text(needed) + ")");
        }
    }
    return layout;
}

}  // namespace zantera
