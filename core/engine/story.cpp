#include "engine/story.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "base/digest.h"
#include "base/file_limits.h"
#include "base/quoted.h"
#include "base/scenario_error.h"
#include "base/story_files.h"
#include "engine/command_handlers.h"
#include "engine/item_choice.h"
#include "engine/line_bytes.h"
#include "engine/opcodes.h"
#include "inventory/item_table.h"
#include "progress/progress_file.h"

namespace zantera {

Story::Story(Host& h, std::string progressDirectory)
    : showing_(h), host(showing_), progress_(FixedProgressPlace(progressDirectory)) {}

Story::Story(Host& h, ProgressPlace progress) : showing_(h), host(showing_), progress_(std::move(progress)) {}

namespace {
// Marks the story as in a step for as long as it lives, also when the step
// unwinds with an exception.
class StepMark {
public:
    explicit StepMark(bool& stepping) : stepping_(stepping) { stepping_ = true; }
    ~StepMark() { stepping_ = false; }
    StepMark(const StepMark&) = delete;
    StepMark& operator=(const StepMark&) = delete;

private:
    bool& stepping_;
};
}  // namespace

inline StepResult Story::RunStep() {
    if (stepping_) [[unlikely]]
        RefuseDuringStep("a step");
    const std::int32_t line = CurrentLine;
    // Both gates open in a running story: the common case, tested first.
    if (ClickReceived == 1 && ChoiceMade == 1 && lineWait_ == StoryWait::Nothing && !stopError_ && Scenario)
        [[likely]] {
        const StepKind kind = ExecuteLine();
        if (kind == StepKind::RanLine) [[likely]]
            return {kind, StoryWait::Nothing, line, nullptr};
        return ResultOf(kind, line);
    }
    return ResultOf(NextStep(), line);
}

StepResult Story::ResultOf(StepKind kind, std::int32_t line) const {
    switch (kind) {
    case StepKind::Stopped: return {kind, StoryWait::Nothing, stopLine_, &*stopError_};
    case StepKind::Waits: return {kind, Waits(), lineWait_ != StoryWait::Nothing ? lineWaitLine_ : line, nullptr};
    default: return {kind, StoryWait::Nothing, line, nullptr};
    }
}

StepResult Story::Step() { return RunStep(); }

StepKind Story::NextStep() const {
    if (!Scenario) return StepKind::Idle;
    if (stopError_) return StepKind::Stopped;
    if (Waits() != StoryWait::Nothing) return StepKind::Waits;
    return IsStuck() ? StepKind::Stuck : StepKind::RanLine;
}

StoryWait Story::Waits() const {
    if (lineWait_ != StoryWait::Nothing) return lineWait_;
    if (!Scenario) return StoryWait::Nothing;
    if (ChoiceMade != 1) return StoryWait::Pick;
    if (ClickReceived != 1) return StoryWait::Click;
    return StoryWait::Nothing;
}

StepKind Story::StopOnError(std::int32_t started) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return Stop(started, Where(started) + "there is not enough memory to run this line");
    } catch (const std::exception& e) {
        // The player (or the author) needs to know where: the file and the
        // line as an editor counts it, then the cause.
        return Stop(started, Where(started) + e.what());
    }
}

StepKind Story::ExecuteLine() {
    const std::int32_t startLine = CurrentLine;
    lineStarted_ = startLine;
    try {
        const StepMark mark(stepping_);
        const std::string_view line = ReadLine(CurrentLine);
        if (const OpcodeInfo* info = FindOpcode(line)) {
            if (lineObserver_) [[unlikely]]
                lineObserver_(startLine, *info);
            const std::uint8_t clickBefore = ClickReceived;
            info->handler(*this, line);
            if (clickBefore == 1 && ClickReceived == 0) WaitLine = startLine;
            if (lineWait_ != StoryWait::Nothing) [[unlikely]]
                return StepKind::Waits;
        } else if (IsPassedOver(line)) {
            ++CurrentLine;
        } else {
            return StepKind::Stuck;
        }
    } catch (...) {
        // Errors stop the story; anything else (a host going away) unwinds.
        return StopOnError(startLine);
    }
    return StepKind::RanLine;
}

void Story::AwaitLine(StoryWait wait, std::vector<std::string> itemRows) {
    lineWait_ = wait;
    lineWaitLine_ = lineStarted_;
    itemRows_ = std::move(itemRows);
}

