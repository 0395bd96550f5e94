// zantera-lint run on small broken stories: every message line is checked
// whole (file, line, severity, text), and the exit status with it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/sjis.h"

namespace {

namespace fs = std::filesystem;
using zantera::testing::Sj;

// Joins lines with CR LF, as a Windows editor writes them.
std::string Crlf(const std::vector<std::string>& lines) {
    // Every line, the last included, gets its own CR LF, so a file built here always ends in a
    // break and an empty vector gives an empty file. For example {"a", ""} gives "a\r\n\r\n", two
    // lines with the second empty.
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// The status stays -1 when the pipe cannot be opened or the linter does not exit normally. That
// value never equals the 0, 1 or 2 the tests expect, so such a run fails its checks instead of
// passing them.
struct LintOutput {
    int status = -1;
    std::vector<std::string> lines;
};

// A single-quoted shell word cannot hold a quote, so each ' is written as '\'' (close the word, an
// escaped quote, reopen it). For example it's becomes 'it'\''s'. The folder and the linter's path
// may then hold blanks or quotes.
std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the linter in folder with the given arguments; standard output only.
LintOutput RunLint(const fs::path& folder, const std::string& args = "") {
    // The shell first changes into the folder, so the linter finds the story's files by relative
    // names and prints them that way. The arguments are appended unquoted, so a test can pass
    // several words ("story story") or an option. Standard error goes to /dev/null, so only
    // standard output is compared.
    const std::string command = "cd " + ShellQuote(folder.string()) + " && " + ShellQuote(ZANTERA_LINT_EXE) +
                                (args.empty() ? "" : " " + args) + " 2>/dev/null";
    LintOutput out;
    // popen runs the command through /bin/sh; if it fails, the result keeps status -1 and no
    // lines.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::string text;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    // pclose waits for the shell and returns its wait status. WIFEXITED and WEXITSTATUS turn it
    // into the exit code; a linter killed by a signal is left at -1.
    const int raw = ::pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream lines(text);
    // getline splits on '\n' and drops it, so a run that prints nothing gives an empty vector
    // (what ExpectLint({}) compares against), and output ending in a newline leaves no trailing
    // empty entry.
    for (std::string line; std::getline(lines, line);) out.lines.push_back(line);
    return out;
}

// Each test gets a fresh folder of its own under the system's temporary folder, which is removed
// when the test's fixture object is destroyed. Tests write scenario and media files into it with
// Write and Touch, then lint it with ExpectLint or RunLint.
class LintTest : public ::testing::Test {
protected:
    LintTest() {
        // gtest builds a new fixture object for each test, and the static counter goes up on each
        // one. Together with the process id in the name, this keeps every test of a run, and tests
        // run in parallel processes, in folders of their own.
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("zantera-lint-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
    }
    ~LintTest() override {
        // The error_code overload of remove_all reports failure through ec instead of throwing; a
        // throw out of a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Binary mode writes CR LF, NUL and code page 932 bytes unchanged. The temporary stream is
    // closed at the end of the statement, so the file is complete before the linter runs. An
    // existing file is overwritten, which the looped cases rely on when they rewrite
    // Sinario00.txt.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // A media file the story names: a whole 1 x 1 bitmap or a one-track MIDI
    // file where the name says so (the linter reads their headers as the
    // game does), else a few bytes the linter only finds there.
    void Touch(const std::string& name) {
        // When the name has no dot, find_last_of returns npos and npos + 1 wraps to 0, so the
        // whole name is taken as the extension. For example "theme" gives "theme", which matches
        // no kind below, so the file gets the "media" bytes.
        std::string extension = name.substr(name.find_last_of('.') + 1);
        // The byte goes through unsigned char because passing a negative char, as a UTF-8 or code
        // page 932 byte may be, to tolower is undefined. Lower-casing means "THEME.MID" and
        // "GATE.BMP" get the MIDI and bitmap bytes too.
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == "bmp") {
            // The length 58 is given explicitly because the bytes hold NULs, at which a
            // constructor taking only a C string would stop.
            Write(name, std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0"
                                    "\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
                                    "\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0"
                                    "\0\0\xff\0",
                                    58));
        } else if (extension == "mid" || extension == "midi" || extension == "rmi") {
            // The explicit length of 26 keeps the NULs inside the header, as for the bitmap above.
            Write(name, std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xff\x2f\0", 26));
        } else {
            Write(name, "media");
        }
    }

    // Lints the folder and checks the whole output and the status: 1 when
    // an error is expected, 0 otherwise.
    void ExpectLint(const std::vector<std::string>& expected) {
        // The linter runs with no arguments, so it lints the fixture's folder itself and the
        // messages carry bare file names.
        const LintOutput out = RunLint(dir_);
        EXPECT_EQ(out.lines, expected);
        // The expected status comes from the expected lines themselves: any line holding ": error:
        // " means 1, and warnings alone, or no lines at all, mean 0. For example FolderAndUsage's
        // first check holds an error, so it needs status 1.
        bool anyError = false;
        for (const auto& l : expected) anyError = anyError || l.find(": error: ") != std::string::npos;
        EXPECT_EQ(out.status, anyError ? 1 : 0);
    }

    fs::path dir_;
};

TEST_F(LintTest, LinesThatStopTheStoryForGood) {
    Write("Sinario00.txt", Crlf({
                               "@REM stuck",                 // 1
                               Sj("こんにちは"),             // 2 text outside a block
                               "@txt 0000001",               // 3 lower case
                               " @TXT 0000001",              // 4 a blank before the opcode
                               "\t@REM tab",                 // 5 a tab before the opcode
                               "@XYZ",                       // 6 no such command
                               "    indented text is fine",  // 7
                               "",                           // 8
                               "   ",                        // 9 three blanks are not empty
                               "@TAG fin",                   // 10
                               "@JMP fin",                   // 11
                           }));
    // Each expected message is the file and line, this shared text, and a reason in parentheses
    // that is specific to the line.
    const std::string stuck =
        ": error: this line is no command, not empty and not indented by four spaces: the story would stop here "
        "for good";
    ExpectLint({
        "Sinario00.txt:2" + stuck + " (text stands only inside a block such as @TXT)",
        "Sinario00.txt:3" + stuck + " ('@txt' is no command: commands are written in upper case)",
        "Sinario00.txt:4" + stuck +
            " (a command begins at the line's first byte; only four spaces make a line be skipped)",
        "Sinario00.txt:5" + stuck +
            " (a command begins at the line's first byte; only four spaces make a line be skipped)",
        "Sinario00.txt:6" + stuck + " ('@XYZ' is no command)",
        "Sinario00.txt:9" + stuck +
            " (a line of blanks is not empty: only an empty line or four leading spaces are passed over)",
    });
}

TEST_F(LintTest, BlocksWithoutTheirEndLine) {
    struct Case {
        std::vector<std::string> lines;  // after "@STE" on line 1; the block opens on line 2
        std::vector<std::string> expected;
    };
    // This suffix ends every "no end line" error below; it is not used for the staff roll, whose
    // message is built differently.
    const std::string past = "; the story would read past the end of the file";
    const std::vector<Case> cases = {
        // "@END " does not end a message text, and the linter says why.
        {{"@TXT 0000001", "hello", "@END "},
         {"Sinario00.txt:2: error: @TXT block has no end line (a line that is exactly \"@END\")" + past,
          "Sinario00.txt:4: warning: this line has blanks around \"@END\": a @TXT block ends only at a line that "
          "is exactly \"@END\", so it is shown as text"}},
        {{"@CMD Where?", "Go,go", "@EN"},
         {"Sinario00.txt:2: error: @CMD block has no end line (a line that trims to \"@END\")" + past}},
        {{"@IIZ", "key,Get,None,a key"},
         {"Sinario00.txt:2: error: @IIZ block has no end line (a line that trims to \"@END\")" + past}},
        // The closing line must follow a page's "@END" exactly.
        {{"@STX", "page one", "@END", "@STE "},
         {"Sinario00.txt:2: error: @STX staff roll runs past the end of the file: each page needs its \"@END\" "
          "line, and after a page's \"@END\" the roll needs a line that is exactly \"@STE\" or \"@LST\""}},
    };
    // SCOPED_TRACE labels any failure with the case's first line, which is the block's opening
    // command.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        // The leading "@STE" keeps the linter's warning for text shown before any @STE (see
        // WhatStartShowsBeforeTheFirstSte) out of these cases, so only the block's own messages
        // remain.
        std::vector<std::string> lines = {"@STE"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        Write("Sinario00.txt", Crlf(lines));
        ExpectLint(c.expected);
    }
}

// Labels are checked per file, for every command and block row that names one. A row with no comma
// names the empty label, a target with blanks keeps them, and a second definition of a name is
// warned about, since every jump or call goes to the first.
TEST_F(LintTest, LabelsTheFileDoesNotDefine) {
    Write("Sinario00.txt", Crlf({
                               "@REM labels",                       // 1
                               "@JMP nowhere",                      // 2
                               "@GSB nosub",                        // 3
                               "@FON 01",                           // 4
                               "@FJP 01 notag",                     // 5
                               "@FSB 01 nosub2",                    // 6
                               "@CMD Title",                        // 7
                               "Go,nosub3",                         // 8
                               "Stay",                              // 9 no comma: the empty target
                               "Wait, s",                           // 10 a blank before the target
                               "@END",                              // 11
                               "@ISJ ,nosub4",                      // 12
                               "@ISJ " + Sj("何も持っていません"),  // 13 no comma
                               "@TAG fin",                          // 14
                               "@NXT Sinario01.txt",                // 15
                               "@TAG fin",                          // 16 defined again
                               "@SUB s",                            // 17
                               "@ESB",                              // 18
                               "@SUB s",                            // 19 defined again
                               "@ESB",                              // 20
                           }));
    // Labels belong to their file: the next one cannot jump back.
    Write("Sinario01.txt", Crlf({"@REM next", "@JMP fin"}));
    ExpectLint({
        "Sinario00.txt:2: error: @JMP names the @TAG label 'nowhere', which this file does not define",
        "Sinario00.txt:3: error: @GSB names the @SUB label 'nosub', which this file does not define",
        "Sinario00.txt:5: error: @FJP names the @TAG label 'notag', which this file does not define",
        "Sinario00.txt:6: error: @FSB names the @SUB label 'nosub2', which this file does not define",
        "Sinario00.txt:8: error: command-list entry names the @SUB label 'nosub3', which this file does not define",
        "Sinario00.txt:9: error: command-list entry has no comma, so picking it calls the empty @SUB label, which "
        "this file does not define",
        "Sinario00.txt:10: warning: command-list target ' s' has blanks around it; they are part of the name, so it "
        "matches no name written without them",
        "Sinario00.txt:10: error: command-list entry names the @SUB label ' s', which this file does not define; did "
        "you mean 's'?",
        "Sinario00.txt:12: error: @ISJ names the @SUB label 'nosub4', which this file does not define",
        "Sinario00.txt:13: error: @ISJ has no comma between the item name and the @SUB label to call; the story "
        "would stop with an error when the item is picked",
        "Sinario00.txt:16: warning: @TAG label 'fin' is defined again (first on line 14); every jump goes to the "
        "first, so this one is never reached",
        "Sinario00.txt:19: warning: @SUB label 's' is defined again (first on line 17); every call goes to the "
        "first, so this one is never reached",
        "Sinario01.txt:2: error: @JMP names the @TAG label 'fin', which this file does not define",
    });
}

// The file holds one jump into a @TXT block and the block that contains the label. It closes with
// a "@TAG fin" / "@JMP fin" loop, so only the two block messages remain.
TEST_F(LintTest, AJumpIntoABlock) {
    // The label is indexed inside the text block, so the jump lands there and
    // the text after it would be run as commands; played in order, the block
    // shows the label line as text.
    Write("Sinario00.txt",
          Crlf({"@REM into", "@JMP inside", "@TXT 0000001", "@TAG inside", "text", "@END", "@TAG fin", "@JMP fin"}));
    ExpectLint(
        {"Sinario00.txt:2: warning: @JMP goes to the @TAG label 'inside' on line 4, inside the @TXT block of "
         "line 3: the block's lines after it would run as commands",
         "Sinario00.txt:4: warning: this line is the command @TAG, but it stands inside the @TXT block of line "
         "3, which shows it to the player as text: is an @END missing above?"});
}

// Flag commands read bytes 6 to 7, and number commands read bytes 6 to 12. For "@FJP 5  fin" byte
// 6 is '5' and byte 7 a blank, so the column is "5 ", which is no integer. Out-of-range portraits
// (@IVW, @ISS) are only warnings, since nothing is drawn, but an out-of-range cell for @BG1 is an
// error.
TEST_F(LintTest, FlagAndNumberColumns) {
    Write("Sinario00.txt", Crlf({
                               "@REM columns",  // 1
                               "@FJP 5  fin",   // 2 bytes 6 to 7 are "5 "
                               "@FON -1",       // 3
                               "@FOF 05",       // 4 fine
                               "@FON 7",        // 5 fine: the line ends after the digit
                               "@TXT 3 x",      // 6
                               "@END",          // 7
                               "@BG1 9",        // 8
                               "@BG1   4",      // 9 fine: leading blanks
                               "@IVW 0000024",  // 10
                               "@ISS -1",       // 11
                               "@BG1",          // 12 an empty number
                               "@TAG fin",      // 13
                               "@JMP fin",      // 14
                           }));
    // This suffix marks the errors that stop the story; the two portrait warnings do without it.
    const std::string stop = "; the story would stop with an error";
    ExpectLint({
        "Sinario00.txt:2: error: flag number '5 ' is not an integer: bytes 6 to 7 must hold only the number (write "
        "it with two digits, such as 05)" +
            stop,
        "Sinario00.txt:3: error: flag number -1 is outside 0 to 99" + stop,
        "Sinario00.txt:6: error: portrait number '3 x' is not an integer: bytes 6 to 12 must hold only the number" +
            stop,
        "Sinario00.txt:8: error: cell number 9 is outside 0 to 8" + stop,
        "Sinario00.txt:10: warning: portrait number 24 is outside 0 to 23; no portrait is drawn",
        "Sinario00.txt:11: warning: portrait number -1 is outside 0 to 23; no portrait is drawn",
        "Sinario00.txt:12: error: cell number '' is not an integer: bytes 6 to 12 must hold only the number" + stop,
    });
}

// Each case goes one past a table's size limit and expects only the message for the first line
// over it, so every case ends in a closing jump, and any other lines it holds are valid.
TEST_F(LintTest, TablesOverTheirSize) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string expected;
    };
    // The lines are taken by value, so the caller's initial list is copied and extended with
    // prefix0 to prefix(n-1). For example repeat({"@REM"}, 2, "@TAG t") gives "@REM", "@TAG t0",
    // "@TAG t1".
    auto repeat = [](std::vector<std::string> lines, std::size_t n, const std::string& prefix) {
        for (std::size_t i = 0; i < n; ++i) lines.push_back(prefix + std::to_string(i));
        return lines;
    };
    std::vector<Case> cases;
    {
        auto lines = repeat({"@REM tags"}, 601, "@TAG t");  // the 601st is on line 602
        lines.push_back("@JMP t0");
        cases.push_back({"tags", lines,
                         "Sinario00.txt:602: error: this is @TAG line 601 of the file; a scenario file may hold at "
                         "most 600, so the game cannot load it"});
    }
    {
        auto lines = repeat({"@REM subs", "@TAG fin"}, 501, "@SUB s");  // the 501st is on line 503
        lines.push_back("@JMP fin");
        cases.push_back({"subs", lines,
                         "Sinario00.txt:503: error: this is @SUB line 501 of the file; a scenario file may hold at "
                         "most 500, so the game cannot load it"});
    }
    {
        std::vector<std::string> lines = {"@STE", "@TAG fin", "@CMD Many"};
        for (int i = 0; i < 601; ++i) lines.push_back("pick,s");  // the 601st is on line 604
        for (const char* l : {"@END", "@JMP fin", "@SUB s", "@ESB"}) lines.push_back(l);
        cases.push_back({"entries", lines,
                         "Sinario00.txt:604: error: the command list has more than 600 entries; the story would "
                         "stop with an error"});
    }
    {
        std::vector<std::string> lines = {"@REM items", "@TAG fin", "@IIZ"};
        for (int i = 0; i < 101; ++i) lines.push_back("item" + std::to_string(i) + ",None,None,");
        for (const char* l : {"@END", "@JMP fin"}) lines.push_back(l);
        cases.push_back({"items", lines,
                         "Sinario00.txt:104: error: the @IIZ block has more than 100 item lines; the story would "
                         "stop with an error"});
    }
    // Each case writes over the same Sinario00.txt, and expects exactly one error, so status 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Sinario00.txt", Crlf(c.lines));
        ExpectLint({c.expected});
    }
}

