// A snapshot: everything needed to go on with a game exactly where it
// stands at a click wait or a choice wait. The story captures and restores
// it; progress/snapshot_file.h stores it in a slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/game_sizes.h"
#include "inventory/item_entry.h"
#include "progress/scene_pixels.h"
#include "progress/shown_state.h"

namespace zantera {

struct Snapshot {
    // Filled in by whoever stores it: the story it belongs to and when.
    std::string storyId;
    std::int64_t savedAt = 0;  // seconds since 1970, UTC

    std::string scenarioName;          // as the story named the file
    std::uint64_t scenarioDigest = 0;  // ScenarioDigest() of its lines then
    std::int32_t CurrentLine = 0;
    std::uint8_t ClickReceived = 1;
    std::uint8_t ChoiceMade = 1;
    std::int32_t WaitLine = 0;
    std::array<std::uint8_t, kFlagCount> Flags{};
    std::vector<std::int32_t> ReturnStack;   // the pending calls, oldest first
    std::vector<std::string> ChoiceTargets;  // one for each row offered now
    std::int32_t ChoiceBlockLine = 0;
    std::array<ItemEntry, kItemCapacity> Items;
    ItemEntry SelectedItem;
    ShownState shown;                  // with the message history
    std::optional<ScenePixels> scene;  // from the host

    // What a list of slots names the moment by: at a choice the command
    // list's title, otherwise the first line of the message shown.
    std::string Caption() const;
};

}  // namespace zantera
