#include "programs/lint/near_names.h"

#include <algorithm>
#include <cstddef>

#include "base/edit_distance.h"

namespace zantera::lint {

namespace {

std::string Folded(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// Whether b is a with two neighbouring bytes swapped: one slip of the
// fingers, though it takes two edits.
bool Swapped(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
}

}  // namespace

std::optional<std::string> NearestName(std::string_view written, const std::vector<std::string_view>& candidates,
                                       std::size_t maxDistance) {
    // A slip of a byte in a short name, two in a longer one (a swapped pair
    // costs two), a third of a long one.
    const std::size_t limit = std::min(maxDistance, written.size() <= 3   ? 1
                                                    : written.size() <= 8 ? 2
                                                                          : written.size() / 3);
    const std::string key = Folded(written);
    std::optional<std::string> best;
    std::size_t bestDistance = limit + 1;
    bool bestOnlyCase = false;
    for (const std::string_view candidate : candidates) {
        if (candidate == written) continue;
        const std::string folded = Folded(candidate);
        const std::size_t d = Swapped(key, folded) ? std::min<std::size_t>(1, limit) : EditDistance(key, folded, limit);
        // Of two at the same distance, one that differs only in letter case
        // is the likelier slip.
        const bool onlyCase = d == 0;
        if (d < bestDistance || (d == bestDistance && onlyCase && !bestOnlyCase)) {
            best = std::string(candidate);
            bestDistance = d;
            bestOnlyCase = onlyCase;
        }
    }
    return best;
}

}  // namespace zantera::lint