StepResult Story::PageShown() {
    if (stepping_) RefuseDuringStep("the end of a page");
    if (lineWait_ != StoryWait::Page) throw ScenarioError("no page of the staff roll is waiting");
    lineWait_ = StoryWait::Nothing;
    const std::int32_t started = lineWaitLine_;
    lineStarted_ = started;
    StepKind kind = StepKind::RanLine;
    try {
        const StepMark mark(stepping_);
        ++CurrentLine;
        ShowNextRollPage(*this);
        if (lineWait_ != StoryWait::Nothing) kind = StepKind::Waits;
    } catch (...) {
        kind = StopOnError(started);
    }
    return ResultOf(kind, started);
}

void Story::ItemChosen(const std::optional<std::string>& rowText) {
    if (stepping_) RefuseDuringStep("a pick of the item dialog");
    if (lineWait_ != StoryWait::ItemDialog) throw ScenarioError("the item dialog is not open");
    lineWait_ = StoryWait::Nothing;
    itemRows_.clear();
    if (rowText) PickItemRow(*this, *rowText);
    ++CurrentLine;
}

void Story::FinishClosed() {
    if (stepping_) RefuseDuringStep("closing the end-of-game box");
    if (lineWait_ != StoryWait::FinishBox) throw ScenarioError("the end-of-game box is not open");
    lineWait_ = StoryWait::Nothing;
    ++CurrentLine;
}

StepKind Story::Stop(std::int32_t line, std::string error) {
    stopError_ = std::move(error);
    stopLine_ = line;
    return StepKind::Stopped;
}

bool Story::IsStuck() const {
    if (!Scenario || ClickReceived != 1 || ChoiceMade != 1) return false;
    if (CurrentLine < 0 || static_cast<std::size_t>(CurrentLine) >= Scenario->Count()) return false;
    const std::string_view line = Scenario->LineAt(static_cast<std::size_t>(CurrentLine));
    return !FindOpcode(line) && !IsPassedOver(line);
}

void Story::RefuseDuringStep(std::string_view what) {
    throw ScenarioError(std::string(what) + " is refused while a line of the story runs");
}

// ---- beginning a game

void Story::BeginGame(const std::string& fileName) {
    RefuseInStep("Start");
    // Loading first: a file that cannot be read leaves the title screen, the
    // menu and the idle pump exactly as they were.
    LoadScenario(fileName);
    BeginLoadedGame();
}

void Story::BeginLoadedGame() {
    stopError_.reset();
    lineWait_ = StoryWait::Nothing;
    itemRows_.clear();
    host.CreateSheet();
    ClickReceived = 1;
    ChoiceMade = 1;
    host.EnableCommandList(false);
    host.SetCommandTitle("", false);
    CurrentLine = 0;
    Calls.Clear();
    host.GameBegun();
}

void Story::ContinueGame() {
    RefuseInStep("Continue");
    const std::optional<std::string> saved = SavedNext(Progress());
    try {
        BeginGame(saved.value_or(std::string(kFirstScenario)));
    } catch (const ScenarioError& e) {
        // A name the player never typed: say where it came from.
        if (!saved) throw;
        throw ScenarioError(std::string(e.what()) + " (Continue takes this name from the progress file " +
                            Quoted(ProgressFileToRead(Progress())) + ")");
    }
    // The game screen at once, and line 1 next: like a file entered by @NXT.
    EndStaffRoll(*this, {});
}

// ---- back to the title

void Story::ReturnToTitle() {
    // A staff-roll page waits for nothing but its time: the title may take
    // its place. A dialog of a line holds the story for the player's answer.
    if (stepping_ || (lineWait_ != StoryWait::Nothing && lineWait_ != StoryWait::Page)) {
        RefuseDuringStep("returning to the title");
    }
    lineWait_ = StoryWait::Nothing;
    host.LoopMusic(false);
    if (host.MusicIsPlaying()) host.StopMusic();
    static_cast<StoryState&>(*this) = StoryState{};
    digest_.reset();
    scenarioStamp_.reset();
    stopError_.reset();
    itemRows_.clear();
    host.SetMessageText("");
    host.SetCommandTitle("", false);
    host.SetCommandRows({});
    host.EnableCommandList(false);
    host.SetStaffRollText("");
    host.ClearPortrait();
    host.RestoreScene(std::nullopt);
    host.CreateSheet();
    host.ShowTitleScreen();
    showing_.state = ShownState{};
}

// ---- the player

void Story::AwaitClick() { ClickReceived = 0; }

