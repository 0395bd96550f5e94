/*
 * Reads a picture's width and height from the first bytes of a PNG, GIF or JPEG file without
 * decoding it, and judges a size against the drawing limits. EncodedPictureSize picks one reader
 * per kind; each gives nothing when its header is cut short or its signature is wrong, and a
 * bitmap gets nothing here. PictureSizeFault stands apart and takes any width and height.
 */
#include "media/picture_size.h"

#include <cstdint>

#include "media/bitmap_header.h"

namespace zantera {

namespace {

int Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    return std::uint32_t(Byte(bytes, at)) << 24 | std::uint32_t(Byte(bytes, at + 1)) << 16 |
           std::uint32_t(Byte(bytes, at + 2)) << 8 | std::uint32_t(Byte(bytes, at + 3));
}

int BigEndian16(std::string_view bytes, std::size_t at) { return Byte(bytes, at) << 8 | Byte(bytes, at + 1); }

std::optional<PictureSize> PngSize(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Width and height are the first two big-endian words of the IHDR data, at bytes 16 and 20, so
    // 24 bytes must be present and the first chunk's type must be IHDR.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // Past the int range it is larger than anything drawn all the same.
    constexpr std::uint32_t kLargest = 0x7fffffff;
    return PictureSize{static_cast<int>(width > kLargest ? kLargest : width),
                       static_cast<int>(height > kLargest ? kLargest : height)};
}

std::optional<PictureSize> GifSize(std::string_view bytes) {
    if (bytes.size() < 10 || (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a")) return std::nullopt;
    // The logical screen's width and height are 16-bit little-endian: bytes 0x40 0x01 at 6 and 7
    // give a width of 320.
    return PictureSize{Byte(bytes, 6) | Byte(bytes, 7) << 8, Byte(bytes, 8) | Byte(bytes, 9) << 8};
}

std::optional<PictureSize> JpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) return std::nullopt;
    // The segments up to the first frame header (SOF0 to SOF15 but for
    // DHT, JPG and DAC).
    for (std::size_t at = 2; at + 4 <= bytes.size();) {
        // Each segment begins with 0xFF; any other byte here means the walk has lost its place.
        if (Byte(bytes, at) != 0xFF) return std::nullopt;
        const int marker = Byte(bytes, at + 1);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // markers without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the end or the scan, before any frame
        // The length counts its own two bytes but not the marker's, hence the step of 2 + length
        // below.
        const int length = BigEndian16(bytes, at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
            // After length (2 bytes) and precision (1) come height at +5 and width at +7, so at +
            // 9 bytes must exist.
            return PictureSize{BigEndian16(bytes, at + 7), BigEndian16(bytes, at + 5)};
        }
        if (length < 2) return std::nullopt;
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> EncodedPictureSize(PictureKind kind, std::string_view bytes) {
    switch (kind) {
    case PictureKind::Png: return PngSize(bytes);
    case PictureKind::Gif: return GifSize(bytes);
    case PictureKind::Jpeg: return JpegSize(bytes);
    case PictureKind::Bitmap: break;
    }
    return std::nullopt;
}

std::optional<std::string> PictureSizeFault(int width, int height) {
    // In 64 bits so that 70000 x 70000 cannot overflow int before the comparison.
    const std::int64_t pixels = std::int64_t{width} * height;
    if (width > kMaxPictureSide || height > kMaxPictureSide || pixels > kMaxPicturePixels) {
        return "its size " + std::to_string(width) + " x " + std::to_string(height) +
               " is larger than this program draws";
    }
    return std::nullopt;
}

}  // namespace zantera
