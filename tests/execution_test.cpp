// The pump, the dispatch, the label index and how errors stop the story.
#include <gtest/gtest.h>

#include "engine/opcodes.h"
#include "engine/scenario_error.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

using Execution = StoryFixture;

TEST(OpcodeTable, HoldsTheThirtySixCommandsInDispatchOrder) {
    const char* order[] = {"@CMD", "@JMP", "@FON", "@FOF", "@TXT", "@BGM", "@SEM", "@ESB", "@RTN",
                           "@CLF", "@FJP", "@FSB", "@GSB", "@BGS", "@BL1", "@BG1", "@LST", "@NXT",
                           "@END", "@TAG", "@SUB", "@STR", "@STX", "@STE", "@REM", "@IIZ", "@IGG",
                           "@IGN", "@IUU", "@IUN", "@ICL", "@IVW", "@ITM", "@ISS", "@ISJ", "@SAV"};
    ASSERT_EQ(Opcodes().size(), std::size(order));
    for (std::size_t i = 0; i < Opcodes().size(); ++i) EXPECT_EQ(Opcodes()[i].text, order[i]) << i;
    EXPECT_EQ(FindOpcode("@ENDING")->op, Op::End) << "only the first four bytes select";
    EXPECT_EQ(FindOpcode("@end"), nullptr);
    EXPECT_EQ(FindOpcode("@EN"), nullptr);
}

TEST_F(Execution, NothingRunsBeforeAGameBegins) {
    story.Timer2Timer();
    EXPECT_TRUE(host.timer2);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(story.CurrentLine, 0);
}

TEST_F(Execution, LinesThatOnlyAdvanceTakeOneStepEach) {
    Start(Lines({"", "    ", "    any text @JMP x", "@END", "@TAG x", "@SUB y", "@REM a remark", "@ENDx",
                 "@TAGz"}));
    for (int i = 1; i <= 9; ++i) {
        story.Timer2Timer();
        EXPECT_EQ(story.CurrentLine, i);
    }
}

TEST_F(Execution, ALineMatchingNoOpcodeHoldsTheStoryForGood) {
    const std::string stuckLines[] = {"   x", "\tindented", "@txt 0", "plain text", "@EN", "\x81\x40@TXT"};
    for (const auto& line : stuckLines) {
        host.calls.clear();
        Start(Lines({line, "@TXT 1", "never", "@END"}));
        EXPECT_TRUE(story.IsStuck()) << line;
        for (int i = 0; i < 3; ++i) story.Timer2Timer();
        EXPECT_EQ(story.CurrentLine, 0) << line;
        EXPECT_TRUE(host.timer2) << "no error, the window stays usable";
        EXPECT_TRUE(host.CallsStartingWith("text:").empty());
    }
}

TEST_F(Execution, AnEmptyFileStopsAtTheFirstStepWithTheIndexError) {
    Start("");
    try {
        story.Timer2Timer();
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_STREQ(e.what(), "Sinario00.txt, line 1: line 1 is past the end of the file (0 lines)");
    }
    EXPECT_FALSE(host.timer2) << "an error leaves Timer2 off";
}

TEST_F(Execution, RunningOffTheEndStopsTheStoryNamingTheLine) {
    Start(Lines({"@REM", "@FON 01"}));
    EXPECT_THROW(Steps(5), ScenarioError);
    EXPECT_FALSE(host.timer2);
    EXPECT_EQ(story.CurrentLine, 2);
    EXPECT_EQ(story.Flags[1], 1);
}

TEST_F(Execution, WhileAGateIsClosedStepsDoNothing) {
    Start(Lines({"@TXT 0", "hello", "@END", "@FON 03"}));
    story.Timer2Timer();
    EXPECT_EQ(story.ClickReceived, 0);
    EXPECT_EQ(host.pointer, 1) << "the ClickCursor while the story waits";
    for (int i = 0; i < 3; ++i) story.Timer2Timer();
    EXPECT_EQ(story.CurrentLine, 3);
    EXPECT_EQ(host.pointer, 1) << "idle steps leave the pointer alone";
    Click();
    story.Timer2Timer();
    EXPECT_EQ(host.pointer, 0) << "the pump shows the arrow before it runs a line";
    EXPECT_EQ(story.Flags[3], 1);
}

