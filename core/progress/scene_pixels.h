// A picture of the scene area as a slot keeps it. The host captures it and
// puts it back; the story only carries it in a snapshot.
#pragma once

#include <cstdint>
#include <vector>

namespace zantera {

// The scene picture's pixels as a snapshot keeps them: at most the 440 x 280
// that the picture area shows, 3 bytes (red, green, blue) a pixel, row by
// row from the top left.
struct ScenePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

}  // namespace zantera
