// The story's host for a headless run: no window, no sound, virtual time.
// Every effect becomes one event line; every wait takes the player's next
// action from the input script.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/story.h"
#include "programs/run/input_script.h"
#include "programs/run/runner_media.h"

namespace zantera::run {

// The story waits and no input is left: the run ends with why "input".
struct InputExhausted {};

class HeadlessHost final : public Host {
public:
    HeadlessHost(std::FILE* out, InputScript& input, RunnerMedia& media);
    void Attach(Story& story) { story_ = &story; }
    // Where save-slot and load-slot keep their snapshots, and the story's id.
    void SetSlots(std::string dataDirectory, std::string storyId) {
        slotFolder_ = std::move(dataDirectory);
        storyId_ = std::move(storyId);
    }

    bool ErrorShown() const { return errorShown_; }
    // The error box: an "error" event.
    void ShowError(const std::string& message);
    void Emit(const class JsonObject& event) const;

    // Between pump steps, while the story waits for a click or a pick:
    // takes the next action. False when no input is left.
    bool TakeWaitAction(StoryWait wait);
    // A step has begun a choice wait: the command list it offers.
    void ReportMenu() const;
    // The waits a line holds the story at, answered in virtual time: the
    // page is reported and its time has passed at once; the dialog and the
    // box take the player's next actions (InputExhausted when none is left).
    StepResult AnswerLineWait(StoryWait wait);

    // Host
    // The runner steps the story itself: it needs no timer, pointer or menu.
    void GameBegun() override {}
    void ShowStaffRollScreen() override;
    void ShowGameScreen() override;
    void SetMessageText(const std::string& text) override;
    void SetCommandTitle(const std::string&, bool) override {}
    void EnableCommandList(bool) override {}
    void SetCommandRows(const std::vector<std::string>&) override {}
    // Virtual time never lets a piece end on its own: there is nothing to loop.
    void LoopMusic(bool) override {}
    void SetStaffRollText(const std::string&) override {}
    void ProgressSaved(const std::string& next) override;
    void MessageTextCut(std::uint64_t fullBytes) override;
    void ShowOpeningScreen() override;
    // The runner has no action that returns to the title.
    void ShowTitleScreen() override {}
    // The media, each reported as an event once it has done its work.
    void LoadBackground(const std::string& fileName) override;
    void CreateSheet() override { media_.CreateSheet(); }
    void LoadSheet(const std::string& fileName) override;
    void ShowSheetCell(int cell) override;
    void ShowPortrait(int n) override;
    void ClearPortrait() override { media_.ClearPortrait(); }
    std::optional<ScenePixels> CaptureScene() override { return media_.CaptureScene(); }
    void RestoreScene(const std::optional<ScenePixels>& scene) override { media_.RestoreScene(scene); }
    bool MusicIsPlaying() override { return media_.MusicIsPlaying(); }
    void StopMusic() override { media_.StopMusic(); }
    void OpenMusic(const std::string& fileName) override;
    void PlayMusic() override;
    void PlaySoundEffect(const std::string& fileName) override;

private:
    // Inside a modal wait: presses act as they would on the window and the
    // wait goes on; the first action of the wanted kind is returned.
    Action NextModalAction(Action::Kind wanted, Action::Kind alsoWanted, const char* waitName);
    void EmitInput(const Action& action) const;
    void Press(Action::Kind kind);
    void SaveSlot(int slot);
    void LoadSlot(int slot);

    std::FILE* out_;
    InputScript& input_;
    RunnerMedia& media_;
    // The piece a play request plays: the last one opened.
    std::string musicFile_;
    Story* story_ = nullptr;
    bool errorShown_ = false;
    std::string slotFolder_;
    std::string storyId_;
};

}  // namespace zantera::run
