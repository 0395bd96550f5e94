// Pictures that the browser decoded for the page's engine: PNG, JPEG and GIF
// files of the story, checked by the engine (their kind, file size and the
// size in their header: media/picture_size.h) before the page handed them to
// the browser, and their pixels (the scene's cell of them) handed back, or
// the error the story stops with when it shows one. The runner under node
// has no browser and registers none.
#pragma once

#include <string>

#include "wasm/bitmap_pixels.h"

namespace zantera {

struct DecodedPicture {
    int width = 0;  // the whole picture's
    int height = 0;
    RgbPicture cell;  // its top-left cell of the scene, at most
    // Not empty: why it cannot be decoded ("Picture file 'NAME' cannot be
    // decoded: " goes before it, with the name as the story writes it).
    std::string fault;
};

// By the file's path in the story's folder ("pics/gate.png"), as the page's
// listing of the story's files names it.
void RegisterDecodedPicture(const std::string& fileName, DecodedPicture picture);
// Nothing registered under that name: null.
const DecodedPicture* FindDecodedPicture(const std::string& fileName);

}  // namespace zantera
