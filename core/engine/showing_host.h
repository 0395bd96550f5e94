// The host the story talks to: it passes every request on to the real host
// and notes in a ShownState what the window now shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/game_sizes.h"
#include "engine/host.h"
#include "progress/shown_state.h"

namespace zantera {

// Passes every request on to the real host and notes what it shows. A
// request that throws changes nothing here.
class ShowingHost final : public Host {
public:
    // The inner host is held by reference and not owned, so it must outlive this object.
    explicit ShowingHost(Host& inner) : inner_(inner) {}

    // Calls made through Inner() bypass the notes, so the caller must set state itself afterwards,
    // as Story::RestoreSnapshot does.
    Host& Inner() { return inner_; }
    ShownState state;

    // Only a title screen turns into the opening; a game begun from the game or staff-roll screen
    // keeps that screen, and the menu is marked hidden.
    void GameBegun() override {
        inner_.GameBegun();
        if (state.screen == ScreenShown::Title) state.screen = ScreenShown::Opening;
        state.menuShown = false;
    }
    void ShowStaffRollScreen() override {
        inner_.ShowStaffRollScreen();
        state.screen = ScreenShown::StaffRoll;
    }
    // Leaving the roll for the game drops the roll text and marks the menu shown, so a snapshot
    // taken now restores no stale page.
    void ShowGameScreen() override {
        inner_.ShowGameScreen();
        state.screen = ScreenShown::Game;
        state.rollText.clear();
        state.menuShown = true;
    }
    void SetMessageText(const std::string& text) override {
        inner_.SetMessageText(text);
        state.message = text;
        // A press empties the area; that is no message of its own.
        if (!text.empty()) {
            // When the history already holds kHistoryCapacity messages, the oldest is dropped
            // before the new one goes in, so the size never exceeds the capacity.
            if (state.history.size() == kHistoryCapacity) state.history.pop_front();
            // -1 stands for no portrait when the portrait area is cleared, even if an earlier
            // portrait number is still remembered.
            state.history.push_back({text, state.portraitArea ? state.portrait : -1});
        }
    }
    void SetCommandTitle(const std::string& text, bool enabled) override {
        inner_.SetCommandTitle(text, enabled);
        state.title = text;
        state.titleEnabled = enabled;
    }
    void EnableCommandList(bool enabled) override {
        inner_.EnableCommandList(enabled);
        state.listEnabled = enabled;
    }
    void SetCommandRows(const std::vector<std::string>& rows) override {
        inner_.SetCommandRows(rows);
        state.rows = rows;
    }
    // Background and sheet cells are not noted; the scene's pixels come back through CaptureScene
    // and RestoreScene instead.
    void LoadBackground(const std::string& fileName) override { inner_.LoadBackground(fileName); }
    void CreateSheet() override {
        inner_.CreateSheet();
        state.sheet.clear();
    }
    void LoadSheet(const std::string& fileName) override {
        inner_.LoadSheet(fileName);
        state.sheet = fileName;
    }
    void ShowSheetCell(int cell) override { inner_.ShowSheetCell(cell); }
    void ShowPortrait(int n) override {
        inner_.ShowPortrait(n);
        state.portraitArea = true;
        // An out-of-range number still marks the area shown but keeps the previous portrait number
        // in state.
        if (n >= 0 && n < kPortraitCount) state.portrait = n;
    }
    bool MusicIsPlaying() override { return inner_.MusicIsPlaying(); }
    void StopMusic() override {
        inner_.StopMusic();
        state.musicPlaying = false;
    }
    void OpenMusic(const std::string& fileName) override {
        // Whatever was open is closed, even when the new piece fails.
        state.music.clear();
        state.musicPlaying = false;
        inner_.OpenMusic(fileName);
        // Reached only when the open did not throw, so a failed open leaves the music name empty.
        state.music = fileName;
    }
    void PlayMusic() override {
        inner_.PlayMusic();
        // After a failed or absent open the name is empty, so a play request is not recorded as
        // music playing.
        state.musicPlaying = !state.music.empty();
    }
    void LoopMusic(bool on) override { inner_.LoopMusic(on); }
    void PlaySoundEffect(const std::string& fileName) override { inner_.PlaySoundEffect(fileName); }
    void SetStaffRollText(const std::string& text) override {
        inner_.SetStaffRollText(text);
        state.rollText = text;
    }
    void ProgressSaved(const std::string& next) override { inner_.ProgressSaved(next); }
    void MessageTextCut(std::uint64_t fullBytes) override { inner_.MessageTextCut(fullBytes); }
    std::optional<ScenePixels> CaptureScene() override { return inner_.CaptureScene(); }
    void RestoreScene(const std::optional<ScenePixels>& scene) override { inner_.RestoreScene(scene); }
    void ClearPortrait() override {
        inner_.ClearPortrait();
        state.portraitArea = false;
        state.portrait = -1;
    }
    // The title screen shows the menu, as the game screen does.
    void ShowTitleScreen() override {
        inner_.ShowTitleScreen();
        state.screen = ScreenShown::Title;
        state.menuShown = true;
    }
    void ShowOpeningScreen() override {
        inner_.ShowOpeningScreen();
        state.screen = ScreenShown::Opening;
    }

private:
    Host& inner_;
};

}  // namespace zantera
