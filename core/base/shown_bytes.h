// Scenario text cut to what an element of the game screen can show, before
// it is decoded and laid out: the window's labels and the page's canvas cut
// it here alike.
//
// A label lays out all of its text every time it is painted. A message line
// of 50 MB would hold the game's thread for many seconds, though the message
// area shows seven rows of it; what lies beyond an element's edge need not
// be laid out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zantera {

struct ShownLimits {
    std::size_t lines;      // line feeds after this many lines end the text
    std::size_t lineBytes;  // a longer line is cut (at a character)
};

// The message area shows about seven rows of 45 half-width characters, top
// first: even a line of 1024 bytes wraps past its bottom edge.
inline constexpr ShownLimits kMessageAreaShows{32, 1024};
// A staff-roll page is centred on the whole window, 17 rows high.
inline constexpr ShownLimits kStaffRollShows{256, 4096};
// The command title and the rows of the lists: one line each.
inline constexpr ShownLimits kOneLineShows{1, 1024};

// The bytes (code page 932) the element shows of bytes.
std::string ShownBytes(std::string_view bytes, ShownLimits limits);

}  // namespace zantera
