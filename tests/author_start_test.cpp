// The author's ways into a story: the running scenario file reloaded in
// place, and a game begun at a file and a label.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "base/scenario_error.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

// The fixture adds nothing of its own; each test uses the story, host and helpers that
// StoryFixture provides.
class AuthorStart : public StoryFixture {};

// Ends every line with CR LF, the last one included; an empty vector gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The story, before and after the author's edit: line numbers up to the
// sub's end stay where they were; the text and the lines after it change.
const std::string kBefore = Lines({
    "@IIZ",                 // 0
    "key,None,None,a key",  // 1
    "@END",                 // 2
    "@FON 07",              // 3
    "@IGG key",             // 4
    "@BGS scene.bmp",       // 5
    "@BGM tune.mid",        // 6
    "@ITM",                 // 7
    "@GSB talk",            // 8
    "@JMP talk",            // 9
    "@SUB talk",            // 10
    "@TXT 0000002",         // 11
    "before the edit",      // 12
    "@END",                 // 13
    "@ESB",                 // 14
});
// The edited file keeps the first fifteen lines in the same places, changes the jump and the
// message text, and adds four lines after the sub.
const std::string kAfter = Lines({
    "@IIZ",           "key,None,None,a key", "@END",           "@FON 07",   "@IGG key",
    "@BGS scene.bmp", "@BGM tune.mid",       "@ITM",           "@GSB talk",
    "@JMP added",  // 9: a label the old file did not have
    "@SUB talk",      "@TXT 0000002",        "after the edit", "@END",      "@ESB",
    "@TAG added",    // 15
    "@TXT 0000003",  // 16
    "new text",      // 17
    "@END",          // 18
});

TEST_F(AuthorStart, ReloadKeepsEveryPartOfTheStateAndGoesOnAtTheSameLine) {
    host.itemAnswers = {"key"};
    Start(kBefore);
    Steps(100);
    ASSERT_EQ(story.State().ClickReceived, 0) << "waiting after the message in the sub";
    // The message inside the sub ends with its @END, and the story waits on the @ESB that follows
    // it.
    ASSERT_EQ(story.State().CurrentLine, 14);

    // Each part is kept as a function rather than a value, so it can be read once before the
    // reload and again after it, then compared by name.
    const std::map<std::string, std::function<std::string()>> parts = {
        {"flags", [&] { return std::string(story.State().Flags.begin(), story.State().Flags.end()); }},
        {"items",
         [&] {
             return story.State().Items[0].Name + "," + story.State().Items[0].Possession + "," +
                    story.State().Items[0].Usage;
         }},
        {"selected item", [&] { return story.State().SelectedItem.Name; }},
        {"calls pending",
         [&] {
             // Gives the call depth and the bottom return entry as "depth:line"; the return line
             // is expected to be 9, the line just after the @GSB.
             return std::to_string(story.State().Calls.ReturnDepth()) + ":" +
                    std::to_string(story.State().Calls.ReturnStack()[0]);
         }},
        {"line", [&] { return std::to_string(story.State().CurrentLine); }},
        {"waits",
         [&] { return std::to_string(story.State().ClickReceived) + std::to_string(story.State().ChoiceMade); }},
        {"the pump", [&] { return std::string(host.timer2 ? "on" : "off"); }},
        {"the music loop", [&] { return std::string(host.looping ? "on" : "off") + host.openMusic; }},
        // Pictures, portrait, text and music go through the host: a reload
        // asks nothing of it.
        {"the screen and the speakers", [&] { return std::to_string(host.calls.size()) + story.Shown().message; }},
    };
    std::map<std::string, std::string> before;
    // The snapshot is taken before the new file is written, so it holds only the state the old
    // file produced.
    for (const auto& [name, value] : parts) before[name] = value();
    // The @FON 07 that ran earlier has set flag 7 to 1.
    EXPECT_EQ(before["flags"][7], '\1');
    EXPECT_EQ(before["items"], "key,Get,None");
    EXPECT_EQ(before["selected item"], "key");
    EXPECT_EQ(before["calls pending"], "1:9");

    Write("Sinario00.txt", kAfter);
    story.ReloadScenario();
    // Every part compares equal, including the host's call count, which shows the reload made no
    // call to the host.
    for (const auto& [name, value] : parts) EXPECT_EQ(value(), before[name]) << name;
    EXPECT_EQ(story.State().Scenario->LineAt(12), "after the edit");

    // The story goes on in the new lines: the return lands on the new jump,
    // whose label only the new file has.
    Click();
    Steps(100);
    EXPECT_EQ(story.Shown().message, "\nnew text\n");
    // The return popped the only pending call.
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 0);
}

