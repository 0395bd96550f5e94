// A line the story sticks on: it is no command, not empty and not indented
// by four spaces, so every step looks at it again and nothing runs. The
// linter reports it; the window's author mode shows the same reason when a
// story it plays sticks there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "programs/lint/diagnostics.h"

namespace zantera::lint {

// What such a line is, in the words of both.
inline constexpr std::string_view kStuckLineText = "this line is no command, not empty and not indented by four spaces";

// Why a line that is no command stops the story, and the command the author
// may have meant (with the bytes to replace).
struct StuckReason {
    // " (...)": the likely slip and what to do, to follow kStuckLineText.
    std::string hint;
    std::optional<Suggestion> fix;
};

StuckReason StuckHint(std::string_view line);

}  // namespace zantera::lint
