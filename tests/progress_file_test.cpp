// The progress file: its format, @SAV, Continue, and that no write loses it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "base/scenario_error.h"
#include "progress/progress_file.h"
#include "tests/support/sjis.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

// Each row pairs an INI text with the Next value expected from [Game]. Section and key names match
// whatever their letter case and surrounding blanks, quotes keep inner blanks, the first of two
// keys wins, lines starting with ';' are skipped and non-ASCII bytes pass through unchanged.
TEST(IniText, ReadsTheKeyOfTheSection) {
    struct Case {
        const char* name;
        std::string ini;
        std::optional<std::string> value;
    } cases[] = {
        {"plain", "[Game]\r\nNext=a.txt\r\n", "a.txt"},
        {"empty value", "[Game]\r\nNext=\r\n", ""},
        {"no key", "[Game]\r\nOther=x\r\n", std::nullopt},
        {"key in another section", "[Else]\r\nNext=x\r\n[Game]\r\n", std::nullopt},
        {"no section", "Next=x\r\n", std::nullopt},
        {"letter case and blanks", "[ game ]\nnext = b.txt \n", "b.txt"},
        {"quoted", "[Game]\nNext=\" b.txt \"\n", " b.txt "},
        {"first of two", "[Game]\nNext=1\nNext=2\n", "1"},
        {"comment", "[Game]\n;Next=no\nNext=yes\n", "yes"},
        {"shift_jis bytes", "[Game]\r\nNext=\x8e\x9f\x82\xcc.txt\r\n", "\x8e\x9f\x82\xcc.txt"},
    };
    // The row's name goes into the failure message, so a failing row names itself.
    for (const auto& c : cases) EXPECT_EQ(IniValue(c.ini, "Game", "Next"), c.value) << c.name;
}

// Rows give the file before, the value set, and the exact bytes expected. The file's own line
// ending is reused, and a new file gets CRLF. A key is added at the end of its section, before the
// blank line. A missing section is appended after a line break, and a value with blanks at its
// edges is quoted.
TEST(IniText, WritingKeepsEveryOtherByte) {
    struct Case {
        const char* name;
        std::string before;
        std::string value;
        std::string after;
    } cases[] = {
        {"new file", "", "a.txt", "[Game]\r\nNext=a.txt\r\n"},
        {"replace", "; mine\r\n[Game]\r\nNext=old\r\nKeep=1\r\n", "new", "; mine\r\n[Game]\r\nNext=new\r\nKeep=1\r\n"},
        {"add the key to the section", "[Game]\nA=1\n\n[B]\nC=2\n", "x", "[Game]\nA=1\nNext=x\n\n[B]\nC=2\n"},
        {"add the section", "[B]\nC=2", "x", "[B]\nC=2\n[Game]\nNext=x\n"},
        {"blanks kept by quotes", "", " x ", "[Game]\r\nNext=\" x \"\r\n"},
        {"empty value", "[Game]\r\nNext=a\r\n", "", "[Game]\r\nNext=\r\n"},
        // A lone CR at the end is no line break to the reader: it gains its
        // LF before the key line, or the value written would be lost.
        {"section ends in a lone CR", "[Game]\r", "x", "[Game]\r\nNext=x\r\n"},
        {"file ends in a lone CR", "[B]\r\nC=2\r", "x", "[B]\r\nC=2\r\n[Game]\r\nNext=x\r\n"},
    };
    for (const auto& c : cases) {
        const std::string written = IniWithValue(c.before, "Game", "Next", c.value);
        EXPECT_EQ(written, c.after) << c.name;
        // Reading the written text back through IniValue checks that the writer and the reader
        // agree on every row.
        EXPECT_EQ(IniValue(written, "Game", "Next"), c.value) << c.name;
    }
}

using Progress = StoryFixture;

// With no file, or with no Next in [Game], the first scenario is named. A Next that is present but
// empty is returned as empty, not replaced.
TEST_F(Progress, ReadingFallsBackToTheFirstFile) {
    EXPECT_EQ(ReadProgress(dir_.string()), "Sinario00.txt");
    Write("Zantel.ini", "[Other]\r\nNext=x\r\n");
    EXPECT_EQ(ReadProgress(dir_.string()), "Sinario00.txt");
    Write("Zantel.ini", "[Game]\r\nNext=\r\n");
    EXPECT_EQ(ReadProgress(dir_.string()), "");
}

