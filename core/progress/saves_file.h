// The saves file: every save of a story as one file, to keep or to carry
// between the desktop game and the browser page, both ways. It is a tar file
// whose one folder is named by the story's content id (ContentStoryId),
// holding the data folder's own files: the progress file "Zantel.ini", the
// slots slot-0.zsav to slot-10.zsav and "read-messages".
//
// Loading one is all or nothing as far as checking goes: every slot must be
// a whole snapshot of this story (SameStory, by its own id or by its
// content id), else the file is refused naming the slot, and nothing
// changes. Its slots then replace the story's, its progress file's place
// replaces the story's, its read messages join the story's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "progress/progress_place.h"
#include "progress/read_messages.h"
#include "progress/snapshot.h"
#include "progress/snapshot_file.h"

namespace zantera {

// Far above what eleven slots, a progress file and a read-messages record
// take; a bigger file is not one of ours and is not read into memory.
inline constexpr std::uint64_t kMaxSavesFileBytes = (kSlotCount + 2) * kMaxSnapshotBytes;

// The name the page and the desktop give a story's saves file.
std::string SavesFileName(std::string_view contentId);

// The saves a story has, ready to be written as a saves file.
struct SavesToWrite {
    std::string bytes;  // the tar file
    int files = 0;      // how many files it holds (0: the story has no saves)
    // Slots left out because they do not load (damaged, another story's),
    // each naming the file and why.
    std::vector<std::string> leftOut;
};

// Every save of the story known as storyId, its slots in dataDirectory, its
// progress file at place; the slots are written out under contentId, as the
// page knows the story. Throws ScenarioError when the progress file or the
// read-messages record cannot be read.
SavesToWrite WriteSavesFile(const std::string& dataDirectory, const ProgressPlace& place, std::string_view storyId,
                            std::string_view contentId, std::int64_t now);

// A saves file read and checked whole.
struct SavesFile {
    std::vector<std::pair<int, Snapshot>> snapshots;  // by slot number, 0 the quick slot
    std::optional<std::string> next;                  // the progress file's [Game] Next
    std::optional<std::string> readMessages;
};

// Throws ScenarioError saying what is wrong (a slot of another story, naming
// it; a damaged or cut file; nothing of ours in it).
SavesFile ReadSavesFile(std::string_view bytes, std::string_view storyId, std::string_view contentId);

// Slots (0 to 10) of saves that are filled in dataDirectory now.
std::vector<int> SlotsItWouldReplace(const SavesFile& saves, const std::string& dataDirectory);

// Writes what saves holds: each slot replaced whole under storyId (so the
// story's own slot rules go on holding), the progress file's [Game] Next,
// the read messages joined. Throws ScenarioError naming the file that could
// not be written; the slots written before it stay.
void TakeSavesFile(const SavesFile& saves, const std::string& dataDirectory, const ProgressPlace& place,
                   std::string_view storyId, ReadMessages& read);

}  // namespace zantera
