// The item table: how a definition line is cut, how a name is looked up, and
// which items the listings show.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/item_entry.h"

namespace zantera {

// Cuts a definition line byte by byte at its first three commas; nothing is
// trimmed and later commas belong to the description.
ItemEntry CutItemLine(std::string_view line);

// The first entry whose Name equals name. An empty Name does not end the
// search: every one of the 100 entries is looked at.
std::optional<std::size_t> FindItem(const std::array<ItemEntry, kItemCapacity>& items, std::string_view name);

// The names of the held items ("Get"), in table order, up to the first
// empty Name (or all 100 entries when every name is filled).
std::vector<std::string> HeldItemNames(const std::array<ItemEntry, kItemCapacity>& items);

}  // namespace zantera