// An editor's byte-order mark: a UTF-8 file is read after it and keeps it,
// with one [Game] section; a UTF-16 file is an error naming it, for Continue
// and for @SAV, which leaves it as it was. Both were passed over in silence,
// and the next @SAV added a second [Game] section.
TEST_F(Progress, AByteOrderMarkIsReadPastOrNamed) {
    Write("Zantel.ini", "\xEF\xBB\xBF[Game]\r\nNext=Sinario01.txt\r\n");
    EXPECT_EQ(ReadProgress(dir_.string()), "Sinario01.txt");
    WriteProgress(dir_.string(), "Sinario02.txt");
    // The UTF-8 mark stays at the front, and the value is replaced inside the one [Game] section.
    EXPECT_EQ(Read("Zantel.ini"), "\xEF\xBB\xBF[Game]\r\nNext=Sinario02.txt\r\n");

    // The length is given because the literal holds zero bytes that would otherwise end it: two
    // mark bytes and six two-byte characters.
    const std::string utf16("\xFF\xFE[\0G\0a\0m\0e\0]\0", 14);
    Write("Zantel.ini", utf16);
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { ReadProgress(dir_.string()); }, [&] { WriteProgress(dir_.string(), "Sinario02.txt"); }}) {
        try {
            attempt();
            // ADD_FAILURE instead of FAIL, so the loop still tries the other call.
            ADD_FAILURE() << "no error";
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find("Zantel.ini': it is written in UTF-16"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(Read("Zantel.ini"), utf16);
}

// Only the lowercase name exists. The read finds it, and the write updates that file rather than
// making a second one, keeping the [Keep] section.
TEST_F(Progress, BothSpellingsReachOneFile) {
    Write("zantel.ini", "[Keep]\r\nA=1\r\n[Game]\r\nNext=old.txt\r\n");
    EXPECT_EQ(ReadProgress(dir_.string()), "old.txt");
    WriteProgress(dir_.string(), "new.txt");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Zantel.ini")) << "the file that is there is written";
    EXPECT_EQ(Read("zantel.ini"), "[Keep]\r\nA=1\r\n[Game]\r\nNext=new.txt\r\n");
}

TEST_F(Progress, SaveWritesTheNameByteForByteAndContinueBeginsThere) {
    const std::string next = Sj("第二章.txt");
    Write(next, Lines({"@TXT 5", "never runs", "@END", "@FON 09", "@REM"}));
    Start(Lines({"@SAV first.txt", "@SAV " + next, "@REM"}));
    Steps(2);
    EXPECT_EQ(host.CallsStartingWith("save:"), (std::vector<std::string>{"save:first.txt", "save:" + next}));
    EXPECT_EQ(Read("Zantel.ini"), "[Game]\r\nNext=" + next + "\r\n");
    EXPECT_EQ(story.State().CurrentLine, 2);

    RecordingHost host2;
    // A second Story on the same folder continues from the saved name, shows the game screen once
    // and reports game-begun once.
    Story continued(host2, dir_.string());
    continued.ContinueGame();
    EXPECT_EQ(continued.State().ScenarioName, next);
    EXPECT_EQ(continued.State().CurrentLine, 1) << "line 0 never runs on Continue";
    EXPECT_EQ(host2.CallsStartingWith("screen:"), std::vector<std::string>{"screen:game"});
    EXPECT_EQ(host2.CallsStartingWith("game-begun").size(), 1u) << "the title, Start and Continue go";
}

TEST_F(Progress, ContinueWithAnEmptyNameFailsLikeAFailedStart) {
    // A bare @SAV saves an empty name. Continue with it then throws before the second host gets
    // any call.
    Start(Lines({"@SAV", "@REM"}));
    Steps(1);
    EXPECT_EQ(ReadProgress(dir_.string()), "");
    RecordingHost host2;
    Story continued(host2, dir_.string());
    EXPECT_THROW(continued.ContinueGame(), ScenarioError);
    EXPECT_TRUE(host2.calls.empty()) << "the title screen and the full menu stay";
}

TEST_F(Progress, ContinueSaysWhereAFailingNameCameFrom) {
    Write("Zantel.ini", "[Game]\r\nNext=Sinario99.txt\r\n");
    try {
        story.ContinueGame();
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        // The open error is wrapped with where the name came from, the full path of the progress
        // file.
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file 'Sinario99.txt': No such file or directory (Continue takes "
                  "this name from the progress file '" +
                      (dir_ / "Zantel.ini").string() + "')");
    }
    EXPECT_TRUE(host.calls.empty()) << "the title screen and the full menu stay";
}

// A zero byte in the saved name cut the message there, reason and all.
TEST_F(Progress, AZeroByteInTheSavedNameIsShownEscaped) {
    // A length of 30 keeps the zero byte and the 'x' after it in the file. The message must hold
    // no raw zero byte and must show it as \x00.
    Write("Zantel.ini", std::string("[Game]\r\nNext=Sinario01.txt\0x\r\n", 30));
    try {
        story.ContinueGame();
        FAIL() << "no error";
    } catch (const ScenarioError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.find('\0'), std::string::npos);
        EXPECT_NE(message.find("'Sinario01.txt\\x00x': the name holds a zero byte (Continue takes this name"),
                  std::string::npos)
            << message;
    }
}

// Runs f in a child process; returns the child's exit status.
template <typename F>
int InChild(F f) {
    // The child runs f and leaves through _exit, so no test teardown or exit handlers run twice. A
    // normal exit gives its code; death by a signal gives 100 plus its number, so SIGKILL gives
    // 109.
    const pid_t pid = ::fork();
    if (pid == 0) {
        f();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Each child reports by its exit code: 7 when the error names the file, 8 when it does not, 9 when
// no error was thrown, and 10 when it could not leave root.
TEST_F(Progress, AFailedWriteKeepsTheEarlierFileAndNamesIt) {
    const std::string before = "[Keep]\r\nA=1\r\n[Game]\r\nNext=old.txt\r\n";
    Write("Zantel.ini", before);
    const std::string d = dir_.string();
    // A full disk: the file size limit makes every write past 8 bytes fail.
    const int fullDisk = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the
        // child, which would report 100 plus the signal.
        rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteProgress(d, "a-much-longer-name.txt");
        } catch (const ScenarioError& e) {
            ::_exit(std::string(e.what()).find(d + "/Zantel.ini") != std::string::npos ? 7 : 8);
        }
        ::_exit(9);
    });
    EXPECT_EQ(fullDisk, 7);
    // A folder the player may not write to (checked as an ordinary user even
    // when the tests run as root).
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const int readOnly = InChild([&] {
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        try {
            WriteProgress(d, "new.txt");
        } catch (const ScenarioError& e) {
            ::_exit(std::string(e.what()).find("Zantel.ini") != std::string::npos ? 7 : 8);
        }
        ::_exit(9);
    });
    // Write access comes back before the checks, so the read-back and the fixture's later work can
    // use the folder again.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    EXPECT_EQ(readOnly, 7);
    // Neither failed write touched the file, and the folder holds nothing else.
    EXPECT_EQ(Read("Zantel.ini"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// Every name in the folder but the progress file itself.
std::vector<std::string> OtherFiles(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename() != "Zantel.ini") out.push_back(entry.path().filename().string());
    }
    return out;
}

// A progress file that is there but cannot be read as one must never hang
// the game, nor be taken for a missing one (Continue would start over), nor
// be replaced by a @SAV (what it holds would be lost).
TEST_F(Progress, AFileThatIsThereButCannotBeReadIsAnErrorAndStaysAsItWas) {
    // Each case puts a different thing at the progress path and is removed before the next case
    // starts.
    const std::string d = dir_.string();
    const std::string path = (dir_ / "Zantel.ini").string();
    const std::string kept = "[Game]\r\nNext=Sinario02.txt\r\n[Mine]\r\nA=1\r\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string reason;
        bool asAnotherUser = false;
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "it is not a plain file"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, "it is a folder"},
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, "it is not a plain file"},
        {"over 1 MiB",
         [&] {
             Write("Zantel.ini", kept);
             // Zero bytes pad the file to 1048577 bytes, one past the limit the reason names.
             std::filesystem::resize_file(path, (1u << 20) + 1);
         },
         "it holds 1048577 bytes, more than a progress file may hold (1 MiB)"},
        {"not readable by the player",
         [&] {
             Write("Zantel.ini", kept);
             // Only write permission is left, so an ordinary player cannot read it.
             std::filesystem::permissions(path, std::filesystem::perms::owner_write);
         },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Left empty for the pipe, the folder and the link to a device, so their content check
        // below is skipped.
        const std::string before = std::filesystem::is_regular_file(path) ? Read("Zantel.ini") : "";
        // symlink_status looks at the link itself, so a link that was replaced by a file would
        // show up.
        const auto typeBefore = std::filesystem::symlink_status(path).type();
        // In a child, so that a hang fails the test's time limit rather than
        // this process, and so the player can be an ordinary user.
        const int status = InChild([&] {
            ::alarm(20);  // a hang ends the child, and fails the case
            if (c.asAnotherUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
            // The read must fail with exactly this text; the write's message only has to start
            // with it plus "; nothing was saved", which rfind(…, 0) == 0 tests.
            const std::string expected = "Cannot open the progress file '" + path + "': " + c.reason;
            int failures = 0;
            try {
                (void)ReadProgress(d);
                ++failures;
            } catch (const ScenarioError& e) {
                if (std::string(e.what()) != expected) ++failures;
            }
            try {
                WriteProgress(d, "Sinario05.txt");
                ++failures;
            } catch (const ScenarioError& e) {
                if (std::string(e.what()).rfind(expected + "; nothing was saved", 0) != 0) ++failures;
            }
            ::_exit(failures);
        });
        // The child exits with its count of failed checks, so 0 means both calls failed as
        // required.
        EXPECT_EQ(status, 0) << "a read or a write did not fail with the message naming the file";
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), typeBefore);
        if (!before.empty()) {
            // Owner permissions come back first, so the unreadable case can be read for the
            // comparison.
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
            EXPECT_EQ(Read("Zantel.ini"), before);
        }
        EXPECT_EQ(OtherFiles(dir_), std::vector<std::string>{}) << "no temporary file";
        std::filesystem::remove_all(path);
    }
}

