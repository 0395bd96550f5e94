// The set of messages read in earlier plays, kept in the story's data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "progress/read_messages.h"

namespace zantera::testing {
namespace {

TEST(ReadMessages, AMarkOutlivesThePlayAndDamagedLinesAreLeftOut) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("zantera-read-" + std::to_string(::getpid())) / "story-0123";
    std::filesystem::remove_all(folder.parent_path());
    {
        ReadMessages read(folder.string());
        EXPECT_FALSE(read.Contains(0xfeedface12345678ull, 41));
        EXPECT_TRUE(read.Mark(0xfeedface12345678ull, 41)) << "creates the folder";
        EXPECT_TRUE(read.Mark(0xfeedface12345678ull, 41));
        EXPECT_TRUE(read.Contains(0xfeedface12345678ull, 41));
    }
    // A line cut short by a crash, and text that is no pair at all.
    std::ofstream(folder / "read-messages", std::ios::app) << "0000000000000001 7\nzzzz 3\n00000000000000";
    ReadMessages again(folder.string());
    EXPECT_TRUE(again.Contains(0xfeedface12345678ull, 41)) << "read in an earlier play";
    EXPECT_TRUE(again.Contains(1, 7));
    EXPECT_FALSE(again.Contains(0xfeedface12345678ull, 42)) << "another line";
    EXPECT_FALSE(again.Contains(0xfeedface12345679ull, 41)) << "another file";
    EXPECT_TRUE(again.Mark(5, 9));
    EXPECT_TRUE(ReadMessages(folder.string()).Contains(5, 9)) << "a mark after a cut line stands on its own";
    std::ifstream in(folder / "read-messages");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("feedface12345678 41\n", 0), 0u) << "marked once: " << text;
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace zantera::testing
