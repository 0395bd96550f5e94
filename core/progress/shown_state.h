// What the window shows of a game, as the story last asked for it: the
// message, the command list, the portrait, the sheet, the music, the screen.
// The story keeps it (engine/showing_host.h) by watching every request it
// makes of its host, so a snapshot can be taken and put back without asking
// the window, and the player can look back at earlier messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace zantera {

enum class ScreenShown : std::uint8_t {
    Title,      // before a game: the title picture
    Opening,    // after Start, before the first @STE: black
    Game,       // the six game controls
    StaffRoll,  // Label4 over the black window
};

// One message the story showed, with the portrait beside it (-1: none).
struct HistoryEntry {
    std::string text;
    std::int32_t portrait = -1;

    bool operator==(const HistoryEntry&) const = default;
};

// How many messages the history keeps; the oldest goes first.
inline constexpr std::size_t kHistoryCapacity = 200;

struct ShownState {
    ScreenShown screen = ScreenShown::Title;
    bool menuShown = true;  // MENU01
    std::string message;    // Label1
    std::string title;      // Label2
    bool titleEnabled = false;
    std::vector<std::string> rows;  // ListBox1
    bool listEnabled = false;
    bool portraitArea = false;   // Image2 holds a picture
    std::int32_t portrait = -1;  // the last portrait drawn, 0 to 23; -1: a blank area
    std::string sheet;           // the sheet loaded since the game began; empty: none
    std::string music;           // the piece open, if any
    bool musicPlaying = false;
    std::string rollText;              // Label4
    std::deque<HistoryEntry> history;  // oldest first

    bool operator==(const ShownState&) const = default;
};

}  // namespace zantera
