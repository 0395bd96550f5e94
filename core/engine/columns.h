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
// KEPT: only two bytes, so "@FON 100" sets flag 10; stories rely on the width.
std::int32_t FlagNumberColumn(std::string_view line);
// Bytes 9 to the end, trimmed.
std::string_view FlagLabelColumn(std::string_view line);
// Bytes 6 to 12 as an integer; throws ScenarioError when they do not convert.
std::int32_t NumberColumn(std::string_view line);
// Bytes 6 to the end, nothing trimmed. KEPT: trailing blanks are part of the
// name, as the files of the stories that have them are named.
std::string_view FileNameColumn(std::string_view line);

// A command-list entry, or an @ISJ line's name column: the text before the
// first comma, and what follows it (empty, and no comma, when there is none).
// Nothing is trimmed: blanks are part of both.
struct CommaSplit {
    std::string_view before;
    std::string_view after;
    bool hasComma = false;
};
CommaSplit SplitAtComma(std::string_view text);

// The conversion error for a column's text, quoting the bytes as written.
std::string ConversionErrorText(std::string_view text);

}  // namespace zantera
