/*
 * Lints one story folder. LoadStory follows the scenario files reachable from the first one, then
 * each reached file goes through the per-file checks in the order it was reached. That same order
 * is passed to Report::Sorted, so the output follows play's path through the files.
 */
#include "tools/lint/lint.h"

#include <algorithm>

#include "base/file_limits.h"
#include "engine/story.h"
#include "tools/lint/lint_rules.h"
#include "tools/lint/story_model.h"

namespace zantera::lint {

bool LintResult::HasErrors() const {
    // Summary lines from Sorted carry Error when any counted problem was an error, so this agrees
    // with Report::HasErrors.
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

LintResult LintStory(const std::string& gameDir) {
    const StoryModel story = LoadStory(gameDir);
    Report report;
    if (story.firstFileMissing) {
        const std::string first(kFirstScenario);
        const auto why = story.unreadable.find(first);
        const std::optional<FileError> problem = FileProblem(gameDir, first, kScenarioFileRole);
        // The reason from LoadStory is shown only when FileProblem does not report the file as
        // plainly missing.
        if (why != story.unreadable.end() && (!problem || problem->WhatCause() != FileError::Cause::Missing)) {
            report.Error(first, 0,
                         "the story's first scenario file cannot be read (" + why->second + "); Start would fail");
        } else {
            report.Error(first, 0, "the story's first scenario file is missing or cannot be read; Start would fail");
        }
    } else if (story.files.front().name != kFirstScenario) {
        report.Warning(story.files.front().name, 0,
                       "the first scenario file is found only as Windows finds names: the game opens it for '" +
                           std::string(kFirstScenario) + "'; rename it so, so that it does not depend on that");
    }
    CheckOpeningScreen(story, report);
#if ZANTERA_LINT_LAYOUT
    ClipCheck clipping;
#endif
    std::vector<std::string> order;
    for (const ScenarioFile& file : story.files) {
        order.push_back(file.name);
        CheckEncoding(file, report);
        CheckNulByte(file, report);
        CheckLabelTables(file, report);
        CheckEntryLines(file, report);
        CheckSteps(story, file, report);
        CheckFallThrough(file, report);
#if ZANTERA_LINT_LAYOUT
        clipping.CheckFile(file, report);
#endif
    }
    // filesRead counts every file reached, with or without problems.
    return {report.Sorted(order), story.files.size()};
}

}  // namespace zantera::lint