// Only the files touched here exist, plus one folder named like a picture. Each numbered line of
// the story names a file in a different way: present, missing, with blanks, in another letter
// case, in another encoding, empty, or a folder.
TEST_F(LintTest, FilesTheStoryNames) {
    Touch("pic.bmp");
    Touch("music.mid");
    Touch(Sj("森.bmp"));  // the name's code page 932 bytes: what the game opens
    Touch("夜.bmp");      // saved in UTF-8: found as Windows would find it
    fs::create_directories(dir_ / "folder.bmp");
    Write("Sinario00.txt", Crlf({
                               "@REM files",            // 1
                               "@BGS pic.bmp",          // 2 fine
                               "@BGS " + Sj("森.bmp"),  // 3 fine
                               "@BGS nopic.bmp",        // 4
                               "@BL1 nosheet.bmp",      // 5
                               "@BGM nomusic.mid",      // 6
                               "@SEM noeffect.wav",     // 7 a warning only
                               "@BGS pic.bmp  ",        // 8
                               "@BGM Music.MID",        // 9
                               "@BGS " + Sj("夜.bmp"),  // 10
                               "@SAV nosave.txt",       // 11
                               "@BGS ",                 // 12
                               "@SEM",                  // 13
                               "@BL1 folder.bmp",       // 14 a folder of that name
                               "@NXT  nonext.txt",      // 15
                           }));
    const std::string stop = "; the story would stop with an error";
    ExpectLint({
        "Sinario00.txt:4: error: picture file 'nopic.bmp' is missing" + stop +
            " (no file of that name in any letter case; near names: 'pic.bmp')",
        "Sinario00.txt:5: error: picture sheet 'nosheet.bmp' is missing" + stop,
        "Sinario00.txt:6: error: music file 'nomusic.mid' is missing" + stop +
            " (no file of that name in any letter case; near names: 'music.mid')",
        "Sinario00.txt:7: warning: effect file 'noeffect.wav' is missing; it would play as silence",
        "Sinario00.txt:8: warning: picture file name 'pic.bmp  ' ends in blanks; they are part of the name the game "
        "opens",
        "Sinario00.txt:8: error: picture file 'pic.bmp  ' is missing" + stop +
            " ('pic.bmp' without the blanks is there)",
        "Sinario00.txt:9: warning: music file 'Music.MID' is found only as Windows finds names (other letter case): "
        "the game opens 'music.mid'; write the name exactly as 'music.mid', so that it does not depend on that",
        "Sinario00.txt:10: warning: picture file '夜.bmp' is found only as Windows finds names (a name stored in "
        "UTF-8): the game opens '夜.bmp'; rename the file to the name's code page 932 bytes, so that it does not "
        "depend on that",
        "Sinario00.txt:11: error: scenario file to continue from 'nosave.txt' is missing; Continue would fail",
        "Sinario00.txt:12: error: @BGS names no file" + stop,
        "Sinario00.txt:13: warning: @SEM names no file; it would play as silence",
        "Sinario00.txt:14: error: picture sheet 'folder.bmp' is a folder, not a file" + stop,
        "Sinario00.txt:15: warning: next scenario file name ' nonext.txt' begins with a blank; only one byte "
        "separates the name from @NXT, the rest is part of the name",
        "Sinario00.txt:15: error: next scenario file ' nonext.txt' is missing" + stop,
    });
}

