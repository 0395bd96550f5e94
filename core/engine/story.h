// The story: the whole state of a game and the pump that moves it on.
//
// The main window owns one Story and hands it a Host; the story never knows
// which host it runs on. The state fields keep the names the story's authors
// know them by, and the tables keep their fixed sizes: they bound what a
// scenario may hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/game_sizes.h"
#include "engine/host.h"
#include "engine/showing_host.h"
#include "engine/start_setting.h"
#include "engine/story_state.h"
#include "progress/progress_file.h"
#include "progress/progress_place.h"
#include "progress/snapshot.h"

namespace zantera {

enum class LabelKind { Tag, Sub };
enum class MouseButton { Left, Right, Middle };

struct OpcodeInfo;

// What one pump step found the story doing, or did with it.
enum class StepKind {
    RanLine,  // a line ran (a command, or a line passed over)
    Waits,    // the story waits for the player or the host (StepResult::wait)
    Stuck,    // the line is no command and is not passed over: nothing ran
    Stopped,  // a line failed; nothing runs until a game begins again
    Idle,     // no game has begun
};

struct StepResult {
    StepKind kind = StepKind::Idle;
    // Waits: what for. A click or a pick ran nothing; a page or a dialog
    // came from the line the step ran, which goes on once it is answered.
    StoryWait wait = StoryWait::Nothing;
    // The line (0-based) the step ran, stuck on or waits at; for a stop, the
    // line that failed.
    std::int32_t line = 0;
    // Stopped: what stopped the story, naming the file and the line; null
    // otherwise. The story holds the text until a game begins, a snapshot
    // is restored or the file is reloaded.
    const std::string* error = nullptr;
};

// Where a reload went on (Story::ReloadScenario).
struct ReloadPlace {
    // The line (0-based) of the file as reloaded.
    std::int32_t line = 0;
    // The line's text was no longer at its number, and the story followed
    // it from the nearest label above: label (of kind) and the lines after
    // it. Empty label: no label above or it is gone, and the line number
    // was kept.
    bool moved = false;
    LabelKind kind = LabelKind::Tag;
    std::string label;
    std::int32_t offset = 0;
};

// The state is a private base: the handlers, the story's friends, change it
// by the names the authors know (story.Flags, story.CurrentLine, ...); every
// host reads it through State().
class Story : private StoryState {
    // Declared first, so it exists before `host` refers to it: every request
    // of the story passes through it, which notes what the window shows.
    ShowingHost showing_;

    // The command handlers (one per opcode) and their shared parts.
#define ZANTERA_OPCODE(id, text, handler, arg, block, after) friend void handler(Story& story, std::string_view line);
#include "engine/opcodes.def"
#undef ZANTERA_OPCODE
    friend void ShowNextRollPage(Story& story);
    friend void PickItemRow(Story& story, std::string_view rowText);
    // The tests' way in, for states no short scenario reaches
    // (tests/support/story_fixture.h).
    friend struct StoryTestAccess;

    // What the handlers ask of the screen and the speakers.
    Host& host;

public:
    // progressDirectory: the one folder of the progress file.
    Story(Host& host, std::string progressDirectory);
    // progress: the story's folder, or its data folder (see ProgressPlace).
    Story(Host& host, ProgressPlace progress);
    Story(const Story&) = delete;
    Story& operator=(const Story&) = delete;

    // ---- the story state, to read
    const StoryState& State() const { return *this; }

    // ---- the pump
    // One step, the only way any host moves the story: if both gates are 1
    // and no page or dialog is pending, the line at CurrentLine. An error
    // stops the story: the step returns it, and later steps return it again
    // and run nothing until a game begins, a snapshot is restored or the
    // file is reloaded. A step refuses to begin inside another (from a host
    // call a line makes).
    StepResult Step();
    // What Step would find now, running nothing: RanLine when a line would
    // run. The error of a stop is left empty.
    StepKind NextStep() const;
    // What the story waits for now: the one answer for every host. A story
    // that an error stopped still says which gate it stopped behind.
    StoryWait Waits() const;

