// Taking a snapshot of a game and putting one back.
#include "engine/snapshot.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/digest.h"
#include "engine/quoted.h"
#include "engine/scenario_error.h"
#include "engine/story.h"

namespace zantera {

// Flags and Items are assigned straight across between story and snapshot, so their element counts
// must agree.
static_assert(kSnapshotFlagCount == kFlagCount && kSnapshotItemCount == kItemCapacity);

std::string Snapshot::Caption() const {
    // The message begins with an empty line (@TXT); the first line with
    // anything on it says which message this was.
    std::string_view text = shown.message;
    // For the message "\nLook\nOut\n", the empty first line is skipped and the caption is "Look";
    // an empty or all-blank message gives an empty caption.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) return std::string(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

std::uint64_t Story::ScenarioDigest() const {
    if (!Scenario) return 0;
    // The digest covers every line and is kept in digest_ until a new scenario resets it.
    if (!digest_) {
        Digest d;
        for (std::size_t i = 0; i < Scenario->Count(); ++i) d.Add(Scenario->LineAt(i));
        digest_ = d.Value();
    }
    return *digest_;
}

// ClickReceived 0 is the click wait and ChoiceMade 0 is the choice wait; without a loaded scenario
// there is no wait at all.
bool Story::AtPlayerWait() const { return Scenario && (ClickReceived == 0 || ChoiceMade == 0); }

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
    // The scene pixels come from the inner host, because ShowingHost keeps no pixels of its own.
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
    // Requests go to the inner host, so replaying the message adds no history entry; the tracked
    // state is replaced as a whole further down.
    Host& out = showing_.Inner();
    // A failed load leaves the sheet as it was; everything after it holds.
    if (s.shown.sheet.empty()) {
        out.CreateSheet();
    } else {
        out.LoadSheet(s.shown.sheet);
    }

    std::vector<std::string> warnings;
    stopError_.reset();
    Scenario = std::move(lines);
    ScenarioName = s.scenarioName;
    digest_.reset();
    IndexScenario(labels);
    // A changed file only gives a warning: the saved line and label positions are used as they
    // stand, even if they now point elsewhere.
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
    // These are the same sheet offsets that BeginGame sets.
    SheetColumnX = {0, 440, 880};
    SheetRowY = {0, 280, 560};

    // The window as it was: a game begun, its screen, its elements.
    out.HideTitlePicture();
    out.RegisterClickCursor();
    out.SetMenuEntryVisible(MenuEntry::N1, false);
    out.SetMenuEntryVisible(MenuEntry::CONTI, false);
    switch (s.shown.screen) {
    // Title is shown as Opening here, and the tracked state is mapped the same way below.
    case ScreenShown::Title:  // a game has begun in every snapshot
    case ScreenShown::Opening: out.ShowOpeningScreen(); break;
    case ScreenShown::Game: out.ShowGameScreen(); break;
    case ScreenShown::StaffRoll: out.ShowStaffRollScreen(); break;
    }
    out.SetStaffRollText(s.shown.rollText);
    out.SetMenuEntryVisible(MenuEntry::MENU01, s.shown.menuShown);
    out.SetMessageText(s.shown.message);
    out.SetCommandTitle(s.shown.title, s.shown.titleEnabled);
    out.SetCommandRows(s.shown.rows);
    out.EnableCommandList(s.shown.listEnabled);
    out.ClearPortrait();
    if (s.shown.portraitArea) out.ShowPortrait(s.shown.portrait);
    out.RestoreScene(s.scene);
    // Pointer 1 is the click cursor, shown only while a click is awaited.
    out.SetPointer(ClickReceived == 0 ? 1 : 0);

    ShownState shown = s.shown;
    if (shown.screen == ScreenShown::Title) shown.screen = ScreenShown::Opening;
    // Music: the piece that played goes on playing (from its start, unless
    // it is the one playing now); music that no longer opens is silence.
    const ShownState& now = showing_.state;
    // The current piece keeps playing untouched only when both the tracked state and the inner
    // host say this same file is playing.
    const bool samePiece = now.musicPlaying && now.music == s.shown.music && out.MusicIsPlaying();
    if (s.shown.musicPlaying && samePiece) {
        out.SetTimer1Enabled(true);
    } else {
        out.SetTimer1Enabled(false);
        // From here the snapshot's piece restarts from its beginning; an open or play failure
        // becomes a warning, and the shown state stays silent.
        if (out.MusicIsPlaying()) out.StopMusic();
        shown.music.clear();
        shown.musicPlaying = false;
        if (s.shown.musicPlaying) {
            try {
                out.OpenMusic(s.shown.music);
                out.PlayMusic();
                out.SetTimer1Enabled(true);
                shown.music = s.shown.music;
                shown.musicPlaying = true;
            } catch (const std::exception& e) {
                warnings.push_back(std::string("the music does not play: ") + e.what());
            }
        }
    }
    // This also restores the snapshot's message history in place of the current one.
    showing_.state = std::move(shown);
    // The pump is switched on again last, after the window and state are both in place.
    out.SetTimer2Enabled(true);
    return warnings;
}

}  // namespace zantera
