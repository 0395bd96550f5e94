/*
 * Reads the game's command line into GameOptions and builds the --help text; after parsing,
 * EnterGameFolder moves the process into the story. Story names typed in UTF-8 (start file and
 * label, flags, items) are turned into code page 932 bytes so they compare with a scenario's own
 * text. The toolkit's single-dash options are stepped over, together with their values, and any
 * other mistake becomes a CommandLineError holding the message to show. EnterGameFolder either
 * opens a story archive and installs its files, or changes the working directory and checks that
 * the first scenario file is there. Because --load-saves is made absolute while parsing, parsing
 * has to run before EnterGameFolder changes the directory.
 */
#include "screen/command_line.h"

#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/cp932.h"
#include "base/name_resolver.h"
#include "base/scenario_error.h"
#include "base/story_files.h"
#include "engine/story.h"
#include "screen/game_keys.h"
#include "screen/player_language.h"

namespace zantera {

namespace {

// The toolkit's options that take a value as the next argument.
constexpr std::array<std::string_view, 14> kToolkitOptionsWithValue = {"-platform",
                                                                       "-platformpluginpath",
                                                                       "-platformtheme",
                                                                       "-plugin",
                                                                       "-qwindowgeometry",
                                                                       "-qwindowtitle",
                                                                       "-qwindowicon",
                                                                       "-display",
                                                                       "-geometry",
                                                                       "-title",
                                                                       "-name",
                                                                       "-style",
                                                                       "-stylesheet",
                                                                       "-session"};

// Only exact matches count: an option with its value attached, as -style=fusion, matches nothing
// here, so the next argument is not skipped for it.
bool TakesValue(std::string_view option) {
    for (const std::string_view known : kToolkitOptionsWithValue) {
        if (option == known) return true;
    }
    return false;
}

// A name as typed in a terminal (UTF-8), as a scenario would write it (code
// page 932), so both are found as the story names them.
std::string ScenarioBytes(std::string_view option, std::string_view utf8) {
    std::string bytes;
    // When the conversion fails, the error names the option and quotes the text as it was typed.
    if (!Utf8ToCp932(std::string(utf8), bytes)) {
        throw CommandLineError{std::string(option) + ": '" + std::string(utf8) + "' has no code page 932 form"};
    }
    return bytes;
}

// FILE[:LABEL], each part as a scenario writes it.
GameOptions::StartPlace ParseStartPlace(std::string_view text) {
    // Every conversion error from this lambda is reported under --start-at.
    auto toScenario = [](std::string_view utf8) { return ScenarioBytes("--start-at", utf8); };
    // Only the first colon splits: "Sinario01.txt:opening" gives the file "Sinario01.txt" and the
    // label "opening", and "a:b:c" gives the file "a" and the label "b:c". With no colon,
    // substr(0, npos) is the whole text and the label stays empty.
    const std::size_t colon = text.find(':');
    GameOptions::StartPlace place{toScenario(text.substr(0, colon)),
                                  colon == std::string_view::npos ? std::string() : toScenario(text.substr(colon + 1))};
    // Catches an empty argument and a leading colon, as ":label".
    if (place.file.empty()) throw CommandLineError{"--start-at needs a scenario file, such as Sinario01.txt:label"};
    // A trailing colon with nothing after it is an error, while having no colon at all means the
    // file's first line.
    if (colon != std::string_view::npos && place.label.empty()) {
        throw CommandLineError{"--start-at: no label after the ':' in '" + std::string(text) + "'"};
    }
    return place;
}

}  // namespace

GameOptions ParseGameOptions(int argc, char** argv, const char* authorVariable) {
    GameOptions options;
    // The environment turns author mode on only when its value is exactly "1"; a later --author
    // can also turn it on, but nothing turns it off.
    options.author = authorVariable != nullptr && std::string_view(authorVariable) == "1";
    bool haveGameDir = false;
    // After "--", every argument goes to the GAME_DIR branches, even "-h" or "--scale", because
    // each option test below checks optionsEnded first.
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
                // The separate form needs another argument after it, and argv[++i] then takes that
                // argument, so it is not read again as GAME_DIR.
                if (i + 1 >= argc) throw CommandLineError{"--scale needs a factor, such as 1.5 or 2"};
                value = argv[++i];
            } else {
                value = std::string(arg.substr(8));
            }
            char* end = nullptr;
            // strtod leaves end just past the part it could read, so any trailing characters show
            // up at *end.
            const double factor = std::strtod(value.c_str(), &end);
            // "1.5x" is rejected because *end is 'x', and "0.2" because it is out of range. "nan"
            // is rejected too, since every comparison with NaN is false and the negated range test
            // then holds.
            if (value.empty() || *end != '\0' || !(factor >= 0.5 && factor <= 8.0)) {
                throw CommandLineError{"--scale needs a factor from 0.5 to 8, such as 1.5 or 2, not '" + value + "'"};
            }
            // A later --scale replaces an earlier one.
            options.scale = factor;
        } else if (!optionsEnded && arg == "--author") {
            options.author = true;
        } else if (!optionsEnded && (arg == "--start-at" || arg.substr(0, 11) == "--start-at=")) {
            // "--start-at=" with nothing after it gets through to ParseStartPlace, which rejects
            // its empty file.
            if (arg == "--start-at" && i + 1 >= argc) {
                throw CommandLineError{"--start-at needs a scenario file, such as Sinario01.txt:label"};
            }
            options.startAt = ParseStartPlace(arg == "--start-at" ? std::string_view(argv[++i]) : arg.substr(11));
        } else if (!optionsEnded && (arg == "--load-saves" || arg.substr(0, 13) == "--load-saves=")) {
            if (arg == "--load-saves" && i + 1 >= argc) {
                throw CommandLineError{"--load-saves needs a saves file, such as tale-0123456789ab-saves.tar"};
            }
            // Both forms give the same file text, and the empty case is caught just below.
            const std::string file(arg == "--load-saves" ? std::string_view(argv[++i]) : arg.substr(13));
            if (file.empty()) {
                throw CommandLineError{"--load-saves needs a saves file, such as tale-0123456789ab-saves.tar"};
            }
            // The game enters the story's folder next: a name given from
            // here is read from here.
            std::error_code error;
            // The path is made absolute against the current directory now, before EnterGameFolder
            // changes it; if that fails, the name is kept as typed.
            const std::filesystem::path absolute = std::filesystem::absolute(file, error);
            options.loadSaves = error ? file : absolute.string();
        } else if (!optionsEnded && (arg == "--flag" || arg.substr(0, 7) == "--flag=" || arg == "--item" ||
                                     arg.substr(0, 7) == "--item=")) {
            // "--flag" and "--item" are both six characters long, so the first six name the
            // option. A size of exactly six means the value is the next argument; otherwise the
            // value starts after the '=' at index 6.
            const std::string_view option = arg.substr(0, 6);
            if (arg.size() == 6 && i + 1 >= argc) {
                throw CommandLineError{option == "--flag" ? "--flag needs a flag, such as 12, 12=0 or a flag's name"
                                                          : "--item needs an item's name"};
            }
            const std::string_view value = arg.size() == 6 ? std::string_view(argv[++i]) : arg.substr(7);
            // The values are kept in the order given and converted to code page 932; what a flag's
            // text means is not checked here.
            if (value.empty()) throw CommandLineError{std::string(option) + " needs a value"};
            (option == "--flag" ? options.startFlags : options.startItems).push_back(ScenarioBytes(option, value));
        } else if (!optionsEnded && arg == "--") {
            // The "--" itself is not stored.
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 2 && arg.substr(0, 2) == "--") {
            // Unknown long options are rejected here, while any other argument that starts with
            // one dash falls to the next branch and is left to the toolkit. A lone "-" is one
            // character long, so it becomes GAME_DIR.
            throw CommandLineError{"unknown option " + std::string(arg)};
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            // The toolkit's: it reads them itself.
            if (TakesValue(arg)) ++i;
        } else if (!haveGameDir) {
            // The first argument that is not an option is the game folder.
            options.gameDir = std::string(arg);
            haveGameDir = true;
        } else {
            // A second one is an error that names both arguments.
            throw CommandLineError{"more than one GAME_DIR: '" + options.gameDir + "' and '" + std::string(arg) + "'"};
        }
    }
    // This check runs after the loop, so --flag and --item may come before or after --start-at.
    if (!options.startAt && (!options.startFlags.empty() || !options.startItems.empty())) {
        throw CommandLineError{"--flag and --item set the start of --start-at: give --start-at FILE:LABEL too"};
    }
    return options;
}

