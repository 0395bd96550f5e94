// A block that swallows commands. A message text or a staff-roll page ends
// only at a line that is exactly "@END", and a command list at the next line
// that trims to it: when one "@END" is forgotten, the block runs on to the
// next one and shows the commands in between to the player as text or rows.
#include "engine/block_scan.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

namespace {

// A line that reads as a whole command, as an author writes one: an opcode
// alone (blanks after it allowed) for the commands that take nothing, or an
// opcode, its separating blank and an argument for the others. Text that
// merely begins with an opcode's bytes is left alone.
const OpcodeInfo* WholeCommand(std::string_view line) {
    const OpcodeInfo* op = FindOpcode(line);
    if (!op || op->op == Op::End) return nullptr;
    const std::string_view rest = line.substr(op->text.size());
    if (Trim(rest).empty()) return op;
    if (op->argument == ArgumentKind::None && op->op != Op::Rem) return nullptr;
    return rest.front() == ' ' ? op : nullptr;
}

// The first whole command among lines [first, end), and how many there are.
struct Swallowed {
    std::size_t line = 0;
    const OpcodeInfo* op = nullptr;
    std::size_t count = 0;
};

Swallowed FindSwallowed(const ScenarioLines& lines, std::size_t first, std::size_t end) {
    Swallowed found;
    for (std::size_t at = first; at < end; ++at) {
        const OpcodeInfo* op = WholeCommand(lines.LineAt(at));
        if (!op) continue;
        if (found.count++ == 0) {
            found.line = at;
            found.op = op;
        }
    }
    return found;
}

void ReportSwallowed(const ScenarioFile& file, const Swallowed& found, const std::string& where,
                     const std::string& shownAs, Report& report) {
    if (found.count == 0) return;
    std::string more;
    if (found.count > 1) {
        more = ", and " + std::to_string(found.count - 1) + " more command line" + (found.count > 2 ? "s" : "") +
               " after it too";
    }
    // The likeliest fix: the forgotten "@END" just above the command.
    report.Add({file.name, found.line + 1, Severity::Warning,
                "this line is the command " + std::string(found.op->text) + ", but it stands inside " + where +
                    ", which " + shownAs + more + ": is an @END missing above?",
                Rule::SwallowedCommand, 1, Suggestion{1, 0, "@END\r\n"}});
}

}  // namespace

std::optional<std::size_t> FirstWholeCommand(const ScenarioLines& lines, std::size_t first, std::size_t end) {
    const Swallowed found = FindSwallowed(lines, first, end);
    if (found.count == 0) return std::nullopt;
    return found.line;
}

void CheckSwallowedCommands(const ScenarioFile& file, const Step& step, Report& report) {
    const std::optional<std::size_t> end = step.BlockEnd();
    if (!end) return;  // reported as unclosed
    // Said only of a block that swallows a command: most swallow none.
    const auto opener = [&] { return std::to_string(step.line + 1); };
    switch (step.op->block) {
    case BlockKind::MessageText:
        if (const Swallowed found = FindSwallowed(file.lines, step.line + 1, *end); found.count > 0) {
            ReportSwallowed(file, found, "the @TXT block of line " + opener(), "shows it to the player as text",
                            report);
        }
        break;
    case BlockKind::CommandEntries:
        if (const Swallowed found = FindSwallowed(file.lines, step.line + 1, *end); found.count > 0) {
            ReportSwallowed(file, found, "the @CMD block of line " + opener(), "offers it as a row of the command list",
                            report);
        }
        break;
    case BlockKind::StaffRoll:
        for (const StaffRollPage& page : ScanBlock(file.lines, step.line, BlockKind::StaffRoll).pages) {
            if (const Swallowed found = FindSwallowed(file.lines, page.header + 1, page.end); found.count > 0) {
                ReportSwallowed(file, found, "a page of the @STX staff roll of line " + opener(),
                                "shows it on the page", report);
            }
        }
        break;
    case BlockKind::ItemDefinitions:
    case BlockKind::None: break;
    }
}

}  // namespace zantera::lint
