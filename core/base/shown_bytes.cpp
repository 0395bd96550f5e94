/*
 * Keeps at most limits.lines lines, each cut by LeadingBytes to limits.lineBytes bytes without
 * splitting a double-byte character, and drops the rest.
 */
#include "base/shown_bytes.h"

#include "base/quoted.h"

namespace zantera {

std::string ShownBytes(std::string_view bytes, ShownLimits limits) {
    std::string kept;
    std::size_t lines = 0;
    for (std::size_t at = 0; lines < limits.lines; ++lines) {
        const std::size_t lf = bytes.find('\n', at);
        const std::string_view line = bytes.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
        kept.append(LeadingBytes(line, limits.lineBytes));
        if (lf == std::string_view::npos) break;
        if (lines + 1 < limits.lines) kept.push_back('\n');
        at = lf + 1;
    }
    return kept;
}

}  // namespace zantera
