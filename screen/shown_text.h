// Scenario text as an element of the screen shows it: cut to what the
// element can show (base/shown_bytes.h, the page cuts it alike), then
// decoded from code page 932.
#pragma once

#include <QString>
#include <string_view>

#include "base/shown_bytes.h"

namespace zantera {

QString ShownText(std::string_view bytes, ShownLimits limits);

// Scenario bytes decoded whole, for the boxes the window shows.
QString DecodedText(std::string_view bytes);

}  // namespace zantera
