// Snapshots: taken at a wait, stored in a slot, put back; and files that
// must be refused whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "base/scenario_error.h"
#include "engine/slot_load.h"
#include "progress/snapshot_file.h"
#include "tests/support/story_fixture.h"

namespace zantera::testing {
namespace {

constexpr const char* kStoryId = "story-0123456789ab";

// The temporary files a slot writer has left in a folder.
int TemporaryFiles(const std::string& folder) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp") ++files;
    }
    return files;
}

// The parts of the story state a snapshot must bring back, side by side.
struct StateView {
    std::string scenario;
    std::int32_t line;
    int click, choice, depth;
    std::vector<std::int32_t> calls;
    std::array<std::uint8_t, kFlagCount> flags;
    std::array<ItemEntry, kItemCapacity> items;
    ItemEntry selected;
    ShownState shown;
    // The message, command list and roll the host was given last: a restore
    // shows them again.
    std::string hostMessage;
    RecordingHost::Told told;
    int waits;  // StoryWait: the click pointer and the pumping follow it
    bool operator==(const StateView&) const = default;
};

void PrintTo(const StateView& v, std::ostream* os) {
    *os << v.scenario << " line " << v.line << " gates " << v.click << v.choice << " depth " << v.depth << " message '"
        << v.hostMessage << "' told title '" << v.told.title << "' roll '" << v.told.roll << "' rows "
        << v.told.rows.size() << " list " << v.told.listEnabled << v.told.titleEnabled << " waits " << v.waits
        << " shown: screen " << int(v.shown.screen) << " menu " << v.shown.menuShown << " message '" << v.shown.message
        << "' portrait " << v.shown.portraitArea << "/" << v.shown.portrait << " sheet '" << v.shown.sheet
        << "' music '" << v.shown.music << "' " << v.shown.musicPlaying << " history " << v.shown.history.size()
        << " rows " << v.shown.rows.size() << v.shown.listEnabled << v.shown.titleEnabled;
}

StateView View(const Story& story, const RecordingHost& host) {
    return {story.State().ScenarioName,
            story.State().CurrentLine,
            story.State().ClickReceived,
            story.State().ChoiceMade,
            story.State().Calls.ReturnDepth(),
            story.State().Calls.Pending(),
            story.State().Flags,
            story.State().Items.Entries(),
            story.State().SelectedItem,
            story.Shown(),
            host.LastMessage(),
            host.told,
            static_cast<int>(story.Waits())};
}

class Snapshots : public StoryFixture {
protected:
    // Ends the wait the story is in: a click, or a pick of the first row.
    void GoOn() {
        if (story.State().ClickReceived == 0) Click();
        else story.ListBox1Click(0);
    }
    // What the story does from its wait to the next one (or its end).
    std::vector<std::string> PlayOn() {
        host.calls.clear();
        GoOn();
        Steps(500);
        return host.calls;
    }
    std::string Saved() {
        Snapshot s = story.CaptureSnapshot();
        s.storyId = kStoryId;
        return EncodeSnapshot(s);
    }
};