// A folder as it comes from Windows: the game finds every name, and the
// linter says which file it found and how to name it exactly.
TEST_F(LintTest, AFolderMadeOnWindows) {
    fs::create_directories(dir_ / "Pics");
    Touch("Pics/GATE.BMP");
    Touch("Town.MID");
    Touch("a.wav");
    Touch("A.WAV");
    // The first file itself is written in upper case, so the first message names it without a line
    // number; the game looks for 'Sinario00.txt'.
    Write("SINARIO00.TXT", Crlf({
                               "@REM first",            // 1
                               "@BGS pics\\gate.bmp",   // 2
                               "@BGM town.mid",         // 3
                               "@SEM A.wav",            // 4 two entries match, neither exactly
                               "@BGS pics\\gates.bmp",  // 5
                               "@SAV chapter2.txt",     // 6
                               "@NXT chapter2.txt",     // 7
                           }));
    // The second file is reached as "chapter2.txt" but its messages carry its real entry name. Its
    // "@NXT SINARIO00.TXT" names an existing entry exactly, so it draws no message.
    Write("Chapter2.TXT", Crlf({"@REM second", "@BGS PICS/Gate.bmp", "@NXT SINARIO00.TXT"}));
    const std::string stop = "; the story would stop with an error";
    // Messages that concern a whole file, like the first one here, carry no line number. Every
    // finding is a warning except the missing 'pics\gates.bmp', so the status is 1.
    ExpectLint({
        "SINARIO00.TXT: warning: the first scenario file is found only as Windows finds names: the game opens it "
        "for 'Sinario00.txt'; rename it so, so that it does not depend on that",
        "SINARIO00.TXT:2: warning: picture file 'pics\\gate.bmp' is found only as Windows finds names ('\\' between "
        "folders, other letter case): the game opens 'Pics/GATE.BMP'; write the name exactly as 'Pics/GATE.BMP', "
        "so that it does not depend on that",
        "SINARIO00.TXT:3: warning: music file 'town.mid' is found only as Windows finds names (other letter case): "
        "the game opens 'Town.MID'; write the name exactly as 'Town.MID', so that it does not depend on that",
        "SINARIO00.TXT:4: warning: effect file 'A.wav' is found only as Windows finds names (other letter case): the "
        "game opens 'A.WAV'; write the name exactly as 'A.WAV', so that it does not depend on that",
        "SINARIO00.TXT:4: warning: effect file 'A.wav' matches several entries that differ only in letter case or "
        "encoding ('A.WAV', 'a.wav'); the game takes 'A.WAV'",
        "SINARIO00.TXT:5: error: picture file 'pics\\gates.bmp' is missing" + stop +
            " (no file of that name in 'Pics' in any letter case; near names: 'GATE.BMP')",
        "SINARIO00.TXT:6: warning: scenario file to continue from 'chapter2.txt' is found only as Windows finds "
        "names (other letter case): the game opens 'Chapter2.TXT'; write the name exactly as 'Chapter2.TXT', so "
        "that it does not depend on that",
        "SINARIO00.TXT:7: warning: next scenario file 'chapter2.txt' is found only as Windows finds names (other "
        "letter case): the game opens 'Chapter2.TXT'; write the name exactly as 'Chapter2.TXT', so that it does "
        "not depend on that",
        "Chapter2.TXT:2: warning: picture file 'PICS/Gate.bmp' is found only as Windows finds names (other letter "
        "case): the game opens 'Pics/GATE.BMP'; write the name exactly as 'Pics/GATE.BMP', so that it does not "
        "depend on that",
    });
}

