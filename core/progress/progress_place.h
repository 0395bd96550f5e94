// Where a story's progress file lives.
//
// A story was shipped with its own copy of the program in its own folder, so
// its progress file lay in the story's folder; it still does. A story the
// player cannot write to (installed under /usr, on a read-only medium) keeps
// its progress in the player's data folder instead, one folder per story.
#pragma once

#include <string>

#include "progress/story_id.h"

namespace zantera {

struct ProgressPlace {
    // Where @SAV writes, and where Continue reads first.
    std::string directory;
    // Read when `directory` holds no progress file yet, and kept as the base
    // of the first write there: the story's own folder when the player
    // cannot write it, so a progress file that came with the story (or from
    // a Windows machine) continues. Empty when there is no such folder.
    std::string seedDirectory;
};

// A fixed folder for both (the runner's --progress-dir).
ProgressPlace FixedProgressPlace(const std::string& directory);

// The story's folder when the player can write there (or its progress file
// is already writable there), else the story's data folder.
ProgressPlace ProgressPlaceForStory(const std::string& storyDirectory);

// $XDG_DATA_HOME/zantera, or ~/.local/share/zantera.
std::string DataDirectory();

// The data folder of one story: DataDirectory()/StoryId(storyDirectory).
std::string StoryDataDirectory(const std::string& storyDirectory);

}  // namespace zantera
