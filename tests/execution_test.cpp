// The pump, the dispatch, the label index and how errors stop the story.
#include <gtest/gtest.h>

#include <functional>

#include "base/scenario_error.h"
#include "engine/opcodes.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

using Execution = StoryFixture;

// Checks that the table holds exactly these thirty-six entries in this order and that FindOpcode
// matches on a line's first four bytes, case for case, at the very start of the line.
TEST(OpcodeTable, HoldsTheThirtySixCommandsInDispatchOrder) {
    const char* order[] = {"@CMD", "@JMP", "@FON", "@FOF", "@TXT", "@BGM", "@SEM", "@ESB", "@RTN",
                           "@CLF", "@FJP", "@FSB", "@GSB", "@BGS", "@BL1", "@BG1", "@LST", "@NXT",
                           "@END", "@TAG", "@SUB", "@STR", "@STX", "@STE", "@REM", "@IIZ", "@IGG",
                           "@IGN", "@IUU", "@IUN", "@ICL", "@IVW", "@ITM", "@ISS", "@ISJ", "@SAV"};
    // Asserted rather than expected, so the indexed loop below cannot read past either array when
    // the counts differ.
    ASSERT_EQ(Opcodes().size(), std::size(order));
    for (std::size_t i = 0; i < Opcodes().size(); ++i) {
        EXPECT_EQ(Opcodes()[i].text, order[i]) << i;
        // FindOpcode must return the address of the table's own entry, so the pointer is compared,
        // not just the text.
        EXPECT_EQ(FindOpcode(std::string(order[i]) + " x"), &Opcodes()[i]) << order[i] << " is found as itself";
    }
    EXPECT_EQ(FindOpcode("@ENDING")->op, Op::End) << "only the first four bytes select";
    // Each of these fails a different way: lower case, an unknown name, letters out of order,
    // leading spaces, Shift-JIS bytes, a near neighbour of @BL1, and a string shorter than four
    // bytes.
    for (const char* none : {"@end", "@XYZ", "END@", "    @END", "\x82\xa0\x82\xa2", "@BL2", "@TX"}) {
        EXPECT_EQ(FindOpcode(none), nullptr) << none;
    }
    EXPECT_EQ(FindOpcode("@end"), nullptr);
    // Three bytes of a real opcode are not enough; a match needs all four.
    EXPECT_EQ(FindOpcode("@EN"), nullptr);
}

// Before any game is started a tick leaves Timer2 running, makes no host call and keeps
// CurrentLine at 0.
TEST_F(Execution, NothingRunsBeforeAGameBegins) {
    Tick(story, host);
    EXPECT_TRUE(host.timer2);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(story.State().CurrentLine, 0);
}

// Empty lines, lines that begin with four spaces, labels, remarks and @END outside a message each
// move CurrentLine on by exactly one, with "@ENDx" and "@TAGz" matching on their first four bytes.
// "    @END" finds no opcode above, so the pump passes over these lines without a table match.
TEST_F(Execution, LinesThatOnlyAdvanceTakeOneStepEach) {
    Start(Lines({"", "    ", "    any text @JMP x", "@END", "@TAG x", "@SUB y", "@REM a remark", "@ENDx", "@TAGz"}));
    for (int i = 1; i <= 9; ++i) {
        Tick(story, host);
        EXPECT_EQ(story.State().CurrentLine, i);
    }
}

TEST_F(Execution, ALineMatchingNoOpcodeHoldsTheStoryForGood) {
    const std::string stuckLines[] = {"   x", "\tindented", "@txt 0", "plain text", "@EN", "\x81\x40@TXT"};
    for (const auto& line : stuckLines) {
        host.calls.clear();
        Start(Lines({line, "@TXT 1", "never", "@END"}));
        EXPECT_TRUE(story.IsStuck()) << line;
        for (int i = 0; i < 3; ++i) Tick(story, host);
        EXPECT_EQ(story.State().CurrentLine, 0) << line;
        EXPECT_TRUE(host.timer2) << "no error, the window stays usable";
        EXPECT_TRUE(host.CallsStartingWith("text:").empty());
    }
}