// --help around the key list, each part translated whole.
constexpr const char* kUsageOptions =
    QT_TRANSLATE_NOOP("zantera",
                      "usage: zantera [GAME_DIR]\n"
                      "Plays the story in GAME_DIR (default: the current folder), a folder that holds\n"
                      "Sinario00.txt with the story's pictures, music and sound effects.\n"
                      "\n"
                      "  --scale F      show the window F times its size (such as 1.5 or 2); remembered\n"
                      "  --author       for the story's author: Ctrl+R reloads the scenario file and\n"
                      "                 goes on at the same line; the title bar shows the file and line\n"
                      "                 (ZANTERA_AUTHOR=1 does the same)\n"
                      "  --start-at FILE[:LABEL]\n"
                      "                 begin a game in FILE at its @TAG label LABEL (or its first line),\n"
                      "                 with the game screen shown and the scene, portrait, music and\n"
                      "                 item table that the story's lines before the label leave\n"
                      "  --flag N[=V]   with --start-at: set flag N (a number, or a name given by a line\n"
                      "                 \"@REM flag N: NAME\") to V, 0 or 1 (1 when left out); repeat it\n"
                      "  --item NAME    with --start-at: begin holding the item NAME; repeat it\n"
                      "  --load-saves FILE\n"
                      "                 load the saves file FILE (every save of a story, as the save\n"
                      "                 screen or the browser page writes it) into the story's slots,\n"
                      "                 asking first before it replaces filled ones\n"
                      "  -h, --help     show this help and exit\n"
                      "  -v, --version  show the version and exit\n");
