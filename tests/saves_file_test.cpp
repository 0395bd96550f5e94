// The saves file: every save of a story as one tar file, carried between the
// desktop game and the browser page both ways; and the tar reader beneath
// it, which must refuse a cut or damaged file whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/scenario_error.h"
#include "base/tar_file.h"
#include "progress/progress_file.h"
#include "progress/saves_file.h"
#include "progress/story_id.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TarFile, WhatItWritesTheTarProgramUnpacksAndWhatTarWritesItReads) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zantera-tar-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "out");
    const std::string big(1500, 'x');  // over two blocks, not a multiple of one
    const std::vector<TarEntry> entries{{"a.txt", "hello"}, {"empty", ""}, {"big", big}};
    std::ofstream(dir / "ours.tar", std::ios::binary) << WriteTar("tale-0123456789ab", entries, 1700000000);
    ASSERT_EQ(
        std::system(("tar -xf '" + (dir / "ours.tar").string() + "' -C '" + (dir / "out").string() + "'").c_str()), 0);
    EXPECT_EQ(ReadAll(dir / "out/tale-0123456789ab/a.txt"), "hello");
    EXPECT_EQ(ReadAll(dir / "out/tale-0123456789ab/big"), big);
    EXPECT_TRUE(std::filesystem::exists(dir / "out/tale-0123456789ab/empty"));

    // The tar program's own file (folder entries, its own padding) reads
    // back as the plain files, by their last names.
    ASSERT_EQ(std::system(("tar -cf '" + (dir / "theirs.tar").string() + "' -C '" + (dir / "out").string() +
                           "' tale-0123456789ab")
                              .c_str()),
              0);
    std::vector<TarEntry> back = ReadTar(ReadAll(dir / "theirs.tar"));
    std::sort(back.begin(), back.end(), [](const TarEntry& a, const TarEntry& b) { return a.name < b.name; });
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].name, "a.txt");
    EXPECT_EQ(back[0].bytes, "hello");
    EXPECT_EQ(back[1].name, "big");
    EXPECT_EQ(back[1].bytes, big);
    EXPECT_EQ(back[2].name, "empty");

    // A story named in Japanese: the folder's name goes in the header's
    // prefix, and both the tar program and the reader find the file in it.
    const std::string longFolder = std::string(40 * 3, '\xe3') + "-0123456789ab";  // 133 bytes
    std::ofstream(dir / "long.tar", std::ios::binary) << WriteTar(longFolder, {{"slot-10.zsav", "x"}}, 0);
    ASSERT_EQ(
        std::system(("tar -xf '" + (dir / "long.tar").string() + "' -C '" + (dir / "out").string() + "'").c_str()), 0);
    EXPECT_EQ(ReadAll(dir / "out" / longFolder / "slot-10.zsav"), "x");
    EXPECT_EQ(ReadTar(ReadAll(dir / "long.tar")).at(0).name, "slot-10.zsav");
    EXPECT_THROW(WriteTar(std::string(160, 'a'), {{"slot-1.zsav", "x"}}, 0), ScenarioError);
    std::filesystem::remove_all(dir);
}

TEST(TarFile, ACutOrDamagedFileIsRefusedWhole) {
    const std::string good = WriteTar("f", {{"one", std::string(700, 'a')}, {"two", "b"}}, 0);
    std::string badSum = good;
    badSum[0] = 'g';  // the name changes, the sum does not
    std::string hugeSize = good;
    hugeSize.replace(124, 11, "77777777777");
    std::string sumNotOctal = good;
    sumNotOctal.replace(148, 6, "zzzzzz");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"half a header", good.substr(0, 300)},
        {"cut inside the first file", good.substr(0, 512 + 600)},
        {"cut before the second header ends", good.substr(0, 512 + 1024 + 100)},
        {"a header's sum does not hold", badSum},
        {"a size past the end", hugeSize},
        {"a sum that is no number", sumNotOctal},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(ReadTar(c.bytes), ScenarioError) << c.name;
    }
    EXPECT_EQ(ReadTar(good).size(), 2u);
    // Some writers leave out the zero blocks at the end.
    EXPECT_EQ(ReadTar(good.substr(0, good.size() - 1024)).size(), 2u);
}

TEST(StoryIds, ASaveBelongsByItsIdOrByTheStorysContent) {
    const std::string first = "@STE\r\n@TXT 0\r\nhello\r\n@END\r\n";
    const std::string page = ContentStoryId("tale", first);
    ASSERT_EQ(page.size(), std::string("tale-").size() + 12);
    EXPECT_EQ(ContentStoryId("a/b\x01", first).substr(0, 4), "a_b_");
    EXPECT_EQ(ContentStoryId("..", first).substr(0, 6), "story-");
    EXPECT_EQ(StoryIdName("my-tale-0123456789ab"), "my-tale");
    const struct {
        std::string saved, story;
        bool same;
    } cases[] = {
        {page, page, true},
        {page, ContentStoryId("renamed", first), true},         // the page's folder named otherwise
        {page, ContentStoryId("tale", first + "more"), false},  // another story of the same name
        {"tale-0123456789ab", "tale-0123456789ab", true},       // a folder's id, its own slots
        {"tale-0123456789ab", "tale-0123456789ac", false},      // another folder
        {"tale-0123456789AB", "x-0123456789AB", false},         // not an id's digits
        {"tale", "x-tale", false},
        {"", "", true},
    };
    for (const auto& c : cases) EXPECT_EQ(SameStory(c.saved, c.story), c.same) << c.saved << " / " << c.story;
}