bool Story::MouseDown(MouseButton button) {
    if (stepping_ || InLineWait()) return false;
    // KEPT: any button empties the message at a click wait; only the left
    // one goes on.
    if (ClickReceived == 0) host.SetMessageText("");
    if (button == MouseButton::Left) ClickReceived = 1;
    return true;
}

bool Story::ListBox1Click(int row) {
    if (stepping_ || InLineWait()) return false;
    const std::string* target = Choices.Target(row);
    if (!target) return false;  // no row selected
    if (ChoiceMade == 0) host.SetMessageText("");
    const std::int64_t entryLine = Choices.EntryLine(row);
    const auto entry = SubTable.Find(*target);
    if (!entry) {
        // Runs outside a pump step: the choice wait stays and the player may
        // pick another entry.
        throw ScenarioError(Where(entryLine) + "the command list entry's target " + Quoted(*target) +
                            " names no @SUB label");
    }
    if (Calls.Full()) {
        throw ScenarioError(Where(entryLine) + "a pick while " + std::to_string(kReturnCapacity) +
                            " sub calls are pending");
    }
    Calls.Push(CurrentLine);
    CurrentLine = SubTable[*entry].Line;
    host.SetCommandRows({});
    host.EnableCommandList(false);
    host.SetCommandTitle("", false);
    ChoiceMade = 1;
    Choices.Withdraw();
    return true;
}

namespace {

// What says that a file is the one read before, unchanged: any write moves
// its change time, which no program can set back.
std::optional<std::array<std::uint64_t, 7>> FileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return std::array<std::uint64_t, 7>{
        static_cast<std::uint64_t>(st.st_dev),          static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::uint64_t>(st.st_size),         static_cast<std::uint64_t>(st.st_mtim.tv_sec),
        static_cast<std::uint64_t>(st.st_mtim.tv_nsec), static_cast<std::uint64_t>(st.st_ctim.tv_sec),
        static_cast<std::uint64_t>(st.st_ctim.tv_nsec)};
}

}  // namespace

void Story::LoadScenario(const std::string& fileName) {
    // Taken before the read: a file that changes while it is read differs
    // from it next time, and is read again.
    const std::optional<std::array<std::uint64_t, 7>> stamp = FileStamp(CurrentStoryFiles().PathOf(fileName));
    if (stamp && stamp == scenarioStamp_ && Scenario) {
        ScenarioName = fileName;  // the same file, perhaps spelt another way
        return;
    }
    LabelLines labels;
    ScenarioLines lines = ReadScenarioFile(fileName, labels);
    AdoptScenario(fileName, std::move(lines), labels);
    scenarioStamp_ = stamp;
}

void Story::AdoptScenario(const std::string& fileName, ScenarioLines lines, const LabelLines& labels) {
    scenarioStamp_.reset();
    Scenario = std::move(lines);
    ScenarioName = fileName;
    digest_.reset();
    IndexScenario(labels);
}

ScenarioLines Story::ReadScenarioFile(const std::string& fileName, LabelLines& labels) {
    labels.tagLimit = kTagCapacity;
    labels.subLimit = kSubCapacity;
    ScenarioLines lines = ScenarioLines::FromFile(OpenStoryFile(fileName, kScenarioFileRole), &labels);
    if (labels.tagLines > kTagCapacity || labels.subLines > kSubCapacity) {
        const bool tagOver = labels.tagLines > kTagCapacity;
        throw ScenarioError(Quoted(fileName) + " has " + std::to_string(tagOver ? labels.tagLines : labels.subLines) +
                            (tagOver ? " @TAG" : " @SUB") + " lines; a scenario file may hold at most " +
                            std::to_string(tagOver ? kTagCapacity : kSubCapacity));
    }
    return lines;
}

void Story::IndexScenario(const LabelLines& labels) {
    TagTable.Index(labels.tags);
    SubTable.Index(labels.subs);
}

std::optional<std::size_t> Story::FindLabel(LabelKind kind, std::string_view name) const {
    return kind == LabelKind::Tag ? TagTable.Find(name) : SubTable.Find(name);
}

std::int32_t Story::LabelLine(LabelKind kind, std::string_view name) const {
    if (auto i = FindLabel(kind, name)) {
        return kind == LabelKind::Tag ? TagTable[*i].Line : SubTable[*i].Line;
    }
    throw ScenarioError(std::string("there is no ") + (kind == LabelKind::Tag ? "@TAG" : "@SUB") + " label " +
                        Quoted(name) + " in " + Quoted(ScenarioName));
}

