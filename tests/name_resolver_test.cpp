// Finding the files a story names in a folder made on Windows, and where the
// progress file of a story lives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "progress/progress_file.h"
#include "progress/progress_place.h"
#include "tests/support/sjis.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

namespace fs = std::filesystem;

// Each test starts from a story folder that holds names differing only in letter case, character
// width, code page or a trailing blank. The cases can then tell a byte-for-byte match from one
// found only by folding.
class Names : public StoryFixture {
protected:
    void SetUp() override {
        // Cached listings are dropped before the files are written, so a listing kept from an
        // earlier test cannot hide them.
        ForgetFolderListings();
        // As an unpacker leaves a story written on Windows.
        fs::create_directories(dir_ / "Pics" / "Night");
        // The three spellings of same.txt let a folded lookup show which of several equal names it
        // picks. The trailing blank in "blank.wav " stays part of the file's name.
        for (const std::string& name : {
                 std::string("BG01.BMP"),
                 std::string("Pics/GATE.BMP"),
                 std::string("Pics/Night/Moon.png"),
                 Sj("門.BMP"),           // code page 932 bytes
                 std::string("夜.bmp"),  // UTF-8
                 Sj("ＡＢＣ.bmp"),
                 Sj("Ωmega.bmp"),
                 Sj("Жук.bmp"),
                 std::string("same.txt"),
                 std::string("SAME.TXT"),
                 std::string("Same.txt"),
                 std::string("blank.wav "),
             }) {
            Write(name, "x");
        }
    }
    // A miss becomes "<missing>", so the case table compares a single string whether or not a file
    // was found. r.path is read only when something matched.
    static std::string Resolve(const std::string& written) {
        const ResolvedName r = ResolveName(written);
        return r.match == NameMatch::Missing ? "<missing>" : r.path;
    }
};

TEST_F(Names, ResolveAsWindowsWould) {
    // The folder's own name builds a path that climbs out through ".." and comes back in.
    const std::string parent = dir_.filename().string();
    // Each case holds the name as a script writes it, the path expected relative to the story
    // folder, and how it matched. For example, "pics\\gate.bmp" reads the backslash as a
    // separator, folds "pics" to "Pics" and "gate.bmp" to "GATE.BMP", and gives Folded
    // "Pics/GATE.BMP". The last case is ten bytes with a NUL inside, and it must not stop at
    // "bg01.bmp".
    struct Case {
        std::string written;
        std::string path;
        NameMatch match;
    } cases[] = {
        {"BG01.BMP", "BG01.BMP", NameMatch::Exact},
        {"bg01.bmp", "BG01.BMP", NameMatch::Folded},
        {"pics\\gate.bmp", "Pics/GATE.BMP", NameMatch::Folded},
        {"PICS/night\\MOON.PNG", "Pics/Night/Moon.png", NameMatch::Folded},
        {".\\pics\\.\\\\gate.bmp", "Pics/GATE.BMP", NameMatch::Folded},
        {"nowhere\\..\\bg01.bmp", "BG01.BMP", NameMatch::Folded},  // ".." taken from the text first
        {"..\\" + parent + "\\Bg01.Bmp", "../" + parent + "/BG01.BMP", NameMatch::Folded},
        {Sj("門.bmp"), Sj("門.BMP"), NameMatch::Folded},
        {Sj("夜.BMP"), "夜.bmp", NameMatch::Folded},
        {Sj("ａｂｃ.BMP"), Sj("ＡＢＣ.bmp"), NameMatch::Folded},
        {Sj("ωMEGA.bmp"), Sj("Ωmega.bmp"), NameMatch::Folded},
        {Sj("жУК.BMP"), Sj("Жук.bmp"), NameMatch::Folded},
        {"same.txt", "same.txt", NameMatch::Exact},
        {"sAME.txt", "SAME.TXT", NameMatch::Folded},  // the first in byte order
        {"blank.wav ", "blank.wav ", NameMatch::Exact},
        {"BLANK.WAV ", "blank.wav ", NameMatch::Folded},
        {"BLANK.WAV", "<missing>", NameMatch::Missing},  // a blank is part of the name
        {"gate.bmp", "<missing>", NameMatch::Missing},
        {"", "<missing>", NameMatch::Missing},
        {std::string("bg01.bmp\0x", 10), "<missing>", NameMatch::Missing},
    };
    for (const Case& c : cases) {
        const ResolvedName r = ResolveName(c.written);
        EXPECT_EQ(Resolve(c.written), c.path) << c.written;
        EXPECT_EQ(r.match, c.match) << c.written;
    }
    // The path took "SAME.TXT", the first in byte order. The other folded matches follow in byte
    // order too: "Same.txt" before "same.txt", since 'S' sorts below 's'.
    EXPECT_EQ(ResolveName("sAME.txt").alsoMatching, (std::vector<std::string>{"Same.txt", "same.txt"}));
}

