// How a scenario file becomes lines, and how a line is cut into columns.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/cp932.h"
#include "base/quoted.h"
#include "base/scenario_error.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "engine/scenario_lines.h"

namespace zantera {
namespace {

std::vector<std::string> Split(const std::string& bytes, LineIndex index = LineIndex::Sampled) {
    const ScenarioLines lines = ScenarioLines::FromBytes(bytes, nullptr, index);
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
    for (const auto& c : cases) {
        EXPECT_EQ(Split(c.bytes), c.lines) << c.name;
        // The index of every line, as the linter keeps it, cuts the same lines.
        EXPECT_EQ(Split(c.bytes, LineIndex::EveryLine), c.lines) << c.name << ", every line indexed";
    }
}

// The text is the bytes before the first NUL; what was read counts the rest,
// so a check can say how much the game never reads.
TEST(LineBreaks, TheTextEndsAtANulAndTheBytesReadGoOn) {
    const std::string bytes("a\r\nb\0cd\r\n", 9);
    for (const LineIndex index : {LineIndex::Sampled, LineIndex::EveryLine}) {
        const ScenarioLines lines = ScenarioLines::FromBytes(bytes, nullptr, index);
        EXPECT_EQ(lines.Text(), "a\r\nb");
        EXPECT_EQ(lines.BytesRead(), 9u);
    }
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

// The lines found lately are kept, and the others are found from every
// 16th line's start: whatever the order of reading, each line is the same.
void ExpectLinesInAnyOrder(std::size_t longest, std::size_t count) {
    std::string bytes;
    const char* breaks[] = {"\r\n", "\n", "\r", "\n\r"};
    for (int i = 0; i < 300; ++i) {
        bytes += std::string(static_cast<std::size_t>(i * 37) % longest, static_cast<char>('a' + i % 26));
        bytes += breaks[i % 4];
    }
    bytes += "last";
    const ScenarioLines inOrder = ScenarioLines::FromBytes(bytes);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < inOrder.Count(); ++i) expected.emplace_back(inOrder.LineAt(i));
    ASSERT_EQ(expected.size(), count);  // "\n\r" ends two lines; an empty line's CR and the next LF are one break
    EXPECT_EQ(expected.back(), "last");
    for (const unsigned stride : {1u, 7u, 16u, 17u, 63u, 64u, 65u, 101u, 375u})
        for (const LineIndex index : {LineIndex::Sampled, LineIndex::EveryLine}) {
            const ScenarioLines lines = ScenarioLines::FromBytes(bytes, nullptr, index);
            // Backwards, then in steps of stride round the file.
            for (std::size_t i = lines.Count(); i-- > 0;) ASSERT_EQ(lines.LineAt(i), expected[i]) << "line " << i;
            for (std::size_t k = 0, i = 0; k < 2 * lines.Count(); ++k, i = (i + stride) % lines.Count()) {
                ASSERT_EQ(lines.LineAt(i), expected[i]) << "stride " << stride << ", line " << i;
            }
        }
}

// With every line indexed, a file of short lines is sampled once its index
// would outgrow a quarter of its bytes: the lines are the same either way.
TEST(LineBreaks, LinesReadInAnyOrderAreTheSame) {
    {
        SCOPED_TRACE("long lines");
        ExpectLinesInAnyOrder(90, 376);
    }
    {
        SCOPED_TRACE("short lines");
        ExpectLinesInAnyOrder(5, 361);
    }
}

TEST(LineBreaks, TheLabelLinesAreNotedAsTheFileIsSplit) {
    LabelLines labels;
    labels.tagLimit = 2;
    labels.subLimit = 1;
    const ScenarioLines lines = ScenarioLines::FromBytes(
        "@TAG  a \r\n@SUB s\r\n@TAGb\r\n @TAG no\r\n@tag no\r\n@TAG c\r\n@SUB t\r\n@TA\r\n", &labels);
    ASSERT_EQ(labels.tags.size(), 2u) << "no more than the limit";
    EXPECT_EQ(labels.tags[0].Name, "a");
    EXPECT_EQ(labels.tags[0].Line, 0);
    EXPECT_EQ(labels.tags[1].Name, "b");
    EXPECT_EQ(labels.tags[1].Line, 2);
    ASSERT_EQ(labels.subs.size(), 1u);
    EXPECT_EQ(labels.subs[0].Name, "s");
    EXPECT_EQ(labels.tagLines, 3u) << "but all of them counted";
    EXPECT_EQ(labels.subLines, 2u);
    EXPECT_EQ(lines.Count(), 8u);
}

TEST(LineBreaks, AFileThatCannotBeReadIsAnErrorNamingIt) {
    const std::string dir = ::testing::TempDir() + "zantera-lines-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const std::string fifo = dir + "/pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Larger than a scenario file may be, without the bytes: refused before
    // anything is read.
    const std::string huge = dir + "/huge.txt";
    std::ofstream(huge).put('@');
    std::filesystem::resize_file(huge, (std::uintmax_t{256} << 20) + 1);
    struct Case {
        std::string name;
        std::string reason;
    } cases[] = {
        {"no such file.txt", "No such file or directory"},
        {dir, "it is a folder"},
        // A pipe with no writer must fail at once, not hang the game.
        {fifo, "it is not a plain file"},
        {"/dev/zero", "it is not a plain file"},
        {huge, "it holds 268435457 bytes, more than a scenario file may hold (256 MiB)"},
        // A plain file that cannot be read.
        {"/proc/self/mem", "Input/output error"},
    };
    for (const Case& c : cases) {
        try {
            (void)ScenarioLines::FromFile(c.name);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + c.name + "': " + c.reason), std::string::npos) << e.what();
        }
    }
    ::unlink(huge.c_str());
    ::unlink(fifo.c_str());
    ::rmdir(dir.c_str());
}