// Files the game would refuse though they are there: the linter opens each
// the way the game does, so it says what the game would say.
TEST_F(LintTest, FilesTheGameCannotRead) {
    // Touch writes a header of the right kind; resize_file then grows the file to the given size
    // without writing its bytes, so the test makes files past each limit without filling the disk.
    const auto sparse = [&](const std::string& name, std::uintmax_t size) {
        Touch(name);
        fs::resize_file(dir_ / name, size);
    };
    // Each size is one byte over the limit its message names. For example (256u << 20) + 1 =
    // 268435457, one more than 256 MiB; 16 MiB gives 16777217 and 32 MiB gives 33554433.
    sparse("huge.bmp", (256u << 20) + 1);
    sparse("huge.mid", (16u << 20) + 1);
    sparse("huge.wav", (32u << 20) + 1);
    sparse("huge.txt", (256u << 20) + 1);
    // A pipe with no writer would block a read that opens it plainly. Naming it .ogg makes @BGM
    // accept the kind, so the message comes from the file's type alone. ASSERT ends the test if
    // the pipe cannot be made.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.ogg").c_str(), 0600), 0);
    const fs::path elsewhere = dir_ / "elsewhere.txt";
    Write("elsewhere.txt", Crlf({"@REM", "@JMP nowhere"}));
    Write("Sinario00.txt", Crlf({
                               "@REM files",                  // 1
                               "@BGS huge.bmp",               // 2
                               "@BGM huge.mid",               // 3
                               "@SEM huge.wav",               // 4 too large: an error, not silence
                               "@BGM pipe.ogg",               // 5
                               "@SAV /proc/self/mem",         // 6 opens, but cannot be read
                               "@SAV huge.txt",               // 7
                               "@NXT " + elsewhere.string(),  // 8 an absolute name
                           }));
    const std::string stop = "; the story would stop with an error";
    ExpectLint({
        "Sinario00.txt:2: error: picture file 'huge.bmp' is too large (it holds 268435457 bytes, more than a picture "
        "file may hold (256 MiB))" +
            stop,
        "Sinario00.txt:3: error: music file 'huge.mid' is too large (it holds 16777217 bytes, more than a MIDI file "
        "may hold (16 MiB))" +
            stop,
        "Sinario00.txt:4: error: effect file 'huge.wav' is too large (it holds 33554433 bytes, more than an effect "
        "file may hold (32 MiB))" +
            stop,
        "Sinario00.txt:5: error: music file 'pipe.ogg' is not a plain file (a pipe or a device)" + stop,
        "Sinario00.txt:6: warning: scenario file to continue from '/proc/self/mem' is an absolute path: a story "
        "handed to players holds only its own folder, so the file would be missing for them",
        "Sinario00.txt:6: error: scenario file to continue from '/proc/self/mem' cannot be read (Input/output "
        "error); Continue would fail",
        "Sinario00.txt:7: error: scenario file to continue from 'huge.txt' is too large (it holds 268435457 bytes, "
        "more than a scenario file may hold (256 MiB)); Continue would fail",
        "Sinario00.txt:8: warning: next scenario file '" + elsewhere.string() +
            "' is an absolute path: a story handed to players holds only its own folder, so the file would be "
            "missing for them",
        // Printed as it is, not joined to the folder.
        elsewhere.string() + ":2: error: @JMP names the @TAG label 'nowhere', which this file does not define",
    });
}

// A file of a million stray lines must not print, or hold, a million
// messages: the first thousand, then a count of the rest.
TEST_F(LintTest, AThousandProblemsAFileAreListed) {
    std::vector<std::string> lines = {"@REM"};
    for (int i = 0; i < 1500; ++i) lines.push_back("stray");
    lines.push_back("@TAG end");
    lines.push_back("@JMP end");
    Write("Sinario00.txt", Crlf(lines));
    const LintOutput out = RunLint(dir_);
    // 1000 listed messages and one summary line, out of 1500 findings.
    ASSERT_EQ(out.lines.size(), 1001u);
    EXPECT_EQ(out.lines[999].rfind("Sinario00.txt:1001: error: this line is no command", 0), 0u) << out.lines[999];
    // The summary counts the 500 findings past the first 1000, all of them errors here, and
    // carries no line number.
    EXPECT_EQ(out.lines[1000],
              "Sinario00.txt: error: 500 more problems in this file (500 of them errors) are not listed; only the "
              "first 1000 are");
    // The unlisted findings are errors, so the run still fails.
    EXPECT_EQ(out.status, 1);
}

// Item names are checked across the whole story: an item defined in any file's @IIZ block counts.
// A row with an empty name ends the lists the player sees, and only the exact text "Get" counts as
// held.
TEST_F(LintTest, ItemsOfTheWholeStory) {
    Write("Sinario00.txt", Crlf({
                               "@REM items",                          // 1
                               "@IIZ",                                // 2
                               Sj("鍵,Get,None,古い鍵"),              // 3
                               ",None,None,nameless",                 // 4
                               Sj("灯,get,None,ランタン"),            // 5
                               "@END",                                // 6
                               "@IGG " + Sj("鍵"),                    // 7 fine
                               "@IGN " + Sj("地図"),                  // 8 no @IIZ defines it
                               "@IUU " + Sj("本"),                    // 9 fine: the next file defines it
                               "@IUN",                                // 10
                               "@ISJ " + Sj("地図") + ",s",           // 11
                               "@ISJ ,s",                             // 12 fine: the dialog closed
                               "@ISJ " + Sj("何も持っていません,s"),  // 13 fine: the fallback row
                               "@ISJ " + Sj("鍵") + " , s",           // 14
                               "@NXT Sinario01.txt",                  // 15
                               "@SUB s",                              // 16
                               "@ESB",                                // 17
                           }));
    // This file's @IIZ defines the item that Sinario00.txt's @IUU uses, which is why that line
    // draws no message.
    Write("Sinario01.txt", Crlf({"@REM next", "@IIZ", Sj("本,None,None,日記"), "@END", "@TAG fin", "@JMP fin"}));
    ExpectLint({
        "Sinario00.txt:4: warning: this item line has no name; the item lists shown to the player end here",
        "Sinario00.txt:5: warning: item '灯' has the possession 'get'; only the exact text \"Get\" counts as held",
        "Sinario00.txt:8: error: @IGN names the item '地図', which no @IIZ block of the story defines; the story "
        "would stop with an error",
        "Sinario00.txt:10: warning: @IUN names no item; it changes an unnamed entry of the table, which no listing "
        "shows",
        "Sinario00.txt:11: warning: @ISJ tests for the item '地図', which no @IIZ block of the story defines; the "
        "branch never runs",
        "Sinario00.txt:14: warning: @ISJ item name '鍵 ' has blanks around it; they are part of the name, so it "
        "matches no name written without them",
        "Sinario00.txt:14: warning: @ISJ @SUB label ' s' has blanks around it; they are part of the name, so it "
        "matches no name written without them",
        "Sinario00.txt:14: warning: @ISJ tests for the item '鍵 ', which no @IIZ block of the story defines; the "
        "branch never runs",
        "Sinario00.txt:14: error: @ISJ names the @SUB label ' s', which this file does not define; did you mean 's'?",
    });
}

TEST_F(LintTest, FirstLinesAndTheEndOfAFile) {
    Touch("a.mid");
    Write("Sinario00.txt", Crlf({
                               "@BGM a.mid",          // 1 runs on Start only
                               "@SAV Sinario02.txt",  // 2
                               "@FON 01",             // 3
                               "@FJP 01 on",          // 4
                               "@NXT Sinario01.txt",  // 5
                               "@TAG on",             // 6
                               "@NXT Sinario03.txt",  // 7
                           }));
    // Entered at its second line: the block's first text line runs as a command.
    Write("Sinario01.txt", Crlf({"@TXT 0000001", Sj("こんにちは"), "@END", "@TAG fin", "@JMP fin"}));
    // The one-line file is named only by @SAV, so it matters only to Continue.
    Write("Sinario02.txt", Crlf({"@CLF"}));  // named by @SAV only, and nothing to continue at
    // The story runs off the end after the end-of-game box.
    Write("Sinario03.txt", Crlf({"@REM last", "@LST", "@REM the end", ""}));
    ExpectLint({
        "Sinario00.txt:1: warning: @BGM runs on Start, but Continue with nothing saved begins this file at its "
        "second line and skips it (put a label, a remark or nothing on the first)",
        "Sinario02.txt:1: error: the file has a single line, but a file entered by @NXT or Continue begins at its "
        "second line; the story would stop with an error",
        "Sinario02.txt:1: warning: @CLF never runs: a file entered by @NXT or Continue begins at its second line "
        "(put a label, a remark or nothing on the first)",
        "Sinario01.txt:1: warning: @TXT never runs: a file entered by @NXT or Continue begins at its second line "
        "(put a label, a remark or nothing on the first)",
        "Sinario01.txt:2: error: this line is no command, not empty and not indented by four spaces: the story "
        "would stop here for good (text stands only inside a block such as @TXT)",
        "Sinario03.txt:2: warning: after this line execution runs past the last line of the file; the story would "
        "stop with an error (end the file with @JMP, @NXT, @ESB or @RTN)",
    });
}

