// A picture file's bytes and its kind, as the scenario names it: read byte
// for byte whatever decodes it afterwards (Qt's readers in the native
// build, the runner's own under node).
#include "media/picture_bytes.h"

#include "base/file_limits.h"
#include "base/quoted.h"
#include "base/scenario_error.h"
#include "base/story_files.h"

namespace zantera {

// The name is used as the scenario wrote it, no trimming, and found as the
// game finds every name a story writes (base/story_files.h). Errors name it
// as written.
std::string ReadPictureBytes(const std::string& fileName) {
    PlainFile file = OpenStoryFile(fileName, kPictureFileRole);
    return file.ReadAll();
}

PictureKind PictureKindOf(const std::string& fileName) {
    const std::optional<PictureKind> kind = PictureKindFromName(fileName);
    if (!kind) {
        throw ScenarioError("Picture file " + Quoted(fileName) + " is of no known kind: its name must end in " +
                            std::string(kPictureExtensions));
    }
    return *kind;
}

}  // namespace zantera
