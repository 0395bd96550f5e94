/*
 * LintStory turns a story source into a sorted list of findings. It loads the story model,
 * registers each file's silencing lines with the report, and runs the whole-story checks (first
 * file, opening screen). Then it runs the per-file checks in file order; a file whose tables
 * overflow gets only its encoding, NUL and label-table checks. The collected findings are sorted
 * by that file order, their byte columns are converted to character columns, and under --strict
 * some warnings are raised to errors.
 */
#include "programs/lint/lint.h"

#include <algorithm>

#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "engine/story.h"
#include "programs/lint/lint_rules.h"
#include "programs/lint/silencing.h"
#include "programs/lint/story_model.h"

namespace zantera::lint {

// True when at least one finding is an error; an empty list gives false.
bool LintResult::HasErrors() const {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

bool LintResult::HasWarnings() const {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Warning; });
}

namespace {

void CheckFirstFile(const StoryModel& story, Report& report) {
    const std::string first(kFirstScenario);
    // A first file that is absent or unreadable is the only finding here: the name checks below
    // need it to have been found.
    if (story.firstFileMissing) {
        const auto why = story.unreadable.find(first);
        const std::optional<FileError> problem = FileProblem(*story.source, first, kScenarioFileRole);
        // The stored reason is quoted only when the file is listed as unreadable and the source
        // does not say it is simply missing; every other case gets the general message.
        if (why != story.unreadable.end() && (!problem || problem->WhatCause() != FileError::Cause::Missing)) {
            report.Error(Rule::FirstFileMissing, first, 0,
                         "the story's first scenario file cannot be read (" + why->second + "); Start would fail");
        } else {
            report.Error(Rule::FirstFileMissing, first, 0,
                         "the story's first scenario file is missing or cannot be read; Start would fail");
        }
        return;
    }
    const std::string& found = story.files.front().name;
    // A different name here means the file was matched by a looser spelling of kFirstScenario than
    // the exact one.
    if (found != kFirstScenario) {
        report.Warning(Rule::FirstFileName, found, 0,
                       "the first scenario file is found only as Windows finds names: the game opens it for '" + first +
                           "'; rename it so, so that it does not depend on that");
    }
    const ResolvedName resolved = story.source->Resolve(first);
    // Other entries that resolve to the same name: the message lists the one taken first, then
    // each of the others.
    if (!resolved.alsoMatching.empty()) {
        std::string others;
        for (const std::string& other : resolved.alsoMatching) others += ", " + QuoteOnDisk(other);
        report.Warning(Rule::FirstFileName, found, 0,
                       "the first scenario file '" + first +
                           "' matches several entries that differ only in letter case or encoding (" +
                           QuoteOnDisk(resolved.found) + others + "); the game takes " + QuoteOnDisk(resolved.found) +
                           ": keep only one");
    }
}

// The byte where character `column` (from 0) of a code page 932 line begins.
std::size_t ByteOfCharacter(std::string_view line, std::size_t column) {
    // Lead bytes 0x81–0x9F and 0xE0–0xFC begin two-byte characters. For example, with the bytes 82
    // A0 41 and column 1, the loop steps over two bytes and returns 2. A lead byte that is the
    // line's last byte can put the result one past the line's size.
    std::size_t at = 0;
    for (std::size_t k = 0; k < column && at < line.size(); ++k) {
        const auto b = static_cast<unsigned char>(line[at]);
        at += (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? 2 : 1;
    }
    return at;
}

// Under --strict, a warning whose game goes black or shows commands as text
// is an error, and says why.
void RaiseForStrict(std::vector<Diagnostic>& diagnostics) {
    for (Diagnostic& d : diagnostics) {
        const std::string_view reason = Describe(d.rule).strictReason;
        // Errors, and warnings whose rule has no strict reason, are left as they are.
        if (d.severity != Severity::Warning || reason.empty()) continue;
        d.severity = Severity::Error;
        d.message += " (an error under --strict: " + std::string(reason) + ")";
    }
}

// Columns in characters, for editors and the machine formats: a name column
// after a Japanese title is not where its byte count puts it.
void CountCharacters(const StoryModel& story, std::vector<Diagnostic>& diagnostics) {
    for (Diagnostic& d : diagnostics) {
        const ScenarioFile* file = d.line > 0 ? story.Find(d.file) : nullptr;
        const std::string_view line =
            file && d.line <= file->lines.Count() ? file->lines.LineAt(d.line - 1) : std::string_view();
        d.characterColumn = CharacterColumn(line, d.column);
        if (d.fix) {
            if (d.fix->line == 0) d.fix->line = d.line;
            const std::string_view fixLine = file && d.fix->line > 0 && d.fix->line <= file->lines.Count()
                                                 ? file->lines.LineAt(d.fix->line - 1)
                                                 : std::string_view();
            d.fix->characterColumn = CharacterColumn(fixLine, d.fix->column);
            // The length in characters is the character column of the fix's end minus that of its
            // start.
            d.fix->characterLength = CharacterColumn(fixLine, d.fix->column + d.fix->length) - d.fix->characterColumn;
        }
    }
}

}  // namespace

LintResult LintStory(const std::string& gameDir, const LintOptions& options) {
    return LintStory(FolderSource(gameDir), options);
}

LintResult LintStory(std::shared_ptr<const StorySource> source, const LintOptions& options) {
    const StoryModel story = LoadStory(std::move(source), options.unsaved, options.utf8Sources);
    Report report;
    // Each file's silencing is registered before any check adds a finding.
    for (const ScenarioFile& file : story.files) report.Silence(file.name, ReadSilencing(file, report));
    CheckFirstFile(story, report);
    CheckOpeningScreen(story, report);
#if ZANTERA_LINT_LAYOUT
    ClipCheck clipping;
#endif
    std::vector<std::string> order;
    for (const ScenarioFile& file : story.files) {
        order.push_back(file.name);
        for (const Unholdable& u : file.unholdable) {
            // zantera-build converts the whole source, past a NUL too, where
            // the game reads no line: there the column counts characters.
            const std::size_t column =
                u.line < file.lines.Count() ? ByteOfCharacter(file.lines.LineAt(u.line), u.column) + 1 : u.column + 1;
            report.Error(Rule::Unholdable, file.name, u.line + 1,
                         "the character '" + u.character +
                             "' has no code page 932 (Shift_JIS) form: zantera-build refuses it, and the game could "
                             "not show it",
                         column);
        }
        CheckEncoding(file, report);
        CheckNulByte(file, report);
        CheckLabelTables(file, report);
        if (file.overflow) continue;  // the game cannot load it: nothing else in it counts
        CheckEntryLines(file, report);
        CheckSteps(story, file, report);
        CheckFallThrough(file, report);
        CheckRunIntoSub(file, report);
        CheckContinueState(file, report);
#if ZANTERA_LINT_LAYOUT
        clipping.CheckFile(file, report);
#endif
    }
    // Findings are ordered by the files' order in story.files.
    LintResult result{report.Sorted(order), story.files.size()};
    CountCharacters(story, result.diagnostics);
    // This runs after CountCharacters, so only the severity and message change here; the columns
    // stay as computed.
    if (options.strict) RaiseForStrict(result.diagnostics);
    return result;
}

}  // namespace zantera::lint
