// The staff roll's page layout and the end of the game.
#include <gtest/gtest.h>

#include "base/cp932.h"
#include "base/scenario_error.h"
#include "engine/block_scan.h"
#include "engine/game_texts.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

class StaffRoll : public StoryFixture {
protected:
    // Starts a story of a "@REM" line and then lines, with the music
    // stopped, and runs the "@REM": the next step runs lines[0].
    void StartAtRoll(const std::vector<std::string>& lines) {
        std::string script = "@REM\r\n";
        for (const auto& l : lines) script += l + "\r\n";
        host.musicPlaying = false;
        Start(script);
        Steps(1);
        host.calls.clear();
    }
};

struct RollCase {
    const char* name;
    std::vector<std::string> lines;   // from the @STX line on
    std::vector<std::string> events;  // pages, music and effects, in order
    int stopsAt;                      // CurrentLine after the roll, from the @STX line
};

// The pages, music and effects among the host's calls.
std::vector<std::string> RollEvents(const std::vector<std::string>& calls) {
    std::vector<std::string> seen;
    for (const auto& call : calls) {
        if (call.rfind("page:", 0) == 0 || call.rfind("effect:", 0) == 0 || call.rfind("music", 0) == 0) {
            seen.push_back(call);
        }
    }
    return seen;
}

TEST_F(StaffRoll, PagesFollowTheLayout) {
    const RollCase cases[] = {
        {"two pages with an effect between",
         {"@STX", "one a", "one b", "@END", "@SEM chime.wav", "@STX", "two", "@END", "@STE"},
         {"page:one a\none b\n", "effect:chime.wav", "page:two\n"},
         8},
        {"a @BGM right after @STX is page text", {"@STX", "@BGM a.mid", "@END", "@LST"}, {"page:@BGM a.mid\n"}, 3},
        {"@BGM then @SEM before a page",
         {"@STX", "p1", "@END", "@BGM b.mid", "@SEM s.wav", "header", "p2", "@END", "@STE"},
         {"page:p1\n", "music-open:b.mid loop=off", "music-play loop=off", "effect:s.wav", "page:p2\n"},
         8},
        {"@SEM then @BGM: the @BGM is the header",
         {"@STX", "p1", "@END", "@SEM s.wav", "@BGM b.mid", "p2", "@END", "@STE"},
         {"page:p1\n", "effect:s.wav", "page:p2\n"},
         7},
        {"two @BGM lines: the second is the header",
         {"@STX", "p1", "@END", "@BGM b.mid", "@BGM c.mid", "p2", "@END", "@STE"},
         {"page:p1\n", "music-open:b.mid loop=off", "music-play loop=off", "page:p2\n"},
         7},
        {"a closing line with a trailing blank is a header",
         {"@STX", "p1", "@END", "@STE ", "p2", "@END", "@LST"},
         {"page:p1\n", "page:p2\n"},
         6},
        {"@STE after an effect is the header",
         {"@STX", "p1", "@END", "@SEM s.wav", "@STE", "p2", "@END", "@STE"},
         {"page:p1\n", "effect:s.wav", "page:p2\n"},
         7},
        {"an empty page and a page line reading @STE",
         {"@STX", "@END", "h", "@STE", "@END", "@STE"},
         {"page:", "page:@STE\n"},
         5},
    };
    for (const auto& c : cases) {
        StartAtRoll(c.lines);
        Tick(story, host);
        EXPECT_EQ(RollEvents(host.calls), c.events) << c.name;
        EXPECT_EQ(story.State().CurrentLine, 1 + c.stopsAt) << c.name;
        EXPECT_TRUE(host.timer2) << c.name;
    }
}

TEST_F(StaffRoll, ARollThatRunsOutOfLinesStopsTheStory) {
    Start(Lines({"@STX", "p1", "@END", "h", "p2"}));
    EXPECT_THROW(Tick(story, host), ScenarioError);
    EXPECT_EQ(host.pages, std::vector<std::string>{"p1\n"});
    EXPECT_EQ(story.Shown().rollText, "p2\n") << "the page label keeps what it had";
    EXPECT_FALSE(host.timer2);
}

