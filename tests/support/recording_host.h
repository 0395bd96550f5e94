// A host that records what the story asked of it, for tests of the core,
// and answers the story's waits as a window would (Tick).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/scenario_error.h"
#include "engine/game_texts.h"
#include "engine/host.h"
#include "engine/story.h"

namespace zantera::testing {

class RecordingHost : public Host {
public:
    // Every call, in order, as "name" or "name:argument".
    std::vector<std::string> calls;
    // State a window would hold, derived as the window derives it (Tick).
    // What it shows is the story's own record, story.Shown().
    bool timer2 = true;  // the pump
    bool looping = false;
    bool cursorRegistered = false;
    int pointer = 0;
    // The staff roll's pages, as each was on screen for its time.
    std::vector<std::string> pages;
    bool musicPlaying = false;
    std::string openMusic;
    // Files that "exist" for OpenMusic / LoadBackground / LoadSheet.
    std::function<bool(const std::string&)> fileExists = [](const std::string&) { return true; };
    // Answers for the item dialog, in order; nothing = the close box.
    std::deque<std::optional<std::string>> itemAnswers;
    std::vector<std::vector<std::string>> dialogs;
    int finishBoxes = 0;
    // Run inside each wait a line holds the story at (a page, the
    // end-of-game box, the item dialog), before the host answers it.
    std::function<void()> insideWait;

    std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        }
        return out;
    }
    // What the story last told the host of the command list and the roll,
    // argument for argument: a test compares it with story.Shown() to see
    // that the host was told, not only that the story's record changed.
    struct Told {
        std::string title;
        bool titleEnabled = false;
        bool listEnabled = false;
        std::vector<std::string> rows;
        std::string roll;
        bool operator==(const Told&) const = default;
    } told;

    // The message the host was given last (empty before any).
    std::string LastMessage() const {
        const std::vector<std::string> texts = CallsStartingWith("text:");
        return texts.empty() ? std::string() : texts.back().substr(5);
    }

    void GameBegun() override {
        calls.push_back("game-begun");
        cursorRegistered = true;
        timer2 = true;
    }
    void ShowOpeningScreen() override {}
    void ShowTitleScreen() override { calls.push_back("screen:title"); }
    void ShowStaffRollScreen() override { calls.push_back("screen:staffroll"); }
    void ShowGameScreen() override {
        calls.push_back("screen:game");
        told.roll.clear();  // the game screen has no roll label: the window empties it
    }
    void SetMessageText(const std::string& text) override { calls.push_back("text:" + text); }
    void SetCommandTitle(const std::string& title, bool enabled) override {
        told.title = title;
        told.titleEnabled = enabled;
    }
    void EnableCommandList(bool enabled) override { told.listEnabled = enabled; }
    void SetCommandRows(const std::vector<std::string>& rows) override { told.rows = rows; }
    void SetStaffRollText(const std::string& text) override { told.roll = text; }
    void LoadBackground(const std::string& f) override {
        if (!fileExists(f)) throw std::runtime_error("Cannot open picture '" + f + "'");
        calls.push_back("picture:" + f);
    }
    void CreateSheet() override { calls.push_back("sheet-created"); }
    void LoadSheet(const std::string& f) override {
        if (!fileExists(f)) throw std::runtime_error("Cannot open sheet '" + f + "'");
        calls.push_back("sheet:" + f);
    }
    void ShowSheetCell(int cell) override { calls.push_back("cell:" + std::to_string(cell)); }
    void ShowPortrait(int n) override { calls.push_back("portrait:" + std::to_string(n)); }
    void ClearPortrait() override {}
    bool MusicIsPlaying() override { return musicPlaying; }
    void StopMusic() override {
        calls.push_back(std::string("music-stop loop=") + (looping ? "on" : "off"));
        musicPlaying = false;
    }
    void OpenMusic(const std::string& f) override {
        calls.push_back(std::string("music-open:") + f + " loop=" + (looping ? "on" : "off"));
        openMusic.clear();
        if (!fileExists(f)) throw std::runtime_error("Cannot open music '" + f + "'");
        openMusic = f;
    }
    void PlayMusic() override {
        calls.push_back(std::string("music-play loop=") + (looping ? "on" : "off"));
        if (!openMusic.empty()) musicPlaying = true;
    }
    void LoopMusic(bool on) override { looping = on; }
    void PlaySoundEffect(const std::string& f) override { calls.push_back("effect:" + f); }
    void ProgressSaved(const std::string& next) override { calls.push_back("save:" + next); }
    void MessageTextCut(std::uint64_t fullBytes) override { calls.push_back("cut:" + std::to_string(fullBytes)); }

    // A line holds the story at a page or a dialog: answered as the window
    // answers it, after insideWait.
    StepResult Answer(Story& story, StoryWait wait) {
        if (insideWait) insideWait();
        switch (wait) {
        case StoryWait::Page:
            pages.push_back(story.Shown().rollText);
            calls.push_back("page:" + story.Shown().rollText);
            return story.PageShown();
        case StoryWait::FinishBox:
            ++finishBoxes;
            calls.push_back("finish:" + std::string(texts::kFinishCaption) + "|" + std::string(texts::kFinishText));
            story.FinishClosed();
            break;
        case StoryWait::ItemDialog: {
            dialogs.push_back(story.ItemRows());
            std::optional<std::string> answer;
            if (!itemAnswers.empty()) {
                answer = itemAnswers.front();
                itemAnswers.pop_front();
            }
            story.ItemChosen(answer);
            break;
        }
        case StoryWait::Nothing:
        case StoryWait::Click:
        case StoryWait::Pick: break;
        }
        return {StepKind::RanLine, StoryWait::Nothing, story.State().CurrentLine, nullptr};
    }
};

// One step of the story with every page and dialog of its line answered, as
// the hosts drive it.
inline StepResult StepAnswered(Story& story, RecordingHost& host) {
    StepResult result = story.Step();
    while (result.kind == StepKind::Waits && HeldByLine(result.wait)) result = host.Answer(story, result.wait);
    return result;
}

// The window's tick: the pump off, the arrow before a line runs, one step
// with its waits answered, the click pointer at a click wait; a new stop
// leaves the pump off and is thrown, an old one leaves it off quietly.
inline StepResult Tick(Story& story, RecordingHost& host) {
    host.timer2 = false;
    const bool stoppedBefore = story.NextStep() == StepKind::Stopped;
    if (story.NextStep() == StepKind::RanLine) host.pointer = 0;
    const StepResult result = StepAnswered(story, host);
    if (story.Waits() == StoryWait::Click && host.cursorRegistered) host.pointer = 1;
    if (result.kind == StepKind::Stopped) {
        if (!stoppedBefore) throw ScenarioError(*result.error);
        return result;
    }
    host.timer2 = true;
    return result;
}

}  // namespace zantera::testing
