// The linter's rules: every finding belongs to one, named so that a CI job,
// an editor or a "@REM zantera-lint:" line can refer to it. This table is the
// one place the names are written; the machine formats, the silencing lines
// and the manual page read them from here.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zantera::lint {

// Rules are numbered from 0 in declaration order. That number indexes kRules in Describe and is
// written as SARIF's ruleIndex. Inserting a rule in the middle renumbers every later one, and the
// new rule needs a row at the same position in kRules.
enum class Rule {
    StuckLine,
    UnclosedBlock,
    LooseEnd,
    SwallowedCommand,
    UndefinedLabel,
    LabelKind,
    LabelInsideBlock,
    DuplicateLabel,
    LabelTableFull,
    NameBlanks,
    FileMissing,
    FileRefused,
    FileNameBlanks,
    FileNameCase,
    FileNameAmbiguous,
    FileOutsideStory,
    SoundFormat,
    FlagNumber,
    FlagWidth,
    NumberColumn,
    PortraitRange,
    CellRange,
    ItemUndefined,
    ItemUnnamed,
    ItemBranchComma,
    CommandListFull,
    CommandEntryComma,
    CommandListEmpty,
    ItemTableFull,
    ItemLine,
    StaffRollPage,
    ClippedText,
    Utf8File,
    ByteOrderMark,
    Cp932Invalid,
    Unholdable,
    NulByte,
    EmptyFile,
    SingleLineFile,
    FirstLineSkipped,
    FirstFileMissing,
    FirstFileName,
    OpeningBlackScreen,
    RunPastEnd,
    RunIntoSub,
    ContinueWithoutState,
    LintDirective,
    // This must stay the last enumerator: RulesInOrder takes its number plus one as the count of
    // rules.
    TooManyProblems,
};

// One row of kRules. The row repeats its own rule so that RulesInOrder can check that each row
// stands at that rule's number.
struct RuleInfo {
    Rule rule;
    // Written in every machine form (the bracketed rule in gcc form, "rule" in JSON, ruleId in
    // SARIF) and matched by RuleNamed on silencing lines. Names must be unique, since RuleNamed
    // returns the first match.
    std::string_view name;
    // Written as each rule's shortDescription in the SARIF rules array.
    std::string_view summary;
    // For a warning whose game goes black or shows commands as text: why
    // --strict reports it as an error. Empty for the others.
    std::string_view strictReason;
};

// Shared strictReason texts. They are constexpr string literals, so rows that hold them as
// string_view point at storage that lasts for the whole program.
inline constexpr std::string_view kBlackScreen = "the player sees a black screen";
inline constexpr std::string_view kCommandsAsText = "the player sees commands as text";
inline constexpr std::string_view kGarbage = "the player sees garbage";

