// What the window shows of a game, as the story last asked for it: the
// message, the command list, the portrait, the sheet, the music, the screen.
// The story keeps it by watching every request it makes of its host, so a
// snapshot can be taken and put back without asking the window, and the
// player can look back at earlier messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/host.h"

namespace zantera {

enum class ScreenShown : std::uint8_t {
    Title,      // before a game: the title picture
    Opening,    // after Start, before the first @STE: black
    Game,       // the six game controls
    StaffRoll,  // Label4 over the black window
};

// One message the story showed, with the portrait beside it (-1: none).
struct HistoryEntry {
    std::string text;
    std::int32_t portrait = -1;

    bool operator==(const HistoryEntry&) const = default;
};

// How many messages the history keeps; the oldest goes first.
inline constexpr std::size_t kHistoryCapacity = 200;

struct ShownState {
    ScreenShown screen = ScreenShown::Title;
    bool menuShown = true;  // MENU01
    std::string message;    // Label1
    std::string title;      // Label2
    bool titleEnabled = false;
    std::vector<std::string> rows;  // ListBox1
    bool listEnabled = false;
    bool portraitArea = false;   // Image2 holds a picture
    std::int32_t portrait = -1;  // the last portrait drawn, 0 to 23; -1: a blank area
    std::string sheet;           // the sheet loaded since the game began; empty: none
    std::string music;           // the piece open, if any
    bool musicPlaying = false;
    std::string rollText;              // Label4
    std::deque<HistoryEntry> history;  // oldest first

    bool operator==(const ShownState&) const = default;
};

// Passes every request on to the real host and notes what it shows. A
// request that throws changes nothing here.
class ShowingHost final : public Host {
public:
    explicit ShowingHost(Host& inner) : inner_(inner) {}

    Host& Inner() { return inner_; }
    ShownState state;

    void SetTimer2Enabled(bool on) override { inner_.SetTimer2Enabled(on); }
    void SetPointer(int number) override { inner_.SetPointer(number); }
    void RegisterClickCursor() override { inner_.RegisterClickCursor(); }
    void HideTitlePicture() override {
        inner_.HideTitlePicture();
        if (state.screen == ScreenShown::Title) state.screen = ScreenShown::Opening;
    }
    void ShowStaffRollScreen() override {
        inner_.ShowStaffRollScreen();
        state.screen = ScreenShown::StaffRoll;
    }
    void ShowGameScreen() override {
        inner_.ShowGameScreen();
        state.screen = ScreenShown::Game;
        state.rollText.clear();
        state.menuShown = true;
    }
    void SetMenuEntryVisible(MenuEntry entry, bool visible) override {
        inner_.SetMenuEntryVisible(entry, visible);
        if (entry == MenuEntry::MENU01) state.menuShown = visible;
    }
    void SetMessageText(const std::string& text) override {
        inner_.SetMessageText(text);
        state.message = text;
        // A press empties the area; that is no message of its own.
        if (!text.empty()) {
            if (state.history.size() == kHistoryCapacity) state.history.pop_front();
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
    void LoadBackground(const std::string& fileName) override { inner_.LoadBackground(fileName); }
    void CreateSheet() override {
        inner_.CreateSheet();
        state.sheet.clear();
    }
    void LoadSheet(const std::string& fileName) override {
        inner_.LoadSheet(fileName);
        state.sheet = fileName;
    }
    void CopySheetCell(int x, int y) override { inner_.CopySheetCell(x, y); }
    void ShowPortrait(int n) override {
        inner_.ShowPortrait(n);
        state.portraitArea = true;
        if (n >= 0 && n < 24) state.portrait = n;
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
        state.music = fileName;
    }
    void PlayMusic() override {
        inner_.PlayMusic();
        state.musicPlaying = !state.music.empty();
    }
    void SetTimer1Enabled(bool on) override { inner_.SetTimer1Enabled(on); }
    void PlaySoundEffect(const std::string& fileName) override { inner_.PlaySoundEffect(fileName); }
    void SetStaffRollText(const std::string& text) override {
        inner_.SetStaffRollText(text);
        state.rollText = text;
    }
    void WaitPage() override { inner_.WaitPage(); }
    void ShowFinishMessage(const std::string& caption, const std::string& text) override {
        inner_.ShowFinishMessage(caption, text);
    }
    std::optional<std::string> ChooseItem(const std::vector<std::string>& rows) override {
        return inner_.ChooseItem(rows);
    }
    void ProgressSaved(const std::string& next) override { inner_.ProgressSaved(next); }
    std::optional<ScenePixels> CaptureScene() override { return inner_.CaptureScene(); }
    void RestoreScene(const std::optional<ScenePixels>& scene) override { inner_.RestoreScene(scene); }
    void ClearPortrait() override {
        inner_.ClearPortrait();
        state.portraitArea = false;
        state.portrait = -1;
    }
    void ShowOpeningScreen() override {
        inner_.ShowOpeningScreen();
        state.screen = ScreenShown::Opening;
    }

private:
    Host& inner_;
};

}  // namespace zantera