// Each story runs to the wait named, is saved there, plays on, is loaded
// back, and must then show and do exactly what it did the first time.
TEST_F(Snapshots, ARoundTripBringsBackEveryKindOfState) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // Sinario00.txt, then Sinario01.txt
        int waitsBefore;                 // waits passed before the save
    } cases[] = {
        {"in a sub, with items and a pick",
         {Lines({"@STE",
                 "@IIZ",
                 "key,Get,None,an old key",
                 "lamp,None,None,a lamp",
                 "@END",
                 "@ITM",
                 "@FON 07",
                 "@GSB look",
                 "@TXT 0000004",
                 "after",
                 "@END",
                 "@JMP look",
                 "@SUB look",
                 "@IGG lamp",
                 "@TXT 0000002",
                 "in the sub",
                 "second line",
                 "@END",
                 "@ISS 0000003",
                 "@ESB"})},
         0},
        {"at a choice inside a sub",
         {Lines({"@STE",   "@GSB outer", "@TXT 1", "done",   "@END",   "@SUB outer", "@CMD what now",
                 "look,a", "leave,b",    "@END",   "@ESB",   "@SUB a", "@TXT 5",     "looked",
                 "@END",   "@ESB",       "@SUB b", "@TXT 6", "left",   "@END",       "@ESB"})},
         0},
        {"after a staff roll",
         {Lines({"@STR", "@STX", "roll header", "STAFF", "@END", "@STE", "@TXT 0000009", "after the roll", "@END",
                 "@TXT 0000008", "again", "@END"})},
         0},
        {"on the staff-roll screen after the end box",
         {Lines({"@STR", "@STX", "page one", "@END", "@LST", "@TXT 3", "after the end", "@END", "@TXT 4", "more",
                 "@END"})},
         0},
        {"after @NXT, with flags and music",
         {Lines({"@STE", "@FON 03", "@BGM town.mid", "@BL1 sheet.bmp", "@BG1 4", "@TXT 1", "first file", "@END",
                 "@NXT Sinario01.txt"}),
          Lines({"@REM second", "@FON 44", "@CMD where", "north,n", "south,s", "@END", "@SUB n", "@TXT 2", "north",
                 "@END", "@ESB", "@SUB s", "@TXT 3", "south", "@END", "@ESB"})},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("Sinario00.txt", c.files[0]);
        if (c.files.size() > 1) Write("Sinario01.txt", c.files[1]);
        RecordingHost host;  // a window and a story of their own for each case
        Story s(host, dir_.string());
        auto steps = [&] {
            for (int i = 0;
                 i < 500 && host.timer2 && s.State().ClickReceived == 1 && s.State().ChoiceMade == 1 && !s.IsStuck();
                 ++i)
                Tick(s, host);
        };
        auto goOn = [&] {
            if (s.State().ClickReceived == 0) s.MouseDown(MouseButton::Left);
            else s.ListBox1Click(0);
        };
        host.itemAnswers = {std::string("key")};
        s.BeginGame("Sinario00.txt");
        steps();
        for (int i = 0; i < c.waitsBefore; ++i) {
            goOn();
            steps();
        }
        ASSERT_TRUE(s.AtPlayerWait());
        Snapshot taken = s.CaptureSnapshot();
        taken.storyId = kStoryId;
        const std::string bytes = EncodeSnapshot(taken);
        const StateView before = View(s, host);

        host.calls.clear();
        goOn();
        steps();
        const std::vector<std::string> firstPlay = host.calls;
        ASSERT_FALSE(firstPlay.empty());
        ASSERT_NE(View(s, host), before) << "playing on must change something";

        EXPECT_TRUE(s.RestoreSnapshot(DecodeSnapshot(bytes, kStoryId)).empty());
        EXPECT_EQ(View(s, host), before);
        Snapshot again = s.CaptureSnapshot();
        again.storyId = kStoryId;
        EXPECT_EQ(EncodeSnapshot(again), bytes) << "a loaded game saves as the same snapshot";

        host.calls.clear();
        goOn();
        steps();
        EXPECT_EQ(host.calls, firstPlay) << "the story goes on as it did";
    }
}

TEST_F(Snapshots, LoadsFromTheTitleScreenIntoAStoryThatNeverBegan) {
    Start(Lines({"@STE", "@FON 12", "@TXT 0000007", "hello", "@END", "@TXT 2", "next", "@END"}));
    Steps(50);
    const std::string bytes = Saved();
    const StateView before = View(story, host);

    RecordingHost otherHost;
    Story other(otherHost, dir_.string());
    EXPECT_TRUE(other.RestoreSnapshot(DecodeSnapshot(bytes, kStoryId)).empty());
    EXPECT_EQ(otherHost.CallsStartingWith("game-begun").size(), 1u);
    EXPECT_EQ(otherHost.CallsStartingWith("screen:game").size(), 1u);
    EXPECT_EQ(otherHost.CallsStartingWith("portrait:7").size(), 1u);
    EXPECT_EQ(View(other, otherHost), before);
    EXPECT_TRUE(otherHost.timer2);
    other.MouseDown(MouseButton::Left);
    for (int i = 0; i < 10 && other.State().ClickReceived == 1; ++i) Tick(other, otherHost);
    EXPECT_EQ(other.Shown().message, "\nnext\n");
}

TEST_F(Snapshots, HistoryKeepsTheLastTwoHundredMessagesWithTheirPortraits) {
    Start(Lines({"@STE", "@TAG loop", "@TXT 0000005", "message", "@END", "@IVW 6", "@JMP loop"}));
    for (int i = 0; i < 250; ++i) {
        Steps(20);
        Click();
    }
    Steps(20);
    const auto& history = story.Shown().history;
    ASSERT_EQ(history.size(), kHistoryCapacity);
    EXPECT_EQ(history.back(), (HistoryEntry{"\nmessage\n", 5}));
    EXPECT_EQ(history[history.size() - 2].portrait, 6);
    EXPECT_NE(history[history.size() - 2].text.find("\n"), std::string::npos);
    const std::string bytes = Saved();
    Click();
    Steps(20);
    ASSERT_NE(story.Shown().history.back(), (HistoryEntry{"\nmessage\n", 5}));
    story.RestoreSnapshot(DecodeSnapshot(bytes, kStoryId));
    EXPECT_EQ(story.Shown().history.back(), (HistoryEntry{"\nmessage\n", 5})) << "the history is part of a snapshot";
    EXPECT_EQ(story.Shown().history.size(), kHistoryCapacity);
}

