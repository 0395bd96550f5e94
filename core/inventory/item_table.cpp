/*
 * Cuts item definition lines into entries and answers lookups and listings over the table's fixed
 * array of entries; nothing here resizes it.
 */
#include "inventory/item_table.h"

namespace zantera {

// E.g. "Key,Get,None,Opens a,b" gives Name "Key", Possession "Get", Usage "None", Description
// "Opens a,b".
ItemEntry CutItemLine(std::string_view line) {
    ItemEntry entry;
    std::string* fields[] = {&entry.Name, &entry.Possession, &entry.Usage};
    std::size_t start = 0;
    for (std::string* field : fields) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            *field = std::string(line.substr(start));
            return entry;  // the fields after a missing comma stay empty
        }
        *field = std::string(line.substr(start, comma - start));
        start = comma + 1;
    }
    entry.Description = std::string(line.substr(start));
    return entry;
}

std::optional<std::size_t> ItemTable::Find(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Name == name) return i;
    }
    return std::nullopt;
}

std::vector<std::string> ItemTable::HeldNames() const {
    std::vector<std::string> names;
    for (const ItemEntry& item : entries_) {
        // The first empty Name ends the listing, even when later entries are filled.
        if (item.Name.empty()) break;
        if (item.Possession == "Get") names.push_back(item.Name);
    }
    return names;
}

void ItemTable::Clear() {
    // i + 1 < size stops before the last index, so that entry keeps its contents.
    for (std::size_t i = 0; i + 1 < entries_.size(); ++i) entries_[i] = ItemEntry{};
}

}  // namespace zantera
