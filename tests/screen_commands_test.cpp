// Beginning a game, the screen switches, pictures, music and effects as the
// story asks for them.
#include <gtest/gtest.h>

#include "base/scenario_error.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

using Screen = StoryFixture;

// Flag 7 is set before the fixture's Start, and the test then checks what BeginGame leaves. The
// host sees two calls, "sheet-created" and then "game-begun". ClickReceived and ChoiceMade come
// back as 1 and the line is 0, so the next Step runs the first line. Flag 7 still reads 1, so
// beginning a game keeps the flags it finds.
TEST_F(Screen, BeginGamePreparesThePumpAndHidesTheStartEntries) {
    StoryTestAccess::State(story).Flags[7] = 1;
    Start(Lines({"@REM"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sheet-created", "game-begun"}));
    EXPECT_EQ(story.State().ClickReceived, 1);
    EXPECT_EQ(story.State().ChoiceMade, 1);
    EXPECT_EQ(story.State().CurrentLine, 0);
    EXPECT_EQ(story.NextStep(), StepKind::RanLine) << "the pump runs the first line next";
    EXPECT_EQ(story.State().Flags[7], 1) << "flags are not reset";
}

// BeginGame is called here without the fixture's Start. The throw must leave the host untouched,
// ClickReceived at 0 and no Scenario held.
TEST_F(Screen, AFailedStartLeavesTheTitleScreen) {
    EXPECT_THROW(story.BeginGame("Sinario00.txt"), ScenarioError);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(story.State().ClickReceived, 0);
    EXPECT_FALSE(story.State().Scenario.has_value());
}

// The two steps run @STR and then @STE, so the host gets the staff-roll screen and then the game
// screen. CurrentLine ends at 2, one past both lines.
TEST_F(Screen, StaffRollAndGameScreensSwitchAndAdvance) {
    Start(Lines({"@STR", "@STE", "@REM"}));
    host.calls.clear();
    Steps(2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"screen:staffroll", "screen:game"}));
    EXPECT_EQ(story.State().CurrentLine, 2);
}

// "@BG1   8" reaches the host as "cell:8", so the spaces before a cell number do not count. The
// @BGS name keeps its trailing space ("a.bmp "). Five steps make exactly five host calls.
TEST_F(Screen, PictureCommandsPassFileNamesAndCellNumbers) {
    Start(Lines({"@BGS a.bmp ", "@BL1 sheet.bmp", "@BG1 0", "@BG1 4", "@BG1   8", "@REM"}));
    host.calls.clear();
    Steps(5);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"picture:a.bmp ", "sheet:sheet.bmp", "cell:0", "cell:4", "cell:8"}));
}

// fileExists says no only for "gone.bmp". The throw comes out of Tick, and CurrentLine stays 0, so
// the failed line is not stepped past.
TEST_F(Screen, AFailedPictureStopsOnItsLine) {
    host.fileExists = [](const std::string& f) { return f != "gone.bmp"; };
    Start(Lines({"@BGS gone.bmp"}));
    EXPECT_THROW(Tick(story, host), ScenarioError);
    EXPECT_EQ(story.State().CurrentLine, 0);
}

// A second @BGM of the same file still stops the music and then opens and plays it again, with
// every call made at loop=off. A bare @SEM passes an empty name ("effect:"). After the steps the
// host has turned looping on by itself.
TEST_F(Screen, MusicStopsOpensAndPlaysWithTheLoopTimerOff) {
    Start(Lines({"@BGM a.mid", "@BGM a.mid", "@SEM hit.wav", "@SEM", "@REM"}));
    host.calls.clear();
    Steps(4);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"music-open:a.mid loop=off", "music-play loop=off",
                                                    "music-stop loop=off", "music-open:a.mid loop=off",
                                                    "music-play loop=off", "effect:hit.wav", "effect:"}));
    EXPECT_TRUE(host.looping) << "the host loops the piece from here on";
}

// Step one plays a.mid, and step two fails on gone.mid. The failure stops the earlier music and
// leaves looping off, and CurrentLine stays at 1 on the failing line.
TEST_F(Screen, AMusicFileThatFailsLeavesTheGameSilentAndStopped) {
    host.fileExists = [](const std::string& f) { return f != "gone.mid"; };
    Start(Lines({"@BGM a.mid", "@BGM gone.mid", "@REM"}));
    Steps(1);
    EXPECT_THROW(Steps(1), ScenarioError);
    EXPECT_FALSE(host.musicPlaying);
    EXPECT_FALSE(host.looping) << "the loop timer stays off";
    EXPECT_EQ(story.State().CurrentLine, 1);
}

