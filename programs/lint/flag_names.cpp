/*
 * Reads the names an author gives flags in lines such as "@REM flag 12: door open". FlagNameOn
 * parses one line, and FlagNames gathers these names over every file of the story.
 */
#include "programs/lint/flag_names.h"

#include <cctype>

#include "base/game_sizes.h"
#include "engine/line_bytes.h"

namespace zantera::lint {

std::optional<FlagName> FlagNameOn(std::string_view line) {
    constexpr std::string_view kRemark = "@REM";
    // "@REM" must match exactly, while "flag" is matched in any letter case and must be followed
    // by a blank.
    if (line.substr(0, kRemark.size()) != kRemark) return std::nullopt;
    std::string_view rest = Trim(line.substr(kRemark.size()));
    constexpr std::string_view kWord = "flag";
    if (rest.size() <= kWord.size()) return std::nullopt;
    for (std::size_t i = 0; i < kWord.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(rest[i])) != kWord[i]) return std::nullopt;
    }
    rest = rest.substr(kWord.size());
    if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t')) return std::nullopt;
    rest = Trim(rest);
    int number = 0;
    std::size_t digits = 0;
    // At most four digits are read. A fifth digit is left in rest, so the ':' check below rejects
    // the line.
    while (digits < rest.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(rest[digits]))) {
        number = number * 10 + (rest[digits] - '0');
        ++digits;
    }
    if (digits == 0 || static_cast<std::size_t>(number) >= kFlagCount) return std::nullopt;
    rest = Trim(rest.substr(digits));
    if (rest.empty() || rest.front() != ':') return std::nullopt;
    const std::string_view name = Trim(rest.substr(1));
    if (name.empty()) return std::nullopt;
    return FlagName{number, std::string(name)};
}

std::map<int, std::string> FlagNames(const StoryModel& story) {
    std::map<int, std::string> names;
    for (const ScenarioFile& f : story.files) {
        for (std::size_t i = 0; i < f.lines.Count(); ++i) {
            const std::string_view line = f.lines.LineAt(i);
            // This cheap test skips most lines before the full parse.
            if (line.size() < 4 || line[0] != '@' || line[1] != 'R') continue;
            // emplace keeps the first name a number gets, in the order of story.files, and later
            // ones are ignored.
            if (std::optional<FlagName> named = FlagNameOn(line)) names.emplace(named->number, std::move(named->name));
        }
    }
    return names;
}

}  // namespace zantera::lint
