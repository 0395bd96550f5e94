// Pixels of an uncompressed bitmap in plain C++, for the runner under node,
// which has no image library. The same pixels as the native decoder gives
// (media/picture_files.cpp): palette indexes past the palette are black,
// alpha is ignored, narrow channels of 16- and 32-bit bitmaps are widened to
// the full range.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "media/bitmap_header.h"

namespace zantera {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows from the top

    // Black where the picture has no pixel.
    void Pixel(int x, int y, std::uint8_t out[3]) const;
};

// bytes passed CheckBitmapHeader, which gave layout; run-length compressed
// bitmaps are not read here (false).
bool DecodeUncompressedBitmap(std::string_view bytes, const BitmapLayout& layout, RgbPicture& out);

}  // namespace zantera
