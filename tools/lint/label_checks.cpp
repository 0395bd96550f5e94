// The label tables: every "@TAG" and "@SUB" line of a file, inside blocks
// too, is indexed in line order, and a lookup takes the first of a name.
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "tools/lint/lint_rules.h"

namespace zantera::lint {

namespace {
// Names a label kind by the opcode that defines it, for use in messages.
std::string_view KindOpcode(LabelKind kind) { return kind == LabelKind::Tag ? "@TAG" : "@SUB"; }
}  // namespace

// Both tables map a name to its 0-based line. emplace leaves an existing key alone, so a repeated
// name keeps its first line, and that is where every lookup goes.
LabelIndex IndexLabels(const ScenarioLines& lines) {
    LabelIndex index;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.LineAt(i);
        const std::string_view op = Opcode(line);
        if (op == "@TAG") index.tags.emplace(std::string(NameColumn(line)), i);
        if (op == "@SUB") index.subs.emplace(std::string(NameColumn(line)), i);
    }
    return index;
}

// Builds its own tables as it scans so that a duplicate can name the earlier line. It counts @TAG
// and @SUB lines separately against their own capacities.
void CheckLabelTables(const ScenarioFile& file, Report& report) {
    LabelIndex seen;
    std::size_t tags = 0;
    std::size_t subs = 0;
    for (std::size_t i = 0; i < file.lines.Count(); ++i) {
        const std::string_view line = file.lines.LineAt(i);
        const std::string_view op = Opcode(line);
        if (op != "@TAG" && op != "@SUB") continue;
        const bool isTag = op == "@TAG";
        std::size_t& count = isTag ? tags : subs;
        const std::size_t capacity = isTag ? kTagCapacity : kSubCapacity;
        // Fires once per kind, on the first line past the capacity. If the capacity were 3, only
        // the fourth line would get the error, not the fifth or later ones.
        if (++count == capacity + 1) {
            report.Error(file.name, i + 1,
                         "this is " + std::string(op) + " line " + std::to_string(count) +
                             " of the file; a scenario file may hold at most " + std::to_string(capacity) +
                             ", so the game cannot load it");
        }
        const std::string name(NameColumn(line));
        auto& table = isTag ? seen.tags : seen.subs;
        // added is false when the name is already present. it then points at the first definition,
        // whose 0-based line is shown plus 1.
        const auto [it, added] = table.emplace(name, i);
        if (!added) {
            report.Warning(file.name, i + 1,
                           std::string(op) + " label " + Quote(name) + " is defined again (first on line " +
                               std::to_string(it->second + 1) + "); every " + (isTag ? "jump" : "call") +
                               " goes to the first, so this one is never reached");
        }
    }
}

// line is 0-based like the tables' lines, and who is the text naming the step that makes the
// reference.
void CheckLabelReference(const ScenarioFile& file, const LabelIndex& labels, std::size_t line, LabelKind kind,
                         std::string_view name, std::string_view who, Report& report) {
    const auto& table = kind == LabelKind::Tag ? labels.tags : labels.subs;
    if (const auto found = table.find(name); found != table.end()) {
        // blockOpener maps a label's line to the line opening the block around it. A label found
        // inside a block is still reached, so it gets only a warning and never the error below.
        if (const auto inside = labels.blockOpener.find(found->second); inside != labels.blockOpener.end()) {
            const std::string_view opener = Opcode(file.lines.LineAt(inside->second));
            report.Warning(file.name, line + 1,
                           std::string(who) + " goes to the " + std::string(KindOpcode(kind)) + " label " +
                               Quote(name) + " on line " + std::to_string(found->second + 1) + ", inside the " +
                               std::string(opener) + " block of line " + std::to_string(inside->second + 1) +
                               ": the block's lines after it would run as commands");
        }
        return;
    }
    // A name absent from its kind's table is always an error.
    report.Error(file.name, line + 1,
                 std::string(who) + " names the " + std::string(KindOpcode(kind)) + " label " + Quote(name) +
                     ", which this file does not define");
}

void CheckNameBlanks(const ScenarioFile& file, std::size_t line, std::string_view name, std::string_view what,
                     Report& report) {
    // Reports nothing for an empty name or one that Trim leaves unchanged.
    if (name.empty() || Trim(name).size() == name.size()) return;
    report.Warning(file.name, line + 1,
                   std::string(what) + " " + Quote(name) +
                       " has blanks around it; they are part of the name, so it matches no name written without "
                       "them");
}

}  // namespace zantera::lint