TEST_F(Names, ResolveAgainstAnotherFolder) {
    const fs::path elsewhere = MakeDir();
    std::ofstream(elsewhere / "Zantel.INI") << "[Game]\n";
    // With a folder given, path joins that folder to the name on disk, and found holds that name
    // alone.
    const ResolvedName r = ResolveName("zantel.ini", elsewhere.string());
    EXPECT_EQ(r.match, NameMatch::Folded);
    EXPECT_EQ(r.path, (elsewhere / "Zantel.INI").string());
    EXPECT_EQ(r.found, "Zantel.INI");
    // An empty folder means the current folder, which does not hold the file.
    EXPECT_EQ(ResolveName("ZANTEL.INI", "").match, NameMatch::Missing) << "the current folder is another one";
    fs::remove_all(elsewhere);
}

TEST_F(Names, AFileThatAppearsDuringPlayIsFound) {
    // This miss lists and caches the folder. The later lookups must still see files written
    // afterwards, so a miss or a remembered answer cannot simply be trusted.
    EXPECT_EQ(Resolve("late.BMP"), "<missing>");  // the folder is listed and cached now
    Write("Late.bmp", "x");
    EXPECT_EQ(Resolve("late.BMP"), "Late.bmp");
    fs::remove(dir_ / "Late.bmp");
    Write("LATE.bmp", "x");
    // Late.bmp was found and then removed, so the remembered answer must give way to LATE.bmp.
    EXPECT_EQ(Resolve("late.BMP"), "LATE.bmp") << "a name found earlier and since gone";
}

TEST_F(Names, HintsForNamesThatDoNotResolve) {
    // The hint names the first part that failed. A missing folder is named by itself. A missing
    // file names the folder searched and the near names in it. A name with nothing near gives an
    // empty hint.
    EXPECT_EQ(MissingNameHint("pic\\gate.bmp"), " (no folder 'pic' in any letter case)");
    EXPECT_EQ(MissingNameHint("pics\\gates.bmp"),
              " (no file of that name in 'Pics' in any letter case; near names: 'GATE.BMP')");
    EXPECT_EQ(MissingNameHint("bg01.png"), " (no file of that name in any letter case; near names: 'BG01.BMP')");
    EXPECT_EQ(MissingNameHint("unrelated-name.ogg"), "");
}

// The game and the linter both hold a music file named as MIDI to the MIDI
// limit, so the two must read the name alike.
TEST(MidiNames, TheExtensionInAnyLetterCaseAndNothingElse) {
    const struct {
        const char* name;
        bool midi;
    } cases[] = {
        {"theme.mid", true},         {"THEME.MID", true},  {"music\\Theme.Midi", true},
        {"old.rmi", true},           {"theme.mp3", false}, {"theme", false},
        {"theme.mid.ogg", false},    {"theme.mi", false},  {"theme.midx", false},
        {"music.mid\\theme", false}, {"theme.", false},
    };
    // Only the last extension counts, in any case: "theme.mid.ogg" is not MIDI, and
    // "music.mid\\theme" carries its extension on a folder, not the file.
    for (const auto& c : cases) EXPECT_EQ(HasMidiName(c.name), c.midi) << c.name;
}