TEST_F(Execution, AnEmptyFileStopsAtTheFirstStepWithTheIndexError) {
    Start("");
    try {
        Tick(story, host);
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
    EXPECT_EQ(story.State().CurrentLine, 2);
    EXPECT_EQ(story.State().Flags[1], 1);
}

TEST_F(Execution, WhileAGateIsClosedStepsDoNothing) {
    Start(Lines({"@TXT 0", "hello", "@END", "@FON 03"}));
    Tick(story, host);
    EXPECT_EQ(story.State().ClickReceived, 0);
    EXPECT_EQ(host.pointer, 1) << "the ClickCursor while the story waits";
    for (int i = 0; i < 3; ++i) Tick(story, host);
    EXPECT_EQ(story.State().CurrentLine, 3);
    EXPECT_EQ(host.pointer, 1) << "idle steps leave the pointer alone";
    Click();
    Tick(story, host);
    EXPECT_EQ(host.pointer, 0) << "the pump shows the arrow before it runs a line";
    EXPECT_EQ(story.State().Flags[3], 1);
}

// Each message names the file and the one-based line that failed. Numbers come from a fixed
// two-byte column: in "@FJP 5 start" that column is "5 ", which is not an integer, and in "@FON
// 100" it is "10", so the line succeeds and the next line is past the end. A @TXT with no @END
// fails at its own line, naming the line it looked past.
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
        // Turned on before every case, so the check below proves this case's error turned Timer2
        // off rather than an earlier case's.
        host.timer2 = true;
        try {
            Steps(10);
            // ADD_FAILURE, unlike FAIL, lets the remaining cases still run.
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const ScenarioError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(host.timer2) << c.message;
    }
}

// Each call takes two steps (the @GSB, then the @SUB label it lands on), so 2000 steps allow far
// more than 500 calls; the call that would make 501 throws and the depth stays at 500.
TEST_F(Execution, ACallStackOfFiveHundredIsTheLimit) {
    Start(Lines({"@SUB deeper", "@GSB deeper"}));
    try {
        Steps(2000);
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("500 calls are pending"), std::string::npos) << e.what();
    }
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 500);
}

// Labels are indexed at load from every line that begins with exactly "@TAG" or "@SUB", including
// one inside a message block. The name starts after those four bytes with its spaces trimmed, so
// "@TAG  start  " gives "start" again and "@TAGother" gives "other". A leading space or lower case
// keeps a line out.
TEST_F(Execution, LabelsAreIndexedEverywhereAndTheEarliestWins) {
    Start(Lines({"@JMP start", "@TXT 0", "@TAG start", "@END", "@TAG  start  ", "@TAGother", " @TAG nope", "@tag nope",
                 "@SUB s"}));
    ASSERT_EQ(story.State().TagTable.Count(), 3u);
    EXPECT_EQ(story.State().TagTable[0].Name, "start");
    EXPECT_EQ(story.State().TagTable[0].Line, 2) << "a @TAG inside a text block is indexed";
    EXPECT_EQ(story.State().TagTable[1].Name, "start");
    EXPECT_EQ(story.State().TagTable[2].Name, "other");
    EXPECT_EQ(story.State().SubTable[0].Line, 8);
    Tick(story, host);
    EXPECT_EQ(story.State().CurrentLine, 2) << "the jump lands on the label line itself";
    Tick(story, host);
    EXPECT_EQ(story.State().CurrentLine, 3);
    EXPECT_FALSE(story.FindLabel(LabelKind::Tag, "nope"));
}

// A file with 601 @TAG lines is refused before anything is replaced: the name, the line count and
// the labels of the story already loaded remain. 501 @SUB lines are refused too, while exactly 600
// @TAG lines load.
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
    EXPECT_EQ(story.State().ScenarioName, "Sinario00.txt");
    EXPECT_EQ(story.State().Scenario->Count(), 2u);
    EXPECT_EQ(story.State().TagTable[0].Name, "first");

    std::string subs;
    for (int i = 0; i < 501; ++i) subs += "@SUB s" + std::to_string(i) + "\r\n";
    Write("subs.txt", subs);
    EXPECT_THROW(story.LoadScenario("subs.txt"), ScenarioError);
    std::string exactly;
    for (int i = 0; i < 600; ++i) exactly += "@TAG t" + std::to_string(i) + "\r\n";
    Write("exact.txt", exactly);
    story.LoadScenario("exact.txt");
    EXPECT_EQ(story.State().TagTable.Count(), 600u);
}

