#include "progress/snapshot.h"

#include <string>
#include <string_view>

namespace zantera {

std::string Snapshot::Caption() const {
    if (ChoiceMade == 0 && !shown.title.empty()) return shown.title;
    // The message begins with an empty line (@TXT); the first line with
    // anything on it says which message this was.
    std::string_view text = shown.message;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) return std::string(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

}  // namespace zantera
