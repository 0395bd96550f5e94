// Feeds arbitrary bytes to the core as "Sinario00.txt", with the player's
// actions taken from the end of the input, and runs the story as the pump
// would. Any crash, hang or memory error is a fault; a ScenarioError is the
// story stopping as it should.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/scenario_error.h"
#include "engine/null_host.h"
#include "engine/story.h"
#include "fuzz/player_actions.h"
#include "fuzz/work_folder.h"

namespace zantera {
namespace {

using fuzz::Actions;
using fuzz::OutOfActions;

class FuzzHost final : public NullHost {
public:
    explicit FuzzHost(Actions& actions) : actions_(actions) {}
    Story* story = nullptr;
    std::vector<std::string> rows;

    void SetMessageText(const std::string& t) override { text_ = t; }
    void SetCommandRows(const std::vector<std::string>& r) override { rows = r; }
    // Files other than scenario files are not opened here: every name
    // "loads" unless it is empty, which covers both paths of each command.
    void LoadBackground(const std::string& f) override { Check(f); }
    void LoadSheet(const std::string& f) override { Check(f); }
    void ShowSheetCell(int cell) override {
        if (cell < 0 || cell >= kSheetCells) std::abort();  // the core must keep cells in the sheet
    }
    bool MusicIsPlaying() override { return playing_; }
    void StopMusic() override { playing_ = false; }
    void OpenMusic(const std::string& f) override { Check(f); }
    void PlayMusic() override { playing_ = true; }
    void SetStaffRollText(const std::string& t) override { text_ = t; }
    // The page or dialog a line holds the story at, answered.
    StepResult Answer(StoryWait wait) {
        return fuzz::AnswerLineWait(
            *story, wait, [this] { return Modal(); }, [](std::uint8_t) { return true; });
    }

private:
    static void Check(const std::string& f) {
        if (f.empty()) throw ScenarioError("empty file name");
    }
    // Presses go on inside a line's waits as they do on the window; the
    // line holds the story, so it must refuse them.
    std::uint8_t Modal() {
        for (;;) {
            if (actions_.Empty()) throw OutOfActions{};
            const std::uint8_t a = actions_.Next();
            if (a % 4 == 0) {
                if (story->MouseDown(a & 4 ? MouseButton::Left : MouseButton::Right)) std::abort();
            } else {
                return a;
            }
        }
    }
    Actions& actions_;
    std::string text_;
    bool playing_ = false;
};

void Run(const std::uint8_t* data, std::size_t size) {
    // The last byte tells how many bytes before it are actions.
    if (size == 0) return;
    const std::size_t actionCount = std::min<std::size_t>(data[size - 1], size - 1);
    const std::size_t scenarioSize = size - 1 - actionCount;
    {
        std::FILE* f = std::fopen("Sinario00.txt", "wb");
        std::fwrite(data, 1, scenarioSize, f);
        std::fclose(f);
    }
    Actions actions(data + scenarioSize, actionCount);
    FuzzHost host(actions);
    Story story(host, ".");
    host.story = &story;
    try {
        story.BeginGame("Sinario00.txt");
        for (int step = 0; step < 3000; ++step) {
            StepResult result = story.Step();
            while (result.kind == StepKind::Waits && HeldByLine(result.wait)) result = host.Answer(result.wait);
            if (result.kind == StepKind::Waits) {
                if (actions.Empty()) break;
                const std::uint8_t a = actions.Next();
                if (a & 1) {
                    story.MouseDown(a & 2 ? MouseButton::Left : MouseButton::Right);
                } else {
                    try {
                        story.ListBox1Click(static_cast<int>(a >> 1) - 1);
                    } catch (const ScenarioError&) {
                        // a pick of an unknown target: the wait stays
                    }
                }
                continue;
            }
            if (result.kind != StepKind::RanLine) break;  // stuck, or stopped on an error
        }
    } catch (const ScenarioError&) {
    } catch (const OutOfActions&) {}
}

}  // namespace
}  // namespace zantera

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each fuzzing process works in a folder of its own (so corpus folders
    // must be given as absolute paths). On a memory file system: @SAV flushes
    // the progress file, and a story that saves in a loop would otherwise crawl.
    static const bool entered = [] {
        zantera::fuzz::EnterWorkFolder("story");
        return true;
    }();
    (void)entered;
    zantera::Run(data, size);
    return 0;
}
