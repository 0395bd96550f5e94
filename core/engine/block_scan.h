// Where a block ends: the rules by which the four commands that read the
// lines after them (@TXT, @CMD, @IIZ and @STX) stop, each on a different
// line. Their handlers stop by these rules, and anything that needs a
// block's extent without running it (the linter, an editor's outline) asks
// here too, so the two cannot disagree about which lines are commands.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/opcodes.h"
#include "engine/scenario_lines.h"

namespace zantera {

// Whether line closes a block of that kind: a message text only on a line
// that is exactly "@END", command entries and item definitions on a line
// that trims to "@END". A staff roll ends by its page layout instead (see
// ScanBlock).
bool EndsBlock(BlockKind kind, std::string_view line);

// A staff roll's page ends on a line that is exactly "@END"; after a page,
// a line that is exactly "@STE" or "@LST" closes the roll.
bool EndsStaffRollPage(std::string_view line);
bool ClosesStaffRoll(std::string_view line);

// One step of the page walk that @STX makes, from line at: the @STX line
// itself, or the line after a page's "@END".
struct StaffRollStep {
    bool closes = false;                // line at closes the roll (nothing else is set)
    std::optional<std::size_t> music;   // a @BGM line played before the page
    std::optional<std::size_t> effect;  // a @SEM line played before the page
    std::optional<std::size_t> header;  // @STX, or the header passed over
    std::optional<std::size_t> end;     // the page's "@END" line
    // Where a part is missing, the file ran out before it.
};
StaffRollStep ReadStaffRollStep(const ScenarioLines& lines, std::size_t at);

// One page of a staff roll read completely.
struct StaffRollPage {
    std::optional<std::size_t> music;   // a @BGM line played before the page
    std::optional<std::size_t> effect;  // a @SEM line played before the page
    std::size_t header = 0;             // the @STX line, or the header passed over
    std::size_t end = 0;                // the page's "@END" line
};

struct BlockExtent {
    BlockKind kind = BlockKind::None;
    std::size_t opener = 0;
    // The end line: "@END" (or what trims to it) for the three plain blocks,
    // the closing "@STE" or "@LST" line for a staff roll. Absent when the
    // file runs out first: the command would read past the last line.
    std::optional<std::size_t> end;
    // Staff roll only: every page read completely, in order.
    std::vector<StaffRollPage> pages;

    // The line at which execution goes on after the block: the one after
    // "@END", or for a staff roll its closing line, which runs next.
    std::size_t Resume() const { return kind == BlockKind::StaffRoll ? *end : *end + 1; }
};

// Reads the block that opens on line opener. kind is the opener's BlockKind;
// BlockKind::None gives a block that ends on its own line.
BlockExtent ScanBlock(const ScenarioLines& lines, std::size_t opener, BlockKind kind);

}  // namespace zantera
