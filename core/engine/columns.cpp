/*
 * Cuts fixed byte columns out of a command line, trimming the text columns and converting the
 * numeric ones. When ParseInteger yields nothing, the conversion throws a ScenarioError that
 * quotes the column's bytes as written.
 */
#include "engine/columns.h"

#include "base/quoted.h"
#include "base/scenario_error.h"
#include "engine/line_bytes.h"

namespace zantera {

std::string ConversionErrorText(std::string_view text) { return Quoted(text) + " is not a valid integer"; }

namespace {
std::int32_t ConvertColumn(std::string_view text) {
    if (auto v = ParseInteger(text)) return *v;
    throw ScenarioError(ConversionErrorText(text));
}
}  // namespace

CommaSplit SplitAtComma(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {text, {}, false};
    // Only the first comma splits the text: "key,a,b" gives "key" before and "a,b" after.
    return {text.substr(0, comma), text.substr(comma + 1), true};
}

std::string_view NameColumn(std::string_view line) { return Trim(BytesFrom(line, 5)); }
std::int32_t FlagNumberColumn(std::string_view line) { return ConvertColumn(Bytes(line, 6, 7)); }
std::string_view FlagLabelColumn(std::string_view line) { return Trim(BytesFrom(line, 9)); }
std::int32_t NumberColumn(std::string_view line) { return ConvertColumn(Bytes(line, 6, 12)); }
std::string_view FileNameColumn(std::string_view line) { return BytesFrom(line, 6); }

}  // namespace zantera