// A story played from its folder, with its slots saved by the desktop game.
class SavesFiles : public StoryFixture {
protected:
    SavesFiles() {
        Start(Lines(
            {"@STE", "@TXT 0000002", "first", "@END", "@TXT 0000004", "second", "@END", "@TXT 0", "third", "@END"}));
        Steps(50);
        ownId = StoryId(".");
        contentId = ContentStoryId(StoryIdName(ownId), Read("Sinario00.txt"));
        data = (std::filesystem::current_path() / "data").string();
    }
    void SaveAs(int slot, const std::string& id, const std::string& folder) {
        Snapshot s = story.CaptureSnapshot();
        s.storyId = id;
        s.savedAt = 1700000000 + slot;
        WriteSlot(folder, slot, s);
    }
    std::string ownId, contentId, data;
};

TEST_F(SavesFiles, WhatTheDesktopWritesThePageTakesUnderItsOwnNameAndBack) {
    SaveAs(2, ownId, data);
    Click();
    Steps(50);
    SaveAs(kQuickSlot, ownId, data);
    std::ofstream(data + "/slot-7.zsav", std::ios::binary) << "ZSAV damaged";
    ASSERT_TRUE(ReadMessages(data).Mark(0x1234, 5));
    WriteProgress(story.Progress(), "Sinario00.txt");

    const SavesToWrite out = WriteSavesFile(data, story.Progress(), ownId, contentId, 1700000100);
    EXPECT_EQ(out.files, 4) << "progress, read messages, slots 0 and 2";
    ASSERT_EQ(out.leftOut.size(), 1u);
    EXPECT_NE(out.leftOut[0].find("slot-7.zsav"), std::string::npos) << out.leftOut[0];
    const std::vector<TarEntry> entries = ReadTar(out.bytes);
    std::vector<std::string> names;
    for (const TarEntry& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Zantel.ini", "read-messages", "slot-0.zsav", "slot-2.zsav"}));
    // The page checks each slot against its own id: the same content under
    // the page's folder name ("web") is the same story.
    const std::string pageId = ContentStoryId("web", Read("Sinario00.txt"));
    for (const TarEntry& e : entries) {
        if (e.name.rfind("slot-", 0) == 0) {
            EXPECT_NO_THROW(DecodeSnapshot(e.bytes, pageId)) << e.name;
            EXPECT_THROW(DecodeSnapshot(e.bytes, ContentStoryId("web", "another story")), ScenarioError);
        }
    }

    // Back into an empty data folder of the same story: everything comes
    // back, under the story's own id.
    const std::string fresh = data + "-fresh";
    const SavesFile saves = ReadSavesFile(out.bytes, ownId, contentId);
    EXPECT_TRUE(SlotsItWouldReplace(saves, fresh).empty());
    EXPECT_EQ(SlotsItWouldReplace(saves, data), (std::vector<int>{0, 2}));
    ReadMessages read(fresh);
    TakeSavesFile(saves, fresh, FixedProgressPlace(fresh), ownId, read);
    EXPECT_EQ(ReadSlot(fresh, 2, ownId).CurrentLine, ReadSlot(data, 2, ownId).CurrentLine);
    EXPECT_EQ(ReadSlot(fresh, kQuickSlot, ownId).savedAt, 1700000000);
    EXPECT_TRUE(ReadMessages(fresh).Contains(0x1234, 5));
    EXPECT_EQ(SavedNext(FixedProgressPlace(fresh)), "Sinario00.txt");
}

TEST_F(SavesFiles, AFileWithAnySlotOfAnotherStoryIsRefusedNamingIt) {
    SaveAs(1, contentId, data);
    SaveAs(5, ContentStoryId("tale", "another story"), data);
    const std::string bytes = WriteTar(
        "x", {{"slot-1.zsav", ReadAll(data + "/slot-1.zsav")}, {"slot-5.zsav", ReadAll(data + "/slot-5.zsav")}}, 0);
    try {
        ReadSavesFile(bytes, ownId, contentId);
        FAIL() << "a slot of another story was taken";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("'slot-5.zsav': it belongs to another story"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(ReadSavesFile(WriteTar("x", {{"notes.txt", "hi"}}, 0), ownId, contentId), ScenarioError)
        << "nothing of ours in it";
    // The page's slots, under the content id, are this story's.
    EXPECT_EQ(ReadSavesFile(WriteTar("x", {{"slot-1.zsav", ReadAll(data + "/slot-1.zsav")}}, 0), ownId, contentId)
                  .snapshots.size(),
              1u);
}

}  // namespace
}  // namespace zantera::testing