    // ---- the host's answers to a page or a dialog a step returned
    // The page has been on screen for its time: the staff roll goes on, as
    // the rest of the step that showed the page, and returns what it came
    // to (the next page, the roll's end as RanLine, or a stop).
    StepResult PageShown();
    // The item dialog closed: the text of the row picked, or nothing for
    // the close box. The line after @ITM runs next.
    void ItemChosen(const std::optional<std::string>& rowText);
    // The end-of-game box closed; the line after @LST runs next.
    void FinishClosed();
    // The rows the item dialog offers while it waits.
    const std::vector<std::string>& ItemRows() const { return itemRows_; }
    // The page time of the staff roll that a host waits before PageShown.
    static constexpr int kPageMilliseconds = 4000;
    // Running, on a line that matches no opcode and is neither empty nor
    // indented by four spaces: every step re-examines it and changes nothing.
    bool IsStuck() const;
    // Whether a step is running now: the player's presses and picks, Start,
    // Continue, a reload and a restore are refused meanwhile.
    bool InStep() const { return stepping_; }
    // Whether a page or a dialog of a line is pending: presses and picks
    // are refused, as inside the step.
    bool InLineWait() const { return lineWait_ != StoryWait::Nothing; }
    // Called as each command begins to run, with the line (0-based) and the
    // command; the file is ScenarioName. For the runner's trace.
    void SetLineObserver(std::function<void(std::int32_t line, const OpcodeInfo& command)> observer) {
        lineObserver_ = std::move(observer);
    }

    // ---- what the window shows, and snapshots
    const ShownState& Shown() const { return showing_.state; }
    // A digest of the current scenario file's lines (each line's bytes; the
    // line breaks do not count), taken when first asked for.
    std::uint64_t ScenarioDigest() const;
    // At a click wait or a choice wait: whether a snapshot may be taken.
    bool AtPlayerWait() const;
    // Everything needed to go on from here, with the host's scene picture.
    // storyId and savedAt are left for the caller.
    Snapshot CaptureSnapshot();
    // Puts a snapshot in place of the running game, also from the title
    // screen. Everything that can fail (reading the scenario file, loading
    // the sheet) is done first: on an error nothing has changed. Returns
    // warnings for the player: a scenario file changed since the snapshot,
    // music that no longer opens.
    std::vector<std::string> RestoreSnapshot(const Snapshot& snapshot);

    // ---- beginning a game (Start and Continue)
    void BeginGame(const std::string& fileName);
    // Continue: the progress file's name, BeginGame, then the game screen.
    void ContinueGame();

    // ---- back to the title (the players' menu)
    // Ends the game: the music stops, and the story is as before a first
    // Start (no file, the gates, flags, items and calls as at start-up, the
    // pictures and the texts emptied, nothing shown or in the history) with
    // the title screen shown. Refused inside a step and while a dialog of a
    // line is pending; a pending staff-roll page is dropped (the host stops
    // waiting for it and calls no PageShown).
    void ReturnToTitle();

    // ---- the author's ways in
    // Reads the current scenario file again and indexes it, going on with
    // everything else kept: flags, items, pending calls, the waits, the
    // screen and the music. The story goes on at the same line number when
    // that line and the lines beside it read as before; when lines moved, at
    // the nearest @TAG or @SUB label above the old place, found again by its
    // name: at the same offset from it when the line there reads as before,
    // else at the first line below the label (up to the next label) that
    // does; when none does, at the same number if the line above reads as
    // before (the line was rewritten in place), else at the label. With no such label, at the same number (the
    // last line when the file is now shorter). A file that no longer loads
    // is refused with its error, and the story keeps the lines it had.
    ReloadPlace ReloadScenario();
    // Begins a game in fileName at its @TAG label (at its first line when
    // label is empty), with the game screen shown and all else as Start
    // leaves it; then setting's items, flags, scene, portrait and music are
    // put in place. A file or label that is not there, a flag number out of
    // range or an item the item lines do not define is refused before the
    // game begins.
    void StartAt(const std::string& fileName, std::string_view label, const StartSetting& setting = {});

