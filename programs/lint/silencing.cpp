/*
 * Reads the "@REM zantera-lint:" lines of one scenario file into a Silenced value. Rules named
 * after "ignore-file" go into a whole-file set. Rules named after "ignore" cover a range of
 * 1-based lines: the next line that is not @REM and, when that line opens a block, the rest of the
 * block. A line with no kind word, or no rule names, is reported as lint-directive and skipped. An
 * unknown name is reported with its nearest known name, while the known names on the same line
 * still apply.
 */
#include "programs/lint/silencing.h"

#include "engine/block_scan.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"
#include "programs/lint/near_names.h"

namespace zantera::lint {

namespace {

constexpr std::string_view kMark = "zantera-lint:";

// The rule names of a silencing line, split at blanks and commas.
std::vector<std::string_view> Words(std::string_view text) {
    // Any run of blanks, tabs and commas separates words, so "ignore a,, b" gives ignore, a and b;
    // empty or all-separator text gives no words.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t,", at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t,", start);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// The lines a silencing line above `line` covers: that line, and the rest
// of the block it opens.
std::pair<std::size_t, std::size_t> Covered(const ScenarioLines& lines, std::size_t line) {
    // A line with no known opcode, or one that opens no block, covers only itself. A block with no
    // end line covers up to the file's last line.
    const OpcodeInfo* op = FindOpcode(lines.LineAt(line));
    if (!op || op->block == BlockKind::None) return {line, line};
    const BlockExtent block = ScanBlock(lines, line, op->block);
    return {line, block.end ? *block.end : lines.Count() - 1};
}

}  // namespace

Silenced ReadSilencing(const ScenarioFile& file, Report& report) {
    Silenced silenced;
    const ScenarioLines& lines = file.lines;
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.LineAt(i);
        if (Opcode(line) != "@REM") continue;
        const std::string_view text = Trim(BytesFrom(line, 5));
        if (text.substr(0, kMark.size()) != kMark) continue;
        const std::vector<std::string_view> words = Words(text.substr(kMark.size()));
        // The first word picks the kind of line. Nothing after the mark, or a first word other
        // than "ignore" or "ignore-file", is reported below.
        const bool wholeFile = !words.empty() && words.front() == "ignore-file";
        if (words.empty() || (!wholeFile && words.front() != "ignore")) {
            report.Warning(Rule::LintDirective, file.name, i + 1,
                           "this zantera-lint line says neither \"ignore\" nor \"ignore-file\" before its rule names",
                           6);
            continue;
        }
        // Only the kind word stands on the line, with no rule after it.
        if (words.size() == 1) {
            report.Warning(Rule::LintDirective, file.name, i + 1,
                           "this zantera-lint line names no rule to silence (the rule's name ends each finding in "
                           "--format=gcc)",
                           6);
            continue;
        }
        // Every rule name, for NearestName to pick a suggestion from.
        std::vector<std::string_view> known;
        for (const RuleInfo& info : kRules) known.push_back(info.name);
        std::set<Rule> rules;
        for (std::size_t w = 1; w < words.size(); ++w) {
            if (const std::optional<Rule> rule = RuleNamed(words[w])) {
                rules.insert(*rule);
                continue;
            }
            const std::optional<std::string> near = NearestName(words[w], known);
            report.Warning(Rule::LintDirective, file.name, i + 1,
                           "there is no rule " + Quote(words[w]) + " to silence" +
                               (near ? "; did you mean '" + *near + "'?" : std::string()),
                           ColumnIn(line, words[w]));
        }
        // An ignore-file line applies wherever it stands in the file.
        if (wholeFile) {
            silenced.wholeFile.insert(rules.begin(), rules.end());
            continue;
        }
        // Consecutive @REM lines are skipped, so several silencing lines can stack over one
        // command. If only @REM lines follow up to the end of the file, the line silences nothing.
        std::size_t next = i + 1;
        while (next < lines.Count() && Opcode(lines.LineAt(next)) == "@REM") ++next;
        if (next == lines.Count()) continue;
        const auto [first, last] = Covered(lines, next);
        // Indices from 0 become 1-based line numbers. A line whose names were all unknown adds no
        // range.
        if (!rules.empty()) silenced.lines.push_back({first + 1, last + 1, std::move(rules)});
    }
    return silenced;
}

}  // namespace zantera::lint