// Lines moved: the story follows its place from the nearest label above,
// so it never lands on a text line of a message.
TEST_F(AuthorStart, ReloadAfterLinesMovedGoesOnFromTheNearestLabelAbove) {
    const std::vector<std::string> before = {
        "@TAG start",    // 0
        "@FON 01",       // 1
        "@TXT 0000001",  // 2
        "first",         // 3
        "@END",          // 4
        "@TXT 0000002",  // 5: waiting here, after the first message
        "second",        // 6
        "@END",          // 7
        "@TAG stay",     // 8
        "@JMP stay",     // 9
    };
    struct Case {
        const char* what;
        std::vector<std::string> after;
        // line is the expected place and the expected place.line; moved, label and offset are the
        // ReloadPlace fields the reload should report.
        std::int32_t line;  // where it goes on
        bool moved;
        std::string label;
        std::int32_t offset;
        const char* next;  // the message after the click
    };
    // Takes the lines by value, inserts the new ones before index at and returns the result, so
    // before is never changed.
    auto with = [&](std::vector<std::string> lines, std::size_t at, std::vector<std::string> added) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
        return lines;
    };
    std::vector<std::string> rewritten = before;
    // The waiting line stays where it was, but its message number changes.
    rewritten[5] = "@TXT 0000003";  // the place mended where it stands
    std::vector<std::string> edited = with(before, 4, {"more", "lines"});
    edited[7] = "@TXT 0000003";  // lines above, and the place rewritten as well
    // Worked out for two lines inserted at index 0: the label start moves to 2 and the place to 7,
    // so offset = 7 − 2 = 5. When the place's line has both moved and changed, the story goes back
    // to the label itself (offset 0) and shows the first message again with the inserted text.
    const std::vector<Case> cases = {
        {"nothing moved", before, 5, false, "", 0, "\nsecond\n"},
        {"lines added after the place", with(before, 10, {"@REM more"}), 5, false, "", 0, "\nsecond\n"},
        {"two lines above the label", with(before, 0, {"@REM a", "@REM b"}), 7, true, "start", 5, "\nsecond\n"},
        {"two lines inside the message above", with(before, 4, {"more", "lines"}), 7, true, "start", 7, "\nsecond\n"},
        {"the place's line rewritten in place", rewritten, 5, false, "", 0, "\nsecond\n"},
        {"lines above, and the place's line rewritten", edited, 0, true, "start", 0, "\nfirst\nmore\nlines\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins again from the unedited file, so no edit carries over into the next
        // case.
        Start(Joined(before));
        Steps(100);
        ASSERT_EQ(story.State().CurrentLine, 5);
        Write("Sinario00.txt", Joined(c.after));
        const ReloadPlace place = story.ReloadScenario();
        EXPECT_EQ(story.State().CurrentLine, c.line);
        EXPECT_EQ(place.line, c.line);
        EXPECT_EQ(place.moved, c.moved);
        EXPECT_EQ(place.label, c.label);
        EXPECT_EQ(place.offset, c.offset);
        // The reload keeps the pending click, so the next click still shows the message expected
        // for this case.
        EXPECT_EQ(story.State().ClickReceived, 0) << "still waiting for the click";
        Click();
        Steps(100);
        EXPECT_EQ(story.Shown().message, c.next);
    }
}

TEST_F(AuthorStart, ReloadOfAShorterFileGoesOnAtItsLastLine) {
    Start(Lines({"@TXT 0000001", "a", "@END", "@REM", "@REM", "@TXT 0000002", "b", "@END", "@REM end"}));
    Steps(100);
    Click();
    Steps(100);
    ASSERT_EQ(story.State().CurrentLine, 8);
    Write("Sinario00.txt", Lines({"@TXT 0000001", "a", "@END", "@TXT 0000004", "shorter", "@END"}));
    story.ReloadScenario();
    EXPECT_EQ(story.State().CurrentLine, 5);
    EXPECT_EQ(story.State().ClickReceived, 0);
}