TEST_F(LintTest, PlayThatLandsAfterTheLastJumpRunsOffTheEnd) {
    // Each walk ends in a command that goes elsewhere, but play may land on
    // the lines after it: a call to the label there, and Continue with
    // nothing saved, which begins the first file at its second line.
    Write("Sinario00.txt", Crlf({
                               "@NXT Sinario01.txt",  // 1 runs on Start only
                               "@REM continued",      // 2 Continue lands here
                           }));
    // The @JMP right after the call closes the normal walk, but the @SUB label is the file's last
    // line, so the called code runs off the end.
    Write("Sinario01.txt", Crlf({
                               "@REM second",  // 1
                               "@GSB s",       // 2
                               "@JMP fin",     // 3
                               "@TAG fin",     // 4
                               "@JMP fin",     // 5
                               "@SUB s",       // 6 the call lands here
                           }));
    // Only the lines that play can land on after the last jump get the run-off warning, along with
    // the Start-only warning for the @NXT on Sinario00.txt's first line.
    ExpectLint({
        "Sinario00.txt:1: warning: @NXT runs on Start, but Continue with nothing saved begins this file at its "
        "second line and skips it (put a label, a remark or nothing on the first)",
        "Sinario00.txt:2: warning: after this line execution runs past the last line of the file; the story would "
        "stop with an error (end the file with @JMP, @NXT, @ESB or @RTN)",
        "Sinario01.txt:6: warning: after this line execution runs past the last line of the file; the story would "
        "stop with an error (end the file with @JMP, @NXT, @ESB or @RTN)",
    });
}

// Both music files exist, so the messages come only from the roll's layout and from the missing
// files. Between pages the header may hold at most one @BGM, then at most one @SEM; a page closes
// only at a line that is exactly "@END".
TEST_F(LintTest, StaffRollPages) {
    Touch("a.mid");
    Touch("b.mid");
    Write("Sinario00.txt", Crlf({
                               "@REM roll",         // 1
                               "@STR",              // 2
                               "@BGM a.mid",        // 3
                               "@STX",              // 4
                               "page one",          // 5
                               "@END ",             // 6 shown as text
                               "@END",              // 7
                               "@SEM nofx.wav",     // 8
                               "@BGM b.mid",        // 9 the header: passed over
                               "page two",          // 10
                               "@END",              // 11
                               "@BGM nomusic.mid",  // 12
                               "@STX",              // 13
                               "@END",              // 14
                               "@STE ",             // 15 not a closing line: a header
                               "page four",         // 16
                               "@END",              // 17
                               "@LST",              // 18
                               "@TAG fin",          // 19
                               "@JMP fin",          // 20
                           }));
    ExpectLint({
        "Sinario00.txt:6: warning: this line has blanks around \"@END\": a staff-roll page ends only at a line that "
        "is exactly \"@END\", so it is shown as text",
        "Sinario00.txt:8: warning: effect file 'nofx.wav' is missing; it would play as silence",
        "Sinario00.txt:9: warning: this @BGM stands where the next page's header goes, so it is passed over and does "
        "not play (between pages: at most one @BGM, then at most one @SEM)",
        "Sinario00.txt:12: error: music file 'nomusic.mid' is missing; the story would stop with an error",
        "Sinario00.txt:15: warning: this line stands where the roll's closing line goes, but only a line that is "
        "exactly \"@STE\" or \"@LST\" closes it: it is taken as the header of one more page",
    });
}

TEST_F(LintTest, TextTheGameWouldShowAsGarbage) {
    struct Case {
        const char* what;
        std::string text;  // line 3, inside a message block
        std::vector<std::string> expected;
    };
    // The UTF-8 case uses the source file's own literal bytes; the last case cuts a double-byte
    // character after its lead byte.
    const std::vector<Case> cases = {
        {"code page 932", Sj("ようこそ、旅の人。"), {}},
        {"UTF-8",
         "ようこそ",
         {"Sinario00.txt:3: warning: the file looks like UTF-8, but the game reads code page 932 (Shift_JIS): its "
          "text would show as garbage"}},
        {"a lead byte without its trail byte",
         Sj("よう") + "\x82",
         {"Sinario00.txt:3: warning: this line is not valid code page 932 (Shift_JIS): the game would show garbage"}},
    };
    // Each case rewrites Sinario00.txt and expects warnings only, so status 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The "@STE" first and the closing loop keep any other finding out, so only the text line
        // can draw a message.
        Write("Sinario00.txt", Crlf({"@STE", "@TXT 0000001", c.text, "@END", "@TAG fin", "@JMP fin"}));
        ExpectLint(c.expected);
    }
}

// An empty folder means no first file, which is an error. A folder given as an argument prefixes
// every printed name. Argument errors make the linter exit with 2, apart from the 1 for findings.
TEST_F(LintTest, FoldersAndUsage) {
    // No first scenario file at all.
    ExpectLint(
        {"Sinario00.txt: error: the story's first scenario file is missing or cannot be read; Start would fail"});

    // A folder given on the command line prefixes every name, so an editor
    // started in the same place finds the file.
    fs::create_directories(dir_ / "story");
    // The file goes into the subfolder, so the linter finds it only through the "story" argument.
    std::ofstream(dir_ / "story" / "Sinario00.txt", std::ios::binary) << Crlf({"@REM x", "@JMP nowhere"});
    const LintOutput out = RunLint(dir_, "story");
    EXPECT_EQ(out.lines, std::vector<std::string>{
                             "story/Sinario00.txt:2: error: @JMP names the @TAG label 'nowhere', which this file does "
                             "not define"});
    EXPECT_EQ(out.status, 1);

    // Exit status 2 is expected for two folders, a folder that does not exist and an unknown
    // option, each without any check of the output.
    EXPECT_EQ(RunLint(dir_, "story story").status, 2);
    EXPECT_EQ(RunLint(dir_, "no-such-folder").status, 2);
    EXPECT_EQ(RunLint(dir_, "--bogus").status, 2);
}

TEST_F(LintTest, CommandsInsideABlockWhoseEndIsMissing) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;  // after "@STE" on line 1
        std::vector<std::string> expected;
    };
    // This question ends each warning about a command inside a block.
    const std::string missing = ": is an @END missing above?";
    const std::vector<Case> cases = {
        // The first block's "@END" is forgotten: it runs on to the second
        // block's and shows the commands between as text.
        {"message text",
         {"@TXT 0000001", Sj("鍵を拾った。"), "@ITM", "@ISJ " + Sj("鍵") + ",s", "@ESB", "@TXT 0000002", "ok", "@END",
          "@TAG fin", "@JMP fin", "@SUB s", "@ESB"},
         {"Sinario00.txt:4: warning: this line is the command @ITM, but it stands inside the @TXT block of line 2, "
          "which shows it to the player as text, and 3 more command lines after it too" +
              missing,
          "Sinario00.txt:8: warning: the message area cuts this message off from here: it takes 7 lines (the first "
          "is the empty line before every message) and the area shows 6 whole, so 1 line is cut off, the last 7 px "
          "below the area"}},
        {"command list",
         {"@CMD " + Sj("どうする？"), "look,s", "@GSB s", "@JMP fin", "@END", "@TAG fin", "@JMP fin", "@SUB s", "@ESB"},
         {"Sinario00.txt:4: warning: this line is the command @GSB, but it stands inside the @CMD block of line 2, "
          "which offers it as a row of the command list, and 1 more command line after it too" +
              missing,
          "Sinario00.txt:4: error: command-list entry has no comma, so picking it calls the empty @SUB label, which "
          "this file does not define",
          "Sinario00.txt:5: error: command-list entry has no comma, so picking it calls the empty @SUB label, which "
          "this file does not define"}},
        {"staff-roll page",
         {"@STR", "@STX", "staff", "@STE", "@STX", "more", "@END", "@STE", "@TAG fin", "@JMP fin"},
         {"Sinario00.txt:5: warning: this line is the command @STE, but it stands inside a page of the @STX staff "
          "roll of line 3, which shows it on the page, and 1 more command line after it too" +
          missing}},
        // Text that only begins like a command is text; a command's bytes
        // glued to more text, too.
        {"text that looks like commands",
         {"@TXT 0000001", "@ITMs are listed below", "@JMPx", "@ESB please", "@END", "@TAG fin", "@JMP fin"},
         {}},
    };
    // Every case rewrites the same file; the last case expects no message at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = {"@STE"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        Write("Sinario00.txt", Crlf(lines));
        ExpectLint(c.expected);
    }
}

