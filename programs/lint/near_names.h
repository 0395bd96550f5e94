// "Did you mean": the written name nearest to a mistyped one, among the
// names that exist. Names are compared as bytes, letter case folded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantera::lint {

// The candidate closest to `written` by edits of single bytes (letter case
// costs nothing), when it is close enough to be a slip: one edit in a name
// of up to three bytes, two in one of up to eight, a third of a longer one.
// Ties go to the first candidate in the order given. Nothing when none is
// close.
// maxDistance, when given, is a tighter bound (a command's opcode: one slip).
std::optional<std::string> NearestName(std::string_view written, const std::vector<std::string_view>& candidates,
                                       std::size_t maxDistance = static_cast<std::size_t>(-1));

}  // namespace zantera::lint
