// Music (@BGM) with its loop poll, and sound effects (@SEM).
#include <string>

#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/story.h"

namespace zantera {

void PlayMusicFile(Host& host, const std::string& fileName) {
    // The loop stays off from the stop to the play request, so no loop
    // request can fall between them. When the open fails it stays off: the
    // old piece is already stopped and the game is silent.
    host.LoopMusic(false);
    if (host.MusicIsPlaying()) host.StopMusic();
    host.OpenMusic(fileName);
    host.PlayMusic();
    host.LoopMusic(true);
}

void PlayMusic(Story& story, std::string_view line) {
    PlayMusicFile(story.host, std::string(FileNameColumn(line)));
    ++story.CurrentLine;
}

void PlaySoundEffect(Story& story, std::string_view line) {
    story.host.PlaySoundEffect(std::string(FileNameColumn(line)));
    ++story.CurrentLine;
}

}  // namespace zantera
