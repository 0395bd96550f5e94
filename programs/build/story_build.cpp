/*
 * Walks a source folder, sorts each file into scenario, media or left behind by its relative name,
 * and fills a StoryBuild with the bytes to write, the names not taken and the problems met.
 * BuildStory first collects the names of plain files and skips litter folders. It sorts the names,
 * then reads each file in turn: scenario files are brought to code page 932 with CR LF line ends,
 * and media is copied unchanged. PartOf and the litter test depend only on the name, so they can
 * be called on their own.
 */
#include "programs/build/story_build.h"

#include <algorithm>
#include <filesystem>

#include "base/cp932.h"
#include "base/file_limits.h"
#include "base/plain_file.h"
#include "base/scenario_error.h"
#include "media/picture_kind.h"
#include "media/sound_formats.h"
#include "programs/lint/source_text.h"

namespace zantera::build {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    // Each byte goes through unsigned char because std::tolower is undefined for negative values
    // other than EOF; in the C locale bytes above 0x7F come back unchanged.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EndsWith(const std::string& s, std::string_view end) {
    // The size test comes first so that s.size() - end.size() cannot wrap: "a" against ".txt" is
    // false without comparing.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What no player needs: the game's own files of a play (the progress file,
// snapshot slots, a save's temporary file), editors' backups and swap files,
// the folders' litter of desktops and version control.
bool IsLitter(const std::string& relative) {
    // Every '/'-separated segment is tested, not just the last, so "x/.git/config" is litter
    // because of ".git" even though "config" is not.
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        const std::string lower = Lower(part);
        // Comparisons go through the lowered text, so "Thumbs.DB" and "__MACOSX" match; a leading
        // '.' or '#' counts in any segment.
        if (part.front() == '.' || part.front() == '#' || lower == "__macosx" || lower == "thumbs.db" ||
            lower == "desktop.ini") {
            return true;
        }
        start = end + 1;
    }
    // With no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole name is taken;
    // "a/b.BAK" gives "b.bak", which the suffix loop then matches.
    const std::string name = Lower(relative.substr(relative.find_last_of('/') + 1));
    for (const std::string_view end : {"~", ".swp", ".swo", ".bak", ".orig", ".tmp", ".zsav", ".lock"}) {
        if (EndsWith(name, end)) return true;
    }
    return name == "zantel.ini";
}

}  // namespace

Part PartOf(const std::string& relative) {
    // Litter is tested first so that "a/.cache/x.txt" stays behind instead of becoming a scenario.
    if (IsLitter(relative)) return Part::Left;
    const std::string lower = Lower(relative);
    // The test uses the lowered name, so "CH1.TXT" is a scenario too.
    if (EndsWith(lower, ".txt")) return Part::Scenario;
    if (PictureKindFromName(relative)) return Part::Media;
    const std::string extension = SoundExtension(relative);
    // An extension counts only if it is listed in kSoundFormats; a file whose extension
    // SoundExtension returns but the table lacks is left behind.
    if (!extension.empty() && std::any_of(kSoundFormats.begin(), kSoundFormats.end(),
                                          [&](const SoundFormat& f) { return f.extension == extension; })) {
        return Part::Media;
    }
    return Part::Left;
}

StoryBuild BuildStory(const std::string& sourceDir) {
    StoryBuild build;
    std::error_code ec;
    std::vector<std::string> names;
    // One error_code serves the iterator and every call in the body, so a failure in relative,
    // is_directory, is_symlink or is_regular_file also ends the walk and is reported once
    // afterwards.
    for (fs::recursive_directory_iterator it(sourceDir, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string relative = fs::relative(it->path(), sourceDir, ec).generic_string();
        if (it->is_directory(ec)) {
            // Disabling recursion keeps the iterator out of a litter folder, so nothing under it
            // is listed or reported as left.
            if (IsLitter(relative)) it.disable_recursion_pending();
            continue;
        }
        // Links, even to plain files, and other non-regular entries are noted as left during the
        // walk, so they come before the sorted names in left.
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) {
            build.left.push_back(relative + " (not a plain file)");
            continue;
        }
        names.push_back(relative);
    }
    if (ec) build.problems.push_back({"", 0, 0, "cannot list '" + sourceDir + "': " + ec.message()});
    // Sorting fixes the order of left and problems regardless of the order in which the directory
    // was listed.
    std::sort(names.begin(), names.end());
    for (const std::string& relative : names) {
        const Part part = PartOf(relative);
        if (part == Part::Left) {
            build.left.push_back(relative);
            continue;
        }
        const std::string path = (fs::path(sourceDir) / relative).string();
        std::string bytes;
        try {
            // Pictures and sounds alike are read under kMaxPictureFileBytes; scenario files use
            // kScenarioFileRole's limit.
            constexpr zantera::FileRole kMedia{"story file", "a story file", kMaxPictureFileBytes};
            PlainFile file(path, part == Part::Scenario ? kScenarioFileRole : kMedia);
            bytes = file.ReadAll();
        } catch (const ScenarioError& e) {
            build.problems.push_back({relative, 0, 0, Cp932ToUtf8(e.what())});
            continue;
        }
        if (part == Part::Media) {
            build.files[relative] = std::move(bytes);
            continue;
        }
        // A scenario file already in code page 932 is taken as it is, its
        // line ends made CR LF; one in UTF-8 is converted.
        const bool utf8 = lint::LooksLikeUtf8Source(bytes) || std::all_of(bytes.begin(), bytes.end(), [](char c) {
                              return static_cast<unsigned char>(c) < 0x80;
                          });
        // All-ASCII text counts as UTF-8 and takes the conversion path; text that looks like
        // neither UTF-8 nor valid CP932 is reported and left out of files.
        if (!utf8 && !IsValidCp932(bytes)) {
            build.problems.push_back(
                {relative, 0, 0, "the file is neither UTF-8 nor code page 932 (Shift_JIS): save it as UTF-8"});
            continue;
        }
        if (!utf8) {
            // Code page 932 already: its line ends only are made CR LF.
            std::string crlf;
            // About one sixteenth is reserved as headroom for LF growing to CR LF: 1600 bytes
            // reserve 1700.
            crlf.reserve(bytes.size() + bytes.size() / 16);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\r' || bytes[i] == '\n') {
                    crlf += "\r\n";
                    // A CR LF pair is consumed as one break, and a lone CR or LF becomes CR LF, so
                    // "a\rb\nc\r\n" becomes "a\r\nb\r\nc\r\n". A byte scan cannot split a
                    // double-byte character, because CP932 trail bytes are never below 0x40.
                    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
                } else {
                    crlf += bytes[i];
                }
            }
            build.files[relative] = std::move(crlf);
            continue;
        }
        lint::SourceText text = lint::FromUtf8Source(bytes);
        // Columns and lines from the conversion count from 0 and are reported from 1; the
        // converted text is still stored despite these problems.
        for (const lint::Unholdable& u : text.unholdable) {
            build.problems.push_back(
                {relative, u.line + 1, u.column + 1,
                 "the character '" + u.character + "' has no code page 932 (Shift_JIS) form: the game cannot show it"});
        }
        // A non-empty converted text always ends in CR LF; an empty one stays empty.
        if (!text.cp932.empty() && !EndsWith(text.cp932, "\r\n")) text.cp932 += "\r\n";
        build.files[relative] = std::move(text.cp932);
    }
    return build;
}

}  // namespace zantera::build