TEST_F(Snapshots, AChangedScenarioFileStillLoadsWithAWarning) {
    Start(Lines({"@STE", "@TXT 0", "one", "@END", "@TXT 0", "two", "@END"}));
    Steps(20);
    const std::string bytes = Saved();
    Write("Sinario00.txt", Lines({"@STE", "@TXT 0", "one, edited", "@END", "@TXT 0", "two", "@END"}));
    const std::vector<std::string> warnings = story.RestoreSnapshot(DecodeSnapshot(bytes, kStoryId));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Sinario00.txt' has changed"), std::string::npos) << warnings[0];
    Click();
    Steps(20);
    EXPECT_EQ(story.Shown().message, "\ntwo\n");
}

TEST_F(Snapshots, ATakenSnapshotNeedsAWait) {
    EXPECT_THROW(story.CaptureSnapshot(), ScenarioError) << "no game";
    Start(Lines({"@STE", "@FON 1", "@TXT 0", "x", "@END"}));
    EXPECT_THROW(story.CaptureSnapshot(), ScenarioError) << "running";
    Steps(20);
    EXPECT_NO_THROW(story.CaptureSnapshot());
}

// A refused file or a load that cannot be completed leaves the running
// game exactly as it was.
TEST_F(Snapshots, DamagedForeignAndUnloadableSnapshotsChangeNothing) {
    Write("sheet.bmp", "");
    Start(Lines({"@STE", "@BL1 sheet.bmp", "@FON 2", "@TXT 0000001", "saved here", "@END", "@FON 3", "@TXT 2", "later",
                 "@END"}));
    Steps(20);
    const std::string good = Saved();
    Click();
    Steps(20);
    const StateView now = View(story, host);
    const std::size_t callsNow = host.calls.size();

    Snapshot other = DecodeSnapshot(good, kStoryId);
    other.storyId = "another-story-000000000000";
    std::string newer = good;
    newer[4] = 2;
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a Zantera snapshot"},
        {"garbage", std::string(3000, '\x5a'), "not a Zantera snapshot"},
        {"truncated to its header", good.substr(0, 40), "damaged or incomplete"},
        {"truncated by one byte", good.substr(0, good.size() - 1), "damaged or incomplete"},
        {"one byte changed", flipped, "damaged or incomplete"},
        {"a byte too many", good + "x", "damaged or incomplete"},
        {"another version", newer, "format 2"},
        {"another story", EncodeSnapshot(other), "another story"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir_ / "slot-4.zsav", std::ios::binary | std::ios::trunc) << c.bytes;
        try {
            story.RestoreSnapshot(ReadSlot(dir_.string(), 4, kStoryId));
            ADD_FAILURE() << "loaded";
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("slot-4.zsav"), std::string::npos) << e.what();
        }
        EXPECT_EQ(View(story, host), now);
    }
    // Every shorter piece of a good file is refused.
    for (std::size_t n = 0; n < good.size(); n += 97)
        EXPECT_THROW(DecodeSnapshot(good.substr(0, n), kStoryId), ScenarioError);

    // Valid files whose story can no longer be set up.
    host.fileExists = [](const std::string& f) { return f != "sheet.bmp"; };
    EXPECT_THROW(story.RestoreSnapshot(DecodeSnapshot(good, kStoryId)), std::exception) << "the sheet is gone";
    std::filesystem::remove(dir_ / "Sinario00.txt");
    EXPECT_THROW(story.RestoreSnapshot(DecodeSnapshot(good, kStoryId)), ScenarioError) << "the scenario is gone";
    EXPECT_EQ(View(story, host), now);
    EXPECT_EQ(host.calls.size(), callsNow) << "nothing was asked of the window";
    EXPECT_THROW(ReadSlot(dir_.string(), 9, kStoryId), ScenarioError) << "an empty slot";
}

