// The story as the linter sees it: every scenario file that play can reach
// from "Sinario00.txt", how each is entered, and the lines of each that run
// as commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/plain_file.h"
#include "engine/block_scan.h"
#include "engine/opcodes.h"
#include "engine/scenario_lines.h"
#include "programs/lint/source_text.h"
#include "programs/lint/story_source.h"

namespace zantera::lint {

// A step's command, held as its place in the table of commands (a byte, not
// a pointer: a walk of a million lines holds hundreds of thousands of steps)
// and used as a pointer to its entry.
class StepOpcode {
public:
    StepOpcode() = default;
    // Converts from and to the pointer it stands for, as a pointer would.
    StepOpcode(const OpcodeInfo* info) : index_(info ? static_cast<std::uint8_t>(info - Opcodes().data()) : kNone) {}
    operator const OpcodeInfo*() const { return index_ == kNone ? nullptr : &Opcodes()[index_]; }
    const OpcodeInfo* operator->() const { return *this; }

private:
    static constexpr std::uint8_t kNone = 0xff;
    static_assert(kOpcodeCount < kNone, "every command has a place below the mark of none");
    std::uint8_t index_ = kNone;
};

// One line that execution meets outside every block and that a check looks
// at: a command other than a label, "@END" or a remark, or a line that is no
// command at all. Empty and indented lines, labels and remarks only move on
// and get no step: a long file has few steps, each of 12 bytes.
struct Step {
    static constexpr std::uint32_t kNeverEnds = 0xffffffffu;

    std::uint32_t line = 0;  // from 0
    // A block opener's end line (see BlockExtent::end), or kNeverEnds when
    // the file runs out first.
    std::uint32_t blockEnd = kNeverEnds;
    StepOpcode op;  // null: no command at all

