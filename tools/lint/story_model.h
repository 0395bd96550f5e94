// The story as the linter sees it: every scenario file that play can reach
// from "Sinario00.txt", how each is entered, and the lines of each that run
// as commands.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/block_scan.h"
#include "engine/opcodes.h"
#include "engine/scenario_lines.h"

namespace zantera::lint {

// One line that execution meets as a command (outside every block), with the
// block it opens.
struct Step {
    std::size_t line = 0;             // from 0
    const OpcodeInfo* op = nullptr;   // null: empty, indented, or no command at all
    // The block op opens, if it opens one. Shared, so a step stays small:
    // a long file has a step for nearly every line.
    std::shared_ptr<const BlockExtent> block;
};

// The lines met when execution goes line after line from one entry line:
// blocks are passed over as their commands pass over them, and the walk ends
// at the file's end or at a block that never closes.
struct Walk {
    std::size_t entry = 0;
    std::vector<Step> steps;
};

// A NUL byte ends a scenario file's text where it stands.
struct NulByte {
    std::size_t line = 0;        // the line it stands on, from 0 (may be just past the last line)
    std::size_t bytesAfter = 0;  // the bytes after it, which the game never reads
};

struct ScenarioFile {
    std::string name;  // as the story names it: code page 932 bytes, byte for byte
    ScenarioLines lines;
    std::optional<NulByte> nul;
    bool startedFromFirstLine = false;  // "Sinario00.txt" on Start
    bool continuedByDefault = false;    // "Sinario00.txt" on Continue with nothing saved
    bool enteredByNext = false;         // named by some @NXT
    bool namedBySave = false;           // named by some @SAV: Continue begins here
    std::vector<Walk> walks;            // one per entry line

    // Every step of every walk, once per line, in line order.
    std::vector<const Step*> Steps() const;
};

struct StoryModel {
    std::string gameDir;
    std::vector<ScenarioFile> files;  // in the order play reaches them
    bool firstFileMissing = false;
    // Every name an @IIZ block of a reachable file defines.
    std::set<std::string> itemNames;

    const ScenarioFile* Find(const std::string& name) const;
};

// The file named by a scenario line, under the story's folder, found as the
// game finds it. Whether it is there and readable.
bool StoryFileExists(const std::string& gameDir, const std::string& name);
// Whether path is a plain file that opens for reading.
bool ReadableFile(const std::string& path);

// Reads "Sinario00.txt" and every file that @NXT and @SAV lines reach.
StoryModel LoadStory(const std::string& gameDir);

// Where a file's first NUL byte stands, if it has one.
std::optional<NulByte> FindNulByte(std::string_view bytes);

// The walk of one file from one entry line.
Walk WalkFrom(const ScenarioLines& lines, std::size_t entry);

}  // namespace zantera::lint