std::string_view Story::ReadLine(std::int64_t index) const {
    if (!Scenario) throw ScenarioError("no scenario file is loaded");
    if (index >= 0 && static_cast<std::uint64_t>(index) >= Scenario->Count()) {
        throw ScenarioError("line " + std::to_string(index + 1) + " is past the end of the file (" +
                            std::to_string(Scenario->Count()) + " lines)");
    }
    return Scenario->Line(index);
}

std::string Story::Where(std::int64_t lineIndex) const {
    return Shortened(ScenarioName) + ", line " + std::to_string(lineIndex + 1) + ": ";
}

void AdvanceLine(Story& story, std::string_view) { ++story.CurrentLine; }

void Story::CallSub(std::string_view label) {
    const std::int32_t target = LabelLine(LabelKind::Sub, label);
    Calls.Push(CurrentLine + 1);
    CurrentLine = target;
}

// ---- the author's ways in: reloading the running scenario file in place
// after an edit, and beginning a game at a file and a label

namespace {

// The label (of either kind) nearest above line, in a file's tables.
template <typename Tags, typename Subs>
std::optional<std::pair<LabelKind, LabelEntry>> LabelAbove(const Tags& tags, const Subs& subs, std::int32_t line) {
    std::optional<std::pair<LabelKind, LabelEntry>> best;
    auto consider = [&](LabelKind kind, const LabelEntry& entry) {
        if (entry.Line <= line && (!best || entry.Line > best->second.Line)) best = std::make_pair(kind, entry);
    };
    for (std::size_t i = 0; i < tags.Count(); ++i) consider(LabelKind::Tag, tags[i]);
    for (std::size_t i = 0; i < subs.Count(); ++i) consider(LabelKind::Sub, subs[i]);
    return best;
}

// A line's text before a reload, when the file had it.
std::optional<std::string> TextAt(const ScenarioLines& lines, std::int32_t line) {
    if (line < 0 || static_cast<std::size_t>(line) >= lines.Count()) return std::nullopt;
    return std::string(lines.LineAt(static_cast<std::size_t>(line)));
}

// Whether a line reads as it did; a line the old file did not have counts
// as the same (lines added past the old end move nothing).
bool Reads(const ScenarioLines& lines, std::int32_t line, const std::optional<std::string>& text) {
    if (!text) return true;
    return static_cast<std::size_t>(line) < lines.Count() && lines.LineAt(static_cast<std::size_t>(line)) == *text;
}

}  // namespace

ReloadPlace Story::ReloadScenario() {
    RefuseInStep("a reload");
    if (!Scenario) throw ScenarioError("no game is running, so there is no scenario file to reload");
    const std::int32_t line = CurrentLine;
    // What the place looked like, to find it again when lines moved.
    // The line and the one above it (at a click wait, the message's end).
    const std::optional<std::string> textAbove = TextAt(*Scenario, line - 1);
    const std::optional<std::string> text = TextAt(*Scenario, line);
    const auto labelAbove = LabelAbove(TagTable, SubTable, line);
    // The load replaces the lines and the label tables only once the file
    // has loaded; anything else is kept as it is: flags, items, the calls
    // pending, the gates, and whatever the screen and the speakers hold.
    LoadScenario(ScenarioName);
    stopError_.reset();  // the line that failed may be mended
    const ScenarioLines& after = *Scenario;
    const auto count =
        static_cast<std::int32_t>(std::min<std::size_t>(after.Count(), std::numeric_limits<std::int32_t>::max()));
    ReloadPlace place;
    place.line = line;
    if (!Reads(after, line - 1, textAbove) || !Reads(after, line, text)) {
        place.moved = true;
        bool followed = false;
        const std::optional<std::size_t> found =
            labelAbove ? FindLabel(labelAbove->first, labelAbove->second.Name) : std::nullopt;
        if (found) {
            const std::int32_t label =
                labelAbove->first == LabelKind::Tag ? TagTable[*found].Line : SubTable[*found].Line;
            const std::int32_t offset = line - labelAbove->second.Line;
            auto reads = [&](std::int32_t at) { return text && Reads(after, at, text); };
            place.kind = labelAbove->first;
            place.label = labelAbove->second.Name;
            place.line = label;
            if (reads(label + offset)) {
                place.line = label + offset;
                followed = true;
            } else {
                // Lines came or went between the label and the place: the
                // first line below the label that reads as the place did,
                // before the next label.
                std::int32_t end = count;
                for (std::size_t i = 0; i < TagTable.Count(); ++i) {
                    if (TagTable[i].Line > label) end = std::min(end, TagTable[i].Line);
                }
                for (std::size_t i = 0; i < SubTable.Count(); ++i) {
                    if (SubTable[i].Line > label) end = std::min(end, SubTable[i].Line);
                }
                for (std::int32_t at = label + 1; at < end; ++at) {
                    if (reads(at)) {
                        place.line = at;
                        followed = true;
                        break;
                    }
                }
            }
            place.offset = place.line - label;
        }
        // The place's line was rewritten where it stood (the line above
        // reads as before): the mended line runs, at its number.
        if (!followed && Reads(after, line - 1, textAbove)) {
            place = ReloadPlace();
            place.line = line;
        }
    }
    if (place.line >= count) place.line = std::max(0, count - 1);
    CurrentLine = place.line;
    return place;
}

