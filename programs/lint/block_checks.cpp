// What blocks hold: command entries and their targets, item definitions,
// message text and the pages of a staff roll.
#include <algorithm>
#include <cctype>

#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "inventory/item_table.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

namespace {

// Requires a step whose BlockEnd has a value. An empty block gets a warning; an entry with a comma
// has the text after it checked for blanks and as a @SUB label; an entry without one relies on an
// empty-named @SUB label.
void CheckCommandEntries(const ScenarioFile& file, const LabelIndex& labels, const Step& step, Report& report) {
    const std::size_t first = step.line + 1;
    const std::size_t end = *step.BlockEnd();
    if (first == end) {
        report.Warning(Rule::CommandListEmpty, file.name, step.line + 1,
                       "@CMD block has no entries: the player could pick nothing and the story would wait for good");
    }
    for (std::size_t at = first; at < end; ++at) {
        // at - first counts the entries before this one, so the error falls on entry
        // kChoiceCapacity + 1 and later entries are left unchecked.
        if (at - first == kChoiceCapacity) {
            // The game stops at this entry; the rest are never read.
            report.Error(Rule::CommandListFull, file.name, at + 1,
                         "the command list has more than " + std::to_string(kChoiceCapacity) +
                             " entries; the story would stop with an error");
            return;
        }
        const CommaSplit entry = SplitAtComma(file.lines.LineAt(at));
        if (!entry.hasComma) {
            // When the empty-named @SUB label exists, the comma-less entry passes without further
            // checks.
            if (labels.subs.find("") == labels.subs.end()) {
                report.Error(Rule::CommandEntryComma, file.name, at + 1,
                             "command-list entry has no comma, so picking it calls the empty @SUB label, which this "
                             "file does not define");
            }
            continue;
        }
        const std::string_view target = entry.after;
        CheckNameBlanks(file, at, target, "command-list target", report);
        CheckLabelReference(file, labels, at, LabelKind::Sub, target, "command-list entry", report);
    }
}

// Item lines past kItemCapacity end the check with one error at the first extra line, as with the
// command list.
void CheckItemDefinitions(const ScenarioFile& file, const Step& step, Report& report) {
    const std::size_t first = step.line + 1;
    for (std::size_t at = first; at < *step.BlockEnd(); ++at) {
        if (at - first == kItemCapacity) {
            report.Error(Rule::ItemTableFull, file.name, at + 1,
                         "the @IIZ block has more than " + std::to_string(kItemCapacity) +
                             " item lines; the story would stop with an error");
            return;
        }
        const ItemEntry item = CutItemLine(file.lines.LineAt(at));
        if (item.Name.empty()) {
            report.Warning(Rule::ItemLine, file.name, at + 1,
                           "this item line has no name; the item lists shown to the player end here");
        } else if (item.Possession != "Get" && AsciiLower(Trim(item.Possession)) == "get") {
            report.Warning(Rule::ItemLine, file.name, at + 1,
                           "item " + Quote(item.Name) + " has the possession " + Quote(item.Possession) +
                               "; only the exact text \"Get\" counts as held");
        }
    }
}

// ScanBlock splits the roll into pages. Each page has its @BGM and @SEM lines checked as named
// files at their name column, its header checked for lookalike closers or stray sound commands,
// and its body lines checked for a loose @END.
void CheckStaffRoll(const StoryModel& story, const ScenarioFile& file, const Step& step, Report& report) {
    for (const StaffRollPage& page : ScanBlock(file.lines, step.line, BlockKind::StaffRoll).pages) {
        if (page.music) {
            CheckNamedFile(story, file, *page.music, FileRole::Music, FileNameColumn(file.lines.LineAt(*page.music)),
                           report);
        }
        if (page.effect) {
            CheckNamedFile(story, file, *page.effect, FileRole::Effect, FileNameColumn(file.lines.LineAt(*page.effect)),
                           report);
        }
        // The first page's header is the opening step line itself, so only later headers are
        // examined.
        if (page.header != step.line) {
            const std::string_view header = file.lines.LineAt(page.header);
            const std::string_view op = Opcode(header);
            // Comparing trimmed text catches lines such as " @STE" that only look like the closer.
            if (Trim(header) == "@STE" || Trim(header) == "@LST") {
                report.Warning(Rule::StaffRollPage, file.name, page.header + 1,
                               "this line stands where the roll's closing line goes, but only a line that is exactly "
                               "\"@STE\" or \"@LST\" closes it: it is taken as the header of one more page");
            } else if (op == "@BGM" || op == "@SEM") {
                report.Warning(Rule::StaffRollPage, file.name, page.header + 1,
                               "this " + std::string(op) +
                                   " stands where the next page's header goes, so it is passed over and does not "
                                   "play (between pages: at most one @BGM, then at most one @SEM)");
            }
        }
        // Body lines run from after the header up to, not including, the page's end.
        for (std::size_t at = page.header + 1; at < page.end; ++at)
            CheckLooseEnd(file, at, "a staff-roll page", report);
    }
}

}  // namespace

// "@END" with blanks around it ends command and item blocks, but a message
// text or a staff-roll page only at the exact line.
void CheckLooseEnd(const ScenarioFile& file, std::size_t line, std::string_view where, Report& report) {
    const std::string_view s = file.lines.LineAt(line);
    // The exact line is excluded first; the trimmed comparison then catches " @END" or "@END  ".
    if (s != "@END" && Trim(s) == "@END") {
        report.Warning(Rule::LooseEnd, file.name, line + 1,
                       "this line has blanks around \"@END\": " + std::string(where) +
                           " ends only at a line that is exactly \"@END\", so it is shown as text");
    }
}

void CheckBlock(const StoryModel& story, const ScenarioFile& file, const LabelIndex& labels, const Step& step,
                Report& report) {
    // Swallowed commands are checked for every block kind, including None, before the per-kind
    // checks.
    CheckSwallowedCommands(file, step, report);
    switch (step.op->block) {
    case BlockKind::MessageText:
        // Each @TXT body line is checked on its own, up to but not including the block end.
        for (std::size_t at = step.line + 1; at < *step.BlockEnd(); ++at) {
            CheckLooseEnd(file, at, "a @TXT block", report);
        }
        break;
    case BlockKind::CommandEntries: CheckCommandEntries(file, labels, step, report); break;
    case BlockKind::ItemDefinitions: CheckItemDefinitions(file, step, report); break;
    case BlockKind::StaffRoll: CheckStaffRoll(story, file, step, report); break;
    case BlockKind::None: break;
    }
}

}  // namespace zantera::lint
