// The names an author gives flags, in a remark the game passes over:
//
//   @REM flag 12: met the guard
//
// ("flag" in any letter case, the flag's number, a colon, the name). The
// author mode's state panel shows a flag under its name, and --flag takes
// the name as well as the number.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "programs/lint/story_model.h"

namespace zantera::lint {

// The name a line gives a flag, when it is such a remark (code page 932
// bytes, blanks around it dropped).
struct FlagName {
    int number = 0;
    std::string name;
};
std::optional<FlagName> FlagNameOn(std::string_view line);

// Every name the story's files give, by flag number; where a flag is named
// twice, the first name in play's order of the files.
std::map<int, std::string> FlagNames(const StoryModel& story);

}  // namespace zantera::lint
