// The story's state: what the lines of a scenario change as they run, under
// the names the story's authors know them by. The tables keep their fixed
// sizes (base/game_sizes.h): they bound what a scenario may hold.
//
// Only the command handlers change it (they are the story's friends);
// everyone else reads it through Story::State().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/game_sizes.h"
#include "engine/call_stack.h"
#include "engine/choice_menu.h"
#include "engine/label_table.h"
#include "engine/scenario_lines.h"
#include "inventory/item_table.h"

namespace zantera {

struct StoryState {
    std::optional<ScenarioLines> Scenario;  // absent until a game begins
    std::string ScenarioName;               // the name it was loaded by
    LabelTable<kTagCapacity> TagTable;
    LabelTable<kSubCapacity> SubTable;
    std::array<std::uint8_t, kFlagCount> Flags{};
    std::uint8_t ClickReceived = 0;
    std::uint8_t ChoiceMade = 0;
    std::int32_t CurrentLine = 0;
    CallStack Calls;     // ReturnStack and ReturnDepth
    ChoiceMenu Choices;  // ChoiceTargets, ChoiceCount and ChoiceBlockLine
    ItemTable Items;
    ItemEntry SelectedItem;
    // The line of the command whose click wait is pending (or was last).
    std::int32_t WaitLine = 0;
};

}  // namespace zantera