// The linter follows Start through the first file, and through files, calls, jumps and flag
// branches. The first thing it reaches that shows something before any @STE draws a warning. A
// stop on the way, such as a missing picture, ends the walk, so nothing is reported past it.
TEST_F(LintTest, WhatStartShowsBeforeTheFirstSte) {
    struct Case {
        const char* what;
        std::vector<std::string> first;  // Sinario00.txt
        std::vector<std::string> next;   // Sinario01.txt, when not empty
        std::vector<std::string> expected;
    };
    // This suffix ends the warnings for text shown before the controls appear; the @CMD and @ITM
    // cases spell the whole message out because what is shown differs.
    const std::string black =
        " before any @STE, so its text is shown on a black screen: the game's controls appear at @STE (put a @STE "
        "line before it)";
    const std::vector<Case> cases = {
        {"text first",
         {"@REM", "@TXT 0000001", "hello", "@END", "@STE", "@TAG fin", "@JMP fin"},
         {},
         {"Sinario00.txt:2: warning: Start reaches this @TXT" + black}},
        {"the controls first", {"@REM", "@STE", "@TXT 0000001", "hello", "@END", "@TAG fin", "@JMP fin"}, {}, {}},
        {"a staff roll first, then the controls",
         {"@REM", "@STR", "@STX", "title", "@END", "@STE", "@TXT 0000001", "hello", "@END", "@TAG fin", "@JMP fin"},
         {},
         {}},
        // Followed through a call, a jump and a flag set on the way: the
        // branch on flag 3 is taken, the one on flag 4 is not.
        {"through a call and a flag branch",
         {"@REM", "@GSB prologue", "@FJP 03 dark", "@STE", "@TAG dark", "@FJP 04 fin", "@IVW 0000002", "@TAG fin",
          "@JMP fin", "@SUB prologue", "@FON 03", "@ESB"},
         {},
         {"Sinario00.txt:7: warning: Start reaches this @IVW" + black}},
        {"a menu in the next file",
         {"@REM", "@NXT Sinario01.txt"},
         {"@REM", "@CMD " + Sj("どうする？"), "go,s", "@END", "@STE", "@TAG fin", "@JMP fin", "@SUB s", "@ESB"},
         {"Sinario01.txt:2: warning: Start reaches this @CMD before any @STE, so its command list is shown on a black "
          "screen: the game's controls appear at @STE (put a @STE line before it)"}},
        {"the item dialog",
         {"@REM", "@ITM", "@STE", "@TAG fin", "@JMP fin"},
         {},
         {"Sinario00.txt:2: warning: Start reaches this @ITM before any @STE, so its item dialog is shown on a black "
          "screen: the game's controls appear at @STE (put a @STE line before it)"}},
        // A missing picture stops the story before the dialog opens.
        {"a stop before anything is shown",
         {"@REM", "@BGS gone.bmp", "@ITM", "@STE", "@TAG fin", "@JMP fin"},
         {},
         {"Sinario00.txt:2: error: picture file 'gone.bmp' is missing; the story would stop with an error"}},
        // Continue shows the controls itself: a @STE on the first line is
        // not missed by it.
        {"@STE on the first line", {"@STE", "@TXT 0000001", "hello", "@END", "@TAG fin", "@JMP fin"}, {}, {}},
    };
    // Each case rewrites Sinario00.txt and, only when it has one, Sinario01.txt.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Sinario00.txt", Crlf(c.first));
        // The previous case's Sinario01.txt is removed first, so a file left behind is not linted
        // with a case that has none. If the file does not exist, remove simply returns false.
        fs::remove(dir_ / "Sinario01.txt");
        if (!c.next.empty()) Write("Sinario01.txt", Crlf(c.next));
        ExpectLint(c.expected);
    }
}

