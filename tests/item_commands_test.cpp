// The item table, the item commands, and the pick with what follows it.
#include <gtest/gtest.h>

#include "base/scenario_error.h"
#include "inventory/item_table.h"
#include "tests/support/sjis.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

// Each line is cut at its first three commas into name, possession, a third field and description,
// and nothing is trimmed. Fields a line lacks stay empty, and any comma past the third stays in
// the description: "Map,None,None,north, then east, then up" keeps "north, then east, then up"
// whole. " A,,," keeps the leading blank in its name.
TEST(ItemLine, CutsAtTheFirstThreeCommasAndTrimsNothing) {
    struct Case {
        const char* line;
        ItemEntry entry;
    } cases[] = {
        {"Key", {"Key", "", "", ""}},
        {"Key,Get", {"Key", "Get", "", ""}},
        {"Key,Get,None,An old key", {"Key", "Get", "None", "An old key"}},
        {"Key, Get ,None,", {"Key", " Get ", "None", ""}},
        {"Map,None,None,north, then east, then up", {"Map", "None", "None", "north, then east, then up"}},
        {"", {"", "", "", ""}},
        {" A,,,", {" A", "", "", ""}},
    };
    // The whole entry is compared, and the line itself is printed on a mismatch to name the
    // failing case.
    for (const auto& c : cases) EXPECT_EQ(CutItemLine(c.line), c.entry) << c.line;
}

// Builds the two item names once per test so that scripts and expected messages can be assembled
// from the same strings.
class Items : public StoryFixture {
protected:
    void SetUp() override {
        key = Sj("鍵");
        lamp = Sj("ランプ");
    }
    std::string key;
    std::string lamp;
};

// The first @IIZ fills entries 0 to 2 from its three lines, and its argument "anything" is
// ignored. The second @IIZ starts again at entry 0 and overwrites only X over A, so B and C stay.
// Its "  @END  ", blanks and all, still closes the block.
TEST_F(Items, DefinitionsFillFromEntryZeroAndKeepLaterEntries) {
    Start(Lines({"@IIZ anything", "A,Get,None,a", "B,None,None,b", "C,Get,None,c", "@END", "@IIZ", "X,Get,None,x",
                 "  @END  ", "@REM"}));
    // Each @IIZ takes its whole block through @END in one step, so two steps land on the @REM at
    // index 8.
    Steps(2);
    EXPECT_EQ(story.State().CurrentLine, 8);
    EXPECT_EQ(story.State().Items[0].Name, "X");
    EXPECT_EQ(story.State().Items[1].Name, "B");
    EXPECT_EQ(story.State().Items[2].Name, "C");
}

// After the block, the six item commands run once each. @IGG/@IGN set the possession to Get/None
// and @IUU/@IUN set the third field to Used/None, always on the first entry whose name equals the
// argument. A bare @IGG looks up the empty name and finds entry 1.
TEST_F(Items, LookupFindsTheFirstEqualNameAndDoesNotStopAtAnEmptyName) {
    Start(Lines({"@IIZ", "A,None,None,", ",None,None,hidden", "B,None,None,", "A,None,None,second", "@END", "@IGG A",
                 "@IGG B", "@IUU A", "@IGG", "@IUN B", "@IGN B", "@REM"}));
    // Eight steps: one for the block, six for the item commands, and the last lands on @REM.
    Steps(8);
    EXPECT_EQ(story.State().Items[0], (ItemEntry{"A", "Get", "Used", ""}));
    EXPECT_EQ(story.State().Items[3].Possession, "None") << "only the first A changes";
    EXPECT_EQ(story.State().Items[2], (ItemEntry{"B", "None", "None", ""}));
    EXPECT_EQ(story.State().Items[1].Possession, "Get") << "an empty name finds the first empty entry";
    // Entry 1 is held but has an empty name, so the listing ends before it and never reaches the
    // later entries.
    EXPECT_EQ(story.State().Items.HeldNames(), std::vector<std::string>{"A"}) << "listings stop at the empty name";
}

TEST_F(Items, ANameNoEntryHoldsIsAnError) {
    Start(Lines({"@IIZ", "A,None,None,", "@END", "@IGG Z"}));
    try {
        Steps(3);
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_STREQ(e.what(), "Sinario00.txt, line 4: there is no item 'Z' in the item table");
    }
}

// 101 item lines are one over the limit. The error names the @IIZ line, yet the first 100 lines
// have already been written to the table.
TEST_F(Items, ABlockOfMoreThanAHundredLinesIsAnError) {
    std::string script = "@IIZ\r\n";
    for (int i = 0; i < 101; ++i) script += "I" + std::to_string(i) + ",Get,None,\r\n";
    Start(script + "@END\r\n");
    try {
        Tick(story, host);
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_STREQ(e.what(), "Sinario00.txt, line 1: the @IIZ block has more than 100 item lines");
    }
    // Entry 99 holds the hundredth line, so the overflow is found only after the table is full.
    EXPECT_EQ(story.State().Items[99].Name, "I99");
    // No entry has an empty name, so the listing runs to the end of the table.
    EXPECT_EQ(story.State().Items.HeldNames().size(), 100u) << "a full table lists all 100 and stops";
}

TEST_F(Items, ClearLeavesTheLastEntry) {
    // Every entry is filled before Start, which leaves the table as it is, since entry 99 still
    // holds "N" afterwards.
    for (auto& item : StoryTestAccess::State(story).Items) item = {"N", "Get", "None", ""};
    Start(Lines({"@ICL", "@REM"}));
    Steps(1);
    EXPECT_EQ(story.State().Items[0], ItemEntry{});
    EXPECT_EQ(story.State().Items[98], ItemEntry{});
    EXPECT_EQ(story.State().Items[99].Name, "N");
    // Entry 0 now has an empty name, so the listing stops at once even though entry 99 is still
    // held.
    EXPECT_TRUE(story.State().Items.HeldNames().empty());
}

