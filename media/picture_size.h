// The size a PNG, JPEG or GIF file says its picture has, read from its
// header with no decoder, and the limit on what is drawn: a picture larger
// than kMaxPictureSide on a side or kMaxPicturePixels in all is refused before
// any decoder spends memory on it (the window reads the size through its
// image reader; the page, whose browser decodes, reads it here).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "media/picture_kind.h"

namespace zantera {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size in the header of a PNG (IHDR), a GIF (its logical screen) or a
// JPEG (its first frame header); nothing when the header is not there whole.
// Bitmaps have CheckBitmapHeader.
std::optional<PictureSize> EncodedPictureSize(PictureKind kind, std::string_view bytes);

// Why a picture of that size is not drawn ("its size W x H is larger than
// this program draws"), or nothing when it is drawn.
std::optional<std::string> PictureSizeFault(int width, int height);

}  // namespace zantera
