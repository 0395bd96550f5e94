#include "base/message_glyphs.h"

#include <algorithm>
#include <iterator>

namespace zantera::message_glyphs {

namespace {

#include "base/message_glyphs.inc"

}  // namespace

bool Find(std::uint16_t code, Glyph& glyph) {
    const auto after = std::upper_bound(std::begin(kRanges), std::end(kRanges), code,
                                        [](std::uint16_t c, const GlyphRange& range) { return c < range.first; });
    if (after == std::begin(kRanges)) return false;
    const GlyphRange& range = *std::prev(after);
    if (code > range.last) return false;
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
