#include "archive/archived_story.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "base/digest.h"
#include "base/file_limits.h"
#include "progress/progress_file.h"

namespace zantera {

namespace {

std::string Hex12(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return std::string(text).substr(0, 12);
}

// What a name is called in a folder name: its last part, without the
// archive's extension, with nothing that would split or hide a path.
std::string NamePart(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    for (char& c : name) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    return name.empty() || name == "." || name == ".." ? std::string("story") : name;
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
    story.id = NamePart(inside.empty() ? path : inside.substr(0, inside.size() - 1)) + "-" + Hex12(DigestOf(first));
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