#if !defined(__SANITIZE_ADDRESS__)
// Out of memory while a file is read: the error names the file (the address
// space is limited in a child; the sanitizers need more of it to start).
TEST(LineBreaks, AFileThereIsNoMemoryForIsAnErrorNamingIt) {
    const std::string name = ::testing::TempDir() + "zantera-big-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(name) << std::string(64 << 20, '\n');
    const pid_t pid = ::fork();
    if (pid == 0) {
        rlimit limit{48 << 20, 48 << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        ::alarm(20);
        try {
            (void)ScenarioLines::FromFile(name);
        } catch (const ScenarioError& e) {
            const std::string expected =
                "Cannot read file '" + name + "': there is not enough memory for its 67108864 bytes";
            ::_exit(std::string(e.what()) == expected ? 0 : 1);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::unlink(name.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}
#endif

TEST(Quoting, NamesAreCutToAReadableLengthAndSayHowLongTheyAre) {
    const std::string kana = "\x82\xa0";  // あ
    struct Case {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "''"},
        {"start", "'start'"},
        {std::string(120, 'x'), "'" + std::string(120, 'x') + "'"},
        {std::string(121, 'x'), "'" + std::string(120, 'x') + "\x81\x63' (121 bytes)"},
        // 120 characters, not 120 bytes, and never half a character.
        {"a" +
             [&] {
                 std::string s;
                 for (int i = 0; i < 130; ++i) s += kana;
                 return s;
             }(),
         "'a" +
             [&] {
                 std::string s;
                 for (int i = 0; i < 119; ++i) s += kana;
                 return s;
             }() +
             "\x81\x63' (261 bytes)"},
        {std::string(50 << 20, 'y'), "'" + std::string(120, 'y') + "\x81\x63' (52428800 bytes)"},
        // A zero byte cut every message that quoted it; a line feed hid the rest.
        {std::string("a\0b\n\x1f\x7f\x82\xa0", 8), "'a\\x00b\\x0a\\x1f\\x7f\x82\xa0'"},
    };
    for (const Case& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.text.size() << " bytes";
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
        {"3", 3},
        {"03", 3},
        {"0000003", 3},
        {"  5", 5},
        {"-1", -1},
        {"+7", 7},
        {"$1f", 31},
        {"x10", 16},
        {"X10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"", {}},
        {" ", {}},
        {"3 ", {}},
        {"5 s", {}},
        {"\t3", {}},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"$", {}},
        {"0x", {}},
        {"1.5", {}},
        {"+", {}},
        {"- 1", {}},
        {"$g", {}},
        {"12a", {}},
        {"$80000000", {}},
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
    EXPECT_EQ(Cp932ToUtf8("\x87\x40"), "\xE2\x91\xA0");  // ①, an NEC extension
    EXPECT_EQ(Cp932ToUtf8("\xfa\x40"), "\xE2\x85\xB0");  // ⅰ, an IBM extension
    EXPECT_EQ(Cp932ToUtf8("\x82\xa0"
                          "a"),
              "\xE3\x81\x82"
              "a");                                  // あa
    EXPECT_EQ(Cp932ToUtf8("\xb1"), "\xEF\xBD\xB1");  // half-width ｱ
    EXPECT_EQ(Cp932ToUtf8("a\x80"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");                                    // undefined byte
    EXPECT_EQ(Cp932ToUtf8("a\x82"), "a\xEF\xBF\xBD");  // lead byte at the end
    EXPECT_TRUE(IsValidCp932("\x83\x51\x81\x5b\x83\x80"));
    EXPECT_FALSE(IsValidCp932("\x81\x20"));  // a lead byte without its trail
    std::string out;
    ASSERT_TRUE(Utf8ToCp932("\xE2\x91\xA0", out));
    EXPECT_EQ(out, "\x87\x40");
}

}  // namespace
}  // namespace zantera
