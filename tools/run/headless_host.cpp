/*
 * Implements the headless host: each host call from the story either records state (command title,
 * rows, staff-roll text, music file name) or forwards to the picture area and players, and most
 * also write one JSON event line to out_. Waits are served from the input script: TakeWaitAction
 * between pump steps, NextModalAction inside a step for modal boxes, each letting clicks through
 * and ending the run with UsageError on an action that does not fit. Slot save and load failures
 * become error events instead of propagating. Attach must come before any call that reaches
 * story_, which starts null.
 */
#include "tools/run/headless_host.h"

#include <ctime>

#include "base/scenario_error.h"
#include "engine/slot_load.h"
#include "progress/snapshot_file.h"
#include "tools/run/json_lines.h"

namespace zantera::run {

HeadlessHost::HeadlessHost(std::FILE* out, InputScript& input, PictureArea& pictures, MediaPlayer& music,
                           EffectPlayer& effects)
    : out_(out), input_(input), pictures_(pictures), music_(music), effects_(effects) {}

void HeadlessHost::Emit(const JsonObject& event) const { event.WriteTo(out_); }

// Once set, errorShown_ stays true for the rest of the run, which ErrorShown reports.
void HeadlessHost::ShowError(const std::string& message) {
    errorShown_ = true;
    Emit(JsonObject("error").Text("text", message));
}

// The input line is already UTF-8 as written, so it goes out through Utf8; events carrying story
// text use Text.
void HeadlessHost::EmitInput(const Action& action) const { Emit(JsonObject("input").Utf8("action", action.line)); }

// Click presses the left button; every other kind passed here presses the right.
void HeadlessHost::Press(Action::Kind kind) {
    story_->MouseDown(kind == Action::Kind::Click ? MouseButton::Left : MouseButton::Right);
}

// False only when the script has no actions left; each action is echoed before it is checked, so a
// rejected line still shows in the output ahead of the UsageError.
bool HeadlessHost::TakeWaitAction(StepKind wait) {
    std::optional<Action> action = input_.Next();
    if (!action) return false;
    EmitInput(*action);
    switch (action->kind) {
    case Action::Kind::Click:
    case Action::Kind::RClick: Press(action->kind); return true;
    case Action::Kind::Pick:
        // A row can be picked only while the story waits on the command list.
        if (wait != StepKind::AwaitsChoice) {
            throw UsageError("'" + action->line + "' while the story waits for a click, not a choice");
        }
        // rows_ is the list from the latest SetCommandRows: with three rows, pick 0 to 2 pass and
        // pick 3 fails; negative rows never reach here, as the parser rejects them.
        if (static_cast<std::size_t>(action->row) >= rows_.size()) {
            throw UsageError("'" + action->line + "': the command list has " + std::to_string(rows_.size()) + " rows");
        }
        // Story errors here become an error event; UsageError is no std::exception, so it passes
        // on out of the run.
        try {
            story_->ListBox1Click(action->row);
        } catch (const std::exception& e) {
            // Outside a pump step: the box shows and the wait stays.
            ShowError(e.what());
        }
        return true;
    case Action::Kind::SaveSlot: SaveSlot(action->row); return true;
    case Action::Kind::LoadSlot: LoadSlot(action->row); return true;
    // Item, ItemClose and Ok belong only to modal waits, which NextModalAction serves.
    default: throw UsageError("'" + action->line + "' while no item dialog or message box is open");
    }
}

void HeadlessHost::SaveSlot(int slot) {
    try {
        // The story id and the wall-clock time are stamped on the snapshot before it is written;
        // only ScenarioError is turned into an event, other exceptions leave.
        Snapshot snapshot = story_->CaptureSnapshot();
        snapshot.storyId = storyId_;
        snapshot.savedAt = static_cast<std::int64_t>(std::time(nullptr));
        WriteSlot(slotFolder_, slot, snapshot);
        Emit(JsonObject("slot-saved").Number("slot", slot));
    } catch (const ScenarioError& e) {
        ShowError(e.what());
    }
}

void HeadlessHost::LoadSlot(int slot) {
    std::vector<std::string> warnings;
    try {
        // Read and checked whole before the story is touched.
        warnings = zantera::LoadSlot(*story_, slotFolder_, slot, storyId_);
    } catch (const std::exception& e) {
        ShowError(e.what());
        return;
    }
    // Warnings follow the slot-loaded event, so they are only reported for a load that succeeded.
    Emit(JsonObject("slot-loaded").Number("slot", slot));
    for (const std::string& w : warnings) Emit(JsonObject("warning").Text("text", w));
    // When the loaded story's ChoiceMade is 0, the menu event is sent again with the current title
    // and rows.
    if (story_->ChoiceMade == 0) ReportMenu();
}

void HeadlessHost::ReportMenu() const { Emit(JsonObject("menu").Text("title", title_).Texts("rows", rows_)); }

// Echoes each action; clicks are pressed and the loop goes on, the first action of either wanted
// kind returns, anything else throws. Callers wanting one kind pass it twice.
Action HeadlessHost::NextModalAction(Action::Kind wanted, Action::Kind alsoWanted, const char* waitName) {
    for (;;) {
        std::optional<Action> action = input_.Next();
        // Thrown, not returned, so the wait unwinds out of the story's step and the run ends.
        if (!action) throw InputExhausted{};
        EmitInput(*action);
        if (action->kind == Action::Kind::Click || action->kind == Action::Kind::RClick) {
            Press(action->kind);
            continue;
        }
        if (action->kind == wanted || action->kind == alsoWanted) return *action;
        throw UsageError("'" + action->line + "' while " + waitName + " is open");
    }
}

void HeadlessHost::ShowStaffRollScreen() { Emit(JsonObject("screen").Utf8("to", "staffroll")); }
void HeadlessHost::ShowGameScreen() { Emit(JsonObject("screen").Utf8("to", "game")); }
void HeadlessHost::ShowOpeningScreen() { Emit(JsonObject("screen").Utf8("to", "opening")); }

void HeadlessHost::SetMessageText(const std::string& text) { Emit(JsonObject("text").Text("text", text)); }

// The enabled flag is dropped; the title is kept only for later menu events.
void HeadlessHost::SetCommandTitle(const std::string& text, bool) { title_ = text; }

void HeadlessHost::LoadBackground(const std::string& fileName) {
    pictures_.LoadBackground(fileName);
    // The reported size is that of the whole picture just loaded into the scene.
    const QImage* scene = pictures_.Scene();
    Emit(
        JsonObject("picture").Text("file", fileName).Number("width", scene->width()).Number("height", scene->height()));
}

void HeadlessHost::CreateSheet() { pictures_.CreateSheet(); }

void HeadlessHost::LoadSheet(const std::string& fileName) {
    pictures_.LoadSheet(fileName);
    Emit(JsonObject("sheet").Text("file", fileName));
}

void HeadlessHost::CopySheetCell(int x, int y) {
    pictures_.CopySheetCell(x, y);
    // Cell number from the pixel position: x 880, y 280 give 1 * 3 + 2 = 5.
    Emit(JsonObject("cell").Number("n", (y / 280) * 3 + x / 440));
}

void HeadlessHost::ShowPortrait(int n) {
    pictures_.ShowPortrait(n);
    Emit(JsonObject("portrait").Number("n", n));
}

bool HeadlessHost::MusicIsPlaying() { return music_.IsPlaying(); }
void HeadlessHost::StopMusic() { music_.Stop(); }

void HeadlessHost::OpenMusic(const std::string& fileName) {
    music_.Open(fileName);
    // Kept so that PlayMusic's event can name the file.
    musicFile_ = fileName;
}

void HeadlessHost::PlayMusic() {
    music_.Play();
    Emit(JsonObject("music").Text("file", musicFile_));
}

void HeadlessHost::PlaySoundEffect(const std::string& fileName) {
    // An event is written only when the effect player reports the effect played.
    if (effects_.Play(fileName)) Emit(JsonObject("effect").Text("file", fileName));
}

// The page event carries whatever text SetStaffRollText stored last.
void HeadlessHost::WaitPage() { Emit(JsonObject("page").Text("text", rollText_)); }

void HeadlessHost::ShowFinishMessage(const std::string& caption, const std::string& text) {
    Emit(JsonObject("finish").Text("caption", caption).Text("text", text));
    // Blocks until an ok action comes; clicks before it are pressed as usual.
    NextModalAction(Action::Kind::Ok, Action::Kind::Ok, "the end-of-game box");
}

std::optional<std::string> HeadlessHost::ChooseItem(const std::vector<std::string>& rows) {
    Emit(JsonObject("dialog").Texts("rows", rows));
    const Action action = NextModalAction(Action::Kind::Item, Action::Kind::ItemClose, "the item dialog");
    if (action.kind == Action::Kind::ItemClose) return std::nullopt;
    // The chosen text must equal a row byte for byte, both being code page 932; the row itself is
    // returned.
    for (const std::string& row : rows) {
        if (row == action.itemText) return row;
    }
    throw UsageError("'" + action.line + "': the item dialog has no such row");
}

void HeadlessHost::ProgressSaved(const std::string& next) { Emit(JsonObject("save").Text("next", next)); }

void HeadlessHost::MessageTextCut(std::uint64_t fullBytes) {
    // Widened to long long for the JSON number.
    Emit(JsonObject("text-cut").Number("bytes", static_cast<long long>(fullBytes)));
}

}  // namespace zantera::run
