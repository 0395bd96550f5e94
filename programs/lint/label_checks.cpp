// The label tables: every "@TAG" and "@SUB" line of a file, inside blocks
// too, is indexed in line order, and a lookup takes the first of a name.
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"
#include "programs/lint/near_names.h"

namespace zantera::lint {

namespace {
// The defining command of a label kind, as the messages quote it.
std::string_view KindOpcode(LabelKind kind) { return kind == LabelKind::Tag ? "@TAG" : "@SUB"; }

// The command that does the same with a label of the other kind.
std::string_view SwappedKind(std::string_view opcode) {
    if (opcode == "@JMP") return "@GSB";
    if (opcode == "@GSB") return "@JMP";
    if (opcode == "@FJP") return "@FSB";
    if (opcode == "@FSB") return "@FJP";
    // Any other command has no counterpart: the empty answer leaves the finding without a rewrite
    // of the opcode.
    return {};
}
}  // namespace

// Reads every line; emplace keeps the entry already present, so a name defined twice maps to its
// first line, which is the label a lookup reaches.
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

LabelIndex IndexLabels(const ScenarioFile& file) {
    // An overflowed file had its labels only partly noted as it was split, so its lines are read
    // again in full.
    if (file.overflow) return IndexLabels(file.lines);
    LabelIndex index;
    // The noted entries, in line order, likewise keep the first line of each name.
    for (const LabelEntry& label : file.labelLines.tags) index.tags.emplace(label.Name, label.Line);
    for (const LabelEntry& label : file.labelLines.subs) index.subs.emplace(label.Name, label.Line);
    return index;
}

void CheckLabelTables(const ScenarioFile& file, Report& report) {
    if (file.overflow) {
        // overflow->count is the ordinal of the first label past the table, so count - 1 is how
        // many the table holds; the check stops here, since the tables are incomplete.
        const std::string op = file.overflow->tags ? "@TAG" : "@SUB";
        report.Error(Rule::LabelTableFull, file.name, file.overflow->line + 1,
                     "this is " + op + " line " + std::to_string(file.overflow->count) +
                         " of the file; a scenario file may hold at most " + std::to_string(file.overflow->count - 1) +
                         ", so the game cannot load it");
        return;
    }
    // The file holds no more labels than its tables, so all were noted as
    // it was split: taken in line order, the file is not read again.
    LabelIndex seen;
    const std::vector<LabelEntry>& tags = file.labelLines.tags;
    const std::vector<LabelEntry>& subs = file.labelLines.subs;
    for (std::size_t t = 0, s = 0; t < tags.size() || s < subs.size();) {
        const bool isTag = s == subs.size() || (t < tags.size() && tags[t].Line < subs[s].Line);
        const LabelEntry& label = isTag ? tags[t++] : subs[s++];
        const std::size_t i = static_cast<std::size_t>(label.Line);
        const std::string_view op = isTag ? "@TAG" : "@SUB";
        const std::string& name = label.Name;
        auto& table = isTag ? seen.tags : seen.subs;
        // A failed emplace returns the first definition's entry, whose line the warning names;
        // tags and subs are separate tables, so a @TAG and a @SUB may share a name.
        const auto [it, added] = table.emplace(name, i);
        if (!added) {
            report.Warning(Rule::DuplicateLabel, file.name, i + 1,
                           std::string(op) + " label " + Quote(name) + " is defined again (first on line " +
                               std::to_string(it->second + 1) + "); every " + (isTag ? "jump" : "call") +
                               " goes to the first, so this one is never reached",
                           6);
        }
    }
}

void CheckLabelReference(const ScenarioFile& file, const LabelIndex& labels, std::size_t line, LabelKind kind,
                         std::string_view name, std::string_view who, Report& report) {
    // Looks the name up in the table of the kind the command needs; a hit is checked only for
    // lying inside a block, whose opener CheckSteps noted in blockOpener by label line.
    const auto& table = kind == LabelKind::Tag ? labels.tags : labels.subs;
    if (const auto found = table.find(name); found != table.end()) {
        if (const auto inside = labels.blockOpener.find(found->second); inside != labels.blockOpener.end()) {
            const std::string_view opener = Opcode(file.lines.LineAt(inside->second));
            report.Warning(Rule::LabelInsideBlock, file.name, line + 1,
                           std::string(who) + " goes to the " + std::string(KindOpcode(kind)) + " label " +
                               Quote(name) + " on line " + std::to_string(found->second + 1) + ", inside the " +
                               std::string(opener) + " block of line " + std::to_string(inside->second + 1) +
                               ": the block's lines after it would run as commands",
                           ColumnIn(file.lines.LineAt(line), name));
        }
        return;
    }
    const std::size_t column = ColumnIn(file.lines.LineAt(line), name);
    const auto& other = kind == LabelKind::Tag ? labels.subs : labels.tags;
    if (const auto found = other.find(name); found != other.end()) {
        // The label is there, of the other kind: the command of the other
        // kind is what the author meant.
        const std::string_view swapped = SwappedKind(who);
        // With a counterpart command the finding points at column 1 and the fix overwrites the
        // four opcode bytes there, so @JMP becomes @GSB; without one it points at the name and
        // offers no fix.
        Diagnostic d{file.name,
                     line + 1,
                     Severity::Error,
                     std::string(who) + " names the " + std::string(KindOpcode(kind)) + " label " + Quote(name) +
                         ", but line " + std::to_string(found->second + 1) + " defines it as a " +
                         std::string(KindOpcode(kind == LabelKind::Tag ? LabelKind::Sub : LabelKind::Tag)) + " label" +
                         (swapped.empty() ? std::string()
                                          : ": " + std::string(kind == LabelKind::Tag ? "call" : "jump to") +
                                                " it with " + std::string(swapped)),
                     Rule::LabelKind,
                     swapped.empty() ? column : 1,
                     std::nullopt};
        if (!swapped.empty()) d.fix = Suggestion{1, 4, std::string(swapped)};
        report.Add(std::move(d));
        return;
    }
    // Offered only while the file's findings are still listed: a file of a
    // million broken jumps is not compared a million times.
    std::optional<std::string> near;
    // Nearest names are sought only among labels of the kind the command needs; the map's names
    // are gathered as views, which stay valid while the table lives.
    if (report.Listing(file.name)) {
        std::vector<std::string_view> names;
        names.reserve(table.size());
        for (const auto& [defined, at] : table) names.push_back(defined);
        near = NearestName(name, names);
    }
    Diagnostic d{file.name,
                 line + 1,
                 Severity::Error,
                 std::string(who) + " names the " + std::string(KindOpcode(kind)) + " label " + Quote(name) +
                     ", which this file does not define" + (near ? "; did you mean " + Quote(*near) + "?" : ""),
                 Rule::UndefinedLabel,
                 column,
                 std::nullopt};
    // The fix replaces the whole name, name.size() bytes from its column, with the nearest name,
    // and only when a column above zero was found.
    if (near && column > 0) d.fix = Suggestion{column, name.size(), *near};
    report.Add(std::move(d));
}

void CheckNameBlanks(const ScenarioFile& file, std::size_t line, std::string_view name, std::string_view what,
                     Report& report) {
    // Empty names pass; a name is flagged when trimming shortens it, e.g. " fin" trims to "fin".
    if (name.empty() || Trim(name).size() == name.size()) return;
    report.Warning(Rule::NameBlanks, file.name, line + 1,
                   std::string(what) + " " + Quote(name) +
                       " has blanks around it; they are part of the name, so it matches no name written without "
                       "them",
                   ColumnIn(file.lines.LineAt(line), name));
}

}  // namespace zantera::lint
