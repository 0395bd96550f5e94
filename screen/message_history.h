// Looking back at earlier messages (Page Up, the wheel): which entry of the
// story's message history the message area shows. The story is not touched;
// the window puts its own message and portrait back when the player returns.
#pragma once

#include <cstddef>
#include <optional>

namespace zantera {

class MessageHistory {
public:
    bool Browsing() const { return at_.has_value(); }
    // The entry shown, counted from the oldest.
    std::optional<std::size_t> At() const { return at_; }

    // One message further back. count: the entries the history holds now;
    // newestShown: the message area shows the newest entry, so looking back
    // begins before it. False when there is no earlier message to show.
    bool Back(std::size_t count, bool newestShown);
    // One message later; false when that passes the newest (or the one the
    // game shows): the player is back at the game.
    bool Forward();
    void Leave() { at_.reset(); }

private:
    std::optional<std::size_t> at_;
    std::size_t end_ = 0;  // one past the newest entry to look back at
};

}  // namespace zantera
