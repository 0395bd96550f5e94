// One entry of the item table: four Shift_JIS texts.
#pragma once

#include <cstddef>
#include <string>

#include "base/game_sizes.h"

namespace zantera {

struct ItemEntry {
    std::string Name;
    // KEPT: "Get" means held; only that exact text counts.
    std::string Possession;
    // KEPT: "Used" or "None"; copied, never tested.
    std::string Usage;
    std::string Description;

    bool operator==(const ItemEntry&) const = default;
};

}  // namespace zantera
