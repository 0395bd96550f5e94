/*
 * Finds the line that closes a block begun at an opener line. ScanBlock chooses by kind: a None
 * block ends at its opener, a staff roll is walked page by page, and other kinds end at the first
 * later line EndsBlock accepts. When lines run out first, block.end is not set here.
 */
#include "engine/block_scan.h"

#include "engine/line_bytes.h"

namespace zantera {

bool EndsBlock(BlockKind kind, std::string_view line) {
    switch (kind) {
    case BlockKind::MessageText:
        // Message text ends only at an exact "@END"; command and item blocks also accept one with
        // blanks around it.
        return line == "@END";
    case BlockKind::CommandEntries:
    case BlockKind::ItemDefinitions:
        return Trim(line) == "@END";
    case BlockKind::None:
    case BlockKind::StaffRoll:
        break;
    }
    return false;
}

namespace {

// The pages of a roll, walked step by step the way RunStaffRoll reads them.
void ScanStaffRoll(const ScenarioLines& lines, BlockExtent& block) {
    const std::size_t n = lines.Count();
    std::size_t at = block.opener;
    for (;;) {
        std::string_view s = lines.LineAt(at);
        // The roll's end is looked for only where a page could begin, never inside a page.
        if (s == "@STE" || s == "@LST") {
            block.end = at;
            return;
        }
        StaffRollPage page;
        if (Opcode(s) == "@BGM") {
            page.music = at;
            // Running out of lines mid-page returns without an end, and the unfinished page is not
            // added.
            if (++at >= n) return;
            s = lines.LineAt(at);
        }
        if (Opcode(s) == "@SEM") {
            page.effect = at;
            if (++at >= n) return;
        }
        page.header = at;
        // Stepping before the test means the header line itself is never taken as the page's
        // "@END".
        do {
            if (++at >= n) return;
        } while (lines.LineAt(at) != "@END");
        page.end = at;
        block.pages.push_back(page);
        if (++at >= n) return;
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
    // The search begins after the opener, so the opener never closes its own block.
    for (std::size_t at = opener + 1; at < lines.Count(); ++at) {
        if (EndsBlock(kind, lines.LineAt(at))) {
            block.end = at;
            return block;
        }
    }
    return block;
}

}  // namespace zantera
