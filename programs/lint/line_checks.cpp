// The lines that run as commands: what each command's columns hold, the
// lines a file is entered at, and lines that stop the story for good.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/game_texts.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"
#include "programs/lint/near_names.h"
#include "programs/lint/stuck_line.h"

namespace zantera::lint {

namespace {

// The label, end and remark lines only move on: skipping one costs nothing.
bool OnlyMovesOn(const OpcodeInfo& op) { return op.handler == &AdvanceLine; }

bool EndsFlow(const OpcodeInfo& op) { return op.after == FlowAfter::Elsewhere; }

// What a file named by a command's file name column is for.
FileRole FileRoleOf(ArgumentKind argument) {
    switch (argument) {
    case ArgumentKind::MusicFile: return FileRole::Music;
    case ArgumentKind::EffectFile: return FileRole::Effect;
    case ArgumentKind::PictureFile: return FileRole::Picture;
    case ArgumentKind::SheetFile: return FileRole::Sheet;
    case ArgumentKind::NextFile: return FileRole::NextScenario;
    default: return FileRole::SavedScenario;
    }
}

// Whether the flag number reads: when it does not, the command fails before
// it looks at its label.
bool CheckFlagColumn(const ScenarioFile& file, std::size_t line, Report& report) {
    const std::string_view text = Bytes(file.lines.LineAt(line), 6, 7);
    const std::optional<std::int32_t> n = ParseInteger(text);
    if (!n) {
        report.Error(Rule::FlagNumber, file.name, line + 1,
                     "flag number " + Quote(text) +
                         " is not an integer: bytes 6 to 7 must hold only the number (write it with two digits, "
                         "such as 05); the story would stop with an error",
                     6);
        return false;
    }
    if (*n < 0 || *n >= static_cast<std::int32_t>(kFlagCount)) {
        report.Error(Rule::FlagNumber, file.name, line + 1,
                     "flag number " + std::to_string(*n) + " is outside 0 to 99; the story would stop with an error",
                     6);
        return false;
    }
    return true;
}

void CheckItemName(const StoryModel& story, const ScenarioFile& file, const Step& step, Report& report) {
    const std::string_view name = NameColumn(file.lines.LineAt(step.line));
    const std::string opcode(step.op->text);
    if (name.empty()) {
        report.Warning(Rule::ItemUnnamed, file.name, step.line + 1,
                       opcode + " names no item; it changes an unnamed entry of the table, which no listing shows");
    } else if (story.itemNames.find(std::string(name)) == story.itemNames.end()) {
        report.Error(Rule::ItemUndefined, file.name, step.line + 1,
                     opcode + " names the item " + Quote(name) +
                         ", which no @IIZ block of the story defines; the story would stop with an error",
                     6);
    }
}

void CheckItemBranch(const StoryModel& story, const ScenarioFile& file, const LabelIndex& labels, const Step& step,
                     Report& report) {
    const CommaSplit itemAndSub = SplitAtComma(NameColumn(file.lines.LineAt(step.line)));
    const std::string_view item = itemAndSub.before;
    const std::string_view sub = itemAndSub.after;
    CheckNameBlanks(file, step.line, item, "@ISJ item name", report);
    CheckNameBlanks(file, step.line, sub, "@ISJ @SUB label", report);
    // The empty name is the dialog closed without a pick; the fallback row
    // is what a player with empty pockets picks.
    if (!item.empty() && item != texts::kNothingHeld &&
        story.itemNames.find(std::string(item)) == story.itemNames.end()) {
        report.Warning(Rule::ItemUndefined, file.name, step.line + 1,
                       "@ISJ tests for the item " + Quote(item) +
                           ", which no @IIZ block of the story defines; the branch never runs",
                       6);
    }
    if (!itemAndSub.hasComma && labels.subs.find("") == labels.subs.end()) {
        report.Error(Rule::ItemBranchComma, file.name, step.line + 1,
                     "@ISJ has no comma between the item name and the @SUB label to call; the story would stop "
                     "with an error when the item is picked",
                     6);
        return;
    }
    CheckLabelReference(file, labels, step.line, LabelKind::Sub, sub, "@ISJ", report);
}

std::string UnclosedMessage(const OpcodeInfo& op) {
    switch (op.block) {
    case BlockKind::MessageText:
        return "@TXT block has no end line (a line that is exactly \"@END\"); the story would read past the end "
               "of the file";
    case BlockKind::StaffRoll:
        return "@STX staff roll runs past the end of the file: each page needs its \"@END\" line, and after a "
               "page's \"@END\" the roll needs a line that is exactly \"@STE\" or \"@LST\"";
    case BlockKind::CommandEntries:
    case BlockKind::ItemDefinitions:
    case BlockKind::None: break;
    }
    return std::string(op.text) +
           " block has no end line (a line that trims to \"@END\"); the story would read past the end of the file";
}

}  // namespace

std::optional<std::int32_t> CheckNumberColumn(const ScenarioFile& file, std::size_t line, std::string_view what,
                                              Report& report) {
    const std::string_view text = Bytes(file.lines.LineAt(line), 6, 12);
    if (const std::optional<std::int32_t> n = ParseInteger(text)) return n;
    report.Error(Rule::NumberColumn, file.name, line + 1,
                 std::string(what) + " " + Quote(text) +
                     " is not an integer: bytes 6 to 12 must hold only the number; the story would stop with an "
                     "error",
                 6);
    return std::nullopt;
}

void CheckEntryLines(const ScenarioFile& file, Report& report) {
    const ScenarioLines& lines = file.lines;
    if (lines.Count() == 0) {
        report.Error(Rule::EmptyFile, file.name, 0,
                     "the file is empty; the story would stop with an error as soon as it begins");
        return;
    }
    const bool enteredAtSecondLine = file.enteredByNext || file.namedBySave;
    if (lines.Count() == 1 && (enteredAtSecondLine || file.continuedByDefault)) {
        report.Error(Rule::SingleLineFile, file.name, 1,
                     "the file has a single line, but a file entered by @NXT or Continue begins at its second "
                     "line; the story would stop with an error");
    }
    const OpcodeInfo* first = FindOpcode(lines.LineAt(0));
    if (!first || OnlyMovesOn(*first)) return;
    if (file.startedFromFirstLine) {
        // "Sinario00.txt": Start runs its first line, every other way in skips it.
        // Continue shows the game's controls itself, so a @STE there is
        // missed only by a file that @NXT also enters.
        if (first->op == Op::Ste && !enteredAtSecondLine) return;
        const char* others = enteredAtSecondLine ? "@NXT or Continue" : "Continue with nothing saved";
        report.Warning(Rule::FirstLineSkipped, file.name, 1,
                       std::string(first->text) + " runs on Start, but " + others +
                           " begins this file at its second line and skips it (put a label, a remark or nothing on "
                           "the first)");
    } else if (enteredAtSecondLine) {
        report.Warning(Rule::FirstLineSkipped, file.name, 1,
                       std::string(first->text) +
                           " never runs: a file entered by @NXT or Continue begins at its second line (put a label, "
                           "a remark or nothing on the first)");
    }
}

void CheckSteps(const StoryModel& story, const ScenarioFile& file, Report& report) {
    LabelIndex labels = IndexLabels(file);
    const StepList steps = file.Steps();
    // Each label's block is the last opener before it, if the label comes
    // before its end: the labels in line order, met while the steps (in
    // line order) are passed once, where a map of a hundred thousand
    // messages took more memory than the steps themselves.
    std::vector<std::size_t> labelLines;
    for (const auto* table : {&labels.tags, &labels.subs}) {
        for (const auto& [name, at] : *table) labelLines.push_back(at);
    }
    std::sort(labelLines.begin(), labelLines.end());
    const Step* opener = nullptr;
    std::size_t next = 0;
    for (const std::size_t at : labelLines) {
        for (; next < steps.size() && steps[next]->line < at; ++next) {
            if (steps[next]->OpensBlock()) opener = steps[next];
        }
        if (opener && at < opener->BlockEnd().value_or(file.lines.Count())) {
            labels.blockOpener.emplace(at, opener->line);
        }
    }
    for (const Step* stepPointer : steps) {
        const Step& step = *stepPointer;
        const std::string_view line = file.lines.LineAt(step.line);
        if (!step.op) {
            if (IsPassedOver(line)) continue;
            StuckReason why = StuckHint(line);
            report.Add({file.name, step.line + 1, Severity::Error,
                        std::string(kStuckLineText) + ": the story would stop here for good" + why.hint,
                        Rule::StuckLine, 1, std::move(why.fix)});
            continue;
        }
        const OpcodeInfo& op = *step.op;
        switch (op.argument) {
        case ArgumentKind::None:
        case ArgumentKind::Title:
        case ArgumentKind::LabelName: break;
        case ArgumentKind::TagName:
            CheckLabelReference(file, labels, step.line, LabelKind::Tag, NameColumn(line), op.text, report);
            break;
        case ArgumentKind::SubName:
            CheckLabelReference(file, labels, step.line, LabelKind::Sub, NameColumn(line), op.text, report);
            break;
        case ArgumentKind::FlagNumber:
            if (CheckFlagColumn(file, step.line, report)) CheckFlagDigits(file, step.line, op, report);
            break;
        case ArgumentKind::FlagTag:
        case ArgumentKind::FlagSub:
            if (CheckFlagColumn(file, step.line, report)) {
                CheckFlagDigits(file, step.line, op, report);
                CheckLabelReference(file, labels, step.line,
                                    op.argument == ArgumentKind::FlagTag ? LabelKind::Tag : LabelKind::Sub,
                                    FlagLabelColumn(line), op.text, report);
            }
            break;
        case ArgumentKind::Portrait:
            if (const auto n = CheckNumberColumn(file, step.line, "portrait number", report)) {
                if (*n < 0 || *n > 23) {
                    report.Warning(
                        Rule::PortraitRange, file.name, step.line + 1,
                        "portrait number " + std::to_string(*n) + " is outside 0 to 23; no portrait is drawn", 6);
                }
            }
            break;
        case ArgumentKind::Cell:
            if (const auto n = CheckNumberColumn(file, step.line, "cell number", report)) {
                if (*n < 0 || *n > 8) {
                    report.Error(
                        Rule::CellRange, file.name, step.line + 1,
                        "cell number " + std::to_string(*n) + " is outside 0 to 8; the story would stop with an error",
                        6);
                }
            }
            break;
        case ArgumentKind::MusicFile:
        case ArgumentKind::EffectFile:
        case ArgumentKind::PictureFile:
        case ArgumentKind::SheetFile:
        case ArgumentKind::NextFile:
        case ArgumentKind::SaveFile:
            CheckNamedFile(story, file, step.line, FileRoleOf(op.argument), FileNameColumn(line), report);
            break;
        case ArgumentKind::ItemName: CheckItemName(story, file, step, report); break;
        case ArgumentKind::ItemAndSub: CheckItemBranch(story, file, labels, step, report); break;
        }
        if (op.block == BlockKind::None) continue;
        if (!step.BlockEnd()) {
            // The likeliest fix: "@END" before the first whole command after
            // the opener, or after the file's last line.
            const std::size_t before =
                FirstWholeCommand(file.lines, step.line + 1, file.lines.Count()).value_or(file.lines.Count());
            Diagnostic d{file.name, step.line + 1, Severity::Error, UnclosedMessage(op), Rule::UnclosedBlock,
                         1,         std::nullopt};
            if (op.block != BlockKind::StaffRoll) {
                d.fix = before < file.lines.Count()
                            ? Suggestion{1, 0, "@END\r\n", before + 1}
                            : Suggestion{file.lines.LineAt(before - 1).size() + 1, 0, "\r\n@END", before};
            }
            report.Add(std::move(d));
            // A near miss of the end line is the likeliest reason.
            if (op.block == BlockKind::MessageText) {
                for (std::size_t at = step.line + 1; at < file.lines.Count(); ++at) {
                    CheckLooseEnd(file, at, "a @TXT block", report);
                }
            }
            continue;
        }
        CheckBlock(story, file, labels, step, report);
    }
}

void CheckFallThrough(const ScenarioFile& file, Report& report) {
    // Where play may land after the command that ends a walk's flow, and go
    // on from there: label lines (a jump or a call), and the second line of
    // a file that @NXT or Continue enters (the walk from the first line
    // stands for that entry too). Gathered only when a walk needs them.
    std::optional<std::set<std::size_t>> landings;
    auto landingsOnce = [&]() -> const std::set<std::size_t>& {
        if (landings) return *landings;
        landings.emplace();
        const LabelIndex labels = IndexLabels(file);
        for (const auto* table : {&labels.tags, &labels.subs}) {
            for (const auto& [name, at] : *table) landings->insert(at);
        }
        if (file.enteredByNext || file.namedBySave || file.continuedByDefault) landings->insert(1);
        return *landings;
    };
    for (const Walk& walk : file.walks) {
        if (!walk.last) continue;
        if (!walk.steps.empty() && walk.steps.back().OpensBlock() && !walk.steps.back().BlockEnd()) {
            continue;  // reported as unclosed
        }
        // The last line that does something; the labels, remarks and empty
        // lines after it only move on to the end.
        const Step* doer = nullptr;
        for (auto it = walk.steps.rbegin(); it != walk.steps.rend() && !doer; ++it) {
            if (it->op && !OnlyMovesOn(*it->op)) doer = &*it;
            if (!it->op && !IsPassedOver(file.lines.LineAt(it->line))) doer = &*it;
        }
        if (doer && !doer->op) continue;  // a line the story stops on for good, reported
        std::size_t at = doer ? doer->line : *walk.last;
        if (doer && EndsFlow(*doer->op)) {
            // Only the lines after it move on to the end; play that lands
            // among them runs past the end.
            if (doer->line == *walk.last) continue;
            const auto landing = landingsOnce().upper_bound(doer->line);
            if (landing == landingsOnce().end() || *landing > *walk.last) continue;
            at = *landing;
        }
        report.Warning(Rule::RunPastEnd, file.name, at + 1,
                       "after this line execution runs past the last line of the file; the story would stop with an "
                       "error (end the file with @JMP, @NXT, @ESB or @RTN)");
    }
}

}  // namespace zantera::lint
