// The one way a file a story names is opened: found as the game finds names
// (letter case, "\" between folders, the name's encoding), read as PlainFile
// reads, held to the limit of its role, and named in errors as the story
// writes it, with the near names that exist when nothing of that name does.
//
// The files come from a StoryFiles source: today the story's folder, the
// current directory. Another source (an archive, say) stands in by
// implementing the same two calls; nothing that opens a story's file needs
// to know which source it reads.
#pragma once

#include <memory>
#include <string>

#include "base/plain_file.h"

namespace zantera {

class StoryFiles {
public:
    virtual ~StoryFiles() = default;
    // Opens the file the story names written, for role. Throws FileError.
    virtual PlainFile Open(const std::string& written, const FileRole& role) const = 0;
    // Where a library that opens files by path itself (music played from
    // its file as it goes, effects) finds the file; when nothing is found,
    // the name as written.
    virtual std::string PathOf(const std::string& written) const = 0;
};

// The files in the current directory, the story's folder while it plays.
class FolderStoryFiles final : public StoryFiles {
public:
    PlainFile Open(const std::string& written, const FileRole& role) const override;
    std::string PathOf(const std::string& written) const override;
};

// The source the story in play reads from; the folder unless another was
// put in place.
const StoryFiles& CurrentStoryFiles();
void UseStoryFiles(std::unique_ptr<StoryFiles> files);

// CurrentStoryFiles().Open: how the core and the media layer open a file a
// story names.
inline PlainFile OpenStoryFile(const std::string& written, const FileRole& role) {
    return CurrentStoryFiles().Open(written, role);
}

}  // namespace zantera