// The first @IVW runs before any definition and shows the nothing-held text, waiting for a click.
// After the block, the second lists only the held names, each followed by two full-width blanks.
// The not-held X is left out, while the Used key is still listed.
TEST_F(Items, TheInventoryTextIsExact) {
    Start(Lines({"@IVW 2", "@IIZ", key + ",Get,Used,", "X,None,None,", lamp + ",Get,None,", "@END", "@IVW 0000002"}));
    Tick(story, host);
    EXPECT_EQ(story.Shown().message, Sj("今もっているアイテムは、\n何も無い・・・。"));
    EXPECT_EQ(story.State().ClickReceived, 0);
    EXPECT_EQ(host.pointer, 1);
    Click();
    Steps(2);
    EXPECT_EQ(story.Shown().message, Sj("今もっているアイテムは、\n鍵　　ランプ　　\nだな。"));
    // "2" and "0000002" reach the host as the same portrait number.
    EXPECT_EQ(host.CallsStartingWith("portrait:"), (std::vector<std::string>{"portrait:2", "portrait:2"}));
    EXPECT_EQ(story.State().CurrentLine, 7);
}

// Each case queues the host's answer for one @ITM and then shows the pick with @ISS 1. Nothing
// held offers only the fallback row, and picking it stores that text as the name with None/None.
// Closing stores an empty name with None/None. A name listed twice is offered once, but the pick
// copies the first entry of that name, held or not.
TEST_F(Items, PickStatesDriveTheSelectedItemCommands) {
    const std::string nothing = Sj("何も持っていません");
    struct Case {
        const char* name;
        std::vector<std::string> definitions;
        std::optional<std::string> answer;
        std::vector<std::string> rows;
        ItemEntry selected;
        std::string shown;
    } cases[] = {
        {"nothing held, fallback picked",
         {key + ",None,None,rusty"},
         nothing,
         {nothing},
         {nothing, "None", "None", ""},
         Sj("何も持って無い・・・。")},
        {"closed without a pick",
         {key + ",Get,None,rusty"},
         std::nullopt,
         {key},
         {"", "None", "None", ""},
         Sj("やっぱり、やめた。")},
        {"an item picked",
         {key + ",Get,Used,rusty, old", lamp + ",Get,None,"},
         key,
         {key, lamp},
         {key, "Get", "Used", "rusty, old"},
         Sj("＜  鍵  ＞\nrusty, old")},
        {"a duplicate name copies the first",
         {lamp + ",None,None,first", lamp + ",Get,None,second"},
         lamp,
         {lamp},
         {lamp, "None", "None", "first"},
         Sj("＜  ランプ  ＞\nfirst")},
        {"an empty description",
         {lamp + ",Get,None,"},
         lamp,
         {lamp},
         {lamp, "Get", "None", ""},
         Sj("＜  ランプ  ＞\n")},
    };
    for (const auto& c : cases) {
        std::string script = "@IIZ\r\n";
        for (const auto& d : c.definitions) script += d + "\r\n";
        script += Lines({"@END", "@ITM", "@ISS 1"});
        // The recorded dialogs and the item table are reset so that each case sees only its own
        // definitions and its own dialog.
        host.dialogs.clear();
        StoryTestAccess::State(story).Items = {};
        host.itemAnswers = {c.answer};
        Start(script);
        Steps(10);
        ASSERT_EQ(host.dialogs.size(), 1u) << c.name;
        EXPECT_EQ(host.dialogs[0], c.rows) << c.name;
        EXPECT_EQ(story.State().SelectedItem, c.selected) << c.name;
        EXPECT_EQ(story.Shown().message, c.shown) << c.name;
    }
}

// The answer is queued before any @ITM, so the first @ISS runs with no pick and its selected name
// is empty. @ISJ compares its text before the comma, blanks included, with that name, and calls
// the sub named after the comma on a match. The final @ISJ matches the key but names no sub, and
// the lookup of the empty label fails on index 16.
TEST_F(Items, IsjCallsTheSubWhenTheNameMatches) {
    Start(Lines({"@ISS 0",                              //  0: before any pick
                 "@ISJ ,empty",                         //  1: no pick: the empty name matches
                 "@IIZ", key + ",Get,None,", "@END",    //  2
                 "@ITM",                                //  5
                 "@ISJ " + key + " ,keysub",            //  6: blank before the comma: no match
                 "@ISJ " + key + ",keysub",             //  7
                 "@JMP end",                            //  8
                 "@SUB empty", "@FON 01", "@ESB",       //  9
                 "@SUB keysub", "@FON 02", "@ESB",      // 12
                 "@TAG end", "@ISJ " + key, "@REM"}));  // 15
    host.itemAnswers = {key};
    Steps(1);
    EXPECT_EQ(story.Shown().message, Sj("やっぱり、やめた。"));
    Click();
    Steps(4);
    // The empty name before the comma matched the empty pick, so the sub "empty" ran.
    EXPECT_EQ(story.State().Flags[1], 1);
    // The last @ISJ has no comma: its sub name is empty, and no sub has it.
    EXPECT_THROW(Steps(30), ScenarioError);
    // The unmatched "key " line was passed over, and keysub ran before the error.
    EXPECT_EQ(story.State().Flags[2], 1);
    EXPECT_EQ(story.State().CurrentLine, 16);
}

}  // namespace
}  // namespace zantera::testing