TEST_F(Snapshots, ScenePixelsAreCheckedAgainstThePictureArea) {
    Start(Lines({"@STE", "@TXT 0", "x", "@END"}));
    Steps(20);
    Snapshot s = story.CaptureSnapshot();
    s.storyId = kStoryId;
    s.scene = ScenePixels{2, 1, {1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(DecodeSnapshot(EncodeSnapshot(s), kStoryId).scene->rgb, s.scene->rgb);
    s.scene = ScenePixels{441, 1, std::vector<std::uint8_t>(441 * 3)};
    EXPECT_THROW(DecodeSnapshot(EncodeSnapshot(s), kStoryId), ScenarioError);
}

TEST_F(Snapshots, SlotSummariesShowWhatTheSlotScreenShows) {
    Start(Lines(
        {"@STE", "@TXT 0", "", "first line", "second", "@END", "@CMD which way", "left,a", "@END", "@SUB a", "@ESB"}));
    Steps(20);
    const std::string data = (dir_ / "data").string();
    Snapshot s = story.CaptureSnapshot();
    s.storyId = kStoryId;
    s.savedAt = 1'700'000'000;
    s.scene = ScenePixels{2, 1, {1, 2, 3, 4, 5, 6}};
    WriteSlot(data, 3, s);
    SlotSummary summary = PeekSlot(data, 3, kStoryId);
    EXPECT_TRUE(summary.present && summary.readable);
    EXPECT_EQ(summary.savedAt, 1'700'000'000);
    EXPECT_EQ(summary.caption, "first line") << "at a message: its first line with anything on it";
    EXPECT_EQ(summary.scenarioName, "Sinario00.txt");
    ASSERT_TRUE(summary.scene.has_value());
    EXPECT_EQ(summary.scene->rgb, s.scene->rgb);
    // At a choice the command list's title says where the game stood.
    GoOn();
    Steps(20);
    ASSERT_EQ(story.State().ChoiceMade, 0);
    Snapshot atChoice = story.CaptureSnapshot();
    atChoice.storyId = kStoryId;
    WriteSlot(data, 2, atChoice);
    summary = PeekSlot(data, 2, kStoryId);
    EXPECT_EQ(summary.caption, "which way");
    EXPECT_FALSE(summary.scene.has_value());
    // Empty, damaged, another story's: only a slot that would load is readable.
    EXPECT_FALSE(PeekSlot(data, 4, kStoryId).present);
    std::ofstream(dir_ / "data" / "slot-5.zsav") << "junk";
    summary = PeekSlot(data, 5, kStoryId);
    EXPECT_TRUE(summary.present);
    EXPECT_FALSE(summary.readable);
    EXPECT_NE(summary.problem.find("slot-5.zsav"), std::string::npos) << summary.problem;
    summary = PeekSlot(data, 3, "another-story");
    EXPECT_TRUE(summary.present);
    EXPECT_FALSE(summary.readable);
    EXPECT_NE(summary.problem.find("another story"), std::string::npos) << summary.problem;
    EXPECT_THROW(WriteSlot(data, 11, s), ScenarioError);
}

// A process killed while it writes a slot, at many moments: the slot holds
// one whole snapshot, the earlier or the new one, and at most one
// temporary file is left.
TEST_F(Snapshots, AKillDuringAWriteLeavesTheEarlierSlotWhole) {
    Start(Lines({"@STE", "@TXT 0", "x", "@END"}));
    Steps(20);
    Snapshot earlier = story.CaptureSnapshot();
    earlier.storyId = kStoryId;
    Snapshot later = earlier;
    later.scene = ScenePixels{440, 280, std::vector<std::uint8_t>(440 * 280 * 3, 0x7f)};
    later.shown.message = "later";
    const std::string data = (dir_ / "data").string();
    WriteSlot(data, 1, earlier);
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                WriteSlot(data, 1, later);
                WriteSlot(data, 1, earlier);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(300 + round * 397 % 5000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const Snapshot read = ReadSlot(data, 1, kStoryId);
        EXPECT_TRUE(read.shown.message == "later" || read.shown.message == earlier.shown.message);
        EXPECT_LE(TemporaryFiles(data), 1) << "at most one temporary file";
    }
}

// A slot whose scenario file has gone since the save: the error names the
// slot the player chose and its file, then the file that is missing.
TEST_F(Snapshots, ASlotThatCannotBePutInPlaceIsNamed) {
    Write("Chapter2.txt", Lines({"@REM", "@TXT 0", "x", "@END"}));
    Start(Lines({"@REM", "@NXT Chapter2.txt"}));
    Steps(20);
    Snapshot s = story.CaptureSnapshot();
    s.storyId = kStoryId;
    const std::string data = (dir_ / "data").string();
    WriteSlot(data, 7, s);
    std::filesystem::remove(dir_ / "Chapter2.txt");
    try {
        LoadSlot(story, data, 7, kStoryId);
        FAIL() << "loaded";
    } catch (const ScenarioError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind(
                "Cannot load the snapshot '" + SlotPath(data, 7) + "' (slot 7): Cannot open file 'Chapter2.txt'", 0),
            0u)
            << e.what();
    }
}

// Two games saving into one data folder at once, each into slots of its
// own: every save is reported truly, lands whole in its own slot, and no
// temporary file is left. They once shared one temporary name, so saves
// landed in the other game's slot or failed with a wrong error.
TEST_F(Snapshots, TwoGamesSavingAtOnceEachSaveInItsOwnSlot) {
    Start(Lines({"@STE", "@TXT 0", "x", "@END"}));
    Steps(20);
    Snapshot base = story.CaptureSnapshot();
    base.storyId = kStoryId;
    base.scene = ScenePixels{440, 280, std::vector<std::uint8_t>(440 * 280 * 3, 0x40)};
    const std::string data = (dir_ / "data").string();
    std::vector<pid_t> games;
    for (const char* name : {"first", "second"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Snapshot mine = base;
            mine.shown.message = name;
            const int firstSlot = name[0] == 'f' ? 1 : 6;
            try {
                for (int round = 0; round < 40; ++round) WriteSlot(data, firstSlot + round % 5, mine);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        games.push_back(child);
    }
    for (const pid_t game : games) {
        int status = 0;
        ::waitpid(game, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(ReadSlot(data, slot, kStoryId).shown.message, slot <= 5 ? "first" : "second");
    }
    EXPECT_EQ(TemporaryFiles(data), 0);
}

// Links and pipes planted where the writer puts its files: it neither
// writes through a link nor waits on a pipe.
TEST_F(Snapshots, ASaveNeverFollowsALinkNorWaitsOnAPipe) {
    Start(Lines({"@STE", "@TXT 0", "x", "@END"}));
    Steps(20);
    Snapshot s = story.CaptureSnapshot();
    s.storyId = kStoryId;
    const std::filesystem::path data = dir_ / "data";
    const std::filesystem::path target = dir_ / "target";
    std::filesystem::create_directories(data);
    std::ofstream(target) << "keep";
    // The names this and earlier versions gave their temporary files.
    std::filesystem::create_symlink(target, data / "slot.zsav.tmp");
    std::filesystem::create_symlink(target, data / "slot-2.zsav.1-0.tmp");
    ASSERT_EQ(::mkfifo((data / "slot-2.zsav.2-0.tmp").c_str(), 0600), 0);
    WriteSlot(data.string(), 2, s);
    EXPECT_EQ(ReadSlot(data.string(), 2, kStoryId).shown.message, s.shown.message);
    EXPECT_EQ(TemporaryFiles(data.string()), 0);
    std::ifstream in(target);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");

    // A link or a pipe as the lock: an error naming it, the slot as it was.
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a link");
        std::filesystem::remove(data / "slots.lock");
        if (pipe) {
            ASSERT_EQ(::mkfifo((data / "slots.lock").c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(dir_ / "elsewhere", data / "slots.lock");
        }
        Snapshot other = s;
        other.shown.message = "other";
        try {
            WriteSlot(data.string(), 2, other);
            ADD_FAILURE() << "saved";
        } catch (const ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find("slot-2.zsav"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(dir_ / "elsewhere"));
        EXPECT_EQ(ReadSlot(data.string(), 2, kStoryId).shown.message, s.shown.message);
    }
}

// Writer and reader share one limit: a snapshot the reader would refuse is
// refused before anything is written, and the slot keeps what it held.
TEST_F(Snapshots, ASnapshotTooLargeToReadIsNeverWritten) {
    Start(Lines({"@STE", "@TXT 0", "x", "@END"}));
    Steps(20);
    Snapshot s = story.CaptureSnapshot();
    s.storyId = kStoryId;
    const std::string data = (dir_ / "data").string();
    WriteSlot(data, 1, s);
    Snapshot huge = s;
    huge.shown.message.assign(kMaxSnapshotBytes, 'x');
    try {
        WriteSlot(data, 1, huge);
        ADD_FAILURE() << "saved";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("more than a snapshot may hold (64 MiB); nothing was saved"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ReadSlot(data, 1, kStoryId).shown.message, s.shown.message);
    EXPECT_EQ(TemporaryFiles(data), 0);
    // A file just over the limit is refused by its size.
    std::filesystem::resize_file(SlotPath(data, 1), kMaxSnapshotBytes + 1);
    try {
        ReadSlot(data, 1, kStoryId);
        ADD_FAILURE() << "read";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("it holds 67108865 bytes, more than a snapshot may hold (64 MiB)"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace zantera::testing
