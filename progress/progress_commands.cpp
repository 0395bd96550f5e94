// Recording where a continued game begins (@SAV), and Continue.
#include <string>

#include "engine/columns.h"
#include "engine/command_handlers.h"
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
    BeginGame(ReadProgress(Progress()));
    // The game screen at once, and line 1 next: like a file entered by @NXT.
    EndStaffRoll(*this, {});
}

}  // namespace zantera
