// A host that records what the story asked of it, for tests of the core.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host.h"

namespace zantera::testing {

class RecordingHost : public Host {
public:
    // Every call, in order, as "name" or "name:argument".
    std::vector<std::string> calls;
    // State a window would hold.
    bool timer2 = true;
    bool timer1 = false;
    int pointer = 0;
    std::string message;
    std::string title;
    bool titleEnabled = false;
    bool listEnabled = false;
    std::vector<std::string> rows;
    std::string rollText;
    std::vector<std::string> pages;
    bool musicPlaying = false;
    std::string openMusic;
    // Files that "exist" for OpenMusic / LoadBackground / LoadSheet.
    std::function<bool(const std::string&)> fileExists = [](const std::string&) { return true; };
    // Answers for the item dialog, in order; nothing = the close box.
    std::deque<std::optional<std::string>> itemAnswers;
    std::vector<std::vector<std::string>> dialogs;
    int finishBoxes = 0;
    // Run inside each modal wait (a page, the end-of-game box, the item
    // dialog), while the step that opened it is still running.
    std::function<void()> insideWait;

    std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        }
        return out;
    }

    void SetTimer2Enabled(bool on) override { timer2 = on; }
    void SetPointer(int n) override { pointer = n; }
    void RegisterClickCursor() override { calls.push_back("cursor"); }
    void HideTitlePicture() override { calls.push_back("hide-title"); }
    void ShowStaffRollScreen() override { calls.push_back("screen:staffroll"); }
    void ShowGameScreen() override {
        calls.push_back("screen:game");
        rollText.clear();
    }
    void SetMenuEntryVisible(MenuEntry e, bool v) override {
        calls.push_back(std::string("menu:") +
                        (e == MenuEntry::MENU01 ? "MENU01"
                         : e == MenuEntry::N1   ? "N1"
                                                : "CONTI") +
                        (v ? "=shown" : "=hidden"));
    }
    void SetMessageText(const std::string& text) override {
        message = text;
        calls.push_back("text:" + text);
    }
    void SetCommandTitle(const std::string& text, bool enabled) override {
        title = text;
        titleEnabled = enabled;
    }
    void EnableCommandList(bool enabled) override { listEnabled = enabled; }
    void SetCommandRows(const std::vector<std::string>& r) override { rows = r; }
    void LoadBackground(const std::string& f) override {
        if (!fileExists(f)) throw std::runtime_error("Cannot open picture '" + f + "'");
        calls.push_back("picture:" + f);
    }
    void CreateSheet() override { calls.push_back("sheet-created"); }
    void LoadSheet(const std::string& f) override {
        if (!fileExists(f)) throw std::runtime_error("Cannot open sheet '" + f + "'");
        calls.push_back("sheet:" + f);
    }
    void CopySheetCell(int x, int y) override {
        calls.push_back("cell:" + std::to_string(x) + "," + std::to_string(y));
    }
    void ShowPortrait(int n) override { calls.push_back("portrait:" + std::to_string(n)); }
    bool MusicIsPlaying() override { return musicPlaying; }
    void StopMusic() override {
        calls.push_back(std::string("music-stop timer1=") + (timer1 ? "on" : "off"));
        musicPlaying = false;
    }
    void OpenMusic(const std::string& f) override {
        calls.push_back(std::string("music-open:") + f + " timer1=" + (timer1 ? "on" : "off"));
        openMusic.clear();
        if (!fileExists(f)) throw std::runtime_error("Cannot open music '" + f + "'");
        openMusic = f;
    }
    void PlayMusic() override {
        calls.push_back(std::string("music-play timer1=") + (timer1 ? "on" : "off"));
        if (!openMusic.empty()) musicPlaying = true;
    }
    void SetTimer1Enabled(bool on) override { timer1 = on; }
    void PlaySoundEffect(const std::string& f) override { calls.push_back("effect:" + f); }
    void SetStaffRollText(const std::string& text) override { rollText = text; }
    void WaitPage() override {
        if (insideWait) insideWait();
        pages.push_back(rollText);
        calls.push_back("page:" + rollText);
    }
    void ShowFinishMessage(const std::string& caption, const std::string& text) override {
        if (insideWait) insideWait();
        ++finishBoxes;
        calls.push_back("finish:" + caption + "|" + text);
    }
    std::optional<std::string> ChooseItem(const std::vector<std::string>& r) override {
        if (insideWait) insideWait();
        dialogs.push_back(r);
        if (itemAnswers.empty()) return std::nullopt;
        auto a = itemAnswers.front();
        itemAnswers.pop_front();
        return a;
    }
    void ProgressSaved(const std::string& next) override { calls.push_back("save:" + next); }
    void MessageTextCut(std::uint64_t fullBytes) override { calls.push_back("cut:" + std::to_string(fullBytes)); }
};

}  // namespace zantera::testing
