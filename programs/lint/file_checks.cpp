// Files that scenario lines name: the game finds each name relative to the
// story's folder as Windows would (letter case, "\\" between folders, a
// Japanese name stored as code page 932 or UTF-8), so such a name plays;
// but a blank at the end is part of the name.
#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "base/cp932.h"
#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"
#include "programs/lint/near_names.h"

namespace zantera::lint {

namespace {
bool IsUtf8Text(std::string_view s) {
    // A name on disk that reads as UTF-8 and holds more than ASCII.
    std::string back;
    const bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && Utf8ToCp932(s, back);
}
}  // namespace

std::string QuoteOnDisk(std::string_view name) {
    return IsUtf8Text(name) ? "'" + std::string(name) + "'" : Quote(name);
}

namespace {

struct RoleText {
    const char* opcode;
    const char* what;         // "music file"
    const char* consequence;  // what play does when it is missing
    Severity missing;
};

RoleText TextOf(FileRole role) {
    switch (role) {
    case FileRole::Music: return {"@BGM", "music file", "the story would stop with an error", Severity::Error};
    case FileRole::Effect: return {"@SEM", "effect file", "it would play as silence", Severity::Warning};
    case FileRole::Picture: return {"@BGS", "picture file", "the story would stop with an error", Severity::Error};
    case FileRole::Sheet: return {"@BL1", "picture sheet", "the story would stop with an error", Severity::Error};
    case FileRole::NextScenario:
        return {"@NXT", "next scenario file", "the story would stop with an error", Severity::Error};
    case FileRole::SavedScenario:
        return {"@SAV", "scenario file to continue from", "Continue would fail", Severity::Error};
    }
    return {"", "", "", Severity::Error};
}

// Why the game finds a name that is not the entry's exact bytes.
std::string HowFound(std::string_view written, const std::string& found) {
    std::vector<std::string> ways;
    if (written.find('\\') != std::string_view::npos) ways.emplace_back("'\\' between folders");
    if (IsUtf8Text(found)) ways.emplace_back("a name stored in UTF-8");
    std::string slashed(written);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (!IsUtf8Text(found) && slashed != found) ways.emplace_back("other letter case");
    std::string text;
    for (std::size_t i = 0; i < ways.size(); ++i) text += (i == 0 ? "" : ", ") + ways[i];
    return text;
}

// Why an author may believe the file is there.
std::string MissingHint(const StorySource& source, std::string_view name) {
    const std::string trimmed(Trim(name));
    if (trimmed.size() != name.size() && StoryFileExists(source, trimmed)) {
        return " (" + Quote(trimmed) + " without the blanks is there)";
    }
    return Cp932ToUtf8(source.MissingHint(name));
}

// The largest file the game reads for the line.
zantera::FileRole LimitOf(FileRole role, std::string_view name) {
    constexpr const zantera::FileRole& kPicture = kPictureFileRole;
    switch (role) {
    case FileRole::Music: return HasMidiName(name) ? kMidiFileRole : kMusicFileRole;
    case FileRole::Effect: return kEffectFileRole;
    case FileRole::Picture:
    case FileRole::Sheet: return kPicture;
    case FileRole::NextScenario:
    case FileRole::SavedScenario: break;
    }
    return kScenarioFileRole;
}

// Why the game could not read the named file, as it would open it.
std::optional<FileError> ProblemOf(const StoryModel& story, FileRole role, std::string_view name) {
    if (role == FileRole::NextScenario || role == FileRole::SavedScenario) {
        // A scenario file that failed as the linter read it whole.
        if (const auto it = story.unreadable.find(std::string(name)); it != story.unreadable.end()) {
            const std::optional<FileError>& opened = story.Problem(name, LimitOf(role, name));
            return opened ? opened : FileError(it->second, FileError::Cause::Other, it->second);
        }
    }
    return story.Problem(name, LimitOf(role, name));
}

// How a name leaves the story's folder, or null when it stays inside.
const char* LeavesFolder(std::string_view name) {
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return "is an absolute path";
    // A drive letter is ASCII: the check does not depend on the locale.
    const auto letter = static_cast<unsigned char>(name.empty() ? 0 : name[0] | 0x20);
    if (name.size() >= 2 && letter >= 'a' && letter <= 'z' && name[1] == ':') {
        return "names a drive";
    }
    int depth = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return "leaves the story's folder ('..')";
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return nullptr;
}

// The entry of the story's folder nearest to a name that is not there, for
// a name without folders: the likely slip, to offer as the fix.
std::optional<std::string> NearFileName(const StorySource& source, std::string_view name) {
    if (name.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
    constexpr std::size_t kMostEntries = 10000;
    std::vector<std::string> entries = source.TopNames(kMostEntries);
    if (entries.size() > kMostEntries) return std::nullopt;  // a folder that large is no story's
    std::sort(entries.begin(), entries.end());
    std::vector<std::string_view> candidates(entries.begin(), entries.end());
    return NearestName(name, candidates);
}

void CheckNamedFileOnce(const StoryModel& story, const ScenarioFile& file, std::size_t line, FileRole role,
                        std::string_view name, Report& report);

}  // namespace

void CheckNamedFile(const StoryModel& story, const ScenarioFile& file, std::size_t line, FileRole role,
                    std::string_view name, Report& report) {
    const auto key = std::make_tuple(static_cast<int>(role), name);
    if (story.cleanNames.find(key) != story.cleanNames.end()) return;
    const std::size_t offered = report.Offered();
    CheckNamedFileOnce(story, file, line, role, name, report);
    if (report.Offered() == offered) story.cleanNames.emplace(static_cast<int>(role), std::string(name));
}

namespace {

void CheckNamedFileOnce(const StoryModel& story, const ScenarioFile& file, std::size_t line, FileRole role,
                        std::string_view name, Report& report) {
    const RoleText text = TextOf(role);
    if (name.empty()) {
        report.Add(Rule::FileMissing, file.name, line + 1, text.missing,
                   std::string(text.opcode) + " names no file; " + text.consequence);
        return;
    }
    if (const char* how = LeavesFolder(name)) {
        report.Warning(Rule::FileOutsideStory, file.name, line + 1,
                       std::string(text.what) + " " + Quote(name) + " " + how +
                           ": a story handed to players holds only its own folder, so the file would be missing "
                           "for them",
                       6);
    }
    const std::size_t blanksAtEnd = name.size() - (name.find_last_not_of(" \t") + 1);
    if (Trim(name).empty()) {
        // Only blanks: reported as a missing file below.
    } else if (blanksAtEnd > 0) {
        report.Warning(Rule::FileNameBlanks, file.name, line + 1,
                       std::string(text.what) + " name " + Quote(name) +
                           " ends in blanks; they are part of the name the game opens",
                       6);
    } else if (name.front() == ' ' || name.front() == '\t') {
        report.Warning(Rule::FileNameBlanks, file.name, line + 1,
                       std::string(text.what) + " name " + Quote(name) +
                           " begins with a blank; only one byte separates the name from " + text.opcode +
                           ", the rest is part of the name",
                       6);
    }
    if (role == FileRole::Music || role == FileRole::Effect) {
        CheckSoundFormat(file, line, role == FileRole::Music, name, report);
    }
    const std::optional<FileError> problem = ProblemOf(story, role, name);
    const ResolvedName& resolved = story.Resolved(name);
    // zantera-build writes a name stored in UTF-8 as its code page 932
    // bytes, so in its sources only the other ways of folding count.
    const bool buildRenames =
        story.utf8Sources && IsUtf8Text(resolved.found) && HowFound(name, resolved.found) == "a name stored in UTF-8";
    if (resolved.match == NameMatch::Folded && !problem && !buildRenames) {
        std::string advice =
            IsUtf8Text(resolved.found)
                ? "rename the file to the name's code page 932 bytes, so that it does not depend on that"
                : "write the name exactly as " + QuoteOnDisk(resolved.found) + ", so that it does not depend on that";
        Diagnostic d{file.name,
                     line + 1,
                     Severity::Warning,
                     std::string(text.what) + " " + Quote(name) + " is found only as Windows finds names (" +
                         HowFound(name, resolved.found) + "): the game opens " + QuoteOnDisk(resolved.found) + "; " +
                         advice,
                     Rule::FileNameCase,
                     6,
                     std::nullopt};
        if (!IsUtf8Text(resolved.found)) d.fix = Suggestion{6, name.size(), resolved.found};
        report.Add(std::move(d));
    }
    if (!resolved.alsoMatching.empty() && !problem) {
        std::string others;
        for (const std::string& other : resolved.alsoMatching) others += ", " + QuoteOnDisk(other);
        report.Warning(Rule::FileNameAmbiguous, file.name, line + 1,
                       std::string(text.what) + " " + Quote(name) + " matches several entries that differ only in " +
                           "letter case or encoding (" + QuoteOnDisk(resolved.found) + others + "); the game takes " +
                           QuoteOnDisk(resolved.found),
                       6);
    }
    if (!problem) {
#if ZANTERA_LINT_FILE_HEADERS
        CheckFileContent(story, file, line, role, name, report);
#endif
        return;
    }
    Severity severity = text.missing;
    std::string what = " is missing; ";
    std::string hint;
    switch (problem->WhatCause()) {
    case FileError::Cause::Missing: hint = MissingHint(*story.source, name); break;
    case FileError::Cause::Folder: what = " is a folder, not a file; "; break;
    case FileError::Cause::NotPlain: what = " is not a plain file (a pipe or a device); "; break;
    case FileError::Cause::TooLarge:
        // Refused even where a missing file would be silence.
        what = " is too large (" + problem->Reason() + "); ";
        severity = Severity::Error;
        break;
    case FileError::Cause::Other: what = " cannot be read (" + problem->Reason() + "); "; break;
    }
    Diagnostic d{file.name,
                 line + 1,
                 severity,
                 std::string(text.what) + " " + Quote(name) + what +
                     (severity == text.missing ? text.consequence : "the story would stop with an error") + hint,
                 problem->WhatCause() == FileError::Cause::TooLarge ? Rule::FileRefused : Rule::FileMissing,
                 6,
                 std::nullopt};
    if (problem->WhatCause() == FileError::Cause::Missing) {
        if (std::optional<std::string> near = NearFileName(*story.source, name)) {
            d.fix = Suggestion{6, name.size(), std::move(*near)};
        }
    }
    report.Add(std::move(d));
}

}  // namespace

}  // namespace zantera::lint
