// The story's PNG, JPEG and GIF pictures in the page: the engine holds each
// file to the native build's checks (its kind by name, and the size its
// header claims: media/picture_size.h) before the page lets the browser
// decode it, then keeps the pixels the browser gave (wasm/decoded_pictures.h)
// for the story's @BGS. A picture that fails either way stops the story only
// when the story shows it, with the native build's words.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

#include "base/game_sizes.h"
#include "media/picture_bytes.h"
#include "media/picture_size.h"
#include "wasm/decoded_pictures.h"

namespace {

std::string g_fault;

}  // namespace

extern "C" {

// 1 when the page should decode the file (a PNG, JPEG or GIF by its name),
// else 0.
EMSCRIPTEN_KEEPALIVE int zantera_web_picture_wanted(const char* name) {
    try {
        return zantera::PictureKindOf(name) == zantera::PictureKind::Bitmap ? 0 : 1;
    } catch (const std::exception&) {
        return 0;
    }
}

// The header's size held to the limit before the browser spends memory on
// the picture: "" when the browser may decode it, else why not (and it is
// kept as the picture's fault).
EMSCRIPTEN_KEEPALIVE const char* zantera_web_picture_fault(const char* name, const char* bytes, int size) {
    g_fault.clear();
    try {
        const auto header = zantera::EncodedPictureSize(zantera::PictureKindOf(name),
                                                        std::string_view(bytes, static_cast<std::size_t>(size)));
        if (header) {
            if (auto fault = zantera::PictureSizeFault(header->width, header->height)) g_fault = std::move(*fault);
        }
    } catch (const std::exception&) {
        // Not a picture's name: the story's own load says so.
    }
    if (!g_fault.empty()) zantera::RegisterDecodedPicture(name, zantera::DecodedPicture{0, 0, {}, g_fault});
    return g_fault.c_str();
}

// The browser could not decode the picture: why, in the page's words.
EMSCRIPTEN_KEEPALIVE void zantera_web_picture_refused(const char* name, const char* reason) {
    zantera::RegisterDecodedPicture(name, zantera::DecodedPicture{0, 0, {}, reason});
}

// The browser's pixels of the picture (RGBA, not premultiplied, rows from the
// top): kept as the scene shows them, laid over black as the native build
// lays a picture with transparency, and only the top-left cell of it, the
// part a scene ever shows.
EMSCRIPTEN_KEEPALIVE void zantera_web_picture_decoded(const char* name, const unsigned char* rgba, int width,
                                                      int height) {
    zantera::DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.cell.width = std::min(width, zantera::kSceneWidth);
    picture.cell.height = std::min(height, zantera::kSceneHeight);
    picture.cell.rgb.reserve(static_cast<std::size_t>(picture.cell.width) * picture.cell.height * 3);
    for (int y = 0; y < picture.cell.height; ++y) {
        const unsigned char* from = rgba + (static_cast<std::size_t>(y) * width) * 4;
        for (int x = 0; x < picture.cell.width; ++x, from += 4) {
            const unsigned alpha = from[3];
            for (int c = 0; c < 3; ++c) {
                picture.cell.rgb.push_back(static_cast<std::uint8_t>((from[c] * alpha + 127) / 255));
            }
        }
    }
    zantera::RegisterDecodedPicture(name, std::move(picture));
}

}  // extern "C"
