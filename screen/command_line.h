// The game's command line: zantera [GAME_DIR], read before any window opens,
// so --help and --version answer on a machine without a display.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "archive/archived_story.h"

namespace zantera {

struct GameOptions {
    std::string gameDir;  // empty: the current folder
    bool help = false;
    bool version = false;
    // --scale F: the window's size over its natural size (0.5 to 8).
    std::optional<double> scale;
    // --author, or ZANTERA_AUTHOR=1 in the environment: Ctrl+R reloads the
    // scenario file, and the title bar shows the file and line.
    bool author = false;
    // --start-at FILE[:LABEL]: the game begins there (scenario bytes).
    struct StartPlace {
        std::string file;
        std::string label;  // empty: the file's first line
    };
    std::optional<StartPlace> startAt;
    // --flag N[=V] and --item NAME with --start-at, in their order: the
    // flags set and the items held at the start (code page 932 bytes).
    std::vector<std::string> startFlags;
    std::vector<std::string> startItems;
    // --load-saves FILE: a saves file (every save of a story, as the save
    // screen or the browser page writes it) loaded into the story's slots
    // once the window is up; an absolute path, read as given before the
    // game enters its folder.
    std::string loadSaves;
};

struct CommandLineError {
    std::string message;
};

// Reads our options and leaves the toolkit's own (-platform NAME, -style
// NAME, ...) for the application object. Throws CommandLineError.
// authorVariable: the value of ZANTERA_AUTHOR, if set.
GameOptions ParseGameOptions(int argc, char** argv, const char* authorVariable = nullptr);

// The text --help prints, in the player's language: the options, then the
// keys as F1 lists them.
QString GameUsage();

// Enters the story's folder and checks that it holds the first scenario file
// in some letter case; or, for a story's archive (STORY.zip[:FOLDER]), opens
// it, puts its files in place of the folder's (UseStoryFiles) and returns it.
// Throws CommandLineError saying what is wrong.
std::optional<ArchivedStory> EnterGameFolder(const GameOptions& options);

}  // namespace zantera
