// Recording where a continued game begins (@SAV).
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

}  // namespace zantera
