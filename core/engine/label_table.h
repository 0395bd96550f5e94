// A table of the labels of one kind (@TAG or @SUB) that a scenario file
// defines, in the order of their lines.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scenario_lines.h"

namespace zantera {

// Holds at most Capacity entries. A lookup sees only the entries the current
// file wrote, so a name that file does not define is an error rather than a
// jump into a file that is no longer loaded; the entries above keep what
// earlier files left in them.
template <std::size_t Capacity>
class LabelTable {
public:
    // Writes the file's labels from entry 0 upward. The load has refused a
    // file with more labels than the table holds.
    void Index(const std::vector<LabelEntry>& labels) {
        std::copy(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(std::min(labels.size(), Capacity)),
                  entries_.begin());
        count_ = std::min(labels.size(), Capacity);
    }

    // The first of the current file's entries with that name. KEPT: the
    // earliest label wins; a later one of the same name is never reached.
    std::optional<std::size_t> Find(std::string_view name) const {
        for (std::size_t i = 0; i < count_; ++i) {
            if (entries_[i].Name == name) return i;
        }
        return std::nullopt;
    }

    // How many entries the current file wrote.
    std::size_t Count() const { return count_; }
    const LabelEntry& operator[](std::size_t i) const { return entries_[i]; }

private:
    std::array<LabelEntry, Capacity> entries_;
    std::size_t count_ = 0;
};

}  // namespace zantera