// ---------------------------------------------------------------- the progress file's place

class ProgressPlaces : public StoryFixture {
protected:
    // Every test gets a fresh data folder through XDG_DATA_HOME. The earlier value is remembered
    // so the destructor can put it back.
    ProgressPlaces() : data_(MakeDir()) {
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old) oldData_ = old;
        ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
    }
    ~ProgressPlaces() override {
        // An empty oldData_ means the variable was unset before, so it is unset again rather than
        // set to an empty string.
        if (oldData_) ::setenv("XDG_DATA_HOME", oldData_->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        fs::remove_all(data_);
    }
    fs::path data_;
    std::optional<std::string> oldData_;
};

TEST_F(ProgressPlaces, AWritableStoryKeepsItsProgressInItsFolder) {
    const ProgressPlace place = ProgressPlaceForStory(dir_.string());
    // A folder the player can write is its own place, with no seed folder to read from.
    EXPECT_EQ(place.directory, dir_.string());
    EXPECT_TRUE(place.seedDirectory.empty());
}

TEST_F(ProgressPlaces, TheDataFolderIsNamedAfterTheStoryFolder) {
    const std::string id = StoryId(dir_.string());
    const std::string name = dir_.filename().string();
    // The id is the folder name, a '-' and twelve lower-case hex digits, so it is 13 characters
    // longer than the name. For example, "story" gives "story-0123456789ab".
    ASSERT_EQ(id.size(), name.size() + 13);
    EXPECT_EQ(id.substr(0, name.size() + 1), name + "-");
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef", name.size() + 1), std::string::npos);
    // A trailing "/." must not change the id, so it depends on the folder and not on how its path
    // is spelled.
    EXPECT_EQ(StoryId(dir_.string() + "/."), id) << "one folder, one id";
    EXPECT_NE(StoryId(MakeDir().string()), id);
    // The story's data folder is $XDG_DATA_HOME/zantera/<id>.
    EXPECT_EQ(StoryDataDirectory(dir_.string()), data_.string() + "/zantera/" + id);
}

// A story folder the player cannot write: its progress file (copied from a
// Windows machine, in upper case, holding a code page 932 value) is read
// until the first save, which goes to the data folder and keeps its keys.
TEST_F(ProgressPlaces, ASeededPlaceReadsTheStoryFileThenWritesTheDataFolder) {
    Write("ZANTEL.INI", "[Keep]\r\nA=1\r\n[Game]\r\nNext=" + Sj("第二章.txt") + "\r\n");
    const fs::path target = data_ / "zantera" / "story-0123456789ab";
    // directory is the data folder, not yet created. seedDirectory is the read-only story folder
    // the first read falls back to.
    const ProgressPlace place{target.string(), dir_.string()};
    EXPECT_EQ(ReadProgress(place), Sj("第二章.txt"));
    WriteProgress(place, "Sinario03.txt");
    EXPECT_EQ(Read("ZANTEL.INI"), "[Keep]\r\nA=1\r\n[Game]\r\nNext=" + Sj("第二章.txt") + "\r\n") << "untouched";
    std::ifstream in(target / "Zantel.ini", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The save keeps every key it read, keeps the CRLF line ends and changes only Next. It writes
    // the file under the name Zantel.ini, whatever case the seed's name had.
    EXPECT_EQ(written, "[Keep]\r\nA=1\r\n[Game]\r\nNext=Sinario03.txt\r\n");
    EXPECT_EQ(ReadProgress(place), "Sinario03.txt") << "the data folder's file wins once it exists";
    // The data folder is made readable and writable by its owner alone.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
}  // namespace zantera::testing
