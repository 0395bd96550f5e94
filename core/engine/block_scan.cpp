/*
 * Finds where a block opened on a given line ends, using the same end-line tests its command
 * handlers use. ScanBlock chooses by kind: None ends on the opener itself, a staff roll is walked
 * page by page through ReadStaffRollStep, and the other kinds stop at the first later line that
 * EndsBlock accepts. When the file runs out first, the extent's end stays empty.
 */
#include "engine/block_scan.h"

#include "engine/line_bytes.h"

namespace zantera {

bool EndsBlock(BlockKind kind, std::string_view line) {
    switch (kind) {
    // Exact match only: a line such as "@END " with a trailing blank is still message text.
    case BlockKind::MessageText: return line == "@END";
    case BlockKind::CommandEntries:
    case BlockKind::ItemDefinitions: return Trim(line) == "@END";
    case BlockKind::None:
    // Neither kind has an end line of its own: None ends on its opener, and a staff roll ends
    // through its page layout.
    case BlockKind::StaffRoll: break;
    }
    return false;
}

bool EndsStaffRollPage(std::string_view line) { return line == "@END"; }

bool ClosesStaffRoll(std::string_view line) { return line == "@STE" || line == "@LST"; }

StaffRollStep ReadStaffRollStep(const ScenarioLines& lines, std::size_t at) {
    StaffRollStep step;
    const std::size_t n = lines.Count();
    // Past the last line nothing is set, which the caller reads as the file running out.
    if (at >= n) return step;
    std::string_view s = lines.LineAt(at);
    if (ClosesStaffRoll(s)) {
        step.closes = true;
        return step;
    }
    // Before a later page: at most one @BGM, then at most one @SEM. The @STX
    // line itself never begins with either, so the first page always
    // follows it directly.
    if (Opcode(s) == "@BGM") {
        step.music = at;
        if (++at >= n) return step;
        s = lines.LineAt(at);
    }
    if (Opcode(s) == "@SEM") {
        step.effect = at;
        if (++at >= n) return step;
    }
    // The header line itself is never tested, because the search for "@END" starts after it, so a
    // header that reads "@END" cannot end its own page.
    step.header = at;
    while (++at < n) {
        if (EndsStaffRollPage(lines.LineAt(at))) {
            step.end = at;
            break;
        }
    }
    return step;
}

namespace {

// The pages of a roll, step by step as RunStaffRoll walks them.
void ScanStaffRoll(const ScenarioLines& lines, BlockExtent& block) {
    for (std::size_t at = block.opener;;) {
        const StaffRollStep step = ReadStaffRollStep(lines, at);
        if (step.closes) {
            block.end = at;
            return;
        }
        // A page that runs out of lines leaves block.end unset, but the pages already read are
        // kept.
        if (!step.end) return;
        block.pages.push_back({step.music, step.effect, *step.header, *step.end});
        at = *step.end + 1;
    }
}

}  // namespace

BlockExtent ScanBlock(const ScenarioLines& lines, std::size_t opener, BlockKind kind) {
    BlockExtent block;
    block.kind = kind;
    block.opener = opener;
    if (opener >= lines.Count()) return block;
    if (kind == BlockKind::None) {
        block.end = opener;
        return block;
    }
    if (kind == BlockKind::StaffRoll) {
        ScanStaffRoll(lines, block);
        return block;
    }
    // The search starts after the opener, so the opener line can never close its own block.
    for (std::size_t at = opener + 1; at < lines.Count(); ++at) {
        if (EndsBlock(kind, lines.LineAt(at))) {
            block.end = at;
            return block;
        }
    }
    return block;
}

}  // namespace zantera
