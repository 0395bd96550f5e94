// One entry of the item table: four Shift_JIS texts.
#pragma once

#include <cstddef>
#include <string>

#include "base/game_sizes.h"

namespace zantera {

struct ItemEntry {
    std::string Name;
    std::string Possession;  // "Get" means held; only that exact text counts
    std::string Usage;       // "Used" or "None"; copied, never tested
    std::string Description;

    bool operator==(const ItemEntry&) const = default;
};

}  // namespace zantera
