// How a scenario file becomes lines, and how a line is cut into columns.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/columns.h"
#include "engine/cp932.h"
#include "engine/line_bytes.h"
#include "engine/scenario_error.h"
#include "engine/scenario_lines.h"

namespace zantera {
namespace {

std::vector<std::string> Split(const std::string& bytes) {
    const ScenarioLines lines = ScenarioLines::FromBytes(bytes);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.Count(); ++i) out.emplace_back(lines.LineAt(i));
    return out;
}

struct BreakCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineBreaks, FollowTheEditorRules) {
    const BreakCase cases[] = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lf", "a\nb\n", {"a", "b"}},
        {"lone cr", "a\rb\r", {"a", "b"}},
        {"lf then cr ends two lines", "a\n\rb", {"a", "", "b"}},
        {"cr cr", "a\r\rb", {"a", "", "b"}},
        {"last line without break", "a\r\nb", {"a", "b"}},
        {"empty file", "", {}},
        {"only a break", "\r\n", {""}},
        {"blank lines kept", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"nul ends the text", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}},
        {"nul right after a break", std::string("a\r\n\0b", 5), {"a"}},
        {"blanks at the ends stay", " a \t\r\n", {" a \t"}},
        {"shift_jis bytes untouched", "\x82\xa0\x5c\r\n", {"\x82\xa0\x5c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.bytes), c.lines) << c.name;
}

TEST(LineBreaks, ALineOutsideTheFileIsAnErrorNamingIt) {
    const ScenarioLines lines = ScenarioLines::FromBytes("a\r\nb\r\n");
    EXPECT_EQ(lines.Line(1), "b");
    try {
        (void)lines.Line(2);
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)lines.Line(-1), ScenarioError);
}

TEST(LineBreaks, AFileThatCannotBeReadIsAnErrorNamingIt) {
    const std::string dir = ::testing::TempDir() + "zantera-lines-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const std::string fifo = dir + "/pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A pipe with no writer must fail at once, not hang the game.
    for (const std::string& name : {std::string("no such file.txt"), dir, fifo}) {
        try {
            (void)ScenarioLines::FromFile(name);
            ADD_FAILURE() << "no error for " << name;
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + name + "'"), std::string::npos) << e.what();
        }
    }
    ::unlink(fifo.c_str());
    ::rmdir(dir.c_str());
}

TEST(Columns, CutByBytePosition) {
    EXPECT_EQ(Opcode("@TXT 0000003"), "@TXT");
    EXPECT_EQ(Opcode("@EN"), "@EN");
    EXPECT_EQ(Bytes("@BG1 4", 6, 12), "4");
    EXPECT_EQ(Bytes("@BG1", 6, 12), "");
    EXPECT_EQ(NameColumn("@TAG  start  "), "start");
    EXPECT_EQ(NameColumn("@TAGstart"), "start");
    EXPECT_EQ(NameColumn("@TAG \x81\x40start\x81\x40"), "\x81\x40start\x81\x40") << "a full-width blank is no blank";
    EXPECT_EQ(FileNameColumn("@BGM a.mid "), "a.mid ");
    EXPECT_EQ(FileNameColumn("@NXT  next.txt"), " next.txt");
    EXPECT_EQ(FileNameColumn("@BGM"), "");
    EXPECT_EQ(FlagLabelColumn("@FSB 07  name  "), "name");
    EXPECT_EQ(Trim("\t\x01 x \x1f"), "x");
}

struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(IntegerRule, ReadsOnlyWholeNumbers) {
    const IntCase cases[] = {
        {"3", 3},       {"03", 3},       {"0000003", 3},   {"  5", 5},        {"-1", -1},
        {"+7", 7},      {"$1f", 31},     {"x10", 16},      {"X10", 16},       {"0x10", 16},
        {"0XfF", 255},  {"-$10", -16},   {"2147483647", 2147483647},           {"-2147483648", INT32_MIN},
        {"", {}},       {" ", {}},       {"3 ", {}},       {"5 s", {}},       {"\t3", {}},
        {"2147483648", {}},              {"-2147483649", {}},                  {"$", {}},
        {"0x", {}},     {"1.5", {}},     {"+", {}},        {"- 1", {}},       {"$g", {}},
        {"12a", {}},    {"$80000000", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.value) << "'" << c.text << "'";
}

TEST(IntegerRule, NumberColumnReadsBytesSixToTwelve) {
    EXPECT_EQ(NumberColumn("@BG1 4"), 4);
    EXPECT_EQ(NumberColumn("@TXT 000000312345"), 3) << "bytes from 13 on are never read";
    EXPECT_EQ(NumberColumn("@BG1   4"), 4) << "leading spaces";
    EXPECT_EQ(FlagNumberColumn("@FON 05"), 5);
    EXPECT_EQ(FlagNumberColumn("@FON 5"), 5);
    try {
        (void)FlagNumberColumn("@FJP 5 start");
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        EXPECT_STREQ(e.what(), "'5 ' is not a valid integer");
    }
    EXPECT_THROW((void)NumberColumn("@BG1 "), ScenarioError);
    EXPECT_THROW((void)NumberColumn("@BG1 4 "), ScenarioError);
}

TEST(CodePage932, DecodesWindowsExtensionsAndMarksBadBytes) {
    EXPECT_EQ(Cp932ToUtf8("\x87\x40"), "\xE2\x91\xA0");            // ①, an NEC extension
    EXPECT_EQ(Cp932ToUtf8("\xfa\x40"), "\xE2\x85\xB0");            // ⅰ, an IBM extension
    EXPECT_EQ(Cp932ToUtf8("\x82\xa0" "a"), "\xE3\x81\x82" "a");     // あa
    EXPECT_EQ(Cp932ToUtf8("\xb1"), "\xEF\xBD\xB1");                 // half-width ｱ
    EXPECT_EQ(Cp932ToUtf8("a\x80" "b"), "a\xEF\xBF\xBD" "b");       // undefined byte
    EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\xEF\xBF\xBD");               // lead byte at the end
    EXPECT_TRUE(IsValidCp932("\x83\x51\x81\x5b\x83\x80"));
    EXPECT_FALSE(IsValidCp932("\x81\x20"));                         // a lead byte without its trail
    std::string out;
    ASSERT_TRUE(Utf8ToCp932("\xE2\x91\xA0", out));
    EXPECT_EQ(out, "\x87\x40");
}

}  // namespace
}  // namespace zantera