// Steps(3) runs both labels and the @NXT; next.txt has no labels, so the old entry still sitting
// in the table is not searched and @JMP old fails.
TEST_F(Execution, ALabelOfAnEarlierFileIsNotFoundAfterTheMove) {
    Write("next.txt", Lines({"@REM next", "@JMP old"}));
    Start(Lines({"@TAG old", "@TAG old2", "@NXT next.txt"}));
    Steps(3);
    EXPECT_EQ(story.State().ScenarioName, "next.txt");
    EXPECT_EQ(story.State().TagTable[0].Name, "old") << "the table keeps what the earlier file wrote";
    EXPECT_THROW(Steps(5), ScenarioError);
}

// What each step reports, in a story that passes through every kind of wait.
TEST_F(Execution, EachStepSaysWhatTheStoryNowDoes) {
    // Step reports Idle before a game and makes no call.
    EXPECT_EQ(story.Step().kind, StepKind::Idle) << "no game yet";
    Start(Lines({"@TXT 0", "hi", "@END", "@CMD where", "on,s", "@END", "plain text", "@SUB s", "", "@ESB"}));
    struct Expected {
        StepKind kind;
        std::int32_t line;  // reported, and CurrentLine after the step
        std::int32_t after;
        StoryWait wait = StoryWait::Nothing;
    };
    auto expect = [&](Expected e, const char* when) {
        const std::size_t callsBefore = host.calls.size();
        const StepResult r = story.Step();
        EXPECT_EQ(r.kind, e.kind) << when;
        EXPECT_EQ(r.wait, e.wait) << when;
        EXPECT_EQ(r.line, e.line) << when;
        EXPECT_EQ(r.error, nullptr) << when;
        EXPECT_EQ(story.State().CurrentLine, e.after) << when;
        // Only a step that runs a line may call into the host; waits and stuck steps call nothing.
        if (e.kind != StepKind::RanLine) {
            EXPECT_EQ(host.calls.size(), callsBefore) << when << ": nothing ran";
        }
    };
    expect({StepKind::RanLine, 0, 3}, "the message");
    expect({StepKind::Waits, 3, 3, StoryWait::Click}, "its wait");
    EXPECT_EQ(story.NextStep(), StepKind::Waits);
    EXPECT_EQ(story.Waits(), StoryWait::Click);
    Click();
    expect({StepKind::RanLine, 3, 6}, "the command list");
    expect({StepKind::Waits, 6, 6, StoryWait::Pick}, "its wait");
    EXPECT_EQ(story.Waits(), StoryWait::Pick);
    ASSERT_TRUE(story.ListBox1Click(0));
    expect({StepKind::RanLine, 7, 8}, "the sub's label");
    expect({StepKind::RanLine, 8, 9}, "an empty line passed over");
    expect({StepKind::RanLine, 9, 6}, "the return");
    EXPECT_EQ(story.NextStep(), StepKind::Stuck);
    expect({StepKind::Stuck, 6, 6}, "a line that is no command");
    expect({StepKind::Stuck, 6, 6}, "and again");
}

TEST_F(Execution, AStoppedStoryRunsNothingUntilAGameBegins) {
    Start(Lines({"@FON 01", "@JMP nowhere", "@FON 02"}));
    EXPECT_EQ(story.Step().kind, StepKind::RanLine);
    const StepResult failed = story.Step();
    EXPECT_EQ(failed.kind, StepKind::Stopped);
    EXPECT_EQ(failed.line, 1);
    ASSERT_NE(failed.error, nullptr);
    EXPECT_EQ(*failed.error, "Sinario00.txt, line 2: there is no @TAG label 'nowhere' in 'Sinario00.txt'");
    // Even with CurrentLine moved to a runnable line, Step returns the same stop and error, and
    // flag 2 stays 0.
    StoryTestAccess::State(story).CurrentLine = 2;  // as if the line had been mended
    const StepResult again = story.Step();
    EXPECT_EQ(again.kind, StepKind::Stopped);
    ASSERT_NE(again.error, nullptr);
    EXPECT_EQ(*again.error, *failed.error);
    EXPECT_EQ(again.line, 1) << "the line that failed";
    EXPECT_EQ(story.NextStep(), StepKind::Stopped);
    EXPECT_EQ(story.State().Flags[2], 0) << "nothing ran after the stop";
    host.timer2 = true;
    EXPECT_NO_THROW(Tick(story, host)) << "the window's tick reports a stop once";
    EXPECT_FALSE(host.timer2);

    story.BeginGame("Sinario00.txt");
    EXPECT_EQ(story.Step().kind, StepKind::RanLine) << "Start begins anew";
    EXPECT_EQ(story.State().Flags[1], 1);
}

