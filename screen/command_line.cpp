#include "screen/command_line.h"

#include <unistd.h>

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/name_resolver.h"
#include "engine/story.h"

namespace zantera {

namespace {

// The toolkit's options that take a value as the next argument.
constexpr std::array<std::string_view, 14> kToolkitOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",   "-qwindowgeometry",
    "-qwindowtitle", "-qwindowicon", "-display",      "-geometry", "-title",
    "-name",     "-style",            "-stylesheet",    "-session"};

bool TakesValue(std::string_view option) {
    for (const std::string_view known : kToolkitOptionsWithValue) {
        if (option == known) return true;
    }
    return false;
}

}  // namespace

GameOptions ParseGameOptions(int argc, char** argv) {
    GameOptions options;
    bool haveGameDir = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && (arg == "-h" || arg == "--help")) {
            options.help = true;
        } else if (!optionsEnded && (arg == "-v" || arg == "--version")) {
            options.version = true;
        } else if (!optionsEnded && (arg == "--scale" || arg.substr(0, 8) == "--scale=")) {
            std::string value;
            if (arg == "--scale") {
                if (i + 1 >= argc) throw CommandLineError{"--scale needs a factor, such as 1.5 or 2"};
                value = argv[++i];
            } else {
                value = std::string(arg.substr(8));
            }
            char* end = nullptr;
            const double factor = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(factor >= 0.5 && factor <= 8.0)) {
                throw CommandLineError{"--scale needs a factor from 0.5 to 8, such as 1.5 or 2, not '" + value + "'"};
            }
            options.scale = factor;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 2 && arg.substr(0, 2) == "--") {
            throw CommandLineError{"unknown option " + std::string(arg)};
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // The toolkit's: it reads them itself.
            if (TakesValue(arg)) ++i;
        } else if (!haveGameDir) {
            options.gameDir = std::string(arg);
            haveGameDir = true;
        } else {
            throw CommandLineError{"more than one GAME_DIR: '" + options.gameDir + "' and '" + std::string(arg) + "'"};
        }
    }
    return options;
}

std::string GameUsage() {
    return QT_TRANSLATE_NOOP("zantera",
           "usage: zantera [GAME_DIR]\n"
           "Plays the story in GAME_DIR (default: the current folder), a folder that holds\n"
           "Sinario00.txt with the story's pictures, music and sound effects.\n"
           "\n"
           "  --scale F      show the window F times its size (such as 1.5 or 2); remembered\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "Keys: Enter or Space goes on after a message, 1 to 9 pick a row of the command\n"
           "list, F11 or Alt+Enter switches full screen, M turns the sound off and on,\n"
           "- and + make it softer and louder, F1 lists the keys.\n"
           "\n"
           "The progress file Zantel.ini is kept in the story's folder, or, when that\n"
           "folder cannot be written, in $XDG_DATA_HOME/zantera/ (~/.local/share/zantera/).\n");
}

void EnterGameFolder(const GameOptions& options) {
    const std::string shown = options.gameDir.empty() ? std::string("the current folder") : "'" + options.gameDir + "'";
    if (!options.gameDir.empty() && ::chdir(options.gameDir.c_str()) != 0) {
        throw CommandLineError{"cannot enter the game folder " + shown + ": " + std::strerror(errno)};
    }
    const ResolvedName first = ResolveName(kFirstScenario);
    if (first.match == NameMatch::Missing) {
        throw CommandLineError{shown + " holds no story: there is no " + std::string(kFirstScenario) +
                               " in it, in any letter case"};
    }
}

}  // namespace zantera