    // ---- the player (outside pump steps)
    // FormMouseDown, Label1MouseDown and Image1MouseDown alike. False when
    // refused: a step is running, or a page or a dialog is pending.
    bool MouseDown(MouseButton button);
    // A row of the command list was selected. False when refused: as for a
    // press, or no row of the list now offered was selected.
    bool ListBox1Click(int row);

    // ---- the scenario file
    // Loads a scenario file and indexes it; when the load fails or the file
    // has more labels than the tables hold, nothing is replaced. The file in
    // place, unchanged on disk since it was read, is not read again: a story
    // going round an @NXT into its own file read it at every turn.
    void LoadScenario(const std::string& fileName);
    std::optional<std::size_t> FindLabel(LabelKind kind, std::string_view name) const;
    // The line of the label, or an error naming it.
    std::int32_t LabelLine(LabelKind kind, std::string_view name) const;
    // The line at index, or the error of a line outside the file.
    std::string_view ReadLine(std::int64_t index) const;
    // "FILE, line N: ": where an error arose, as an editor counts lines.
    std::string Where(std::int64_t lineIndex) const;
    // Where the progress file is read and written.
    const ProgressPlace& Progress() const { return progress_; }

private:
    // ---- shared by the handlers
    // Writes TagTable and SubTable from the label lines noted as the file
    // was split.
    void IndexScenario(const LabelLines& labels);
    void AwaitClick();
    // A line holds the story at a page or a dialog (never Click or Pick):
    // the step returns it, and the host's answer lets the line go on.
    void AwaitLine(StoryWait wait, std::vector<std::string> itemRows = {});
    // A sub call: the next line is noted to return to, and the story goes
    // on at the @SUB label.
    void CallSub(std::string_view label);

    // Reads and checks a scenario file without putting it in place.
    static ScenarioLines ReadScenarioFile(const std::string& fileName, LabelLines& labels);
    // Puts a file ReadScenarioFile read in place, with its label tables.
    void AdoptScenario(const std::string& fileName, ScenarioLines lines, const LabelLines& labels);
    // Start's part after the file has loaded: the gates, the screen, the menu.
    void BeginLoadedGame();
    // One step (defined inline in story.cpp, so Step costs no call more).
    StepResult RunStep();
    // Executes the line at CurrentLine: RanLine, Waits (a page or a dialog
    // the line holds for), Stuck, or Stopped with the error (naming the
    // file and the line) kept in stopError_.
    StepKind ExecuteLine();
    // Inside a catch: an error of the line begun at started stops the story
    // naming it; anything else (a host going away) is thrown on.
    StepKind StopOnError(std::int32_t started);
    StepResult ResultOf(StepKind kind, std::int32_t line) const;
    StepKind Stop(std::int32_t line, std::string error);
    // Throws when a step is running, or a page or a dialog of a line is
    // pending: what would change the story under the line.
    void RefuseInStep(std::string_view what) const {
        if (stepping_ || lineWait_ != StoryWait::Nothing) [[unlikely]]
            RefuseDuringStep(what);
    }
    [[noreturn]] static void RefuseDuringStep(std::string_view what);

    ProgressPlace progress_;
    mutable std::optional<std::uint64_t> digest_;
    // What the file system said of the file in place just before
    // LoadScenario read it (device, inode, size, modification and change
    // times); nothing when it was put in place another way.
    std::optional<std::array<std::uint64_t, 7>> scenarioStamp_;
    bool stepping_ = false;
    // A page or a dialog a line holds the story for, with the line.
    StoryWait lineWait_ = StoryWait::Nothing;
    std::int32_t lineWaitLine_ = 0;
    // The line whose command runs now (errors and waits name it).
    std::int32_t lineStarted_ = 0;
    std::vector<std::string> itemRows_;
    // Set by a failed step, cleared when the story is put in place anew.
    std::optional<std::string> stopError_;
    std::int32_t stopLine_ = 0;
    std::function<void(std::int32_t, const OpcodeInfo&)> lineObserver_;
};

// The handlers that only move on: @END, @TAG, @SUB and @REM met in sequence.
void AdvanceLine(Story& story, std::string_view line);

}  // namespace zantera