TEST_F(Execution, ErrorsNameTheFileTheLineAndTheCause) {
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {Lines({"@REM", "@FJP 5 start"}), "Sinario00.txt, line 2: '5 ' is not a valid integer"},
        {Lines({"@JMP nowhere"}), "Sinario00.txt, line 1: there is no @TAG label 'nowhere' in 'Sinario00.txt'"},
        {Lines({"@GSB nothing"}), "Sinario00.txt, line 1: there is no @SUB label 'nothing' in 'Sinario00.txt'"},
        {Lines({"@FON -9"}), "Sinario00.txt, line 1: flag number -9 is outside 0 to 99"},
        // The flag column is bytes 6 to 7: this line sets flag 10 and goes on.
        {Lines({"@FON 100"}), "Sinario00.txt, line 2: line 2 is past the end of the file (1 lines)"},
        {Lines({"@FOF -1"}), "Sinario00.txt, line 1: flag number -1 is outside 0 to 99"},
        {Lines({"@ESB"}), "Sinario00.txt, line 1: @ESB or @RTN with no sub call pending"},
        {Lines({"@TXT 1", "text"}), "Sinario00.txt, line 1: line 3 is past the end of the file (2 lines)"},
        {Lines({"@NXT missing.txt"}),
         "Sinario00.txt, line 1: Cannot open file 'missing.txt': No such file or directory"},
        {Lines({"@BG1 9"}), "Sinario00.txt, line 1: cell number 9 is outside 0 to 8"},
    };
    for (const auto& c : cases) {
        Start(c.script);
        host.timer2 = true;
        try {
            Steps(10);
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const ScenarioError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(host.timer2) << c.message;
    }
}

TEST_F(Execution, ACallStackOfFiveHundredIsTheLimit) {
    Start(Lines({"@SUB deeper", "@GSB deeper"}));
    try {
        Steps(2000);
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("500 calls are pending"), std::string::npos) << e.what();
    }
    EXPECT_EQ(story.ReturnDepth, 500);
}

TEST_F(Execution, LabelsAreIndexedEverywhereAndTheEarliestWins) {
    Start(Lines({"@JMP start", "@TXT 0", "@TAG start", "@END", "@TAG  start  ", "@TAGother", " @TAG nope",
                 "@tag nope", "@SUB s"}));
    ASSERT_EQ(story.TagCount, 3u);
    EXPECT_EQ(story.TagTable[0].Name, "start");
    EXPECT_EQ(story.TagTable[0].Line, 2) << "a @TAG inside a text block is indexed";
    EXPECT_EQ(story.TagTable[1].Name, "start");
    EXPECT_EQ(story.TagTable[2].Name, "other");
    EXPECT_EQ(story.SubTable[0].Line, 8);
    story.Timer2Timer();
    EXPECT_EQ(story.CurrentLine, 2) << "the jump lands on the label line itself";
    story.Timer2Timer();
    EXPECT_EQ(story.CurrentLine, 3);
    EXPECT_FALSE(story.FindLabel(LabelKind::Tag, "nope"));
}

TEST_F(Execution, TooManyLabelsFailTheLoadAndReplaceNothing) {
    Start(Lines({"@TAG first", "@REM"}));
    std::string many;
    for (int i = 0; i < 601; ++i) many += "@TAG t" + std::to_string(i) + "\r\n";
    Write("many.txt", many);
    try {
        story.LoadScenario("many.txt");
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_STREQ(e.what(), "'many.txt' has 601 @TAG lines; a scenario file may hold at most 600");
    }
    EXPECT_EQ(story.ScenarioName, "Sinario00.txt");
    EXPECT_EQ(story.Scenario->Count(), 2u);
    EXPECT_EQ(story.TagTable[0].Name, "first");

    std::string subs;
    for (int i = 0; i < 501; ++i) subs += "@SUB s" + std::to_string(i) + "\r\n";
    Write("subs.txt", subs);
    EXPECT_THROW(story.LoadScenario("subs.txt"), ScenarioError);
    std::string exactly;
    for (int i = 0; i < 600; ++i) exactly += "@TAG t" + std::to_string(i) + "\r\n";
    Write("exact.txt", exactly);
    story.LoadScenario("exact.txt");
    EXPECT_EQ(story.TagCount, 600u);
}

TEST_F(Execution, ALabelOfAnEarlierFileIsNotFoundAfterTheMove) {
    Write("next.txt", Lines({"@REM next", "@JMP old"}));
    Start(Lines({"@TAG old", "@TAG old2", "@NXT next.txt"}));
    Steps(3);
    EXPECT_EQ(story.ScenarioName, "next.txt");
    EXPECT_EQ(story.TagTable[0].Name, "old") << "the table keeps what the earlier file wrote";
    EXPECT_THROW(Steps(5), ScenarioError);
}

}  // namespace
}  // namespace zantera::testing
