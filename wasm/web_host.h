// The story's host in the page: every Host call is handed to the page's
// JavaScript (web/player.js), which draws it on the canvas with the window's
// layout, and noted as the headless runner's event line, so that a play in
// the browser can be held against the native runner's. The pictures are
// read and checked by the same code as the runner's under node (pixels from
// the story's bitmaps, drawn as the native build draws them), the scene is
// handed over as pixels, and the music is timed as the runner times it
// and heard through the page's sound (wasm/web_sound.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/story.h"
#include "programs/run/runner_media.h"

namespace zantera::web {

class WebHost final : public Host {
public:
    WebHost();
    void Attach(Story& story) { story_ = &story; }

    // An event line, as the runner writes it, for the page's record.
    static void Record(const std::string& json);
    // The command list the story offers now: a "menu" event.
    void ReportMenu() const;
    // A page of the staff roll is on screen: a "page" event.
    void ReportPage() const;
    // The item dialog or the end box opens: its event.
    void ReportItemDialog() const;
    void ReportFinishBox() const;
    // The music loop's play request (TForm1::Timer1Timer).
    void LoopTick();

    // Host
    void GameBegun() override;
    void ShowOpeningScreen() override;
    void ShowTitleScreen() override;
    void ShowGameScreen() override;
    void ShowStaffRollScreen() override;
    void SetMessageText(const std::string& text) override;
    void SetCommandTitle(const std::string& text, bool enabled) override;
    void EnableCommandList(bool enabled) override;
    void SetCommandRows(const std::vector<std::string>& rows) override;
    void SetStaffRollText(const std::string& text) override;
    void LoadBackground(const std::string& fileName) override;
    void CreateSheet() override { media_->CreateSheet(); }
    void LoadSheet(const std::string& fileName) override;
    void ShowSheetCell(int cell) override;
    void ShowPortrait(int n) override;
    void ClearPortrait() override;
    bool MusicIsPlaying() override;
    void StopMusic() override;
    void OpenMusic(const std::string& fileName) override;
    void PlayMusic() override;
    void LoopMusic(bool on) override;
    void PlaySoundEffect(const std::string& fileName) override;
    void ProgressSaved(const std::string& next) override;
    std::optional<ScenePixels> CaptureScene() override { return media_->CaptureScene(); }
    void RestoreScene(const std::optional<ScenePixels>& scene) override;

private:
    // The scene as it stands now, to the canvas.
    void DrawScene() const;

    std::unique_ptr<run::RunnerMedia> media_;
    std::string musicFile_;
    bool looping_ = false;
    Story* story_ = nullptr;
};

}  // namespace zantera::web
