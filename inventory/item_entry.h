// One entry of the item table: four Shift_JIS texts.
#pragma once

#include <cstddef>
#include <string>

namespace zantera {

// The size of the item table: a story holds at most this many items.
inline constexpr std::size_t kItemCapacity = 100;

struct ItemEntry {
    std::string Name;
    std::string Possession;  // "Get" means held; only that exact text counts
    std::string Usage;       // "Used" or "None"; copied, never tested
    std::string Description;

    bool operator==(const ItemEntry&) const = default;
};

}  // namespace zantera