constexpr const char* kUsageKeys = QT_TRANSLATE_NOOP("zantera", "Keys:");
constexpr const char* kUsageFiles =
    QT_TRANSLATE_NOOP("zantera",
                      "The progress file Zantel.ini is kept in the story's folder, or, when that\n"
                      "folder cannot be written, in $XDG_DATA_HOME/zantera/ (~/.local/share/zantera/).\n");

namespace {

// Columns a text takes in a terminal: East Asian wide and full-width
// characters take two.
qsizetype TerminalColumns(const QString& text) {
    // Counts each UTF-16 unit: one inside the listed wide ranges takes two columns and any other
    // takes one. So "Ctrl+R" takes 6 columns and a two-character full-width text takes 4.
    qsizetype columns = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
        columns += wide ? 2 : 1;
    }
    return columns;
}

}  // namespace

QString GameUsage() {
    // The keys as F1 lists them, in two columns.
    qsizetype width = 0;
    // The first pass finds the widest key text, so that every description starts in the same
    // column.
    for (const KeyListRow& row : KeyList()) width = std::max(width, TerminalColumns(PlayerText(row.keys)));
    QString keys;
    for (const KeyListRow& row : KeyList()) {
        const QString shown = PlayerText(row.keys);
        // The padding is width + 2 minus the row's own columns, which leaves at least two spaces.
        // With width 10 and a key "F1" (2 columns), 10 spaces follow it and the description starts
        // at column 14, counting the two leading spaces.
        keys += QStringLiteral("  ") + shown + QString(width + 2 - TerminalColumns(shown), ' ') + PlayerText(row.what) +
                '\n';
    }
    // Order of the text: the options, a blank line, the "Keys:" heading and the key rows, another
    // blank line, then the note on where progress is kept.
    return PlayerText(kUsageOptions) + '\n' + PlayerText(kUsageKeys) + '\n' + keys + '\n' + PlayerText(kUsageFiles);
}

std::optional<ArchivedStory> EnterGameFolder(const GameOptions& options) {
    std::string archivePath, archiveFolder;
    // For an archive, the working directory is not changed and the first-scenario check below is
    // not made here.
    if (IsArchiveArgument(options.gameDir, archivePath, archiveFolder)) {
        try {
            ArchivedStory story = OpenArchivedStory(archivePath, archiveFolder);
            // The story files now come from the archive rather than the folder, through an
            // ArchiveStoryFiles built over story.archive.
            UseStoryFiles(std::make_unique<ArchiveStoryFiles>(story.archive));
            return story;
        } catch (const ScenarioError& e) {
            // An error while opening the archive reaches the caller as a CommandLineError with the
            // same text.
            throw CommandLineError{e.what()};
        }
    }
    // Worded as the templates in screen/player_language.cpp, which give the
    // player these in the player's language.
    if (!options.gameDir.empty() && ::chdir(options.gameDir.c_str()) != 0) {
        throw CommandLineError{"cannot enter the game folder '" + options.gameDir + "': " + std::strerror(errno)};
    }
    // Only NameMatch::Missing counts as failure; a match in any other letter case is accepted.
    const ResolvedName first = ResolveName(kFirstScenario);
    if (first.match == NameMatch::Missing) {
        const std::string shown =
            options.gameDir.empty() ? std::string("the current folder") : "'" + options.gameDir + "'";
        throw CommandLineError{shown + " holds no story: there is no " + std::string(kFirstScenario) +
                               " in it, in any letter case"};
    }
    // Nothing is returned when the story is played from the folder itself.
    return std::nullopt;
}

}  // namespace zantera