struct RunOutCase {
    const char* name;
    std::vector<std::string> lines;   // after a "@REM" line, from the @STX line on
    std::vector<std::string> events;  // pages, music and effects, in order
    std::string rollText;             // what the page label keeps
};

// Wherever the file runs out, the roll stops on the line past the end, with
// what came before it played and shown; the linter reads such a roll as one
// that never closes.
TEST_F(StaffRoll, WhereverTheFileRunsOutTheRollStopsPastItsEnd) {
    const RunOutCase cases[] = {
        {"the @STX line alone", {"@STX"}, {}, ""},
        {"after a page", {"@STX", "p1", "@END"}, {"page:p1\n"}, "p1\n"},
        {"after the music of a page",
         {"@STX", "p1", "@END", "@BGM b.mid"},
         {"page:p1\n", "music-open:b.mid loop=off", "music-play loop=off"},
         "p1\n"},
        {"after the effect of a page", {"@STX", "p1", "@END", "@SEM s.wav"}, {"page:p1\n", "effect:s.wav"}, "p1\n"},
        {"after a header", {"@STX", "p1", "@END", "h"}, {"page:p1\n"}, "p1\n"},
        {"inside a page",
         {"@STX", "p1", "@END", "@SEM s.wav", "h", "p2", "p3"},
         {"page:p1\n", "effect:s.wav"},
         "p2\np3\n"},
    };
    for (const auto& c : cases) {
        StartAtRoll(c.lines);
        const std::string count = std::to_string(c.lines.size() + 1);
        try {
            Tick(story, host);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ScenarioError& e) {
            EXPECT_EQ(std::string(e.what()), "Sinario00.txt, line 2: line " + std::to_string(c.lines.size() + 2) +
                                                 " is past the end of the file (" + count + " lines)")
                << c.name;
        }
        EXPECT_EQ(RollEvents(host.calls), c.events) << c.name;
        EXPECT_EQ(story.Shown().rollText, c.rollText) << c.name;
        EXPECT_EQ(story.State().CurrentLine, static_cast<std::int32_t>(c.lines.size() + 1)) << c.name;
        const BlockExtent block = ScanBlock(*story.State().Scenario, 1, BlockKind::StaffRoll);
        EXPECT_FALSE(block.end) << c.name << ": the linter would take the roll as closed";
    }
}

TEST_F(StaffRoll, WithoutStrThePagesStillTakeTheirTime) {
    Start(Lines({"@STX", "p", "@END", "@STE", "@REM"}));
    Steps(2);
    EXPECT_EQ(host.CallsStartingWith("screen:"), std::vector<std::string>{"screen:game"});
    EXPECT_EQ(host.pages.size(), 1u);
}

// Start is hidden from the moment a game begins, so the box is all @LST shows.
TEST_F(StaffRoll, FinishGameShowsTheBoxAndGoesOn) {
    Start(Lines({"@LST", "@FON 01"}));
    host.calls.clear();
    const StepResult held = story.Step();
    EXPECT_EQ(held.kind, StepKind::Waits);
    EXPECT_EQ(held.wait, StoryWait::FinishBox);
    EXPECT_EQ(story.Step().wait, StoryWait::FinishBox) << "the box holds the story until it is closed";
    EXPECT_EQ(story.State().CurrentLine, 0);
    story.FinishClosed();
    Steps(1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{}));
    EXPECT_EQ(story.State().Flags[1], 1);
    host.calls.clear();
    Start(Lines({"@LST", "@FON 01"}));
    host.calls.clear();
    Steps(2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"finish:" + std::string(texts::kFinishCaption) + "|" +
                                                    std::string(texts::kFinishText)}));
    EXPECT_EQ(story.State().Flags[1], 1);
    EXPECT_EQ(Cp932ToUtf8(texts::kFinishCaption), "ゲームオーバー");
    EXPECT_EQ(Cp932ToUtf8(texts::kFinishText),
              "最後までプレイしていただき、ありがとうございました\nメニューから終了させて下さい");
}

}  // namespace
}  // namespace zantera::testing