// Only the bytes before the first NUL are the text. The warning gives the NUL's line and the count
// of bytes after it, the NUL itself not counted. For example "\0@STE\r\n" leaves 6 bytes unread,
// and the file, empty before them, is also an error.
TEST_F(LintTest, ANulByteEndsTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // The rest of the line and the lines after it are never read.
        {"inside a line",
         Crlf({"@STE", "@TAG fin", "@JMP fin"}) + std::string("@REM cut\0", 9) + Crlf({"a", "@END"}),
         {"Sinario00.txt:4: warning: the file ends here at a NUL byte; 9 more bytes are never read"}},
        {"at the start of a line",
         Crlf({"@STE", "@TAG fin", "@JMP fin"}) + std::string(1, '\0'),
         {"Sinario00.txt:4: warning: the file ends here at a NUL byte; 0 more bytes are never read"}},
        {"a lone CR and a lone LF count as breaks",
         "@STE\r@TAG fin\n@JMP fin\n\r" + std::string("\0x", 2),
         {"Sinario00.txt:5: warning: the file ends here at a NUL byte; 1 more byte is never read"}},
        {"at the end of a last line without its break",
         "@STE\r\n@TAG fin\r\n@JMP fin" + std::string(1, '\0'),
         {"Sinario00.txt:3: warning: the file ends here at a NUL byte; 0 more bytes are never read"}},
        {"the first byte",
         std::string("\0@STE\r\n", 7),
         {"Sinario00.txt: error: the file is empty; the story would stop with an error as soon as it begins",
          "Sinario00.txt:1: warning: the file ends here at a NUL byte; 6 more bytes are never read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("Sinario00.txt", c.bytes);
        ExpectLint(c.expected);
    }
}

// The flag column is bytes 6 and 7 only, so a longer number is cut. For example "@FON 100" sets
// flag 10 and "@FSB  50 s" reads " 5", which is flag 5 because a leading blank is allowed. These
// are warnings, since the line still works.
TEST_F(LintTest, FlagNumbersWiderThanTheirColumn) {
    Write("Sinario00.txt", Crlf({
                               "@STE",          // 1
                               "@FON 100",      // 2 sets flag 10
                               "@FOF 123",      // 3 clears flag 12
                               "@FJP 100 fin",  // 4 tests flag 10
                               "@FSB  50 s",    // 5 tests flag 5
                               "@FON 05",       // 6 fine
                               "@FON 7",        // 7 fine
                               "@FON 99",       // 8 fine
                               "@TAG fin",      // 9
                               "@JMP fin",      // 10
                               "@SUB s",        // 11
                               "@ESB",          // 12
                           }));
    // Each warning quotes the written column, then names the flag the command acts on.
    const std::string wide = " is wider than its column: only bytes 6 and 7 are read, so ";
    ExpectLint({
        "Sinario00.txt:2: warning: flag number '100'" + wide + "@FON sets flag 10",
        "Sinario00.txt:3: warning: flag number '123'" + wide + "@FOF clears flag 12",
        "Sinario00.txt:4: warning: flag number '100'" + wide + "@FJP tests flag 10",
        "Sinario00.txt:5: warning: flag number ' 50'" + wide + "@FSB tests flag 5",
    });
}

// Every file exists, so only the kind of file by its extension is judged. Touch gives "theme" the
// "media" bytes, and "THEME.MID" and "theme.rmi" a MIDI header.
TEST_F(LintTest, SoundFilesOfAKindTheGameCannotPlay) {
    for (const char* name :
         {"theme.wma", "theme.ogg", "THEME.MID", "theme", "click.m4a", "click.mp3", "click.mid", "theme.rmi"}) {
        Touch(name);
    }
    Write("Sinario00.txt", Crlf({
                               "@STE",            // 1
                               "@BGM theme.wma",  // 2
                               "@BGM theme.ogg",  // 3 fine
                               "@BGM THEME.MID",  // 4 fine: letter case does not matter to the kind
                               "@BGM theme",      // 5 fine: judged by its content when played
                               "@SEM click.m4a",  // 6
                               "@SEM click.mp3",  // 7 fine
                               "@BGM theme.rmi",  // 8 fine as music
                               "@SEM theme.rmi",  // 9 but not as an effect
                               "@TAG fin",        // 10
                               "@JMP fin",        // 11
                           }));
    // .rmi is in the music list but not in the effects list, so the same file is valid for @BGM
    // and refused for @SEM.
    const std::string music = " (music: .mid, .midi, .rmi, .wav, .aif, .aiff, .ogg, .flac, .mp3)";
    const std::string effects = " (effects: .mid, .midi, .wav, .aif, .aiff, .ogg, .flac, .mp3)";
    // Three warnings, so status 0; the lines using .ogg, .mp3, an upper-case .MID and a name
    // without an extension draw none.
    ExpectLint({
        "Sinario00.txt:2: warning: music file 'theme.wma' is a kind of file the game cannot play, by its extension "
        "'.wma'" +
            music,
        "Sinario00.txt:6: warning: effect file 'click.m4a' is a kind of file the game cannot play, by its extension "
        "'.m4a'" +
            effects,
        "Sinario00.txt:9: warning: effect file 'theme.rmi' is a kind of file the game cannot play, by its extension "
        "'.rmi'" +
            effects,
    });
}

// A sign the message face lacks is drawn by another face, whose lines are
// taller, as the window draws them: five lines of it and one more reach
// 17 px below the area (with the face's own lines, 7).
TEST_F(LintTest, AMessageWithASignTheFaceLacksIsMeasuredAsTheWindowDrawsIt) {
    // The same sign is written on five lines, followed by one ordinary line.
    const std::string sum = Sj("\u2211");
    Write("Sinario00.txt",
          Crlf({"@STE", "@TXT 0000001", sum, sum, sum, sum, sum, "6", "@END", "@TAG fin", "@JMP fin"}));
    ExpectLint({
        "Sinario00.txt:8: warning: the message area cuts this message off from here: it takes 7 lines (the first is "
        "the empty line before every message) and the area shows 6 whole, so 1 line is cut off, the last 17 px below "
        "the area",
    });
}

// Measured with the game's own layout and its IPA gothic faces, which the
// project's set-up installs: five text lines under the empty first one,
// a title box of 169 pixels, rows of the same width less the list's frame.
TEST_F(LintTest, TextTheWindowWouldCutOff) {
    Write("Sinario00.txt",
          Crlf({
              "@STE",          // 1
              "@TXT 0000001",  // 2 fits: five lines
              "1",
              "2",
              "3",
              "4",
              "5",             // 3-7
              "@END",          // 8
              "@TXT 0000001",  // 9
              "1",
              "2",
              "3",
              "4",
              "5",
              "6",
              "7",                                                     // 10-16: two too many
              "@END",                                                  // 17
              "@TXT 0000001",                                          // 18
              Sj("あいうえおかきくけこさしすせそたちつてとなにぬね"),  // 19: 24 wide letters, 23 to a line
              "2",
              "3",
              "4",
              "5",                                         // 20-23
              "@END",                                      // 24
              "@CMD " + Sj("どちらへ行きますか、旅の人"),  // 25
              Sj("北の山道をゆっくりと登る") + ",s",       // 26
              Sj("南へ") + ",s",                           // 27 fits
              "@END",                                      // 28
              "@TAG fin",                                  // 29
              "@JMP fin",                                  // 30
              "@SUB s",                                    // 31
              "@ESB",                                      // 32
          }));
    // Only warnings, so status 0; the five-line block and the short row "南へ" draw nothing.
    ExpectLint({
        "Sinario00.txt:15: warning: the message area cuts this message off from here: it takes 8 lines (the first is "
        "the empty line before every message) and the area shows 6 whole, so 2 lines are cut off, the last 28 px "
        "below the area",
        "Sinario00.txt:23: warning: the message area cuts this message off from here: it takes 7 lines (the first is "
        "the empty line before every message) and the area shows 6 whole, so 1 line is cut off, the last 7 px below "
        "the area",
        "Sinario00.txt:25: warning: the command-list title is wider than its box: 18 px are cut off at the left and "
        "21 px at the right",
        "Sinario00.txt:26: warning: this command-list row is wider than the list: 39 px of it are cut off at the "
        "right",
    });
}

// Each picture or music file is judged by its name and by its bytes, as the game opens it. A file
// with bitmap bytes still needs a picture extension, a sheet must be a bitmap whatever its name,
// and a .mid must start with a MIDI header.
TEST_F(LintTest, PicturesAndMusicTheGameRefuses) {
    Touch("good.bmp");
    // The copies hold valid bitmap bytes, so their only fault is the name.
    fs::copy_file(dir_ / "good.bmp", dir_ / "pic.txt");  // a bitmap by its bytes, not by its name
    fs::copy_file(dir_ / "good.bmp", dir_ / "noext");
    // A header that claims 60000 x 60000 pixels.
    std::string huge(58, '\0');
    {
        // Touch wrote exactly 58 bytes for good.bmp, so the read fills the whole string.
        std::ifstream in(dir_ / "good.bmp", std::ios::binary);
        in.read(huge.data(), 58);
    }
    // Only four bytes change, in the width and height fields of the copied header, so the rest of
    // the header stays as good.bmp has it; the expected message reads the size back as 60000 x
    // 60000.
    huge[18] = '\x60';
    huge[19] = '\xea';
    huge[22] = '\x60';
    huge[23] = '\xea';
    Write("huge.bmp", huge);
    // The PNG signature and 40 zero bytes give a file of a known picture kind that does not begin
    // with BM, which @BL1 refuses.
    Write("sheet.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0'));
    Write("text.mid", "this is no MIDI file\r\n");
    Write("Sinario00.txt", Crlf({
                               "@REM refused",    // 1
                               "@STE",            // 2
                               "@BGS pic.txt",    // 3
                               "@BGS noext",      // 4
                               "@BGS huge.bmp",   // 5
                               "@BL1 sheet.png",  // 6 a sheet is a bitmap, whatever its name
                               "@BGM text.mid",   // 7
                               "@BGS good.bmp",   // 8
                               "@TAG fin",        // 9
                               "@JMP fin",        // 10
                           }));
    const std::string stop = "; the story would stop with an error";
    ExpectLint({
        "Sinario00.txt:3: error: picture file 'pic.txt' is of no known kind: its name must end in .bmp, .dib, .png, "
        ".jpg, .jpeg or .gif" +
            stop,
        "Sinario00.txt:4: error: picture file 'noext' is of no known kind: its name must end in .bmp, .dib, .png, "
        ".jpg, .jpeg or .gif" +
            stop,
        "Sinario00.txt:5: error: Bitmap file 'huge.bmp' cannot be drawn: its size 60000 x 60000 is larger than this "
        "program draws (16384 on a side, 16777216 pixels in all)" +
            stop,
        "Sinario00.txt:6: error: Bitmap file 'sheet.png' cannot be drawn: it does not begin with the bitmap "
        "signature BM" +
            stop,
        "Sinario00.txt:7: error: music file 'text.mid' is not a standard MIDI file" + stop,
    });
}

// Near misses get a suggestion in the text, and the JSON output carries an edit with its line,
// 1-based column, length and replacement. For example "forrest.bmp" starts at column 6 of "@BGS
// forrest.bmp" and is 11 bytes long.
TEST_F(LintTest, DidYouMean) {
    Touch("forest.bmp");
    Write("Sinario00.txt", Crlf({
                               "@REM slips",        // 1
                               "@STE",              // 2
                               "@TXY 0",            // 3 one letter off a command
                               "@BGS forrest.bmp",  // 4 one letter off a file
                               "@JMP menu",         // 5 a @SUB label: call it
                               "@FSB 01 fni",       // 6 a @TAG label: jump to it
                               "@GSB mneu",         // 7 two letters swapped
                               "@TAG fin",          // 8
                               "@JMP fin",          // 9
                               "@SUB menu",         // 10
                               "@RTN",              // 11
                           }));
    ExpectLint({
        "Sinario00.txt:3: error: this line is no command, not empty and not indented by four spaces: the story "
        "would stop here for good ('@TXY' is no command; did you mean '@TXT'?)",
        "Sinario00.txt:4: error: picture file 'forrest.bmp' is missing; the story would stop with an error (no file "
        "of that name in any letter case; near names: 'forest.bmp')",
        "Sinario00.txt:5: error: @JMP names the @TAG label 'menu', but line 10 defines it as a @SUB label: call it "
        "with @GSB",
        "Sinario00.txt:6: error: @FSB names the @SUB label 'fni', which this file does not define",
        "Sinario00.txt:7: error: @GSB names the @SUB label 'mneu', which this file does not define; did you mean "
        "'menu'?",
    });
    // The fixes, as an editor applies them: columns and the text to write.
    const LintOutput json = RunLint(dir_, "--format=json");
    // The lines are joined so that an edit can be searched for wherever the output breaks its
    // lines.
    std::string all;
    for (const auto& l : json.lines) all += l + "\n";
    for (const char* fix : {R"("fix":{"line":3,"column":1,"length":4,"replacement":"@TXT"})",
                            R"("fix":{"line":4,"column":6,"length":11,"replacement":"forest.bmp"})",
                            R"("fix":{"line":5,"column":1,"length":4,"replacement":"@GSB"})",
                            R"("fix":{"line":7,"column":6,"length":4,"replacement":"menu"})"}) {
        EXPECT_NE(all.find(fix), std::string::npos) << fix << "\n" << all;
    }
}

TEST_F(LintTest, FindingsSilencedByRemarkLines) {
    Write("Sinario00.txt", Crlf({
                               "@REM zantera-lint: ignore-file portrait-range",  // 1
                               "@STE",                                           // 2
                               "@TXT 40",                                        // 3 silenced for the file
                               "hello",                                          // 4
                               "@END",                                           // 5
                               "@REM zantera-lint: ignore swallowed-command",    // 6
                               "@REM the message quotes a command on purpose",   // 7
                               "@TXT 0",                                         // 8 the block is covered
                               "@JMP fin",                                       // 9
                               "@END",                                           // 10
                               "@TXT 0",                                         // 11 not covered
                               "@JMP fin",                                       // 12
                               "@END",                                           // 13
                               "@REM zantera-lint: ignore undefined-lable",      // 14 a misspelt rule
                               "@REM zantera-lint: silence stuck-line",          // 15 no such word
                               "@TAG fin",                                       // 16
                               "@JMP fin",                                       // 17
                           }));
    // Three warnings remain, so status 0.
    ExpectLint({
        "Sinario00.txt:12: warning: this line is the command @JMP, but it stands inside the @TXT block of line 11, "
        "which shows it to the player as text: is an @END missing above?",
        "Sinario00.txt:14: warning: there is no rule 'undefined-lable' to silence; did you mean 'undefined-label'?",
        "Sinario00.txt:15: warning: this zantera-lint line says neither \"ignore\" nor \"ignore-file\" before its "
        "rule names",
    });
}

// A name is judged once for all the lines that write it only when nothing
// was found: a finding silenced on one line is still made on the others.
TEST_F(LintTest, ANameWrittenOnManyLinesIsReportedOnEach) {
    // The ignore line covers only the next line that names the file, so the other two lines that
    // name the same missing effect keep their warnings.
    Write("Sinario00.txt", Crlf({
                               "@REM many",                               // 1
                               "@STE",                                    // 2
                               "@REM zantera-lint: ignore file-missing",  // 3
                               "@SEM gone.wav",                           // 4 silenced
                               "@SEM gone.wav",                           // 5
                               "@SEM gone.wav",                           // 6
                               "@TAG fin",                                // 7
                               "@JMP fin",                                // 8
                           }));
    // The same finding is repeated for each unsilenced line rather than given once for the name.
    ExpectLint({
        "Sinario00.txt:5: warning: effect file 'gone.wav' is missing; it would play as silence",
        "Sinario00.txt:6: warning: effect file 'gone.wav' is missing; it would play as silence",
    });
}

// Play runs on into a @SUB label without a call after @LST, and after a command-list pick returns
// to the @END. The second warning is placed at the @CMD. A sub body that runs into the next @SUB
// and shares its @RTN is within one call, so it is not reported.
TEST_F(LintTest, PlayThatRunsOnIntoASub) {
    Write("Sinario00.txt", Crlf({
                               "@REM end",              // 1
                               "@STE",                  // 2
                               "@STR",                  // 3
                               "@STX",                  // 4
                               "the end",               // 5
                               "@END",                  // 6
                               "@LST",                  // 7 play goes on after @LST
                               "@SUB helper",           // 8
                               "@FON 01",               // 9 a body that runs on into the next
                               "@SUB tail",             // 10 shares its @RTN: not reported
                               "@RTN",                  // 11
                               "@TAG menu",             // 12
                               "@CMD what?",            // 13
                               Sj("見る") + ",helper",  // 14
                               "@END",                  // 15 the pick returns here
                               "@SUB look",             // 16
                               "@GSB tail",             // 17
                               "@ESB",                  // 18
                           }));
    // The second warning ends with this text; the first one inserts a remark about @LST before it,
    // so it is spelt out whole.
    const std::string rest =
        " without a call: its @ESB or @RTN would find no call pending and the story would stop with an error; end "
        "these lines with @JMP (or a closing loop such as \"@TAG fin\" / \"@JMP fin\") or call the label with @GSB";
    ExpectLint({
        "Sinario00.txt:7: warning: after this line play runs on into the @SUB label 'helper' on line 8 without a "
        "call (@LST ends the game screen, not play): its @ESB or @RTN would find no call pending and the story would "
        "stop with an error; end these lines with @JMP (or a closing loop such as \"@TAG fin\" / \"@JMP fin\") or "
        "call the label with @GSB",
        "Sinario00.txt:13: warning: after this line play runs on into the @SUB label 'look' on line 16" + rest,
    });
}

// Continue begins Sinario01.txt with every flag clear and no items, so a test of a flag set only
// in the chapter before, or an item use without a @IIZ block in this file, is warned about. A flag
// set earlier in the same file counts.
TEST_F(LintTest, AChapterThatContinueBeginsHasNoFlagsAndNoItems) {
    Write("Sinario00.txt", Crlf({
                               "@REM start",          // 1
                               "@STE",                // 2
                               "@IIZ",                // 3
                               "key,Get,None,a key",  // 4
                               "@END",                // 5
                               "@FON 05",             // 6
                               "@SAV Sinario01.txt",  // 7
                               "@NXT Sinario01.txt",  // 8
                           }));
    Write("Sinario01.txt", Crlf({
                               "@REM chapter two",  // 1
                               "@FON 07",           // 2
                               "@FJP 05 opened",    // 3 set only in the chapter before
                               "@FJP 07 opened",    // 4 set here: fine
                               "@IGN key",          // 5 no @IIZ here
                               "@IVW 0",            // 6 once per file
                               "@TAG opened",       // 7
                               "@JMP opened",       // 8
                           }));
    ExpectLint({
        "Sinario01.txt:3: warning: @FJP tests flag 5, which this file never sets; Continue begins this file with "
        "every flag clear (the progress file keeps no flags), so a player who continues here has none and never "
        "takes the branch",
        "Sinario01.txt:5: warning: @IGN uses the item table, but this file has no @IIZ block of its own; Continue "
        "begins this file with no items (the progress file keeps none), so a player who continues here has none and "
        "the story would stop with an error",
    });
}

// The three bytes stay before the first line's "@STE", so the first line holds them and is no
// command.
TEST_F(LintTest, AByteOrderMarkIsNamed) {
    Write("Sinario00.txt", "\xEF\xBB\xBF" + Crlf({"@STE", "@TAG fin", "@JMP fin"}));
    // The first message explains the mark; the second is the usual error for a line that is no
    // command, with the mark as its reason.
    ExpectLint({
        "Sinario00.txt:1: warning: the file begins with a UTF-8 byte-order mark (bytes EF BB BF), which an editor "
        "writes before a file saved as UTF-8; the game reads it as part of the first line, so that line is no "
        "command and the story stops on it: save the file as Shift_JIS (code page 932) without it",
        "Sinario00.txt:1: error: this line is no command, not empty and not indented by four spaces: the story "
        "would stop here for good (the line begins with a UTF-8 byte-order mark, bytes EF BB BF, which the editor "
        "wrote before the first command: save the file as Shift_JIS, without it)",
    });
}

// Both names can exist at once only where letter case matters, as on the system running these
// tests. The game takes 'SINARIO00.TXT', so only that file's content is linted, and it draws
// nothing.
TEST_F(LintTest, TheFirstFileUnderTwoNames) {
    Write("SINARIO00.TXT", Crlf({"@STE", "@TAG fin", "@JMP fin"}));
    Write("sinario00.txt", Crlf({"@STE", "@TAG fin", "@JMP fin"}));
    ExpectLint({
        "SINARIO00.TXT: warning: the first scenario file is found only as Windows finds names: the game opens it "
        "for 'Sinario00.txt'; rename it so, so that it does not depend on that",
        "SINARIO00.TXT: warning: the first scenario file 'Sinario00.txt' matches several entries that differ only "
        "in letter case or encoding ('SINARIO00.TXT', 'sinario00.txt'); the game takes 'SINARIO00.TXT': keep only "
        "one",
    });
}

// No fixture here: the linter runs in the demo story's own folder, ZANTERA_DEMO_DIR, and must
// print nothing and exit with 0.
TEST(LintDemo, TheDemoStoryLintsClean) {
    const LintOutput out = RunLint(ZANTERA_DEMO_DIR);
    EXPECT_EQ(out.lines, std::vector<std::string>{});
    EXPECT_EQ(out.status, 0);
}

}  // namespace
