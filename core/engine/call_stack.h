// The sub calls pending: for each, the line its @ESB or @RTN goes back to.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/game_sizes.h"
#include "base/scenario_error.h"

namespace zantera {

// Holds at most kReturnCapacity calls; its depth never leaves 0 to that.
// Entries above the depth keep what they last held, as the story's authors
// may see them in a debugger.
class CallStack {
public:
    // Whether a call more would pass the capacity. A pick of the command
    // list asks first, to word its own error.
    bool Full() const { return static_cast<std::size_t>(depth_) == kReturnCapacity; }

    // Notes where the next return goes back to; a full stack refuses it.
    void Push(std::int32_t returnLine) {
        if (Full()) {
            throw ScenarioError("a sub call while " + std::to_string(kReturnCapacity) +
                                " calls are pending (the subs call each other without returning)");
        }
        stack_[static_cast<std::size_t>(depth_++)] = returnLine;
    }

    // Takes the latest call off and gives the line it goes back to.
    std::int32_t Pop() {
        if (depth_ == 0) throw ScenarioError("@ESB or @RTN with no sub call pending");
        return stack_[static_cast<std::size_t>(--depth_)];
    }

    // Drops every pending call (a game begun, a move to the next file).
    void Clear() { depth_ = 0; }

    // The pending calls, oldest first.
    std::vector<std::int32_t> Pending() const { return {stack_.begin(), stack_.begin() + depth_}; }
    // Puts pending calls in place, oldest first; refuses more than it holds.
    void Assign(const std::vector<std::int32_t>& pending) {
        if (pending.size() > kReturnCapacity) {
            throw ScenarioError("more than " + std::to_string(kReturnCapacity) + " sub calls pending");
        }
        std::copy(pending.begin(), pending.end(), stack_.begin());
        depth_ = static_cast<std::int32_t>(pending.size());
    }

    std::int32_t ReturnDepth() const { return depth_; }
    const std::array<std::int32_t, kReturnCapacity>& ReturnStack() const { return stack_; }

private:
    std::array<std::int32_t, kReturnCapacity> stack_{};
    std::int32_t depth_ = 0;
};

}  // namespace zantera
