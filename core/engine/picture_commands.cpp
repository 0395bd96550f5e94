// Scene pictures: a whole picture file (@BGS), a sheet of nine scenes (@BL1)
// and one cell of it copied into the scene picture (@BG1).
#include <string>

#include "base/scenario_error.h"
#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/story.h"

namespace zantera {

void LoadBackground(Story& story, std::string_view line) {
    story.host.LoadBackground(std::string(FileNameColumn(line)));
    ++story.CurrentLine;
}

void LoadSheet(Story& story, std::string_view line) {
    story.host.LoadSheet(std::string(FileNameColumn(line)));
    ++story.CurrentLine;
}

void ShowSheetCell(Story& story, std::string_view line) {
    const std::int32_t n = NumberColumn(line);
    if (n < 0 || n >= kSheetCells) {
        throw ScenarioError("cell number " + std::to_string(n) + " is outside 0 to " + std::to_string(kSheetCells - 1));
    }
    story.host.ShowSheetCell(n);
    ++story.CurrentLine;
}

}  // namespace zantera
