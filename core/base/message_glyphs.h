// What the message area needs to know of each character of code page 932 to
// break its lines as the window does: how far the message face advances past
// it, how it takes part in line breaking, and whether it is a space.
//
// The facts are read off the window's own toolkit and face by
// screen/make_message_glyphs.cpp into base/message_glyphs.inc, committed,
// so that the browser build and the linter break lines without the toolkit.
#pragma once

#include <cstdint>

namespace zantera::message_glyphs {

// Where a number-like run starts, goes on and ends: runs such as "(12.5)%"
// keep together although their pairs of characters alone would break.
enum class NumberPart : std::uint8_t { None, Prefix, Opening, Digit, Separator, Closing, Passes };

enum Flag : std::uint8_t {
    kSpace = 1,    // blank: hangs past the line's end, and a line may end before or after it
    kExtends = 2,  // joins the character before it (a half-width sound mark)
    kInexact = 4,  // the layout of a line holding it is not fully known (a tab or another control character)
};

// Characters of code page 932, as their code (one byte, or lead byte * 256 +
// trail byte), in ranges that share everything.
struct GlyphRange {
    std::uint16_t first;
    std::uint16_t last;
    std::uint16_t advance;  // in 64ths of a pixel
    std::uint8_t breakClass;
    NumberPart number;
    std::uint8_t flags;
    std::uint8_t script;    // 0: joins the run of text it stands in
    std::uint8_t lineKind;  // the ascent and descent it gives its run (LineKindOf)
};

struct Glyph {
    int advance = 0;
    int breakClass = 0;
    NumberPart number = NumberPart::None;
    std::uint8_t flags = 0;
    int script = 0;
    int lineKind = 0;
};

// In 64ths of a pixel: how far a line reaches above its baseline and below.
// The message face's own is kind 0; the one sign the face lacks is drawn by
// another face, taller, and a run of text (of one script, as underlining
// cuts it) that holds it takes that face's ascent and descent on every line
// it reaches.
struct LineKind {
    int ascent;
    int descent;
};
const LineKind& LineKindOf(int kind);

// The character of that code, or false for a code that code page 932 does
// not hold.
bool Find(std::uint16_t code, Glyph& glyph);

// Whether a line may break between two characters of those classes, neither
// of them a space.
bool BreaksBetween(int before, int after);

}  // namespace zantera::message_glyphs
