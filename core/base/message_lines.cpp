#include "base/message_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/game_sizes.h"
#include "base/message_glyphs.h"

namespace zantera {

namespace {

namespace glyphs = message_glyphs;
using glyphs::NumberPart;

constexpr int kAreaWidth = kMessageAreaWidth * 64;

// One character as the area draws it, with where its bytes lie (an "&"
// marker before it included in begin).
struct Shown {
    std::size_t begin = 0;
    std::size_t charBegin = 0;
    std::size_t end = 0;
    glyphs::Glyph glyph;
    bool underlined = false;
    // Underlining starts a run of its own before and after the character
    // underlined: spaces gather, and a word broken anywhere breaks, run by run.
    bool runStart = false;
    int run = 0;  // the run of text it stands in (RunsOf)
    bool Space() const { return (glyph.flags & glyphs::kSpace) != 0; }
    bool Extends() const { return (glyph.flags & glyphs::kExtends) != 0; }
};

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The character at bytes[at], and how many bytes it takes; bytes that are no
// character stand as one unknown character each.
std::size_t CharacterAt(std::string_view bytes, std::size_t at, glyphs::Glyph& glyph, bool& exact) {
    const auto b = static_cast<unsigned char>(bytes[at]);
    if (IsLeadByte(b) && at + 1 < bytes.size()) {
        const auto code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(bytes[at + 1]));
        if (glyphs::Find(code, glyph)) return 2;
    }
    if (glyphs::Find(b, glyph)) return 1;
    glyphs::Find('?', glyph);
    exact = false;
    return 1;
}

// The characters of one text line as drawn: a single "&" is not drawn and
// underlines the character after it, "&&" draws one "&", and a lone "&" at
// the end draws nothing.
void ShownCharacters(std::string_view bytes, std::size_t from, std::size_t to, bool& exact, std::vector<Shown>& shown) {
    shown.clear();
    for (std::size_t at = from; at < to;) {
        Shown c;
        c.begin = at;
        if (bytes[at] == '&') {
            if (at + 1 >= to) break;
            ++at;
            c.underlined = bytes[at] != '&';
        }
        c.charBegin = at;
        at += CharacterAt(bytes.substr(0, to), at, c.glyph, exact);
        c.end = at;
        if (c.glyph.flags & glyphs::kInexact) exact = false;
        c.runStart = c.underlined || (!shown.empty() && shown.back().underlined);
        shown.push_back(c);
    }
}

// Runs of text as the toolkit cuts them, each with the tallest ascent and
// descent of its characters: a run ends where the script changes (a
// character common to all scripts joins the run it stands in, and those at
// the start the first script after them) and around an underlined
// character. A line takes the ascent and descent of every run it reaches.
void RunsOf(std::vector<Shown>& text, std::vector<glyphs::LineKind>& runs) {
    runs.clear();
    int script = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int own = text[i].glyph.script;
        bool starts = i == 0 || text[i].runStart;
        if (own != 0 && own != script) {
            starts |= script != 0;
            script = own;
        }
        if (starts) runs.push_back({0, 0});
        text[i].run = static_cast<int>(runs.size()) - 1;
        const glyphs::LineKind& kind = glyphs::LineKindOf(text[i].glyph.lineKind);
        runs.back().ascent = std::max(runs.back().ascent, kind.ascent);
        runs.back().descent = std::max(runs.back().descent, kind.descent);
    }
}

void Taller(glyphs::LineKind& kind, const glyphs::LineKind& other) {
    kind.ascent = std::max(kind.ascent, other.ascent);
    kind.descent = std::max(kind.descent, other.descent);
}

// A text line with no "&" whose characters are all known exactly and fit
// the area side by side is one line reaching every run: its width and the
// tallest ascent and descent of its characters, read straight off the bytes.
// Most lines of a story are such; false sends the line through the full
// layout.
bool FitsWhole(std::string_view bytes, std::size_t from, std::size_t to, long long& width, glyphs::LineKind& kind) {
    if (from == to) return false;
    width = 0;
    kind = {0, 0};
    glyphs::Glyph glyph;
    for (std::size_t at = from; at < to;) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        if (b == '&') return false;
        if (IsLeadByte(b) && at + 1 < to &&
            glyphs::Find(static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(bytes[at + 1])), glyph)) {
            at += 2;
        } else if (glyphs::Find(b, glyph)) {
            at += 1;
        } else {
            return false;
        }
        if (glyph.flags & glyphs::kInexact) return false;
        width += glyph.advance;
        if (width > kAreaWidth) return false;
        Taller(kind, glyphs::LineKindOf(glyph.lineKind));
    }
    return true;
}

// For each character that is not a space, the ascent and descent of the
// runs from it to the end of its word (the next break or space).
std::vector<glyphs::LineKind> WordKinds(const std::vector<Shown>& text, const std::vector<bool>& breaks,
                                        const std::vector<glyphs::LineKind>& runs) {
    std::vector<glyphs::LineKind> kinds(text.size(), {0, 0});
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i].Space()) continue;
        kinds[i] = runs[static_cast<std::size_t>(text[i].run)];
        if (i + 1 < text.size() && !text[i + 1].Space() && !breaks[i + 1]) Taller(kinds[i], kinds[i + 1]);
    }
    return kinds;
}

