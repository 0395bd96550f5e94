// The story's host for a headless run: no window, no sound, virtual time.
// Every effect becomes one event line; every wait takes the player's next
// action from the input script.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/story.h"
#include "media/media_player.h"
#include "media/picture_area.h"
#include "tools/run/input_script.h"

namespace zantera::run {

// The story waits and no input is left: the run ends with why "input".
struct InputExhausted {};

class HeadlessHost final : public Host {
public:
    HeadlessHost(std::FILE* out, InputScript& input, PictureArea& pictures, MediaPlayer& music, EffectPlayer& effects);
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

    // Between pump steps, while the story waits (AwaitsClick or
    // AwaitsChoice): takes the next action. False when no input is left.
    bool TakeWaitAction(StepKind wait);
    // A step has begun a choice wait: the command list it offers.
    void ReportMenu() const;

    // Host
    // The runner steps the story itself: the pump needs no timer.
    void SetTimer2Enabled(bool) override {}
    void SetPointer(int) override {}
    void RegisterClickCursor() override {}
    void HideTitlePicture() override {}
    void ShowStaffRollScreen() override;
    void ShowGameScreen() override;
    void SetMenuEntryVisible(MenuEntry, bool) override {}
    void SetMessageText(const std::string& text) override;
    void SetCommandTitle(const std::string& text, bool enabled) override;
    void EnableCommandList(bool) override {}
    void SetCommandRows(const std::vector<std::string>& rows) override { rows_ = rows; }
    void LoadBackground(const std::string& fileName) override;
    void CreateSheet() override;
    void LoadSheet(const std::string& fileName) override;
    void CopySheetCell(int x, int y) override;
    void ShowPortrait(int n) override;
    bool MusicIsPlaying() override;
    void StopMusic() override;
    void OpenMusic(const std::string& fileName) override;
    void PlayMusic() override;
    void SetTimer1Enabled(bool) override {}
    void PlaySoundEffect(const std::string& fileName) override;
    void SetStaffRollText(const std::string& text) override { rollText_ = text; }
    void WaitPage() override;
    void ShowFinishMessage(const std::string& caption, const std::string& text) override;
    std::optional<std::string> ChooseItem(const std::vector<std::string>& rows) override;
    void ProgressSaved(const std::string& next) override;
    void MessageTextCut(std::uint64_t fullBytes) override;
    std::optional<ScenePixels> CaptureScene() override { return pictures_.CaptureScene(); }
    void RestoreScene(const std::optional<ScenePixels>& scene) override { pictures_.RestoreScene(scene); }
    void ClearPortrait() override { pictures_.ClearPortrait(); }
    void ShowOpeningScreen() override;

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
    PictureArea& pictures_;
    MediaPlayer& music_;
    EffectPlayer& effects_;
    Story* story_ = nullptr;
    bool errorShown_ = false;
    std::string title_;
    std::vector<std::string> rows_;
    std::string rollText_;
    std::string musicFile_;
    std::string slotFolder_;
    std::string storyId_;
};

}  // namespace zantera::run
