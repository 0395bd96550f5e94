#include "base/message_glyphs.h"

#include <iterator>
#include <vector>

namespace zantera::message_glyphs {

namespace {

#include "base/message_glyphs.inc"

// For every code, the range that holds it (or none): looked up once for
// each character of every message the linter measures, where a search of
// the ranges took a twentieth of a lint.
constexpr std::uint16_t kNoRange = 0xFFFF;
const std::vector<std::uint16_t>& RangeOfCode() {
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> t(0x10000, kNoRange);
        for (std::size_t r = 0; r < std::size(kRanges); ++r) {
            for (std::uint32_t code = kRanges[r].first; code <= kRanges[r].last; ++code) {
                t[code] = static_cast<std::uint16_t>(r);
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

bool Find(std::uint16_t code, Glyph& glyph) {
    const std::uint16_t r = RangeOfCode()[code];
    if (r == kNoRange) return false;
    const GlyphRange& range = kRanges[r];
    glyph = {range.advance, range.breakClass, range.number, range.flags, range.script, range.lineKind};
    return true;
}

bool BreaksBetween(int before, int after) {
    return before >= 0 && before < kClassCount && after >= 0 && after < kClassCount &&
           ((kBreaks[before] >> after) & 1) != 0;
}

const LineKind& LineKindOf(int kind) {
    return kLineKinds[kind >= 0 && kind < static_cast<int>(std::size(kLineKinds)) ? kind : 0];
}

}  // namespace zantera::message_glyphs