void Story::StartAt(const std::string& fileName, std::string_view label, const StartSetting& setting) {
    RefuseInStep("Start");
    LabelLines labels;
    ScenarioLines lines = ReadScenarioFile(fileName, labels);
    std::int32_t at = 0;
    if (!label.empty()) {
        // Looked up before the game begins, so a name that is not there
        // leaves the title screen as it was. The earliest label wins, as
        // for a jump.
        const auto found = std::find_if(labels.tags.begin(), labels.tags.end(),
                                        [&](const LabelEntry& tag) { return tag.Name == label; });
        if (found == labels.tags.end()) {
            throw ScenarioError("there is no @TAG label '" + std::string(label) + "' in '" + fileName + "'");
        }
        at = found->Line;
    }
    // The setting is checked whole before anything changes.
    for (const auto& [number, value] : setting.flags) {
        if (number < 0 || static_cast<std::size_t>(number) >= kFlagCount) {
            throw ScenarioError("flag " + std::to_string(number) + " is outside 0 to " +
                                std::to_string(kFlagCount - 1));
        }
        if (value > 1) throw ScenarioError("flag " + std::to_string(number) + " can be set to 0 or 1 only");
    }
    if (setting.itemLines.size() > kItemCapacity) {
        throw ScenarioError("more than " + std::to_string(kItemCapacity) + " item lines");
    }
    ItemTable items;
    for (std::size_t i = 0; i < setting.itemLines.size(); ++i) items[i] = CutItemLine(setting.itemLines[i]);
    for (const std::string& name : setting.heldItems) {
        const auto found = items.Find(name);
        if (!found) {
            throw ScenarioError("there is no item " + Quoted(name) + " in the item table the story defines before '" +
                                fileName + "'" + (label.empty() ? std::string() : ":" + std::string(label)));
        }
        items[*found].Possession = "Get";
    }
    if (setting.cell && (*setting.cell < 0 || *setting.cell >= kSheetCells)) {
        throw ScenarioError("cell number " + std::to_string(*setting.cell) + " is outside 0 to " +
                            std::to_string(kSheetCells - 1));
    }
    AdoptScenario(fileName, std::move(lines), labels);
    BeginLoadedGame();
    // The @STE that shows the game's controls lies before the place begun
    // at, so they are shown now, as Continue shows them.
    host.ShowGameScreen();
    CurrentLine = at;
    if (!setting.itemLines.empty() || !setting.heldItems.empty()) Items = items;
    for (const auto& [number, value] : setting.flags) Flags[static_cast<std::size_t>(number)] = value;
    // What the lines before the place left shown, in the order they show
    // it; a file that cannot be shown is the error its line would give.
    if (setting.sheet) host.LoadSheet(*setting.sheet);
    if (setting.background) host.LoadBackground(*setting.background);
    if (setting.cell) host.ShowSheetCell(*setting.cell);
    if (setting.portrait) host.ShowPortrait(*setting.portrait);
    if (setting.music) PlayMusicFile(host, *setting.music);
}

// ---- taking a snapshot of a game and putting one back

std::uint64_t Story::ScenarioDigest() const {
    if (!Scenario) return 0;
    if (!digest_) {
        Digest d;
        for (std::size_t i = 0; i < Scenario->Count(); ++i) d.Add(Scenario->LineAt(i));
        digest_ = d.Value();
    }
    return *digest_;
}

bool Story::AtPlayerWait() const { return Scenario && !InLineWait() && (ClickReceived == 0 || ChoiceMade == 0); }

