// A chapter that Continue begins: the progress file keeps only the name of
// the file to continue from, so a player who quit and came back enters it
// with every flag clear and no item table. A flag the chapter tests but
// never sets itself, or an item it uses with no @IIZ block of its own, takes
// the other branch (or stops the story) for that player alone.
#include <array>
#include <set>

#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

namespace {

std::optional<std::size_t> FlagOf(std::string_view line) {
    const std::optional<std::int32_t> n = ParseInteger(Bytes(line, 6, 7));
    if (!n || *n < 0 || *n >= static_cast<std::int32_t>(kFlagCount)) return std::nullopt;
    return static_cast<std::size_t>(*n);
}

}  // namespace

void CheckContinueState(const ScenarioFile& file, Report& report) {
    if (!file.namedBySave) return;
    const StepList steps = file.Steps();
    std::array<bool, kFlagCount> set{};
    bool definesItems = false;
    for (const Step* step : steps) {
        if (!step->op) continue;
        const std::string_view line = file.lines.LineAt(step->line);
        if (step->op->op == Op::Fon) {
            if (const auto n = FlagOf(line)) set[*n] = true;
        }
        if (step->op->op == Op::Iiz) definesItems = true;
    }
    for (const Step* step : steps) {
        if (!step->op) continue;
        const std::string_view line = file.lines.LineAt(step->line);
        switch (step->op->op) {
        case Op::Fjp:
        case Op::Fsb:
            if (const auto n = FlagOf(line); n && !set[*n]) {
                report.Warning(Rule::ContinueWithoutState, file.name, step->line + 1,
                               std::string(step->op->text) + " tests flag " + std::to_string(*n) +
                                   ", which this file never sets; Continue begins this file with every flag clear "
                                   "(the progress file keeps no flags), so a player who continues here has none "
                                   "and never takes the branch",
                               6);
            }
            break;
        case Op::Igg:
        case Op::Ign:
        case Op::Iuu:
        case Op::Iun:
        case Op::Isj:
        case Op::Ivw:
        case Op::Itm:
        case Op::Iss:
            if (!definesItems) {
                report.Warning(
                    Rule::ContinueWithoutState, file.name, step->line + 1,
                    std::string(step->op->text) +
                        " uses the item table, but this file has no @IIZ block of its own; Continue "
                        "begins this file with no items (the progress file keeps none), so a player who "
                        "continues here has none" +
                        (step->op->argument == ArgumentKind::ItemName ? " and the story would stop with an error"
                                                                      : ""));
                definesItems = true;  // once per file: the rest is the same mistake
            }
            break;
        default: break;
        }
    }
}

}  // namespace zantera::lint
