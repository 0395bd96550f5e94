// Music (@BGM) with its loop poll, and sound effects (@SEM).
#include <string>

#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/story.h"

namespace zantera {

void PlayMusic(Story& story, std::string_view line) {
    const std::string fileName(FileNameColumn(line));
    // The loop stays off from the stop to the play request, so no loop
    // request can fall between them. When the open fails it stays off: the
    // old piece is already stopped and the game is silent.
    story.host.LoopMusic(false);
    if (story.host.MusicIsPlaying()) story.host.StopMusic();
    story.host.OpenMusic(fileName);
    story.host.PlayMusic();
    story.host.LoopMusic(true);
    ++story.CurrentLine;
}

void PlaySoundEffect(Story& story, std::string_view line) {
    story.host.PlaySoundEffect(std::string(FileNameColumn(line)));
    ++story.CurrentLine;
}

}  // namespace zantera
