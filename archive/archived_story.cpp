#include "archive/archived_story.h"

#include <sys/stat.h>

#include <fstream>

#include "base/file_limits.h"
#include "progress/progress_file.h"
#include "progress/story_id.h"

namespace zantera {

namespace {

// What a story is called in its id: the last part of the name, without the
// archive's extension.
std::string NamePart(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

void MakeFolders(const std::string& directory) {
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        ::mkdir(directory.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
}

}  // namespace

ArchivedStory OpenArchivedStory(const std::string& path, const std::string& folder) {
    ArchivedStory story;
    story.archive = StoryArchive::Open(path, folder);
    const std::string first = story.archive->Read(kFirstScenario, kScenarioFileRole);
    const std::string& inside = story.archive->Folder();
    story.id = ContentStoryId(NamePart(inside.empty() ? path : inside.substr(0, inside.size() - 1)), first);
    story.dataDirectory = DataDirectory() + "/" + story.id;
    story.progress.directory = story.dataDirectory;
    MakeFolders(story.dataDirectory);
    if (story.archive->Find(kProgressFileName)) {
        // The seed is read whenever the data folder holds no progress file
        // of its own yet; a copy of it lies in the data folder, never beside
        // the archive.
        const std::string seed = story.dataDirectory + "/seed";
        MakeFolders(seed);
        const std::string bytes = story.archive->Read(kProgressFileName, kProgressFileRole);
        std::ofstream(seed + "/" + std::string(kProgressFileName), std::ios::binary | std::ios::trunc) << bytes;
        story.progress.seedDirectory = seed;
    }
    return story;
}

}  // namespace zantera