TEST_F(AuthorStart, ReloadRefusesAFileThatNoLongerLoadsAndKeepsTheStory) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* error;  // a part of the error's text
    };
    std::string tooManyTags;
    // Builds 601 @TAG lines, which is the count the expected error text names.
    for (int i = 0; i < 601; ++i) tooManyTags += "@TAG t" + std::to_string(i) + "\r\n";
    const std::vector<Case> cases = {
        {"the file is gone", [&] { std::filesystem::remove(dir_ / "Sinario00.txt"); }, "Sinario00.txt"},
        {"a folder in its place",
         [&] {
             std::filesystem::remove(dir_ / "Sinario00.txt");
             std::filesystem::create_directory(dir_ / "Sinario00.txt");
         },
         "it is a folder"},
        {"more labels than the tables hold", [&] { Write("Sinario00.txt", tooManyTags); }, "601 @TAG lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all also clears a folder that the previous case left in the file's place.
        std::filesystem::remove_all(dir_ / "Sinario00.txt");
        Start(Lines({"@FON 03", "@TXT 0000001", "kept", "@END", "@TAG here", "@REM"}));
        Steps(100);
        // The story waits on the @TAG after the message's @END.
        ASSERT_EQ(story.State().CurrentLine, 4);
        c.breakIt();
        try {
            story.ReloadScenario();
            // This is reached only when ReloadScenario returns without throwing.
            ADD_FAILURE() << "the reload was not refused";
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // The six lines, the text, the label table, the place, flag 3 from @FON 03 and the wait
        // must all be as they were before the failed reload.
        EXPECT_EQ(story.State().Scenario->Count(), 6u);
        EXPECT_EQ(story.State().Scenario->LineAt(2), "kept");
        EXPECT_EQ(story.LabelLine(LabelKind::Tag, "here"), 4);
        EXPECT_EQ(story.State().CurrentLine, 4);
        EXPECT_EQ(story.State().Flags[3], 1);
        EXPECT_EQ(story.State().ClickReceived, 0);
    }
}

TEST_F(AuthorStart, StartAtAFileAndALabel) {
    Write("Sinario00.txt", Lines({"@STR", "@STE"}));
    Write("Sinario02.txt", Lines({"@REM chapter", "@FON 05", "@TAG middle", "@TXT 0000001", "here", "@END"}));
    story.StartAt("Sinario02.txt", "middle");
    EXPECT_EQ(story.State().ScenarioName, "Sinario02.txt");
    // The story starts on the label's line (2), not at the top of the named file and not in
    // Sinario00.txt.
    EXPECT_EQ(story.State().CurrentLine, 2);
    EXPECT_EQ(host.CallsStartingWith("screen:game").size(), 1u) << "the game's controls are shown";
    EXPECT_EQ(host.CallsStartingWith("game-begun").size(), 1u);
    // The story is not waiting when it starts, so the Steps below run straight from the label to
    // the message.
    EXPECT_EQ(story.State().ClickReceived, 1);
    EXPECT_EQ(story.State().Calls.ReturnDepth(), 0);
    Steps(100);
    EXPECT_EQ(story.Shown().message, "\nhere\n");
    // The @FON 05 sits above the label, so it never ran and flag 5 stays 0.
    EXPECT_EQ(story.State().Flags[5], 0) << "the lines before the label did not run";
}

TEST_F(AuthorStart, StartAtTheFirstLineWithoutALabel) {
    Write("Sinario01.txt", Lines({"@FON 05", "@TXT 0000001", "x", "@END"}));
    story.StartAt("Sinario01.txt", "");
    EXPECT_EQ(story.State().CurrentLine, 0);
    Steps(100);
    EXPECT_EQ(story.State().Flags[5], 1);
}

TEST_F(AuthorStart, StartAtRefusesAMissingFileOrLabelBeforeTheGameBegins) {
    Write("Sinario01.txt", Lines({"@TAG there", "@SUB sub"}));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Sinario09.txt", ""}, {"Sinario01.txt", "nowhere"}, {"Sinario01.txt", "sub"}};
    for (const auto& [file, label] : cases) {
        SCOPED_TRACE(file + ":" + label);
        EXPECT_THROW(story.StartAt(file, label), ScenarioError);
        // No scenario is loaded when StartAt throws.
        EXPECT_FALSE(story.State().Scenario.has_value());
        EXPECT_TRUE(host.calls.empty()) << "the title screen stays";
    }
}

}  // namespace
}  // namespace zantera::testing
