// Where the message area breaks a message into lines, and how much of it the
// area shows whole, from the message's bytes alone: the window's layout of
// the message face (base/message_glyphs.h), without the toolkit. The linter
// and the browser build break lines with it, so that they cut a message
// where the window does.
//
// The text is laid out as the window lays out Label1: a single "&" is not
// drawn, "&&" draws one "&"; each line between line feeds is laid out on its
// own, and a final line feed ends the last line rather than beginning an
// empty one; a line breaks at the area's width where line breaking allows
// (never before closing punctuation, never inside a number like "(12.5)%"),
// and anywhere when a word is wider than the area; spaces at a line's end
// hang past it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zantera {

// The message area given the text as the game puts it there (the leading
// line feed included).
struct MessageFit {
    int lines = 0;               // the lines it takes, wrapped lines counted
    int wholeLinesShown = 0;     // of those, the ones the area shows whole
    int pixelsBelow = 0;         // how far the last line reaches below the area
    int firstCutParagraph = -1;  // the text line (between line feeds, from 0) of the first line not shown whole
    int LinesCut() const { return lines - wholeLinesShown; }
    bool operator==(const MessageFit&) const = default;
};

// One line the area shows, in the text's bytes: from begin to end, its
// hanging spaces and the "&" markers drawn with it included, without the
// line feed.
struct MessageLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    int paragraph = 0;  // the text line (between line feeds, from 0) it belongs to
    int width = 0;      // in 64ths of a pixel, without the hanging spaces
    // In 64ths of a pixel: where the line begins below the area's top, how
    // far the next one lies below it, and where its baseline lies in it.
    long long top = 0;
    int height = 0;
    int ascent = 0;
    bool operator==(const MessageLine&) const = default;
};

struct MessageLines {
    std::vector<MessageLine> lines;
    MessageFit fit;
    // False when the text holds a character whose layout is known only
    // approximately (base/message_glyphs.h's kInexact, or bytes that are no
    // character): the lines are then a close guess, not the window's.
    bool exact = true;
};

// The bytes (code page 932) the message area shows, as base/shown_bytes.h
// cuts them.
MessageLines BreakMessageLines(std::string_view bytes);

// The advance of each shown character of a line, in 64ths of a pixel, with
// the byte it begins at: where the page places its glyphs.
struct PlacedCharacter {
    std::size_t begin = 0;
    std::size_t end = 0;  // the character's bytes, without its "&" marker
    int x = 0;            // from the line's start, in 64ths of a pixel
    bool underlined = false;
};
std::vector<PlacedCharacter> PlaceMessageLine(std::string_view bytes, const MessageLine& line);

}  // namespace zantera