    bool OpensBlock() const { return op != nullptr && op->block != BlockKind::None; }
    std::optional<std::size_t> BlockEnd() const {
        if (!OpensBlock() || blockEnd == kNeverEnds) return std::nullopt;
        return blockEnd;
    }
};
static_assert(sizeof(Step) == 12);

// The lines met when execution goes line after line from one entry line:
// blocks are passed over as their commands pass over them, and the walk ends
// at the file's end or at a block that never closes.
struct Walk {
    std::size_t entry = 0;
    // In blocks that are never moved: a walk of a million lines does not
    // hold its steps twice while they grow.
    std::deque<Step> steps;
    // The last line the walk meets; absent when the entry lies past the end.
    std::optional<std::size_t> last;
};

// A NUL byte ends a scenario file's text where it stands.
struct NulByte {
    std::size_t line = 0;        // the line it stands on, from 0 (may be just past the last line)
    std::size_t bytesAfter = 0;  // the bytes after it, which the game never reads
};

// More label lines of a kind than a file may hold: the game refuses to load
// the file, so nothing else in it is looked at.
struct LabelOverflow {
    bool tags = true;       // @TAG lines, else @SUB lines
    std::size_t line = 0;   // the first line over the capacity, from 0
    std::size_t count = 0;  // that line's number among the file's labels of its kind
};

// Every step of a file's walks, once per line, in line order. A file walked
// once (most are) is looked at in place; only several walks are merged into
// a list of their steps.
class StepList {
public:
    class Iterator {
    public:
        Iterator(const StepList* list, std::size_t at) : list_(list), at_(at) {}
        const Step* operator*() const { return (*list_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        const StepList* list_;
        std::size_t at_;
    };

    explicit StepList(const std::deque<Step>* single) : single_(single) {}
    explicit StepList(std::vector<const Step*> merged) : merged_(std::move(merged)) {}

    std::size_t size() const { return single_ ? single_->size() : merged_.size(); }
    const Step* operator[](std::size_t i) const { return single_ ? &(*single_)[i] : merged_[i]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

private:
    const std::deque<Step>* single_ = nullptr;
    std::vector<const Step*> merged_;
};

struct ScenarioFile {
    std::string name;  // as the story names it: code page 932 bytes, byte for byte
    ScenarioLines lines;
    std::optional<NulByte> nul;
    std::optional<LabelOverflow> overflow;
    // The label lines, noted as the file was split: all of them unless it
    // overflows, so the checks need not pass over the file for them.
    LabelLines labelLines;
    // Read from a UTF-8 source: the characters code page 932 cannot hold
    // (written as '?' in lines).
    std::vector<Unholdable> unholdable;
    bool fromUtf8Source = false;
    bool startedFromFirstLine = false;  // "Sinario00.txt" on Start
    bool continuedByDefault = false;    // "Sinario00.txt" on Continue with nothing saved
    bool enteredByNext = false;         // named by some @NXT
    bool namedBySave = false;           // named by some @SAV: Continue begins here
    std::vector<Walk> walks;            // one per entry line

    // Every step of every walk, once per line, in line order.
    StepList Steps() const;
};

struct StoryModel {
    // Where its files are read: a folder, an archive, the story in play.
    std::shared_ptr<const StorySource> source;
    std::vector<ScenarioFile> files;  // in the order play reaches them
    bool firstFileMissing = false;
    // Read as sources for zantera-build, which also writes names in UTF-8
    // as their code page 932 bytes.
    bool utf8Sources = false;
    // Scenario files the story names that could not be read: name -> why.
    std::map<std::string, std::string> unreadable;
    // Every name an @IIZ block of a reachable file defines.
    std::set<std::string> itemNames;

    const ScenarioFile* Find(const std::string& name) const;

    // What the game would say of a picture or music file's content, by role
    // and name ("" when it takes the file): a file named on a hundred
    // thousand lines is read once. Filled as the checks ask.
    mutable std::map<std::pair<int, std::string>, std::string> contentVerdicts;
    // Names of files, by the role a line gives them (see CheckNamedFile),
    // in which no line found anything: what is found depends only on the
    // name and the role, so a name written on a hundred thousand lines is
    // judged once.
    mutable std::set<std::tuple<int, std::string>, std::less<>> cleanNames;

    // How a name a line writes is found in the source, and why the game
    // could not open it for a role (see FileProblem): looked up once a
    // name, however many lines write it.
    const ResolvedName& Resolved(std::string_view name) const;
    const std::optional<FileError>& Problem(std::string_view name, const zantera::FileRole& role) const;

private:
    // Looked up by the line's own bytes: a name is copied only the first time.
    mutable std::map<std::string, ResolvedName, std::less<>> resolved_;
    mutable std::map<std::tuple<std::string, std::string_view, std::string_view, std::uint64_t>,
                     std::optional<FileError>, std::less<>>
        problems_;
};

// Why the game could not read the file a scenario line names, in the
// story's source (found as the game finds names); nothing when it could.
// role gives the largest file the game reads for the line.
std::optional<FileError> FileProblem(const StorySource& source, const std::string& name, const zantera::FileRole& role);
// Whether a file of that name is there and readable as a scenario file.
bool StoryFileExists(const StorySource& source, const std::string& name);

// Reads "Sinario00.txt" and every file that @NXT and @SAV lines reach; a
// file named in unsaved is read from there (its bytes) instead of the disk.
// With utf8Sources, a file in UTF-8 is read as zantera-build converts it.
StoryModel LoadStory(std::shared_ptr<const StorySource> source,
                     const std::map<std::string, std::string>* unsaved = nullptr, bool utf8Sources = false);
// The same for a story's folder.
StoryModel LoadStory(const std::string& gameDir, const std::map<std::string, std::string>* unsaved = nullptr,
                     bool utf8Sources = false);

// A scenario file of the story's, named as the story writes it, read as
// the game reads it. Throws FileError or ScenarioError.
ScenarioLines ReadStoryScenario(const StoryModel& story, const std::string& name);

// The walk of one file from one entry line.
Walk WalkFrom(const ScenarioLines& lines, std::size_t entry);

}  // namespace zantera::lint
