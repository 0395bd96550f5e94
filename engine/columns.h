// The argument columns of a command line. Every handler cuts its arguments
// through these, so the engine and the linter read a line the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zantera {

// Bytes 5 to the end, trimmed: labels, titles and item names.
std::string_view NameColumn(std::string_view line);
// Bytes 6 to 7 as an integer; throws ScenarioError when they do not convert.
std::int32_t FlagNumberColumn(std::string_view line);
// Bytes 9 to the end, trimmed.
std::string_view FlagLabelColumn(std::string_view line);
// Bytes 6 to 12 as an integer; throws ScenarioError when they do not convert.
std::int32_t NumberColumn(std::string_view line);
// Bytes 6 to the end, nothing trimmed: trailing blanks are part of the name.
std::string_view FileNameColumn(std::string_view line);

// The conversion error for a column's text, quoting the bytes as written.
std::string ConversionErrorText(std::string_view text);

}  // namespace zantera
