// Where the linter reads a story's files from: a folder, or anything else
// that finds names as the game finds them (an archive, the files of the
// story in play). Every file the story model and the checks open comes
// through here, so a story is linted alike wherever it lies.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/name_resolver.h"
#include "base/plain_file.h"

namespace zantera::lint {

class StorySource {
public:
    virtual ~StorySource() = default;
    // How a name the story writes (code page 932 bytes) is found; `found`
    // is the entry's own name when it differs, relative to the story.
    virtual ResolvedName Resolve(std::string_view written) const = 0;
    // The file found for the name, held to role's limit. Throws FileError.
    virtual PlainFile Open(std::string_view written, const FileRole& role) const = 0;
    // A remark on a name not found (see MissingNameHint), or "".
    virtual std::string MissingHint(std::string_view written) const = 0;
    // The names in the story's own folder, for "did you mean"; more than
    // `limit` of them only when there are more.
    virtual std::vector<std::string> TopNames(std::size_t limit) const = 0;
};

// A story's folder, by its path ("" or "." for the current one).
std::shared_ptr<const StorySource> FolderSource(const std::string& folder);

// The files of the story in play (CurrentStoryFiles: its folder as the
// current directory, or the archive put in its place).
std::shared_ptr<const StorySource> PlayedStorySource();

}  // namespace zantera::lint
