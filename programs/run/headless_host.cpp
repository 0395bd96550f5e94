/*
 * Drives a story without a window: each thing the story shows or plays is written to the output as
 * one JSON object per line, and each wait is answered by the next action from the input script.
 * Media calls go to RunnerMedia first, and music and effect events are written only when its play
 * call returns true. Click and right-click actions become mouse presses, while saves, loads,
 * picks, OK, item and close actions are taken only at the waits that allow them. Any other action
 * is thrown as ActionRefused, and an empty script throws InputExhausted inside a modal box. Errors
 * raised while handling an action are written as "error" events rather than ending the run.
 */
#include "programs/run/headless_host.h"

#include <algorithm>
#include <ctime>

#include "base/scenario_error.h"
#include "engine/game_texts.h"
#include "engine/slot_load.h"
#include "programs/run/json_lines.h"
#include "progress/snapshot_file.h"

namespace zantera::run {

HeadlessHost::HeadlessHost(std::FILE* out, InputScript& input, RunnerMedia& media)
    : out_(out), input_(input), media_(media) {}

void HeadlessHost::Emit(const JsonObject& event) const { event.WriteTo(out_); }

void HeadlessHost::ShowError(const std::string& message) {
    errorShown_ = true;
    Emit(JsonObject("error").Text("text", message));
}

void HeadlessHost::EmitInput(const Action& action) const { Emit(JsonObject("input").Utf8("action", action.line)); }

void HeadlessHost::Press(Action::Kind kind) {
    story_->MouseDown(kind == Action::Kind::Click ? MouseButton::Left : MouseButton::Right);
}

// Takes one action for a click or pick wait. It returns false when the script is empty and true
// once an action is used.
bool HeadlessHost::TakeWaitAction(StoryWait wait) {
    std::optional<Action> action = input_.Next();
    if (!action) return false;
    EmitInput(*action);
    switch (action->kind) {
    case Action::Kind::Click:
    case Action::Kind::RClick: Press(action->kind); return true;
    case Action::Kind::Pick:
        // A pick is refused at a plain click wait because no command list is shown.
        if (wait != StoryWait::Pick) {
            throw ActionRefused{*action, "the story waits for a click: no command list is shown"};
        }
        // With 3 rows, row 3 is refused with "the command list has 3 rows, counted from 0", and
        // with 1 row the message says "1 row". A negative row becomes a very large value after the
        // cast to size_t, so it is refused too.
        if (const std::size_t rows = story_->Shown().rows.size(); static_cast<std::size_t>(action->row) >= rows) {
            throw ActionRefused{*action, "the command list has " + std::to_string(rows) + " row" +
                                             (rows == 1 ? "" : "s") + ", counted from 0"};
        }
        try {
            story_->ListBox1Click(action->row);
        } catch (const std::exception& e) {
            // Outside a pump step: the box shows and the wait stays.
            ShowError(e.what());
        }
        return true;
    case Action::Kind::SaveSlot: SaveSlot(action->row); return true;
    case Action::Kind::LoadSlot: LoadSlot(action->row); return true;
    default:
        throw ActionRefused{*action, std::string("no item dialog or message box is open: the story waits for ") +
                                         (wait == StoryWait::Pick ? "a pick from the command list" : "a click")};
    }
}

// Stamps the captured snapshot with the story id and the time from std::time before writing it. On
// a ScenarioError only the "error" event is written, with no "slot-saved" event.
void HeadlessHost::SaveSlot(int slot) {
    try {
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
    // The "slot-loaded" event and any warnings are written only when loading succeeded.
    Emit(JsonObject("slot-loaded").Number("slot", slot));
    for (const std::string& w : warnings) Emit(JsonObject("warning").Text("text", w));
    // After a load into a pick wait, the menu is written again so that the rows now on offer are
    // in the output.
    if (story_->Waits() == StoryWait::Pick) ReportMenu();
}

void HeadlessHost::ReportMenu() const {
    const ShownState& shown = story_->Shown();
    Emit(JsonObject("menu").Text("title", shown.title).Texts("rows", shown.rows));
}

// Loops over actions: clicks and right-clicks are pressed and skipped, and the first action of
// either wanted kind is returned. Any other kind throws ActionRefused naming waitName. Passing the
// same kind twice accepts just that one kind.
Action HeadlessHost::NextModalAction(Action::Kind wanted, Action::Kind alsoWanted, const char* waitName) {
    for (;;) {
        std::optional<Action> action = input_.Next();
        if (!action) throw InputExhausted{};
        EmitInput(*action);
        if (action->kind == Action::Kind::Click || action->kind == Action::Kind::RClick) {
            Press(action->kind);
            continue;
        }
        if (action->kind == wanted || action->kind == alsoWanted) return *action;
        throw ActionRefused{*action, std::string(waitName) + " is open"};
    }
}

void HeadlessHost::ShowStaffRollScreen() { Emit(JsonObject("screen").Utf8("to", "staffroll")); }
void HeadlessHost::ShowGameScreen() { Emit(JsonObject("screen").Utf8("to", "game")); }
void HeadlessHost::ShowOpeningScreen() { Emit(JsonObject("screen").Utf8("to", "opening")); }

void HeadlessHost::SetMessageText(const std::string& text) { Emit(JsonObject("text").Text("text", text)); }

void HeadlessHost::LoadBackground(const std::string& fileName) {
    const RunnerMedia::Size scene = media_.LoadBackground(fileName);
    Emit(JsonObject("picture").Text("file", fileName).Number("width", scene.width).Number("height", scene.height));
}

void HeadlessHost::LoadSheet(const std::string& fileName) {
    media_.LoadSheet(fileName);
    Emit(JsonObject("sheet").Text("file", fileName));
}

void HeadlessHost::ShowSheetCell(int cell) {
    media_.ShowSheetCell(cell);
    Emit(JsonObject("cell").Number("n", cell));
}

void HeadlessHost::ShowPortrait(int n) {
    media_.ShowPortrait(n);
    Emit(JsonObject("portrait").Number("n", n));
}

void HeadlessHost::OpenMusic(const std::string& fileName) {
    media_.OpenMusic(fileName);
    // Kept so that PlayMusic can name the file in its "music" event.
    musicFile_ = fileName;
}

void HeadlessHost::PlayMusic() {
    if (media_.PlayMusic()) Emit(JsonObject("music").Text("file", musicFile_));
}

void HeadlessHost::PlaySoundEffect(const std::string& fileName) {
    if (media_.PlayEffect(fileName)) Emit(JsonObject("effect").Text("file", fileName));
}

// Answers the waits that hold a line. A page wait returns whatever PageShown gives. The finish box
// and the item dialog block until their action arrives and then report the line as run.
StepResult HeadlessHost::AnswerLineWait(StoryWait wait) {
    switch (wait) {
    case StoryWait::Page: Emit(JsonObject("page").Text("text", story_->Shown().rollText)); return story_->PageShown();
    case StoryWait::FinishBox:
        Emit(JsonObject("finish")
                 .Text("caption", std::string(texts::kFinishCaption))
                 .Text("text", std::string(texts::kFinishText)));
        NextModalAction(Action::Kind::Ok, Action::Kind::Ok, "the end-of-game box");
        story_->FinishClosed();
        break;
    case StoryWait::ItemDialog: {
        const std::vector<std::string>& rows = story_->ItemRows();
        Emit(JsonObject("dialog").Texts("rows", rows));
        const Action action = NextModalAction(Action::Kind::Item, Action::Kind::ItemClose, "the item dialog");
        std::optional<std::string> picked;
        // An ItemClose leaves picked empty, so ItemChosen receives an empty optional.
        if (action.kind == Action::Kind::Item) {
            // Rows are matched by their exact text, not by position, and the first equal row is
            // the one taken.
            const auto row = std::find(rows.begin(), rows.end(), action.itemText);
            if (row == rows.end()) {
                throw ActionRefused{action,
                                    "the item dialog has no such row (it shows " + std::to_string(rows.size()) + ")"};
            }
            picked = *row;
        }
        story_->ItemChosen(picked);
        break;
    }
    case StoryWait::Nothing:
    case StoryWait::Click:
    // These waits need no answer here, so they go straight to the RanLine result.
    case StoryWait::Pick: break;
    }
    // The line that held the story has run.
    return {StepKind::RanLine, StoryWait::Nothing, story_->State().CurrentLine, nullptr};
}

void HeadlessHost::ProgressSaved(const std::string& next) { Emit(JsonObject("save").Text("next", next)); }

void HeadlessHost::MessageTextCut(std::uint64_t fullBytes) {
    Emit(JsonObject("text-cut").Number("bytes", static_cast<long long>(fullBytes)));
}

}  // namespace zantera::run
