// Play that runs on into a @SUB label's body: the lines above it do not end
// in a jump, so execution reaches the label without a call, and the body's
// @ESB or @RTN finds no call pending. @LST is the likeliest cause: it ends
// the game's screen, not play, which goes on with the next line.
#include "engine/block_scan.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

void CheckRunIntoSub(const ScenarioFile& file, Report& report) {
    const ScenarioLines& lines = file.lines;
    // Whether play coming down from the line above can reach the line, and
    // whether that play began at an entry line or a @TAG label (a @SUB body
    // running on into the next @SUB shares its tail, and returns for both).
    bool live = false;
    bool fromTop = false;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t lastDoer = kNone;  // the last line above that runs a command
    for (std::size_t at = 0; at < lines.Count(); ++at) {
        if ((at == 0 && file.startedFromFirstLine) ||
            (at == 1 && (file.enteredByNext || file.namedBySave || file.continuedByDefault))) {
            live = true;
            fromTop = true;
        }
        const std::string_view line = lines.LineAt(at);
        const OpcodeInfo* op = FindOpcode(line);
        if (!op) {
            if (!IsPassedOver(line)) live = false;  // the story stops there, reported
            continue;
        }
        if (op->op == Op::Tag || op->op == Op::Sub) {
            if (op->op == Op::Sub && live && fromTop && lastDoer != kNone) {
                const std::string_view doer = Opcode(lines.LineAt(lastDoer));
                report.Warning(Rule::RunIntoSub, file.name, lastDoer + 1,
                               "after this line play runs on into the @SUB label " + Quote(NameColumn(line)) +
                                   " on line " + std::to_string(at + 1) + " without a call" +
                                   (doer == "@LST" ? " (@LST ends the game screen, not play)" : "") +
                                   ": its @ESB or @RTN would find no call pending and the story would stop with "
                                   "an error; end these lines with @JMP (or a closing loop such as "
                                   "\"@TAG fin\" / \"@JMP fin\") or call the label with @GSB");
            }
            live = true;
            fromTop = op->op == Op::Tag;
            lastDoer = kNone;
            continue;
        }
        if (op->handler == &AdvanceLine) continue;  // @END, @REM
        lastDoer = at;
        if (op->block != BlockKind::None) {
            const BlockExtent block = ScanBlock(lines, at, op->block);
            if (!block.end) return;  // reported as unclosed
            at = block.Resume() - 1;
            continue;
        }
        if (op->after == FlowAfter::Elsewhere) live = false;
    }
}

}  // namespace zantera::lint
