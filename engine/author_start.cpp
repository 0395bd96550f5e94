// The author's ways into a story: reloading the running scenario file in
// place after an edit, and beginning a game at a file and a label.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "engine/name_resolver.h"
#include "engine/scenario_error.h"
#include "engine/story.h"

namespace zantera {

void Story::ReloadScenario() {
    RefuseInStep("a reload");
    if (!Scenario) throw ScenarioError("no game is running, so there is no scenario file to reload");
    const std::int32_t line = CurrentLine;
    // The load replaces the lines and the label tables only once the file
    // has loaded; anything else is kept as it is: flags, items, the calls
    // pending, the gates, and whatever the screen and the speakers hold.
    LoadScenario(ScenarioName);
    stopError_.reset();  // the line that failed may be mended
    const auto count =
        static_cast<std::int32_t>(std::min<std::size_t>(Scenario->Count(), std::numeric_limits<std::int32_t>::max()));
    if (line >= count) CurrentLine = std::max(0, count - 1);
}

void Story::StartAt(const std::string& fileName, std::string_view label) {
    RefuseInStep("Start");
    std::int32_t at = 0;
    if (!label.empty()) {
        // Looked up before the game begins, so a name that is not there
        // leaves the title screen as it was.
        const ScenarioLines lines = ScenarioLines::FromFile(OpenablePath(fileName));
        bool found = false;
        for (std::size_t i = 0; i < lines.Count() && !found; ++i) {
            const std::string_view text = lines.LineAt(i);
            if (Opcode(text) == "@TAG" && NameColumn(text) == label) {
                at = static_cast<std::int32_t>(i);
                found = true;
            }
        }
        if (!found) {
            throw ScenarioError("there is no @TAG label '" + std::string(label) + "' in '" + fileName + "'");
        }
    }
    BeginGame(fileName);
    // The @STE that shows the game's controls lies before the place begun
    // at, so they are shown now, as Continue shows them.
    host.ShowGameScreen();
    CurrentLine = at;
}

}  // namespace zantera
