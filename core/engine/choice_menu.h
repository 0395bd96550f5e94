// The command list a @CMD offers: for each row, the @SUB label a pick of it
// calls, and the @CMD line the rows came from.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/game_sizes.h"
#include "base/scenario_error.h"

namespace zantera {

// Holds at most kChoiceCapacity rows. Rows count as offered only once the
// whole block has been read: a block that fails half way offers none.
class ChoiceMenu {
public:
    // While a block is read: the target of its row number `row`. A row past
    // the capacity is refused.
    void SetTarget(std::size_t row, std::string target) {
        if (row >= kChoiceCapacity) {
            throw ScenarioError("the command list has more than " + std::to_string(kChoiceCapacity) + " entries");
        }
        targets_[row] = std::move(target);
    }
    // The block's first `rows` rows are offered now.
    void Offer(std::size_t rows, std::int32_t blockLine) {
        count_ = std::min(rows, kChoiceCapacity);
        blockLine_ = blockLine;
    }
    // Nothing is offered (a pick taken, a block begun).
    void Withdraw() { count_ = 0; }

    // The target of an offered row; null for a row that is not offered.
    const std::string* Target(int row) const {
        if (row < 0 || static_cast<std::size_t>(row) >= count_) return nullptr;
        return &targets_[static_cast<std::size_t>(row)];
    }
    // The line of a row's entry in the block.
    std::int64_t EntryLine(int row) const { return std::int64_t{blockLine_} + 1 + row; }

    // The targets offered now, in row order.
    std::vector<std::string> Offered() const {
        return {targets_.begin(), targets_.begin() + static_cast<std::ptrdiff_t>(count_)};
    }
    // Offers a snapshot's rows; refuses more than it holds.
    void Assign(const std::vector<std::string>& targets, std::int32_t blockLine) {
        if (targets.size() > kChoiceCapacity) {
            throw ScenarioError("a command list of more than " + std::to_string(kChoiceCapacity) + " entries");
        }
        std::copy(targets.begin(), targets.end(), targets_.begin());
        Offer(targets.size(), blockLine);
    }

    std::size_t ChoiceCount() const { return count_; }
    std::int32_t ChoiceBlockLine() const { return blockLine_; }
    const std::array<std::string, kChoiceCapacity>& ChoiceTargets() const { return targets_; }

private:
    std::array<std::string, kChoiceCapacity> targets_;
    std::size_t count_ = 0;
    std::int32_t blockLine_ = 0;
};

}  // namespace zantera
