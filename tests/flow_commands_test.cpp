// Jumps, sub calls and returns, flags, and the move to the next file.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/scenario_error.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

using Flow = StoryFixture;

// Runs until the story passes a @TXT line and returns its text's first line.
std::string NextShownText(StoryFixture& f, Story& story) {
    f.Steps(200);
    EXPECT_EQ(story.State().ClickReceived, 0) << "the story did not reach a message";
    const std::string text = story.Shown().message;
    story.MouseDown(MouseButton::Left);
    return text.substr(1, text.find('\n', 1) - 1);
}

TEST_F(Flow, FlagsSteerJumpsAndCalls) {
    Start(Lines({
        "@FON 05",        //  0
        "@FJP 05 start",  //  1
        "@TXT 0",          "not jumped", "@END",
        "@TAG start",  //  5
        "@TXT 0",          "jumped",     "@END",
        "@FOF 05",          //  9
        "@FJP 05 start",    // 10: flag clear, goes on
        "@FJP 07 nowhere",  // 11: clear flag, label never looked up
        "@FON 7",           // 12
        "@FSB 07  sub  ",   // 13
        "@TXT 0",          "back",       "@END", "@JMP end",
        "@SUB sub",  // 18
        "@TXT 0",          "in sub",     "@END", "@ESB",     "@TAG end", "@TXT 0", "end", "@END",
    }));
    EXPECT_EQ(NextShownText(*this, story), "jumped");
    EXPECT_EQ(NextShownText(*this, story), "in sub");
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 1);
    EXPECT_EQ(story.State().Calls.ReturnStack()[0], 14);
    EXPECT_EQ(NextShownText(*this, story), "back");
    EXPECT_EQ(NextShownText(*this, story), "end");
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 0);
}

TEST_F(Flow, NestedCallsReturnInnermostFirst) {
    Start(Lines({
        "@GSB outer",  // 0
        "@JMP done",   // 1
        "@SUB outer",  // 2
        "@GSB inner",  // 3
        "@FON 02",     // 4
        "@RTN",        // 5
        "@SUB inner",  // 6
        "@FON 01",     // 7
        "@ESB extra ignored",
        "@TAG done",  // 9
        "@TXT 0",
        "x",
        "@END",
    }));
    Steps(4);  // GSB, SUB, GSB, SUB
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 2);
    EXPECT_EQ(story.State().Calls.ReturnStack()[0], 1);
    EXPECT_EQ(story.State().Calls.ReturnStack()[1], 4);
    Steps(100);
    EXPECT_EQ(story.State().Flags[1], 1);
    EXPECT_EQ(story.State().Flags[2], 1);
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 0);
    EXPECT_EQ(story.State().CurrentLine, 13);
}

TEST_F(Flow, ClearAllFlagsTouchesOnlyFlags) {
    Start(Lines({"@FON 00", "@FON 99", "@CLF", "@TXT 0", "t", "@END"}));
    Steps(3);
    EXPECT_EQ(std::count(story.State().Flags.begin(), story.State().Flags.end(), 1), 0);
    EXPECT_EQ(story.State().ClickReceived, 1);
    EXPECT_EQ(story.State().ChoiceMade, 1);
    EXPECT_EQ(story.State().CurrentLine, 3);
}

TEST_F(Flow, TheNextFileRunsFromItsSecondLineKeepingFlags) {
    Write(" next.txt", Lines({"@TXT 0", "line 0 never runs", "@END", "@REM", "@TXT 0", "in next", "@END"}));
    Start(Lines({"@FON 04", "@GSB s", "@SUB s", "@NXT  next.txt"}));
    Steps(4);
    EXPECT_EQ(story.State().ScenarioName, " next.txt") << "the file name keeps its leading blank";
    EXPECT_EQ(story.State().CurrentLine, 1);
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 0) << "pending calls are dropped";
    EXPECT_EQ(story.State().Flags[4], 1);
    EXPECT_FALSE(story.Shown().listEnabled);
    EXPECT_FALSE(story.Shown().titleEnabled);
    // Line 1 is the middle of a text block: it is executed as a line and sticks.
    EXPECT_TRUE(story.IsStuck());
}

// A story going round an @NXT into its own file read the file at every
// turn. An unchanged file is not read again (its lines stay where they
// were in memory); a file changed since, even to the same size, is.
TEST_F(Flow, AnNxtIntoTheUnchangedFileInPlaceDoesNotReadItAgain) {
    const std::string loop = Lines({"@REM", "@FON 01", "@NXT sinario00.TXT"});
    Start(loop);
    Steps(3);
    const char* bytes = story.State().Scenario->Line(0).data();
    Steps(6);
    EXPECT_EQ(story.State().Scenario->Line(0).data(), bytes) << "read again";
    EXPECT_EQ(story.State().ScenarioName, "sinario00.TXT") << "named as the line wrote it";
    EXPECT_EQ(story.State().CurrentLine, 1);

    // The same size, other bytes.
    Write("Sinario00.txt", Lines({"@REM", "@FON 02", "@NXT sinario00.TXT"}));
    Steps(3);
    EXPECT_NE(story.State().Scenario->Line(0).data(), bytes) << "not read again after a change";
    EXPECT_EQ(story.State().Scenario->Line(1), "@FON 02");
    // Another file is always read.
    Write("other.txt", Lines({"@REM", "@FON 03"}));
    Write("Sinario00.txt", Lines({"@REM", "@NXT other.txt"}));
    Steps(3);
    EXPECT_EQ(story.State().ScenarioName, "other.txt");
    EXPECT_EQ(story.State().Flags[3], 1);
}

TEST_F(Flow, AFailedMoveReplacesNothing) {
    Start(Lines({"@TAG here", "@GSB s", "@SUB s", "@NXT gone.txt"}));
    EXPECT_THROW(Steps(10), ScenarioError);
    EXPECT_EQ(story.State().ScenarioName, "Sinario00.txt");
    EXPECT_EQ(story.State().CurrentLine, 3) << "still on the @NXT line";
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 1);
    EXPECT_EQ(story.State().TagTable[0].Name, "here");
}

TEST_F(Flow, AJumpWithATrailingBlankInTheFlagColumnFailsBeforeAnythingMoves) {
    Start(Lines({"@FON 05", "@FJP 5 start", "@TAG start"}));
    Steps(1);
    EXPECT_THROW(Steps(1), ScenarioError);
    EXPECT_EQ(story.State().CurrentLine, 1);
}

}  // namespace
}  // namespace zantera::testing
