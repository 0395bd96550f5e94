/*
 * Builds the click pointer from the text picture kArt as two 32 x 32 greyscale masks. Only '#'
 * cells go into ink. Opaque gets every drawn cell plus every cell touching one, so each shape
 * gains a one-pixel rim that is opaque but not ink. The 'o' cells and that rim therefore show
 * white, and the '#' cells show black.
 */
#include "pointer_art.h"

#include <array>

namespace zantera::art {
namespace {

// Width and height of both masks, and the number of rows in kArt. drawn() and the loop index each
// row up to column kSize - 1, so every row string needs at least kSize characters.
constexpr int kSize = 32;

// '#' black, 'o' white; everything else is transparent. Every drawn shape
// also gets a one-pixel white rim, so the pointer reads on dark scenes and
// light ones alike. The hot spot is the top-left pixel, on the rim of the P.
constexpr std::array<const char*, kSize> kArt = {
    "                                ", " ####              #     #      ", " #   #             #     #      ",
    " #   # #   #  #### # ##  #      ", " ####  #   # #     ##  # #      ", " #     #   #  ###  #   # #      ",
    " #     #  ##     # #   #        ", " #      ## # ####  #   # #      ", "                                ",
    "                                ", "           ###                  ", "           ###                  ",
    "           ###                  ", "           ###                  ", "        #########               ",
    "         #######                ", "          #####                 ", "           ###                  ",
    "            #                   ", "                                ", "        #########               ",
    "      ##ooooooooo##             ", "     #oooooooooooo##            ", "     #oooooooooooo##            ",
    "     ##oooooooooo###            ", "   #################            ", "   #ooooooooooooooo##           ",
    "   #ooooooooooooooo##           ", "   ##################           ", "    #################           ",
    "                                ", "                                ",
};

}  // namespace

PointerArt DrawPointer() {
    // Both masks start filled with 0, so only the pixels set in the loop below count as ink or
    // opaque.
    PointerArt art{QImage(kSize, kSize, QImage::Format_Grayscale8), QImage(kSize, kSize, QImage::Format_Grayscale8)};
    art.ink.fill(0);
    art.opaque.fill(0);
    // Treats a cell outside the picture as not drawn, so the 3 x 3 neighbourhood test at the
    // border never reads outside kArt.
    auto drawn = [](int x, int y) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
        return kArt[static_cast<std::size_t>(y)][x] == '#' || kArt[static_cast<std::size_t>(y)][x] == 'o';
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (kArt[static_cast<std::size_t>(y)][x] == '#') art.ink.setPixel(x, y, 0xFFFFFFFF);
            // The cell becomes opaque when any of the nine cells around it, itself included, is
            // '#' or 'o'. For example, (0,1) is blank, but its neighbour (1,1) is '#'. So (0,1) is
            // opaque but not ink, and it shows as white rim.
            bool rim = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) rim = rim || drawn(x + dx, y + dy);
            if (rim) art.opaque.setPixel(x, y, 0xFFFFFFFF);
        }
    return art;
}

}  // namespace zantera::art