TEST_F(Screen, ReturnToTitleLeavesTheStoryAsBeforeAFirstStart) {
    Start(Lines({"@STE", "@FON 07", "@IIZ", "key,Get,None,a key", "@END", "@BGM a.mid", "@BL1 sheet.bmp",
                 "@TXT 0000003", "hello", "@END", "@ITM", "@REM"}));
    Steps(20);
    ASSERT_EQ(story.Waits(), StoryWait::Click);
    ASSERT_TRUE(host.musicPlaying);
    host.calls.clear();
    story.ReturnToTitle();
    // A default-constructed StoryState is the yardstick for "as before a first start": flags,
    // items and both counters are compared against it.
    const StoryState fresh;
    EXPECT_FALSE(story.State().Scenario.has_value());
    EXPECT_EQ(story.State().ScenarioName, "");
    EXPECT_EQ(story.State().Flags, fresh.Flags);
    EXPECT_EQ(story.State().Items.Entries(), fresh.Items.Entries());
    EXPECT_EQ(story.State().ClickReceived, fresh.ClickReceived);
    EXPECT_EQ(story.State().ChoiceMade, fresh.ChoiceMade);
    EXPECT_EQ(story.State().CurrentLine, 0);
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 0);
    EXPECT_EQ(story.Shown(), ShownState{}) << "the title screen, nothing shown, no history";
    EXPECT_EQ(story.Waits(), StoryWait::Nothing);
    EXPECT_EQ(story.NextStep(), StepKind::Idle);
    EXPECT_FALSE(host.musicPlaying);
    EXPECT_FALSE(host.looping);
    EXPECT_EQ(story.Shown().message, "");
    // Once calls are cleared, ReturnToTitle sends one screen call only, "screen:title".
    EXPECT_EQ(host.CallsStartingWith("screen:"), std::vector<std::string>{"screen:title"});
    // A new game begins as the first one did.
    host.calls.clear();
    Start(Lines({"@FON 01", "@REM"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sheet-created", "game-begun"}));
    Steps(1);
    EXPECT_EQ(story.State().Flags[1], 1);
    // Flag 7 was set to 1 by "@FON 07" in the earlier game, so reading 0 here shows that
    // ReturnToTitle clears flags, unlike BeginGame.
    EXPECT_EQ(story.State().Flags[7], 0);
}

TEST_F(Screen, ReturnToTitleIsRefusedWhileALineHoldsTheStory) {
    Start(Lines({"@ITM", "@FON 01"}));
    // @ITM leaves the story waiting on the item dialog. ReturnToTitle throws while that wait
    // stands and keeps the scenario name. Once ItemChosen(nullopt) ends the wait, it goes through.
    ASSERT_EQ(story.Step().wait, StoryWait::ItemDialog);
    EXPECT_THROW(story.ReturnToTitle(), ScenarioError);
    EXPECT_EQ(story.State().ScenarioName, "Sinario00.txt");
    story.ItemChosen(std::nullopt);
    EXPECT_NO_THROW(story.ReturnToTitle());
}

TEST_F(Screen, ReturnToTitleDropsAStaffRollPageThatWaitsForItsTime) {
    Start(Lines({"@STR", "@STX", "one", "@END", "@STX", "two", "@END", "@STE"}));
    // The loop steps over the lines that simply run until a step reports a wait. For two @STX
    // pages that wait is StoryWait::Page.
    StepResult result = story.Step();
    while (result.kind == StepKind::RanLine) result = story.Step();
    ASSERT_EQ(result.wait, StoryWait::Page);
    story.ReturnToTitle();
    EXPECT_EQ(story.Waits(), StoryWait::Nothing);
    EXPECT_EQ(story.NextStep(), StepKind::Idle);
    EXPECT_FALSE(story.State().Scenario.has_value());
    EXPECT_EQ(story.Shown().rollText, "") << "the page is gone with the game";
    // With the page dropped, a late PageShown has nothing to answer, so it throws.
    EXPECT_THROW(story.PageShown(), ScenarioError) << "no page waits any more";
    // A new game begins as the first one did.
    Start(Lines({"@FON 01", "@REM"}));
    Steps(1);
    EXPECT_EQ(story.State().Flags[1], 1);
}

}  // namespace
}  // namespace zantera::testing