// Where a line may break before each character (never before the first, nor
// before one that joins the character before it). Only breaks between two
// characters that are not spaces matter: the layout may always end a line
// before or after a space.
//
// A number-like run, such as "$3,000" or "1.5", keeps together: once it ends
// with a character that is no part of one, the breaks between its
// characters are taken back.
void BreakOpportunities(const std::vector<Shown>& text, std::vector<bool>& breaks) {
    breaks.assign(text.size() + 1, false);
    enum class Action { None, Start, Continue, End };
    // What the run does when, after a character of the row's part, one of
    // the column's part follows (None, Prefix, Opening, Digit, Separator,
    // Closing).
    constexpr Action N = Action::None, S = Action::Start, C = Action::Continue, E = Action::End;
    constexpr Action kRun[6][6] = {
        {N, S, S, S, N, N},  // nothing yet
        {N, S, C, C, N, N},  // after a prefix ("$", "%")
        {N, S, S, C, N, N},  // after an opening ("(", "-")
        {E, E, E, C, C, C},  // after a digit
        {E, E, E, C, C, C},  // after a separator (".", ",", "/")
        {E, C, E, E, E, E},  // after a closing (")")
    };
    NumberPart last = NumberPart::None;
    std::size_t runStart = 0;
    auto takeBack = [&](std::size_t before) {
        for (std::size_t j = runStart + 1; j < before; ++j) breaks[j] = false;
    };
    int previousClass = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const glyphs::Glyph& g = text[i].glyph;
        // The toolkit begins looking for runs after the first character: a
        // run at the very start of a line of text is never kept together.
        if (i == 0) {
            previousClass = g.breakClass;
            continue;
        }
        if (g.number == NumberPart::Passes) continue;
        const auto part = static_cast<int>(g.number);
        switch (kRun[static_cast<int>(last)][part]) {
        case Action::End:
            takeBack(i);
            last = NumberPart::None;
            break;
        case Action::None: last = NumberPart::None; break;
        case Action::Start:
            runStart = i;
            last = g.number;
            break;
        case Action::Continue: last = g.number; break;
        }
        if (!text[i].Extends()) breaks[i] = glyphs::BreaksBetween(previousClass, g.breakClass);
        previousClass = g.breakClass;
    }
    if (kRun[static_cast<int>(last)][0] == Action::End) takeBack(text.size());
}

struct Span {
    std::size_t length = 0;     // characters, hanging spaces included
    std::size_t committed = 0;  // characters without them
    int width = 0;              // without them
};

// One line from text[start], as wide as the area allows. A line takes whole
// pieces, a piece running to the next break (or, laid out anywhere, to the
// next character); spaces gather between the pieces and count only once a
// piece follows them on the line. The first piece is taken however wide.
Span LayOutLine(const std::vector<Shown>& text, const std::vector<bool>& breaks, std::size_t start, bool anywhere) {
    int lineWidth = 0;
    std::size_t lineLength = 0;
    int spaceWidth = 0;
    std::size_t spaceLength = 0;
    std::size_t at = start;
    // Adds the character at `at` and those that join it.
    auto take = [&](int& width, std::size_t& length) {
        do {
            width += text[at].glyph.advance;
            ++length;
            ++at;
        } while (at < text.size() && text[at].Extends() && !text[at].runStart);
    };
    bool full = false;
    while (at < text.size() && !full) {
        if (text[at].Space()) {
            do {
                take(spaceWidth, spaceLength);
            } while (at < text.size() && text[at].Space() && !text[at].runStart);
            if (spaceWidth > kAreaWidth) full = true;
            continue;
        }
        // Laid out anywhere, a piece is one character with its sound mark (or
        // without it, where a run of its own begins at the mark).
        int pieceWidth = 0;
        std::size_t pieceLength = 0;
        // A piece is read only as far as the area reaches: what lies beyond
        // decides nothing, and a line of one long word is then read once,
        // not once for every line it takes.
        auto tooWide = [&] { return lineWidth + spaceWidth + pieceWidth > kAreaWidth; };
        do {
            take(pieceWidth, pieceLength);
        } while (at < text.size() && !text[at].Space() && !breaks[at] && !anywhere && !tooWide());
        if (lineLength > 0 && tooWide()) {
            full = true;
            break;
        }
        // The first piece is wider than the area by itself: the line is laid
        // out anywhere instead.
        if (!anywhere && tooWide()) return {0, 0, lineWidth + spaceWidth + pieceWidth};
        lineWidth += pieceWidth + spaceWidth;
        lineLength += pieceLength + spaceLength;
        spaceWidth = 0;
        spaceLength = 0;
    }
    if (!full && !(lineLength > 0 && lineWidth + spaceWidth > kAreaWidth)) {
        lineWidth += spaceWidth;
        lineLength += spaceLength;
        spaceLength = 0;
    }
    return {lineLength + spaceLength, lineLength, lineWidth};
}

double Pixels(long long sixtyFourths) { return static_cast<double>(sixtyFourths) / 64; }

