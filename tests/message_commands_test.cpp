// Message text, the presses that end a click wait, and the command list.
#include <gtest/gtest.h>

#include "base/scenario_error.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

using Messages = StoryFixture;

// Lines inside a block that look like commands, even "@END " with a trailing space, stay text, and
// the CRLF endings are dropped; for example {"one", "  two  "} shows "\none\n  two  \n", inner
// spaces kept.
TEST_F(Messages, TextBlocksBeginWithALineFeedAndKeepEveryByte) {
    struct Case {
        std::vector<std::string> block;
        std::string shown;
    } cases[] = {
        {{}, "\n"},
        {{"one", "  two  "}, "\none\n  two  \n"},
        {{"@END ", "@JMP x", "\x82\xa0"}, "\n@END \n@JMP x\n\x82\xa0\n"},
    };
    for (const auto& c : cases) {
        // The portrait number 0000003 has leading zeros but is still read as 3, as the portrait
        // check after the loop shows for all three cases.
        std::string script = "@TXT 0000003\r\n";
        for (const auto& l : c.block) script += l + "\r\n";
        script += "@END\r\n@REM after\r\n";
        Start(script);
        Tick(story, host);
        EXPECT_EQ(story.Shown().message, c.shown);
        EXPECT_EQ(host.calls.back(), "text:" + c.shown) << "the text is set once per command";
        EXPECT_EQ(story.State().ClickReceived, 0);
        EXPECT_EQ(story.State().CurrentLine, static_cast<int>(c.block.size()) + 2) << "on the line after the block";
    }
    EXPECT_EQ(host.CallsStartingWith("portrait:"), std::vector<std::string>(3, "portrait:3"));
}

// A message keeps at most 256 lines of 4096 bytes: far more than the message
// area shows, while a message of 90 MB cost the runner eight times its size.
// A cut never splits a double-byte character, and the host is told of it.
TEST_F(Messages, AHugeMessageIsCutToWhatTheStoryKeeps) {
    // longLine is 5001 bytes, well over the 4096-byte limit for one line.
    const std::string longLine = "a" + std::string(5000, '\x82');  // "a", then 2500 double-byte characters
    struct Case {
        const char* name;
        std::vector<std::string> block;
        std::string shown;
        std::uint64_t fullBytes;  // 0: not cut
    };
    std::vector<std::string> manyLines(300, "line");
    std::string manyShown = "\n";
    for (int i = 0; i < 256; ++i) manyShown += "line\n";
    // Keeping 4096 bytes would end on the first byte of a pair, because pairs start at the odd
    // offsets 1, 3, …, 4095; the cut therefore stops one byte earlier, at 4095.
    const std::string kept = "a" + std::string(4094, '\x82');  // never the first byte of a pair alone
    // fullBytes is the uncut message size. "a line too long" is 1 leading line feed, 5001 + 1
    // bytes for longLine, and 6 for "after\n". "too many lines" is 1 + 300 × 5 for each "line\n".
    // Exactly 4096 bytes is not cut.
    const std::vector<Case> cases = {
        {"just within", {std::string(4096, 'x')}, "\n" + std::string(4096, 'x') + "\n", 0},
        {"a line too long", {longLine, "after"}, "\n" + kept + "\nafter\n", 1 + 5002 + 6},
        {"too many lines", manyLines, manyShown, 1 + 300 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        Start(Lines({"@TXT 0"}) + [&] {
            std::string block;
            for (const std::string& l : c.block) block += l + "\r\n";
            return block;
        }() + "@END\r\n");
        Tick(story, host);
        EXPECT_EQ(story.Shown().message, c.shown);
        // A cut is reported once, with the full size the message would have had.
        const std::vector<std::string> cuts = host.CallsStartingWith("cut:");
        if (c.fullBytes == 0) {
            EXPECT_TRUE(cuts.empty());
        } else {
            EXPECT_EQ(cuts, std::vector<std::string>{"cut:" + std::to_string(c.fullBytes)});
        }
        EXPECT_EQ(story.State().CurrentLine, static_cast<int>(c.block.size()) + 2) << "on the line after the block";
    }
}

TEST_F(Messages, ABadPortraitNumberFailsBeforeAnythingShows) {
    Start(Lines({"@TXT 3 x", "text", "@END"}));
    EXPECT_THROW(Tick(story, host), ScenarioError);
    EXPECT_TRUE(host.CallsStartingWith("text:").empty());
    EXPECT_TRUE(host.CallsStartingWith("portrait:").empty());
    EXPECT_EQ(story.State().CurrentLine, 0);
}

// With no @END the block reads to the end of the script: both lines stay shown and CurrentLine is
// 3, one past the last line.
TEST_F(Messages, ABlockWithoutItsEndLeavesWhatWasReadOnScreen) {
    Start(Lines({"@TXT 1", "first", "second"}));
    EXPECT_THROW(Tick(story, host), ScenarioError);
    EXPECT_EQ(story.Shown().message, "\nfirst\nsecond\n");
    EXPECT_EQ(story.State().CurrentLine, 3);
}

TEST_F(Messages, ATextOnTheLastLineFailsWithTheAreaAsItWas) {
    Start(Lines({"@TXT 1", "shown before", "@END", "@TXT 2"}));
    Tick(story, host);
    story.MouseDown(MouseButton::Left);
    const std::string before = story.Shown().message;  // as the press left the area
    host.calls.clear();
    EXPECT_THROW(Tick(story, host), ScenarioError);
    EXPECT_TRUE(host.CallsStartingWith("text:").empty()) << "the line is read before the area changes";
    EXPECT_EQ(story.Shown().message, before);
    EXPECT_EQ(story.State().CurrentLine, 4);
}

// A left press before the first Tick finds no wait and changes nothing. A right or middle press
// during the wait leaves ClickReceived at 0; only the left press sets it to 1, so the next Tick
// can run @FON 01 and flag 1 becomes 1.
TEST_F(Messages, PressesEndOnlyAClickWaitAndOnlyTheLeftButtonGoesOn) {
    Start(Lines({"@TXT 0", "hello", "@END", "@FON 01"}));
    story.MouseDown(MouseButton::Left);
    EXPECT_TRUE(host.CallsStartingWith("text:").empty()) << "no wait: nothing changes, not even the text";
    Tick(story, host);
    host.calls.clear();
    story.MouseDown(MouseButton::Right);
    EXPECT_EQ(host.calls, std::vector<std::string>{"text:"}) << "a right press empties the text";
    EXPECT_EQ(story.State().ClickReceived, 0) << "but the wait goes on";
    story.MouseDown(MouseButton::Middle);
    EXPECT_EQ(story.State().ClickReceived, 0);
    story.MouseDown(MouseButton::Left);
    EXPECT_EQ(story.State().ClickReceived, 1);
    Tick(story, host);
    EXPECT_EQ(story.State().Flags[1], 1);
}

TEST_F(Messages, CommandEntriesSplitAtTheFirstComma) {
    Start(Lines({"@CMD   Title  ", "Look,look", " Talk , talk", "Go,a,b", "no comma", "", "@END ", "@REM"}));
    Tick(story, host);
    EXPECT_EQ(story.Shown().title, "Title");
    EXPECT_TRUE(story.Shown().titleEnabled);
    EXPECT_TRUE(story.Shown().listEnabled);
    EXPECT_EQ(story.Shown().rows, (std::vector<std::string>{"Look", " Talk ", "Go", "no comma", ""}));
    const std::vector<std::string> targets(story.State().Choices.ChoiceTargets().begin(),
                                           story.State().Choices.ChoiceTargets().begin() + 5);
    EXPECT_EQ(targets, (std::vector<std::string>{"look", " talk", "a,b", "", ""}));
    EXPECT_EQ(story.State().ChoiceMade, 0);
    EXPECT_EQ(story.State().CurrentLine, 7);
    EXPECT_EQ(host.pointer, 0) << "a choice wait keeps the arrow";
}

TEST_F(Messages, APickCallsTheSubAndReturnsAfterTheBlock) {
    Start(Lines({"@CMD Menu", "A,sa", "B,sb", "@END", "@TXT 0", "after", "@END", "@SUB sa", "@FON 01", "@ESB",
                 "@SUB sb", "@FON 02", "@ESB"}));
    Tick(story, host);
    story.ListBox1Click(1);
    EXPECT_EQ(story.State().ChoiceMade, 1);
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 1);
    EXPECT_EQ(story.State().Calls.ReturnStack()[0], 4) << "the line after the block, pushed unchanged";
    EXPECT_EQ(story.State().CurrentLine, 10);
    EXPECT_TRUE(story.Shown().rows.empty());
    EXPECT_FALSE(story.Shown().listEnabled);
    EXPECT_EQ(story.Shown().title, "");
    EXPECT_FALSE(story.Shown().titleEnabled);
    Steps(10);
    EXPECT_EQ(story.State().Flags[2], 1);
    EXPECT_EQ(story.State().Flags[1], 0);
    EXPECT_EQ(story.Shown().message, "\nafter\n");
}