// Everything that would change the story, tried while a line holds it at a
// dialog (the item dialog): each is refused, and the story and the screen
// are as they were.
TEST_F(Execution, WhileALineRunsTheStoryRefusesToBeEntered) {
    Write("other.txt", Lines({"@REM", "@FON 09"}));
    Start(Lines({"@FON 01", "@ITM", "@FON 02", "@SUB s", "@ESB"}));
    EXPECT_FALSE(story.InStep());
    Steps(1);
    // Captured while ClickReceived is 0 so the snapshot has a wait to record, then set back to 1
    // so the state checked inside the wait is unchanged.
    const Snapshot atRest = [&] {
        StoryTestAccess::State(story).ClickReceived = 0;  // a snapshot needs a wait
        Snapshot s = story.CaptureSnapshot();
        StoryTestAccess::State(story).ClickReceived = 1;
        return s;
    }();
    struct Way {
        const char* name;
        std::function<bool()> refused;  // true when the story said no
    };
    // Counts as refused only when a ScenarioError carries the refusal text; no error, or any other
    // error, counts as not refused.
    auto throws = [](std::function<void()> f) {
        return [f] {
            try {
                f();
            } catch (const ScenarioError& e) {
                return std::string(e.what()).find("is refused while a line of the story runs") != std::string::npos;
            }
            return false;
        };
    };
    const Way ways[] = {
        {"a left press", [&] { return !story.MouseDown(MouseButton::Left); }},
        {"a right press", [&] { return !story.MouseDown(MouseButton::Right); }},
        {"a pick", [&] { return !story.ListBox1Click(0); }},
        {"Start", throws([&] { story.BeginGame("other.txt"); })},
        {"Continue", throws([&] { story.ContinueGame(); })},
        {"a start at a label", throws([&] { story.StartAt("other.txt", ""); })},
        {"a reload", throws([&] { story.ReloadScenario(); })},
        {"a snapshot loaded", throws([&] { story.RestoreSnapshot(atRest); })},
        {"a step", [&] { return story.Step().wait == StoryWait::ItemDialog; }},
    };
    int tried = 0;
    host.insideWait = [&] {
        EXPECT_TRUE(story.InLineWait());
        // A pick would be taken here if the story did not refuse it.
        StoryTestAccess::State(story).Choices.SetTarget(0, "s");
        StoryTestAccess::State(story).Choices.Offer(1, 0);
        const std::int32_t line = story.State().CurrentLine;
        const std::size_t calls = host.calls.size();
        for (const Way& way : ways) {
            EXPECT_TRUE(way.refused()) << way.name;
            EXPECT_EQ(story.State().ScenarioName, "Sinario00.txt") << way.name;
            EXPECT_EQ(story.State().CurrentLine, line) << way.name;
            EXPECT_EQ(story.State().Calls.ReturnDepth(), 0) << way.name;
            EXPECT_EQ(story.State().ClickReceived, 1) << way.name;
            EXPECT_EQ(story.State().ChoiceMade, 1) << way.name;
            EXPECT_EQ(host.calls.size(), calls) << way.name << ": " << host.calls.back();
            ++tried;
        }
        StoryTestAccess::State(story).Choices.Withdraw();
    };
    // StepAnswered runs the @ITM step, during which insideWait makes every attempt; afterwards the
    // line has finished as usual at CurrentLine 2 and presses are accepted again.
    const StepResult r = StepAnswered(story, host);
    EXPECT_EQ(tried, static_cast<int>(std::size(ways)));
    EXPECT_EQ(r.kind, StepKind::RanLine) << (r.error ? *r.error : "");
    EXPECT_EQ(story.State().CurrentLine, 2) << "the line itself went on as ever";
    EXPECT_FALSE(story.InStep());
    EXPECT_FALSE(story.InLineWait());
    host.insideWait = nullptr;
    EXPECT_TRUE(story.MouseDown(MouseButton::Left)) << "after the step, presses are taken again";
}

}  // namespace
}  // namespace zantera::testing
