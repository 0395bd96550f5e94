// Beginning a game, the screen switches, pictures, music and effects as the
// story asks for them.
#include <gtest/gtest.h>

#include "base/scenario_error.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

using Screen = StoryFixture;

TEST_F(Screen, BeginGamePreparesThePumpAndHidesTheStartEntries) {
    story.Flags[7] = 1;
    Start(Lines({"@REM"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sheet-created", "hide-title", "cursor", "menu:MENU01=hidden",
                                                    "menu:N1=hidden", "menu:CONTI=hidden"}));
    EXPECT_EQ(story.ClickReceived, 1);
    EXPECT_EQ(story.ChoiceMade, 1);
    EXPECT_EQ(story.CurrentLine, 0);
    EXPECT_TRUE(host.timer2);
    EXPECT_EQ(story.SheetColumnX, (std::array<std::int32_t, 3>{0, 440, 880}));
    EXPECT_EQ(story.SheetRowY, (std::array<std::int32_t, 3>{0, 280, 560}));
    EXPECT_EQ(story.Flags[7], 1) << "flags are not reset";
}

TEST_F(Screen, AFailedStartLeavesTheTitleScreen) {
    EXPECT_THROW(story.BeginGame("Sinario00.txt"), ScenarioError);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(story.ClickReceived, 0);
    EXPECT_FALSE(story.Scenario.has_value());
}

TEST_F(Screen, StaffRollAndGameScreensSwitchAndAdvance) {
    Start(Lines({"@STR", "@STE", "@REM"}));
    host.calls.clear();
    Steps(2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"screen:staffroll", "screen:game"}));
    EXPECT_EQ(story.CurrentLine, 2);
}

TEST_F(Screen, PictureCommandsPassFileNamesAndCellOrigins) {
    Start(Lines({"@BGS a.bmp ", "@BL1 sheet.bmp", "@BG1 0", "@BG1 4", "@BG1   8", "@REM"}));
    host.calls.clear();
    Steps(5);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"picture:a.bmp ", "sheet:sheet.bmp", "cell:0,0", "cell:440,280",
                                                    "cell:880,560"}));
}

TEST_F(Screen, AFailedPictureStopsOnItsLine) {
    host.fileExists = [](const std::string& f) { return f != "gone.bmp"; };
    Start(Lines({"@BGS gone.bmp"}));
    EXPECT_THROW(story.Timer2Timer(), ScenarioError);
    EXPECT_EQ(story.CurrentLine, 0);
}

TEST_F(Screen, MusicStopsOpensAndPlaysWithTheLoopTimerOff) {
    Start(Lines({"@BGM a.mid", "@BGM a.mid", "@SEM hit.wav", "@SEM", "@REM"}));
    host.calls.clear();
    Steps(4);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"music-open:a.mid timer1=off", "music-play timer1=off",
                                                    "music-stop timer1=off", "music-open:a.mid timer1=off",
                                                    "music-play timer1=off", "effect:hit.wav", "effect:"}));
    EXPECT_TRUE(host.timer1);
    // The loop poll replays a piece that has ended, and leaves a playing one.
    host.calls.clear();
    story.Timer1Timer();
    EXPECT_TRUE(host.calls.empty());
    host.musicPlaying = false;
    story.Timer1Timer();
    EXPECT_EQ(host.calls, std::vector<std::string>{"music-play timer1=on"});
}

TEST_F(Screen, AMusicFileThatFailsLeavesTheGameSilentAndStopped) {
    host.fileExists = [](const std::string& f) { return f != "gone.mid"; };
    Start(Lines({"@BGM a.mid", "@BGM gone.mid", "@REM"}));
    Steps(1);
    EXPECT_THROW(Steps(1), ScenarioError);
    EXPECT_FALSE(host.musicPlaying);
    EXPECT_FALSE(host.timer1) << "the loop timer stays off";
    EXPECT_EQ(story.CurrentLine, 1);
}

}  // namespace
}  // namespace zantera::testing
