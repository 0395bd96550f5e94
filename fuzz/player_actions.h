// The player's actions of a fuzz input: one byte each, taken in order from a
// part of the input; 0 once they are used up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/story.h"

namespace zantera::fuzz {

class Actions {
public:
    Actions(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Next() { return Empty() ? 0 : data_[pos_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Thrown inside a modal wait that has no action left to end it.
struct OutOfActions {};

// Answers the page or dialog a line holds the story at, as the player
// would. `next()` is the player's next answer inside a box (presses in
// between are its business); the end-of-game box closes at the first answer
// `closes` accepts; the item dialog is closed by an odd answer (or when it
// offers no row), else it takes the row the answer names.
template <class Next, class Closes>
StepResult AnswerLineWait(Story& story, StoryWait wait, Next&& next, Closes&& closes) {
    switch (wait) {
    case StoryWait::Page: return story.PageShown();
    case StoryWait::FinishBox:
        while (!closes(next())) {}
        story.FinishClosed();
        break;
    case StoryWait::ItemDialog: {
        const std::vector<std::string>& rows = story.ItemRows();
        const std::uint8_t a = next();
        if (a & 1 || rows.empty()) {
            story.ItemChosen(std::nullopt);
        } else {
            story.ItemChosen(rows[(a >> 1) % rows.size()]);
        }
        break;
    }
    case StoryWait::Nothing:
    case StoryWait::Click:
    case StoryWait::Pick: break;
    }
    return {StepKind::RanLine, StoryWait::Nothing, story.State().CurrentLine, nullptr};
}

}  // namespace zantera::fuzz
