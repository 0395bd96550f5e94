#include "engine/slot_load.h"

#include <exception>

#include "base/scenario_error.h"
#include "progress/snapshot_file.h"

namespace zantera {

std::vector<std::string> LoadSlot(Story& story, const std::string& dataDirectory, int slot, std::string_view storyId) {
    const Snapshot snapshot = ReadSlot(dataDirectory, slot, storyId);
    try {
        return story.RestoreSnapshot(snapshot);
    } catch (const std::exception& e) {
        // Such as "Cannot open file 'Sinario03.txt'": the player chose a slot,
        // not that file.
        throw ScenarioError("Cannot load the snapshot '" + SlotPath(dataDirectory, slot) + "' (slot " +
                            std::to_string(slot) + "): " + e.what());
    }
}

}  // namespace zantera
