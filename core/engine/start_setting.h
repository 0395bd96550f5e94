// What a game begun in the middle of its story (the author's --start-at)
// holds at its first line: the flags and items the author chose, and the
// scene, portrait and music that the story's lines before that place leave
// shown, so the place looks as it does in play.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zantera {

struct StartSetting {
    // Flag number and value (0 or 1), set in this order.
    std::vector<std::pair<int, std::uint8_t>> flags;
    // The item lines of the @IIZ block the story defines its items with
    // before the place (as that block writes them), then the names held.
    std::vector<std::string> itemLines;
    std::vector<std::string> heldItems;

    // The scene picture: the last @BL1 sheet, then the scene as the last
    // @BGS picture or @BG1 cell left it.
    std::optional<std::string> sheet;
    std::optional<std::string> background;  // a @BGS picture...
    std::optional<int> cell;                // ...or a @BG1 cell, whichever came last
    std::optional<int> portrait;            // the last @TXT, @IVW or @ISS portrait number
    std::optional<std::string> music;       // the last @BGM file, looped
};

}  // namespace zantera
