// What a bitmap (BMP) file says about itself, checked before any decoder
// sees its pixels.
//
// The image library reports success for many broken bitmaps and then leaves
// pixels it never read uninitialised, so every bitmap is held against its own
// header first: a file whose header does not describe pixels that are really
// there is refused here, with a reason the player can pass on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zantera {

// The largest picture drawn: no game picture comes near it, and a header
// that claims more is broken or hostile (it would cost gigabytes).
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 24;

struct BitmapLayout {
    int width = 0;
    int rows = 0;  // always positive; topDown says which way they run
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = 0;
    // Red, green and blue masks of 16- and 32-bit pixels (empty for the
    // others); each is one run of at most 8 bits, or 0 for a missing channel.
    std::array<std::uint32_t, 3> masks{};
    bool hasMasks = false;
};

// Throws ScenarioError naming nameForErrors when the bytes are not a bitmap
// this program can draw faithfully. Needs no Qt: the linter holds bitmaps to
// it too.
BitmapLayout CheckBitmapHeader(std::string_view bytes, const std::string& nameForErrors);

}  // namespace zantera
