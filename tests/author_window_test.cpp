// The author's loop in the window: Ctrl+R reloads the running scenario file
// in place, keeping what the screen and the speakers hold; the title bar
// names the file and line; a game begins at a file and a label; and the
// command line that asks for these.
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "probe/audio_probe.h"
#include "screen/access_key_label.h"
#include "screen/command_line.h"
#include "screen/picture_view.h"
#include "tests/support/sjis.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class AuthorMode : public WindowTest {
protected:
    void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Write(name, text);
    }
    void Reload() {
        QTest::keyClick(form_.get(), Qt::Key_R, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    void WriteScene() {
        QImage scene(440, 280, QImage::Format_RGB32);
        scene.fill(qRgb(200, 40, 40));
        ASSERT_TRUE(scene.save(QString::fromStdString(gameDir_.path().toStdString() + "/scene.bmp"), "BMP"));
    }
};

const std::vector<std::string> kStory = {
    "@STE",            // 1
    "@BGS scene.bmp",  // 2
    "@BGM tune.mid",   // 3
    "@FON 04",         // 4
    "@GSB talk",       // 5
    "@JMP after",      // 6
    "@TAG after",      // 7
    "@TXT 0000001",    // 8
    "the old ending",  // 9
    "@END",            // 10
    "@TAG stay",       // 11
    "@JMP stay",       // 12
    "@SUB talk",       // 13
    "@TXT 0000002",    // 14
    "inside the sub",  // 15
    "@END",            // 16
    "@ESB",            // 17
};

TEST_F(AuthorMode, CtrlRReloadsInPlaceKeepingWhatIsShownAndPlayed) {
    WriteScene();
    Write("tune.mid", probe::OneNoteMidi(0, 60, 30.0, 30.0));
    form_->SetAuthorMode(true);
    Start(kStory);
    ASSERT_TRUE(RunUntilWaiting());
    TForm1& f = *form_;
    ASSERT_EQ(f.Label1->text(), U("\ninside the sub\n"));
    EXPECT_EQ(f.windowTitle(), U("ザンテラ  [Sinario00.txt:17]")) << "the line after the message, as an editor counts";

    const QImage sceneBefore = f.Image1->grab().toImage();
    const QImage portraitBefore = f.Image2->grab().toImage();
    ASSERT_TRUE(f.MusicIsPlaying());

    std::vector<std::string> edited = kStory;
    edited[8] = "the new ending";
    WriteLines("Sinario00.txt", edited);
    Reload();

    const Story& s = f.story();
    EXPECT_EQ(s.State().Scenario->LineAt(8), "the new ending");
    EXPECT_EQ(s.State().CurrentLine, 16);
    EXPECT_EQ(s.State().ClickReceived, 0) << "still waiting for the click";
    EXPECT_EQ(s.State().Flags[4], 1);
    EXPECT_EQ(s.State().Calls.ReturnDepth(), 1);
    EXPECT_EQ(f.Label1->text(), U("\ninside the sub\n"));
    EXPECT_EQ(f.Image1->grab().toImage(), sceneBefore);
    EXPECT_EQ(f.Image2->grab().toImage(), portraitBefore);
    EXPECT_TRUE(f.MusicIsPlaying());

    // The click goes on: the sub returns, and the edited message shows.
    PressAt({100, 100});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(f.Label1->text(), U("\nthe new ending\n"));
    EXPECT_EQ(f.windowTitle(), U("ザンテラ  [Sinario00.txt:11]"));
}

TEST_F(AuthorMode, AFileThatNoLongerLoadsIsRefusedWithTheErrorBox) {
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    form_->SetAuthorMode(true);
    Start(
        {"@STE", "@FON 02", "@TXT 0000001", "kept", "@END", "@TXT 0000002", "next", "@END", "@TAG stay", "@JMP stay"});
    ASSERT_TRUE(RunUntilWaiting());
    std::string tooMany;
    for (int i = 0; i < 601; ++i) tooMany += "@TAG t" + std::to_string(i) + "\r\n";
    Write("Sinario00.txt", tooMany);
    Reload();
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("601 @TAG lines"))) << watcher.Seen()[0].text.toStdString();
    EXPECT_EQ(watcher.Seen()[0].icon, QMessageBox::Critical);
    const Story& s = form_->story();
    EXPECT_EQ(s.State().Scenario->LineAt(3), "kept");
    EXPECT_EQ(s.State().CurrentLine, 5);
    // The story goes on as it was.
    PressAt({100, 100});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(form_->Label1->text(), U("\nnext\n"));
}