// Layout works in fractions of a pixel; the screen cuts whole pixels. What
// reaches past an edge by less than half a pixel is only the soft edge of a
// glyph, which drawing spreads over the last pixel inside.
int WholePixels(double overflow) { return overflow > 0.5 ? static_cast<int>(std::lround(overflow)) : 0; }

}  // namespace

MessageLines BreakMessageLines(std::string_view bytes) {
    MessageLines out;
    if (bytes.empty()) return out;
    thread_local std::vector<std::size_t> starts;
    starts.assign(1, 0);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n') starts.push_back(at + 1);
    }
    // A final line feed ends the last line; it does not begin an empty one.
    if (starts.size() > 1 && starts.back() == bytes.size()) starts.pop_back();

    // Kept from message to message: the linter breaks a story's every message.
    thread_local std::vector<Shown> text;
    thread_local std::vector<bool> breaks;
    thread_local std::vector<glyphs::LineKind> runs;
    long long top = 0;  // in 64ths of a pixel
    for (std::size_t p = 0; p < starts.size(); ++p) {
        const std::size_t from = starts[p];
        std::size_t to = p + 1 < starts.size() ? starts[p + 1] - 1 : bytes.size();
        if (to > from && bytes[to - 1] == '\n') --to;
        const int paragraph = static_cast<int>(p);
        // Each line, and the ascent and descent it takes.
        thread_local std::vector<std::pair<MessageLine, glyphs::LineKind>> laidOut;
        laidOut.clear();
        long long wholeWidth = 0;
        glyphs::LineKind wholeKind{0, 0};
        const bool fits = FitsWhole(bytes, from, to, wholeWidth, wholeKind);
        if (!fits) {
            ShownCharacters(bytes, from, to, out.exact, text);
            RunsOf(text, runs);
        }
        if (fits) {
            MessageLine line;
            line.begin = from;
            line.end = to;
            line.paragraph = paragraph;
            line.width = static_cast<int>(wholeWidth);
            laidOut.push_back({line, wholeKind});
        } else if (text.empty()) {
            laidOut.push_back({{from, to, paragraph}, glyphs::LineKindOf(0)});
        } else {
            BreakOpportunities(text, breaks);
            std::vector<glyphs::LineKind> wordKinds;  // when a word is first broken anywhere
            auto takeRuns = [&](glyphs::LineKind& kind, std::size_t first, std::size_t past) {
                for (int run = text[first].run; run <= text[past - 1].run; ++run) {
                    Taller(kind, runs[static_cast<std::size_t>(run)]);
                }
            };
            for (std::size_t start = 0; start < text.size();) {
                Span span = LayOutLine(text, breaks, start, false);
                glyphs::LineKind kind{0, 0};
                if (span.width > kAreaWidth) {
                    // A word wider than the area is broken anywhere. The line
                    // keeps the ascent and descent of all it first took: the
                    // spaces before the word and the whole word.
                    std::size_t word = start;
                    while (word < text.size() && text[word].Space()) ++word;
                    if (word > start) takeRuns(kind, start, word);
                    if (word < text.size()) {
                        if (wordKinds.empty()) wordKinds = WordKinds(text, breaks, runs);
                        Taller(kind, wordKinds[word]);
                    }
                    span = LayOutLine(text, breaks, start, true);
                }
                const std::size_t last = start + span.length - 1;
                const std::size_t end = start + span.length == text.size() ? to : text[last].end;
                // The runs of what the line holds: its hanging spaces count
                // only on a line of nothing else.
                takeRuns(kind, start, start + (span.committed > 0 ? span.committed : span.length));
                MessageLine line;
                line.begin = text[start].begin;
                line.end = end;
                line.paragraph = paragraph;
                line.width = span.width;
                laidOut.push_back({line, kind});
                start += span.length;
            }
        }
        for (auto& [line, kind] : laidOut) {
            // The line's box holds its ascent and descent; the next line
            // begins below it at a whole pixel.
            const int box = kind.ascent + kind.descent;
            line.top = top;
            line.height = (box + 63) / 64 * 64;
            line.ascent = kind.ascent;
            out.lines.push_back(line);
            MessageFit& fit = out.fit;
            ++fit.lines;
            // A line is cut when its box is: the box holds the glyphs' descent too.
            const int below = WholePixels(Pixels(top + box) - kMessageAreaHeight);
            top += line.height;
            if (below == 0) {
                ++fit.wholeLinesShown;
                continue;
            }
            if (fit.firstCutParagraph < 0) fit.firstCutParagraph = paragraph;
            fit.pixelsBelow = below;
        }
    }
    return out;
}

std::vector<PlacedCharacter> PlaceMessageLine(std::string_view bytes, const MessageLine& line) {
    bool exact = true;
    std::vector<PlacedCharacter> placed;
    int x = 0;
    std::vector<Shown> text;
    ShownCharacters(bytes, line.begin, line.end, exact, text);
    for (const Shown& c : text) {
        placed.push_back({c.charBegin, c.end, x, c.underlined});
        x += c.glyph.advance;
    }
    return placed;
}

}  // namespace zantera
