// Files that scenario lines name: the game opens each name's bytes exactly,
// relative to the story's folder, so a blank at the end, a letter in the
// other case or a name saved in another encoding is another file.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/cp932.h"
#include "engine/line_bytes.h"
#include "tools/lint/lint_rules.h"

namespace zantera::lint {

namespace fs = std::filesystem;

namespace {

struct RoleText {
    const char* opcode;
    const char* what;         // "music file"
    const char* consequence;  // what play does when it is missing
    Severity missing;
};

// Gives each role its opcode, its wording and the severity of a missing file. Only a missing
// effect file is a warning, since play goes on in silence. The final return covers values outside
// the switch.
RoleText TextOf(FileRole role) {
    switch (role) {
    case FileRole::Music:
        return {"@BGM", "music file", "the story would stop with an error", Severity::Error};
    case FileRole::Effect:
        return {"@SEM", "effect file", "it would play as silence", Severity::Warning};
    case FileRole::Picture:
        return {"@BGS", "picture file", "the story would stop with an error", Severity::Error};
    case FileRole::Sheet:
        return {"@BL1", "picture sheet", "the story would stop with an error", Severity::Error};
    case FileRole::NextScenario:
        return {"@NXT", "next scenario file", "the story would stop with an error", Severity::Error};
    case FileRole::SavedScenario:
        return {"@SAV", "scenario file to continue from", "Continue would fail", Severity::Error};
    }
    return {"", "", "", Severity::Error};
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char keeps code page 932 bytes above 127 inside tolower's allowed
    // range.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Why an author may believe the file is there.
std::string MissingHint(const std::string& gameDir, std::string_view name) {
    // Tries three guesses in turn, and the first that finds a file wins: the name trimmed, the
    // name as UTF-8 bytes, then a file in the same folder differing only in letter case.
    const std::string trimmed(Trim(name));
    if (trimmed.size() != name.size() && StoryFileExists(gameDir, trimmed)) {
        return " (" + Quote(trimmed) + " without the blanks is there)";
    }
    const std::string utf8 = Cp932ToUtf8(name);
    // The decoded text differs only when the name holds non-ASCII bytes.
    if (utf8 != name && StoryFileExists(gameDir, utf8)) {
        return " (a file of that name saved in UTF-8 is there, but the game opens the name's code page 932 bytes)";
    }
    const fs::path path = fs::path(gameDir) / fs::path(std::string(name));
    std::error_code ec;
    const std::string wanted = AsciiLower(path.filename().string());
    // The error_code form ends the loop quietly when the folder is missing or unreadable. The
    // first match in directory order is the one named.
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // The exact spelling is skipped, since that one has just failed to open.
        if (AsciiLower(candidate) == wanted && candidate != path.filename().string()) {
            return " (there is " + Quote(candidate) + ", but letter case counts)";
        }
    }
    return "";
}

}  // namespace

void CheckNamedFile(const StoryModel& story, const ScenarioFile& file, std::size_t line, FileRole role,
                    std::string_view name, Report& report) {
    const RoleText text = TextOf(role);
    // An empty name gets the role's missing severity and no further checks.
    if (name.empty()) {
        report.Add(file.name, line + 1, text.missing,
                   std::string(text.opcode) + " names no file; " + text.consequence);
        return;
    }
    // With "a.ogg  " (size 7) the last non-blank is at 4, so 7 - 5 = 2. A name of only blanks
    // gives npos, which wraps to 0 on + 1, so the whole name counts as blanks.
    const std::size_t blanksAtEnd = name.size() - (name.find_last_not_of(" \t") + 1);
    // Trailing blanks are tested before leading ones, so a name with both gets only the trailing
    // warning.
    if (Trim(name).empty()) {
        // Only blanks: reported as a missing file below.
    } else if (blanksAtEnd > 0) {
        report.Warning(file.name, line + 1,
                       std::string(text.what) + " name " + Quote(name) +
                           " ends in blanks; they are part of the name the game opens");
    } else if (name.front() == ' ' || name.front() == '\t') {
        report.Warning(file.name, line + 1,
                       std::string(text.what) + " name " + Quote(name) +
                           " begins with a blank; only one byte separates the name from " + text.opcode +
                           ", the rest is part of the name");
    }
    // The sound format check runs whether or not the file exists.
    if (role == FileRole::Music || role == FileRole::Effect) {
        CheckSoundFormat(file, line, role == FileRole::Music, name, report);
    }
    // Existence goes through name resolution. The folder and readability tests below look at the
    // name joined to the folder exactly as written.
    if (StoryFileExists(story.gameDir, std::string(name))) return;
    std::error_code ec;
    const fs::path path = fs::path(story.gameDir) / fs::path(std::string(name));
    std::string what = " is missing; ";
    // With an error_code these return false on failure, which leaves " is missing; ".
    if (fs::is_directory(path, ec)) {
        what = " is a folder, not a file; ";
    } else if (fs::exists(path, ec)) {
        what = " cannot be read; ";
    }
    // MissingHint returns an empty string when none of its guesses finds a file, so nothing is
    // appended then.
    report.Add(file.name, line + 1, text.missing,
               std::string(text.what) + " " + Quote(name) + what + text.consequence +
                   MissingHint(story.gameDir, name));
}

}  // namespace zantera::lint
