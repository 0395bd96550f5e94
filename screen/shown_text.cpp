#include "screen/shown_text.h"

#include <string>

#include "base/cp932.h"
#include "base/quoted.h"

namespace zantera {

QString ShownText(std::string_view bytes, ShownLimits limits) {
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
    return QString::fromStdString(Cp932ToUtf8(kept));
}

QString DecodedText(std::string_view bytes) { return QString::fromStdString(Cp932ToUtf8(bytes)); }

}  // namespace zantera
