// A story played from the archive it was handed around in (ZIP, LZH, 7-Zip,
// TAR, CAB), never unpacked to disk.
//
// The archive is listed once when it is opened, and held to rules that keep
// a hostile one harmless: every entry name stays inside the story (no "..",
// no absolute name, no drive letter), no links, no name twice, no more
// entries, folder depth or name length than a story could need, nothing
// encrypted. A file the story names is then unpacked on demand, at most its
// role's limit, into memory (a file with no name on any disk), and refused
// when it expands far beyond what it takes in the archive or when the
// archive has given out more than a whole story holds. Every refusal names
// the archive and the entry.
//
// Entry names are decoded as the name resolver decodes a folder's entries
// (UTF-8 where they are valid UTF-8, else code page 932) and a story's names
// are matched against them by the same rules (letter case, "\", full-width
// letters).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/plain_file.h"
#include "base/scenario_error.h"
#include "base/story_files.h"

namespace zantera {

// Limits of an archive; each lies far beyond what a story needs.
struct ArchiveLimits {
    std::size_t entries = 20000;   // files and folders listed
    std::size_t depth = 32;        // folders above a file
    std::size_t nameBytes = 1024;  // one entry's whole name
    // What an entry unpacks to, over what it takes in the archive: deflate,
    // the method of nearly every story's archive, cannot pass about 1030.
    std::uint64_t ratio = 1000;
    std::uint64_t ratioFloor = 16 << 20;           // entries that unpack to less are not held to the ratio
    std::uint64_t total = std::uint64_t{4} << 30;  // all that one archive may give out while it is open
};

class StoryArchive {
public:
    // Lists and checks the archive at path and finds the story in it: the
    // folder holding the first scenario file (the top, or a single folder);
    // with several such folders, `folder` names the one to play ("" when
    // the caller named none). Throws ScenarioError naming the archive (and
    // the entry) when it cannot be read, breaks a rule, holds no story, or
    // holds several and `folder` picks none of them.
    static std::unique_ptr<StoryArchive> Open(const std::string& path, const std::string& folder = {},
                                              const ArchiveLimits& limits = {});
    ~StoryArchive();

    // The stories' folders as the entries' names begin with them, each with
    // its separator at the end ("" for the top).
    const std::vector<std::string>& Stories() const { return stories_; }
    // The folder played, inside the archive, as in Stories().
    const std::string& Folder() const { return folder_; }
    const std::string& Path() const { return path_; }
    // One of the story's files: its entry's name as the archive holds it
    // (UTF-8 or code page 932 bytes, "/" or "\\" between folders), relative
    // to Folder(), which Read takes as it is; and the folders and the file
    // name it is made of, split as the name resolver splits a story's names.
    struct File {
        std::string name;
        std::vector<std::string> parts;
    };
    // The story's files, in the archive's order.
    std::vector<File> Files() const;

    // The entry a story's name (code page 932 bytes, relative to the story's
    // folder) stands for, by the name resolver's rules; the decoded entry
    // name relative to the story's folder, or nothing.
    std::optional<std::string> Find(std::string_view written) const;
    // The entry unpacked, at most maxBytes (else an error naming it, as a
    // file too large is named). Throws FileError (Missing when no entry
    // matches the name).
    std::string Read(std::string_view written, const FileRole& role);
    // The same, as an open file in memory.
    PlainFile Open(std::string_view written, const FileRole& role);
    // The same file by a path other libraries can open (in /proc/self/fd),
    // kept open while the archive is; the name itself when nothing matches.
    std::string PathOf(std::string_view written);

private:
    struct Entry {
        std::string name;        // decoded (code page 932), "/" between parts, from the archive's top
        std::uint64_t size = 0;  // as the header says
        std::size_t index = 0;   // position in the archive
    };
    StoryArchive() = default;
    void List();
    void ChooseStory(const std::string& folder);
    const Entry* EntryFor(std::string_view written) const;
    [[noreturn]] void Refuse(const std::string& entry, const std::string& reason) const;

    std::string path_;
    ArchiveLimits limits_;
    std::vector<Entry> entries_;
    // Folded name (relative to the story's folder) to entry.
    std::map<std::string, std::size_t> byFolded_;
    std::vector<std::string> stories_;
    std::string folder_;  // with its separator ("/" or "\\") at the end, unless it is the top
    std::uint64_t given_ = 0;
    // Files unpacked for PathOf, by entry.
    std::map<std::size_t, int> kept_;
};

// The story's files from an archive, for UseStoryFiles.
class ArchiveStoryFiles final : public StoryFiles {
public:
    explicit ArchiveStoryFiles(std::shared_ptr<StoryArchive> archive) : archive_(std::move(archive)) {}
    PlainFile Open(const std::string& written, const FileRole& role) const override;
    std::string PathOf(const std::string& written) const override;

private:
    std::shared_ptr<StoryArchive> archive_;
};

// Whether a command-line argument names an archive (by its extension, before
// any ":FOLDER"); then `path` and `folder` are set.
bool IsArchiveArgument(const std::string& argument, std::string& path, std::string& folder);

}  // namespace zantera