// The size must equal the number of enumerators. Rows left out would be value-initialised with
// rule StuckLine and empty names, and RulesInOrder would then fail at the first such row.
inline constexpr std::array<RuleInfo, 48> kRules = {{
    {Rule::StuckLine,
     "stuck-line",
     "a line that is no command outside every block: the story stops there for good",
     {}},
    {Rule::UnclosedBlock, "unclosed-block", "a block with no end line: the story reads past the end of the file", {}},
    {Rule::LooseEnd, "loose-end", "\"@END\" with blanks around it where only the exact line ends the block",
     kCommandsAsText},
    {Rule::SwallowedCommand, "swallowed-command", "a command line inside a block, shown as text: an @END is missing",
     kCommandsAsText},
    {Rule::UndefinedLabel, "undefined-label", "a jump, call or pick names a label the file does not define", {}},
    {Rule::LabelKind, "label-kind", "a jump names a @SUB label, or a call a @TAG label", {}},
    {Rule::LabelInsideBlock, "label-inside-block", "a jump or call goes to a label inside a block", {}},
    {Rule::DuplicateLabel, "duplicate-label", "a label defined twice: the second is never reached", {}},
    {Rule::LabelTableFull, "label-table-full", "more labels of a kind than a scenario file may hold", {}},
    {Rule::NameBlanks, "name-blanks", "blanks around a label or item name that are part of it", {}},
    {Rule::FileMissing, "file-missing", "a file a line names is missing or cannot be read", {}},
    {Rule::FileRefused,
     "file-refused",
     "a picture or sound the game refuses: wrong kind, broken or too large header",
     {}},
    {Rule::FileNameBlanks, "file-name-blanks", "blanks at either end of a file name, which are part of it", {}},
    {Rule::FileNameCase, "file-name-case", "a file found only as Windows finds names (case, \"\\\", encoding)", {}},
    {Rule::FileNameAmbiguous, "file-name-ambiguous", "a file name that matches several entries of the folder", {}},
    {Rule::FileOutsideStory, "file-outside-story", "a file name that leaves the story's folder", {}},
    {Rule::SoundFormat, "sound-format", "music or an effect of a kind the game cannot play", {}},
    {Rule::FlagNumber, "flag-number", "a flag number that does not read or lies outside 0 to 99", {}},
    {Rule::FlagWidth, "flag-width", "a flag number wider than its two-byte column", {}},
    {Rule::NumberColumn, "number-column", "a portrait or cell number that does not read", {}},
    {Rule::PortraitRange, "portrait-range", "a portrait number outside 0 to 23", {}},
    {Rule::CellRange, "cell-range", "a sheet cell outside 0 to 8", {}},
    {Rule::ItemUndefined, "item-undefined", "an item no @IIZ block defines", {}},
    {Rule::ItemUnnamed, "item-unnamed", "an item command that names no item", {}},
    {Rule::ItemBranchComma, "item-branch-comma", "an @ISJ line without the comma before its @SUB label", {}},
    {Rule::CommandListFull, "command-list-full", "a command list with more entries than the game holds", {}},
    {Rule::CommandEntryComma, "command-entry-comma", "a command-list entry without a comma before its label", {}},
    {Rule::CommandListEmpty, "command-list-empty", "a command list with no entries: the story waits for good", {}},
    {Rule::ItemTableFull, "item-table-full", "an @IIZ block with more items than the game holds", {}},
    {Rule::ItemLine, "item-line", "an item line with no name or a misspelt possession", {}},
    {Rule::StaffRollPage, "staff-roll-page", "a staff-roll line that stands where another line goes", {}},
    {Rule::ClippedText, "clipped-text", "text the window cuts off", {}},
    {Rule::Utf8File, "utf8-file", "a scenario file saved as UTF-8", kGarbage},
    {Rule::ByteOrderMark, "byte-order-mark", "a UTF-8 byte-order mark before the first line", kCommandsAsText},
    {Rule::Cp932Invalid, "cp932-invalid", "bytes that are no code page 932 character", kGarbage},
    {Rule::Unholdable, "cp932-unholdable", "a character of a UTF-8 source that code page 932 cannot hold", {}},
    {Rule::NulByte, "nul-byte", "a NUL byte, where the game stops reading the file", {}},
    {Rule::EmptyFile, "empty-file", "an empty scenario file", {}},
    {Rule::SingleLineFile, "single-line-file", "a one-line file entered at its second line", {}},
    {Rule::FirstLineSkipped, "first-line-skipped", "a command on a first line that @NXT or Continue skips", {}},
    {Rule::FirstFileMissing, "first-file-missing", "the story's first scenario file is missing", {}},
    {Rule::FirstFileName, "first-file-name", "the first scenario file found only by folding, or twice", {}},
    {Rule::OpeningBlackScreen, "opening-black-screen", "something shown before the first @STE, on a black screen",
     kBlackScreen},
    {Rule::RunPastEnd, "run-past-end", "execution runs past the last line of the file", {}},
    {Rule::RunIntoSub, "run-into-sub", "execution runs on into a @SUB label's body without a call", {}},
    {Rule::ContinueWithoutState,
     "continue-without-state",
     "a chapter Continue begins tests a flag or an item it never sets itself",
     {}},
    {Rule::LintDirective, "lint-directive", "a \"@REM zantera-lint:\" line the linter cannot read", {}},
    {Rule::TooManyProblems, "too-many-problems", "the count of one file's problems beyond those listed", {}},
}};

// The table lists the rules in the enum's order, so a rule finds its entry
// by its number.
constexpr bool RulesInOrder() {
    // Each row's rule number must equal its index. Swapping two rows, for example, puts rule 3 at
    // index 2 and returns false.
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (static_cast<std::size_t>(kRules[i].rule) != i) return false;
    }
    // The row count must also equal the last enumerator plus one, so the table has neither fewer
    // nor more rows than there are rules.
    return static_cast<std::size_t>(Rule::TooManyProblems) + 1 == kRules.size();
}
// A table out of order stops the build instead of letting Describe return another rule's entry.
static_assert(RulesInOrder());

// Constant-time lookup that relies on the order the static_assert above checks.
inline const RuleInfo& Describe(Rule rule) { return kRules[static_cast<std::size_t>(rule)]; }

// Linear search with exact, case-sensitive comparison; an unknown name yields nullopt, which
// ReadSilencing reports along with the nearest known name.
inline std::optional<Rule> RuleNamed(std::string_view name) {
    for (const RuleInfo& info : kRules) {
        if (info.name == name) return info.rule;
    }
    return std::nullopt;
}

}  // namespace zantera::lint
