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

// The story's Items: always the 100 entries, empty ones included, which
// @IIZ fills from entry 0 and the item commands change by name.
class ItemTable {
public:
    // The first entry whose Name equals name. An empty Name does not end the
    // search: every one of the 100 entries is looked at.
    std::optional<std::size_t> Find(std::string_view name) const;
    // The names of the held items ("Get"), in table order, up to the first
    // empty Name (or all 100 entries when every name is filled).
    std::vector<std::string> HeldNames() const;
    // @ICL: entries 0 to 98 emptied; the last entry keeps what it holds.
    void Clear();

    ItemEntry& operator[](std::size_t i) { return entries_[i]; }
    const ItemEntry& operator[](std::size_t i) const { return entries_[i]; }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    static constexpr std::size_t size() { return kItemCapacity; }

    const std::array<ItemEntry, kItemCapacity>& Entries() const { return entries_; }
    void Assign(const std::array<ItemEntry, kItemCapacity>& entries) { entries_ = entries; }

private:
    std::array<ItemEntry, kItemCapacity> entries_;
};

}  // namespace zantera