TEST_F(Messages, APickOfAnUnknownTargetIsAnErrorAndTheChoiceStays) {
    Start(Lines({"@CMD Menu", "Bad, sa", "Good,sa", "@END", "@SUB sa", "@ESB"}));
    Tick(story, host);
    try {
        story.ListBox1Click(0);
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_STREQ(e.what(), "Sinario00.txt, line 2: the command list entry's target ' sa' names no @SUB label");
    }
    EXPECT_EQ(story.State().ChoiceMade, 0);
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 0);
    EXPECT_TRUE(host.timer2) << "the pump keeps running";
    EXPECT_EQ(story.Shown().rows.size(), 2u);
    story.ListBox1Click(1);
    EXPECT_EQ(story.State().ChoiceMade, 1);
    EXPECT_EQ(story.State().CurrentLine, 4);
}

// With no rows, a click at 0 picks nothing, and Steps(10) returns 0 while the list waits.
TEST_F(Messages, AnEmptyCommandListWaitsForever) {
    Start(Lines({"@CMD Nothing", "@END", "@FON 01"}));
    Tick(story, host);
    EXPECT_TRUE(story.Shown().listEnabled);
    story.ListBox1Click(0);  // there is no row to select
    EXPECT_EQ(story.State().ChoiceMade, 0);
    EXPECT_EQ(Steps(10), 0);
}

TEST_F(Messages, MoreThanSixHundredEntriesIsAnError) {
    std::string script = "@CMD Many\r\n";
    for (int i = 0; i < 601; ++i) script += "e,s\r\n";
    script += "@END\r\n";
    Start(script);
    try {
        Tick(story, host);
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_STREQ(e.what(), "Sinario00.txt, line 1: the command list has more than 600 entries");
    }
    EXPECT_EQ(story.Shown().rows.size(), 600u);
    EXPECT_FALSE(host.timer2);
}

}  // namespace
}  // namespace zantera::testing