Snapshot Story::CaptureSnapshot() {
    if (!AtPlayerWait()) {
        throw ScenarioError("a snapshot can be taken only while the story waits for a click or a choice");
    }
    Snapshot s;
    s.scenarioName = ScenarioName;
    s.scenarioDigest = ScenarioDigest();
    s.CurrentLine = CurrentLine;
    s.ClickReceived = ClickReceived;
    s.ChoiceMade = ChoiceMade;
    s.WaitLine = WaitLine;
    s.Flags = Flags;
    s.ReturnStack = Calls.Pending();
    s.ChoiceTargets = Choices.Offered();
    s.ChoiceBlockLine = Choices.ChoiceBlockLine();
    s.Items = Items.Entries();
    s.SelectedItem = SelectedItem;
    s.shown = showing_.state;
    s.scene = showing_.Inner().CaptureScene();
    return s;
}

std::vector<std::string> Story::RestoreSnapshot(const Snapshot& s) {
    RefuseInStep("loading a snapshot");
    // The parts that can fail, before anything changes.
    if (s.ReturnStack.size() > kReturnCapacity || s.ChoiceTargets.size() > kChoiceCapacity) {
        throw ScenarioError("the snapshot holds more pending calls or choices than a story can");
    }
    LabelLines labels;
    ScenarioLines lines = ReadScenarioFile(s.scenarioName, labels);
    Host& out = showing_.Inner();
    // A failed load leaves the sheet as it was; everything after it holds.
    if (s.shown.sheet.empty()) {
        out.CreateSheet();
    } else {
        out.LoadSheet(s.shown.sheet);
    }

    std::vector<std::string> warnings;
    stopError_.reset();
    lineWait_ = StoryWait::Nothing;
    itemRows_.clear();
    AdoptScenario(s.scenarioName, std::move(lines), labels);
    if (ScenarioDigest() != s.scenarioDigest) {
        warnings.push_back(Quoted(s.scenarioName) +
                           " has changed since this snapshot was saved; the story goes on at line " +
                           std::to_string(std::int64_t{s.CurrentLine} + 1) + " of the file as it is now");
    }
    CurrentLine = s.CurrentLine;
    ClickReceived = s.ClickReceived;
    ChoiceMade = s.ChoiceMade;
    WaitLine = s.WaitLine;
    Flags = s.Flags;
    Calls.Assign(s.ReturnStack);
    Choices.Assign(s.ChoiceTargets, s.ChoiceBlockLine);
    Items.Assign(s.Items);
    SelectedItem = s.SelectedItem;

    // The window as it was: a game begun, its screen, its elements.
    out.GameBegun();
    switch (s.shown.screen) {
    case ScreenShown::Title:  // a game has begun in every snapshot
    case ScreenShown::Opening: out.ShowOpeningScreen(); break;
    case ScreenShown::Game: out.ShowGameScreen(); break;
    case ScreenShown::StaffRoll: out.ShowStaffRollScreen(); break;
    }
    out.SetStaffRollText(s.shown.rollText);
    out.SetMessageText(s.shown.message);
    out.SetCommandTitle(s.shown.title, s.shown.titleEnabled);
    out.SetCommandRows(s.shown.rows);
    out.EnableCommandList(s.shown.listEnabled);
    out.ClearPortrait();
    if (s.shown.portraitArea) out.ShowPortrait(s.shown.portrait);
    out.RestoreScene(s.scene);

    ShownState shown = s.shown;
    if (shown.screen == ScreenShown::Title) shown.screen = ScreenShown::Opening;
    // Music: the piece that played goes on playing (from its start, unless
    // it is the one playing now); music that no longer opens is silence.
    const ShownState& now = showing_.state;
    const bool samePiece = now.musicPlaying && now.music == s.shown.music && out.MusicIsPlaying();
    if (s.shown.musicPlaying && samePiece) {
        out.LoopMusic(true);
    } else {
        out.LoopMusic(false);
        if (out.MusicIsPlaying()) out.StopMusic();
        shown.music.clear();
        shown.musicPlaying = false;
        if (s.shown.musicPlaying) {
            try {
                out.OpenMusic(s.shown.music);
                out.PlayMusic();
                out.LoopMusic(true);
                shown.music = s.shown.music;
                shown.musicPlaying = true;
            } catch (const std::exception& e) {
                warnings.push_back(std::string("the music does not play: ") + e.what());
            }
        }
    }
    showing_.state = std::move(shown);
    return warnings;
}

}  // namespace zantera
