// A story in an archive, set up as a folder's story is: its files from the
// archive, its progress and slots in the player's data folder (an archive is
// never written).
#pragma once

#include <memory>
#include <string>

#include "archive/story_archive.h"
#include "progress/progress_place.h"

namespace zantera {

struct ArchivedStory {
    std::shared_ptr<StoryArchive> archive;
    // "<folder or archive name>-<12 hex digits of the first scenario file's
    // digest>": the same story in a renamed or moved archive finds its
    // progress again.
    std::string id;
    // DataDirectory()/id: the progress file and the slots.
    std::string dataDirectory;
    // Progress in dataDirectory; a "Zantel.ini" in the archive seeds it as a
    // read-only story folder's does (copied once into dataDirectory/seed).
    ProgressPlace progress;
};

// Opens the archive (StoryArchive::Open) and sets up its story. Throws
// ScenarioError naming the archive.
ArchivedStory OpenArchivedStory(const std::string& path, const std::string& folder);

}  // namespace zantera