TEST_F(AuthorMode, AStoryStoppedByAnErrorGoesOnOnceTheLineIsMended) {
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    form_->SetAuthorMode(true);
    Start({"@STE", "@JMP nowhere", "@TAG there", "@TXT 0000001", "mended", "@END"});
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    ASSERT_FALSE(form_->Timer2->isActive()) << "stopped";
    WriteLines("Sinario00.txt", {"@STE", "@JMP there", "@TAG there", "@TXT 0000001", "mended", "@END"});
    Reload();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(form_->Label1->text(), U("\nmended\n"));
}

TEST_F(AuthorMode, WithoutAuthorModeCtrlRAndTheTitleAreThePlayers) {
    Start({"@STE", "@TXT 0000001", "as written", "@END", "@TAG stay", "@JMP stay"});
    ASSERT_TRUE(RunUntilWaiting());
    WriteLines("Sinario00.txt", {"@STE", "@TXT 0000001", "edited", "@END", "@TAG stay", "@JMP stay"});
    Reload();
    EXPECT_EQ(form_->story().State().Scenario->LineAt(2), "as written");
    EXPECT_EQ(form_->windowTitle(), U("ザンテラ"));
}

TEST_F(AuthorMode, AGameBegunAtAFileAndALabel) {
    WriteLines("Sinario00.txt", {"@STR", "@STE"});
    // Named on disk in UTF-8, by the story in code page 932: found all the same.
    WriteLines("第二章.txt",
               {"@REM", "@FON 09", "@TAG " + Sj("中盤"), "@TXT 0000001", "middle", "@END", "@TAG stay", "@JMP stay"});
    form_->SetAuthorMode(true);
    form_->StartAt(Sj("第二章.txt"), Sj("中盤"));
    ASSERT_TRUE(RunUntilWaiting());
    TForm1& f = *form_;
    EXPECT_EQ(f.Label1->text(), U("\nmiddle\n"));
    EXPECT_TRUE(f.Label1->isVisible()) << "the game screen is shown";
    EXPECT_FALSE(f.Image3->isVisible());
    EXPECT_EQ(f.story().State().Flags[9], 0);
    EXPECT_EQ(f.windowTitle(), U("ザンテラ  [第二章.txt:7]"));
}

TEST_F(AuthorMode, ABeginningThatIsNotThereLeavesTheTitleScreen) {
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    WriteLines("Sinario01.txt", {"@TAG here"});
    form_->StartAt("Sinario01.txt", "there");
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("there is no @TAG label 'there' in 'Sinario01.txt'")));
    EXPECT_TRUE(form_->Image3->isVisible());
    EXPECT_TRUE(form_->N1->isVisible());
    EXPECT_FALSE(form_->story().State().Scenario.has_value());
}

TEST(AuthorCommandLine, OptionsAndTheEnvironment) {
    auto parse = [](std::vector<std::string> args, const char* variable = nullptr) {
        args.insert(args.begin(), "zantera");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return ParseGameOptions(static_cast<int>(argv.size()), argv.data(), variable);
    };
    EXPECT_FALSE(parse({}).author);
    EXPECT_TRUE(parse({"--author"}).author);
    EXPECT_TRUE(parse({}, "1").author);
    EXPECT_FALSE(parse({}, "0").author);

    const GameOptions labelled = parse({"--start-at", "第二章.txt:中盤", "story"});
    ASSERT_TRUE(labelled.startAt.has_value());
    EXPECT_EQ(labelled.startAt->file, Sj("第二章.txt")) << "as a scenario names it";
    EXPECT_EQ(labelled.startAt->label, Sj("中盤"));
    EXPECT_EQ(labelled.gameDir, "story");
    const GameOptions plain = parse({"--start-at=Sinario01.txt"});
    ASSERT_TRUE(plain.startAt.has_value());
    EXPECT_EQ(plain.startAt->file, "Sinario01.txt");
    EXPECT_EQ(plain.startAt->label, "");

    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--start-at"}, {"--start-at", ":label"}, {"--start-at", "Sinario01.txt:"}}) {
        EXPECT_THROW(parse(wrong), CommandLineError) << wrong.back();
    }
}

}  // namespace
}  // namespace zantera::testing
