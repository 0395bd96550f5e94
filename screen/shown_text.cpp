/*
 * Turns code page 932 scenario bytes into Qt text, either cut first to an element's limits or
 * decoded whole.
 */
#include "screen/shown_text.h"

#include "base/cp932.h"

namespace zantera {

QString ShownText(std::string_view bytes, ShownLimits limits) {
    return QString::fromStdString(Cp932ToUtf8(ShownBytes(bytes, limits)));
}

QString DecodedText(std::string_view bytes) { return QString::fromStdString(Cp932ToUtf8(bytes)); }

}  // namespace zantera
