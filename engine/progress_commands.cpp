// Recording where a continued game begins (@SAV), and Continue.
#include <optional>
#include <string>

#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/quoted.h"
#include "engine/scenario_error.h"
#include "engine/story.h"
#include "progress/progress_file.h"

namespace zantera {

void SaveProgress(Story& story, std::string_view line) {
    const std::string next(FileNameColumn(line));
    WriteProgress(story.Progress(), next);
    story.host.ProgressSaved(next);
    ++story.CurrentLine;
}

void Story::ContinueGame() {
    const std::optional<std::string> saved = SavedNext(Progress());
    try {
        BeginGame(saved.value_or(std::string(kFirstScenario)));
    } catch (const ScenarioError& e) {
        // A name the player never typed: say where it came from.
        if (!saved) throw;
        throw ScenarioError(std::string(e.what()) + " (Continue takes this name from the progress file " +
                            Quoted(ProgressFileToRead(Progress())) + ")");
    }
    // The game screen at once, and line 1 next: like a file entered by @NXT.
    EndStaffRoll(*this, {});
}

}  // namespace zantera