TEST_F(Progress, AWriterKilledAtAnyMomentLeavesAWholeFile) {
    const std::string d = dir_.string();
    // The long key makes the file thousands of bytes long, so a write cut off partway would show
    // as a damaged head.
    const std::string head = "[Keep]\r\n" + std::string(4000, 'k') + "=1\r\n";
    Write("Zantel.ini", head + "[Game]\r\nNext=start.txt\r\n");
    // A fixed seed makes the kill times repeat from run to run.
    std::mt19937 random(1234);
    for (int round = 0; round < 25; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child never leaves this loop; it is only ended by the kill below.
            for (unsigned i = 0;; ++i) WriteProgress(d, "name" + std::to_string(i % 7) + ".txt");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string text = Read("Zantel.ini");
        ASSERT_EQ(text.rfind(head, 0), 0u) << "round " << round;
        const auto value = IniValue(text, "Game", "Next");
        ASSERT_TRUE(value) << "round " << round;
        // A new value is "name", one digit and ".txt": nine bytes.
        EXPECT_TRUE(*value == "start.txt" || (value->size() == 9 && value->rfind("name", 0) == 0)) << *value;
        // However many writers were killed, at most the one temporary file.
        const std::vector<std::string> left = OtherFiles(dir_);
        // A killed writer may leave its temporary file, but only under this one name.
        EXPECT_TRUE(left.empty() || left == std::vector<std::string>{"Zantel.ini.tmp"}) << left.size() << " files";
    }
    WriteProgress(d, "last.txt");
    // A clean write afterwards removes any leftover temporary file and is read back.
    EXPECT_EQ(OtherFiles(dir_), std::vector<std::string>{}) << "the next write clears it";
    EXPECT_EQ(ReadProgress(d), "last.txt");
}

}  // namespace
}  // namespace zantera::testing
