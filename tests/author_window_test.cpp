// The author's loop in the window: Ctrl+R reloads the running scenario file
// in place, keeping what the screen and the speakers hold; the title bar
// names the file and line; a game begins at a file and a label; and the
// command line that asks for these.
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "probe/audio_probe.h"
#include "screen/access_key_label.h"
#include "screen/author_state_panel.h"
#include "screen/command_line.h"
#include "screen/editor_command.h"
#include "screen/picture_view.h"
#include "tests/support/sjis.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

// Turns a UTF-8 literal, such as the window titles below, into a QString.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class AuthorMode : public WindowTest {
protected:
    // Ends every line with CR LF before writing the file into the game folder.
    void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Write(name, text);
    }
    void Reload() {
        // Ctrl+R goes to the form as a real key press; the pending events are then handled so the
        // reload has run before the test reads anything.
        QTest::keyClick(form_.get(), Qt::Key_R, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    void WriteScene() {
        // A solid 440 × 280 picture saved as scene.bmp for @BGS to load; its colour 200, 40, 40 is
        // checked at pixel 10, 10 in a later test.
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
    // Author mode is turned on before the story starts, so the title shows the file and the line
    // from the start.
    form_->SetAuthorMode(true);
    Start(kStory);
    ASSERT_TRUE(RunUntilWaiting());
    TForm1& f = *form_;
    ASSERT_EQ(f.Label1->text(), U("\ninside the sub\n"));
    EXPECT_EQ(f.windowTitle(), U("ザンテラ  [Sinario00.txt:17]")) << "the line after the message, as an editor counts";

    // The two pictures are grabbed as rendered, so they can be compared pixel for pixel after the
    // reload.
    const QImage sceneBefore = f.Image1->grab().toImage();
    const QImage portraitBefore = f.Image2->grab().toImage();
    ASSERT_TRUE(f.MusicIsPlaying());

    std::vector<std::string> edited = kStory;
    // Index 8 is "the old ending"; only that text changes, so every line keeps its number.
    edited[8] = "the new ending";
    WriteLines("Sinario00.txt", edited);
    Reload();

    EXPECT_EQ(f.windowTitle(), U("ザンテラ  [Sinario00.txt:17]  — reloaded Sinario00.txt, on at line 17"));
    const Story& s = f.story();
    EXPECT_EQ(s.State().Scenario->LineAt(8), "the new ending");
    EXPECT_EQ(s.State().CurrentLine, 16);
    EXPECT_EQ(s.State().ClickReceived, 0) << "still waiting for the click";
    EXPECT_EQ(s.State().Flags[4], 1);
    // The story is still inside the sub with its return pending, as it was before the reload.
    EXPECT_EQ(s.State().Calls.ReturnDepth(), 1);
    EXPECT_EQ(f.Label1->text(), U("\ninside the sub\n"));
    EXPECT_EQ(f.Image1->grab().toImage(), sceneBefore);
    EXPECT_EQ(f.Image2->grab().toImage(), portraitBefore);
    EXPECT_TRUE(f.MusicIsPlaying());

    // The click goes on: the sub returns, and the edited message shows.
    PressAt({100, 100});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(f.Label1->text(), U("\nthe new ending\n"));
    EXPECT_EQ(f.windowTitle(), U("ザンテラ  [Sinario00.txt:11]  — reloaded Sinario00.txt, on at line 17"))
        << "the reload's note stays a few seconds";
}

TEST_F(AuthorMode, AFileThatNoLongerLoadsIsRefusedWithTheErrorBox) {
    // Presses OK on each modal box that opens, so the test never blocks on one.
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    form_->SetAuthorMode(true);
    Start(
        {"@STE", "@FON 02", "@TXT 0000001", "kept", "@END", "@TXT 0000002", "next", "@END", "@TAG stay", "@JMP stay"});
    ASSERT_TRUE(RunUntilWaiting());
    std::string tooMany;
    for (int i = 0; i < 601; ++i) tooMany += "@TAG t" + std::to_string(i) + "\r\n";
    Write("Sinario00.txt", tooMany);
    Reload();
    // Waits until exactly one box has been seen and none is still open.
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
    // @JMP nowhere names no label, so the story stops with an error box and Timer2 stops.
    Start({"@STE", "@JMP nowhere", "@TAG there", "@TXT 0000001", "mended", "@END"});
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    ASSERT_FALSE(form_->Timer2->isActive()) << "stopped";
    // Only the jump changes, to a label that exists; the reload then starts the stopped story
    // again.
    WriteLines("Sinario00.txt", {"@STE", "@JMP there", "@TAG there", "@TXT 0000001", "mended", "@END"});
    Reload();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(form_->Label1->text(), U("\nmended\n"));
}

TEST_F(AuthorMode, WithoutAuthorModeCtrlRAndTheTitleAreThePlayers) {
    Start({"@STE", "@TXT 0000001", "as written", "@END", "@TAG stay", "@JMP stay"});
    ASSERT_TRUE(RunUntilWaiting());
    WriteLines("Sinario00.txt", {"@STE", "@TXT 0000001", "edited", "@END", "@TAG stay", "@JMP stay"});
    // Without author mode, Ctrl+R leaves the old text in place and the title stays plain.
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

// A start at a label in a chapter that @NXT enters: the scene, portrait,
// music and item table that the lines before it leave (in this chapter and
// the one before), then the flags and items the author gave, by number and
// by the name a remark gives.
TEST_F(AuthorMode, AGameBegunAtALabelLooksAsPlayLeavesIt) {
    WriteScene();
    Write("tune.mid", probe::OneNoteMidi(0, 60, 30.0, 30.0));
    WriteLines("Sinario00.txt", {"@STE", "@TXT 0000003", "first", "@END", "@BGM tune.mid", "@IIZ",
                                 "lamp,None,None,a lamp", "key,None,None,a key", "@END", "@NXT Sinario01.txt"});
    WriteLines("Sinario01.txt", {"@REM flag 7: met the guard", "@STE", "@BGS scene.bmp", "@JMP skip", "@TXT 0000005",
                                 "not on the path to the label", "@END", "@TAG skip", "@TAG here", "@FJP 07 met",
                                 "@TXT 0000001", "the guard is new", "@END", "@TAG met", "@TXT 0000002",
                                 "the guard again", "@END", "@TAG stay", "@JMP stay"});
    form_->SetAuthorMode(true);
    // Flag 7 is given by the name its remark gives it, flag 3 by number alone (set to 1), and flag
    // 4 cleared with "=0"; of the two items, only the key is held.
    form_->StartAt("Sinario01.txt", "here", {"met the guard", "3", "4=0"}, {"key"});
    TForm1& f = *form_;
    const StoryState& state = f.story().State();
    ASSERT_TRUE(state.Scenario.has_value());
    EXPECT_EQ(state.Flags[7], 1);
    EXPECT_EQ(state.Flags[3], 1);
    EXPECT_EQ(state.Flags[4], 0);
    EXPECT_EQ(state.Items[0].Name, "lamp");
    // The lamp was not given, so it is not marked as held.
    EXPECT_NE(state.Items[0].Possession, "Get");
    EXPECT_EQ(state.Items[1].Possession, "Get");
    // Before the label's first line runs: what the lines before it left.
    EXPECT_EQ(f.story().Shown().portrait, 5) << "the walk the linter follows passes the jumped-over message";
    EXPECT_EQ(f.story().Shown().music, "tune.mid");
    EXPECT_TRUE(f.MusicIsPlaying());
    // This is the red of the scene written above, from the chapter's @BGS.
    EXPECT_EQ(f.Image1->grab().toImage().pixel(10, 10), qRgb(200, 40, 40)) << "the chapter's @BGS picture";
    ASSERT_TRUE(RunUntilWaiting());
    // Flag 7, set by name, makes @FJP 07 met jump, so the second message shows instead of the
    // first.
    EXPECT_EQ(f.Label1->text(), U("\nthe guard again\n")) << "the flag given by its name steers the story";
}

TEST_F(AuthorMode, AStartWithAFlagOrItemThatIsNotThereLeavesTheTitleScreen) {
    WriteLines("Sinario00.txt", {"@IIZ", "lamp,None,None,a lamp", "@END", "@TAG here", "@TAG stay", "@JMP stay"});
    const struct {
        std::vector<std::string> flags, items;
        const char* says;
    } cases[] = {
        {{"no such flag"}, {}, "'no such flag' is no flag number and no name"},
        {{"1000"}, {}, "flag 1000 is outside 0 to"},
        {{"5=2"}, {}, "a flag is set to 0 or 1"},
        {{}, {"sword"}, "there is no item 'sword' in the item table"},
    };
    // Each case gets its own watcher, so Seen() counts only that case's box.
    for (const auto& c : cases) {
        ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
        form_->StartAt("Sinario00.txt", "here", c.flags, c.items);
        ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); })) << c.says;
        EXPECT_TRUE(watcher.Seen()[0].text.contains(U(c.says))) << watcher.Seen()[0].text.toStdString();
        // A refused start leaves no scenario loaded.
        EXPECT_FALSE(form_->story().State().Scenario.has_value()) << c.says;
    }
}

TEST_F(AuthorMode, ABeginningThatIsNotThereLeavesTheTitleScreen) {
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    WriteLines("Sinario01.txt", {"@TAG here"});
    form_->StartAt("Sinario01.txt", "there");
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("there is no @TAG label 'there' in 'Sinario01.txt'")));
    // The title screen's widgets stay visible after the refusal.
    EXPECT_TRUE(form_->Image3->isVisible());
    EXPECT_TRUE(form_->N1->isVisible());
    EXPECT_FALSE(form_->story().State().Scenario.has_value());
}

// The state panel follows the story as real keys move it on: the place, the
// call depth, the music, the flags under their given names, the items with
// their marks. Outside author mode there is none.
TEST_F(AuthorMode, TheStatePanelFollowsTheStoryLive) {
    Write("tune.mid", probe::OneNoteMidi(0, 60, 30.0, 30.0));
    WriteLines("Sinario01.txt", {"@REM flag 12: " + Sj("扉を開けた"), "@TXT 0000001", "ch2", "@END"});
    // Outside author mode no panel exists; turning author mode on creates it and shows it.
    EXPECT_EQ(form_->StatePanel(), nullptr);
    form_->SetAuthorMode(true);
    ASSERT_NE(form_->StatePanel(), nullptr);
    EXPECT_TRUE(form_->StatePanel()->isVisible());
    EXPECT_TRUE(form_->StatePanel()->Text().startsWith(U("no game yet"))) << form_->StatePanel()->Text().toStdString();
    Start({"@REM flag 7: met the guard",
           "@STE",
           "@BGM tune.mid",
           "@IIZ",
           "lamp,None,None,a lamp",
           "key,None,None,a key",
           "@END",
           "@IGG lamp",
           "@FON 07",
           "@GSB talk",
           "@TXT 0000001",
           "back",
           "@END",
           "@NXT Sinario01.txt",
           "@SUB talk",
           "@TXT 0000001",
           "inside",
           "@END",
           "@IUU lamp",
           "@FON 03",
           "@TXT 0000001",
           "second",
           "@END",
           "@ESB"});
    ASSERT_TRUE(RunUntilWaiting());
    auto panel = [&] { return form_->StatePanel()->Text(); };
    const QString first = panel();
    for (const char* part : {"Sinario00.txt, line 19", "call depth 1", "music: tune.mid (playing)",
                             "   7 = 1  met the guard", "  lamp  [held]\n  key"}) {
        EXPECT_TRUE(first.contains(U(part))) << part << " in\n" << first.toStdString();
    }
    // The @FON 03 in the sub has not run yet.
    EXPECT_FALSE(first.contains(U("   3 = 1")));

    // Return moves the story on as a click does; @IUU lamp and @FON 03 run before the second
    // message.
    QTest::keyClick(form_.get(), Qt::Key_Return);
    ASSERT_TRUE(RunUntil([&] { return form_->Label1->text() == U("\nsecond\n"); }));
    ASSERT_TRUE(RunUntil([&] { return panel().contains(U("   3 = 1")); })) << panel().toStdString();
    EXPECT_TRUE(panel().contains(U("  lamp  [held, used]"))) << panel().toStdString();
    EXPECT_TRUE(panel().contains(U("Sinario00.txt, line 24")));

    // Space also moves the story on; the @ESB returns to the "back" message at call depth 0.
    QTest::keyClick(form_.get(), Qt::Key_Space);
    ASSERT_TRUE(RunUntil([&] { return form_->Label1->text() == U("\nback\n"); }));
    ASSERT_TRUE(RunUntil([&] { return panel().contains(U("call depth 0")); })) << panel().toStdString();

    // Into the next chapter: its remark names flag 12, and the panel shows
    // that name although the flag is not set.
    QTest::keyClick(form_.get(), Qt::Key_Return);
    ASSERT_TRUE(RunUntil([&] { return form_->Label1->text() == U("\nch2\n"); }));
    ASSERT_TRUE(RunUntil([&] { return panel().contains(U("Sinario01.txt, line 5")); })) << panel().toStdString();
    EXPECT_TRUE(panel().contains(U("  12 = 0  扉を開けた"))) << panel().toStdString();

    form_->SetAuthorMode(false);
    // Turning author mode off removes the panel again.
    EXPECT_EQ(form_->StatePanel(), nullptr);
}

// A story's error names its line: in author mode the error box opens the
// author's editor there; in play it has OK alone.
TEST_F(AuthorMode, TheErrorBoxOpensTheEditorAtTheLineInAuthorMode) {
    const std::string argsFile = gameDir_.path().toStdString() + "/editor-args";
    const std::string script = gameDir_.path().toStdString() + "/editor.sh";
    // The script writes each argument it gets on its own line into editor-args, so the test can
    // read exactly what the editor was given.
    Write("editor.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + argsFile + "'\n");
    // The owner needs execute permission for the script to be started.
    QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // VISUAL before EDITOR, given +LINE FILE.
    ASSERT_EQ(setenv("VISUAL", script.c_str(), 1), 0);
    // EDITOR is /bin/false, which writes nothing, so the args file can appear only if VISUAL was
    // the one chosen.
    ASSERT_EQ(setenv("EDITOR", "/bin/false", 1), 0);
    // The same failing story runs once in author mode and once in play.
    for (const bool author : {true, false}) {
        SCOPED_TRACE(author ? "author mode" : "play");
        form_->SetAuthorMode(author);
        QStringList buttons;
        ModalWatcher watcher([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            // The editor button is found by its object name; in play there is none, and OK is
            // pressed instead.
            auto* edit = box->findChild<QPushButton*>(QStringLiteral("openInEditor"));
            if (edit) QTest::mouseClick(edit, Qt::LeftButton);
            else Press(box, QMessageBox::Ok);
        });
        // The bad @JMP is the third line as the message counts.
        Start({"@STE", "@FON 01", "@JMP nowhere"});
        ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
        EXPECT_TRUE(watcher.Seen()[0].text.contains(U("Sinario00.txt, line 3: there is no @TAG label 'nowhere'")));
        EXPECT_EQ(buttons.contains(U("Open in editor")), author) << buttons.join(',').toStdString();
        QFile args(QString::fromStdString(argsFile));
        if (author) {
            ASSERT_TRUE(RunUntil([&] { return args.size() > 0; }));
            ASSERT_TRUE(args.open(QIODevice::ReadOnly));
            // The editor got "+3" and then the scenario's full path, as two separate arguments.
            EXPECT_EQ(QString::fromUtf8(args.readAll()), U("+3\n") + gameDir_.path() + U("/Sinario00.txt\n"));
            args.close();
            QFile::remove(QString::fromStdString(argsFile));
        } else {
            // Gives any editor 200 ms to start; in play none should, so the args file must not
            // appear.
            QTest::qWait(200);
            EXPECT_FALSE(args.exists()) << "no editor in play";
        }
        // Going back to the title before the next case clears the stopped story.
        form_->story().ReturnToTitle();
    }
    // The variables are removed so they do not reach later tests.
    unsetenv("VISUAL");
    unsetenv("EDITOR");
}

// A line that is no command: the story stays on it, and the author is told
// where, why and what to do; the player only sees that the game stopped.
TEST_F(AuthorMode, AStuckStoryIsToldInABoxThatOpensTheEditorAndReloads) {
    struct Case {
        const char* what;
        std::string line;
        const char* reason;
    };
    // Each kind of line is put third, between @FON 01 and a valid message.
    const std::vector<Case> cases = {
        {"a misspelt command", "@TXX 0000001", "'@TXX' is no command; did you mean '@TXT'?"},
        {"a byte-order mark", "\xEF\xBB\xBF@TXT 0000001", "UTF-8 byte-order mark"},
        {"a stray text line", "hello there", "text stands only inside a block such as @TXT"},
    };
    form_->SetAuthorMode(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start({"@STE", "@FON 01", c.line, "@TXT 0000001", "on", "@END"});
        // The stuck box is not modal, so no watcher is used; the test waits for the form's box to
        // be shown.
        ASSERT_TRUE(RunUntil([&] { return form_->StuckBox() && form_->StuckBox()->isVisible(); }));
        const QString text = form_->StuckBox()->text();
        EXPECT_TRUE(text.contains(U("Sinario00.txt, line 3"))) << text.toStdString();
        EXPECT_TRUE(text.contains(U(c.reason))) << text.toStdString();
        EXPECT_TRUE(text.contains(U("Ctrl+R"))) << text.toStdString();
        // (After the case before, the title still holds its reload's note.)
        EXPECT_TRUE(form_->windowTitle().startsWith(U("ザンテラ  [Sinario00.txt:3]  (the story has stopped)")))
            << form_->windowTitle().toStdString();
        // The timer goes on running while the story stays on the bad line.
        EXPECT_TRUE(form_->Timer2->isActive()) << "the story stays there, the window goes on";
        // The @FON 01 above the bad line has already run.
        EXPECT_EQ(form_->story().State().Flags[1], 1);

        // Open in editor: the configured command, at the file and the line.
        const std::string argsFile = gameDir_.path().toStdString() + "/editor-args";
        const std::string script = gameDir_.path().toStdString() + "/editor.sh";
        Write("editor.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + argsFile + "'\n");
        QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // ZANTERA_EDITOR is a template: {line} and {file} are filled in, giving "--line=3" and the
        // path as separate arguments.
        ASSERT_EQ(setenv("ZANTERA_EDITOR", (script + " --line={line} {file}").c_str(), 1), 0);
        QTest::mouseClick(form_->StuckBox()->findChild<QPushButton*>(QStringLiteral("openInEditor")), Qt::LeftButton);
        QFile args(QString::fromStdString(argsFile));
        ASSERT_TRUE(RunUntil([&] { return args.size() > 0; }));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(args.readAll()), U("--line=3\n") + gameDir_.path() + U("/Sinario00.txt\n"));
        args.close();
        QFile::remove(QString::fromStdString(argsFile));
        unsetenv("ZANTERA_EDITOR");

        // Mended and reloaded from the box: the box goes, the story goes on.
        WriteLines("Sinario00.txt", {"@STE", "@FON 01", "@REM", "@TXT 0000001", "on", "@END"});
        QTest::mouseClick(form_->StuckBox()->findChild<QPushButton*>(QStringLiteral("reload")), Qt::LeftButton);
        ASSERT_TRUE(RunUntilWaiting());
        EXPECT_EQ(form_->Label1->text(), U("\non\n"));
        EXPECT_TRUE(RunUntil([&] { return !form_->StuckBox() || !form_->StuckBox()->isVisible(); }));
        EXPECT_TRUE(form_->windowTitle().startsWith(U("ザンテラ  [Sinario00.txt:7]  — reloaded Sinario00.txt")))
            << form_->windowTitle().toStdString();
    }
}

TEST_F(AuthorMode, InPlayAStuckStoryOnlyNamesItselfStoppedInTheTitle) {
    // The last line is plain text with no command, so the story stops on it after the click.
    Start({"@STE", "@TXT 0000001", "shown", "@END", "the end, on purpose"});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(form_->windowTitle(), U("ザンテラ"));
    PressAt({100, 100});
    ASSERT_TRUE(RunUntil([&] { return form_->windowTitle() != U("ザンテラ"); }));
    EXPECT_EQ(form_->windowTitle(), U("ザンテラ  (the story has stopped)"));
    EXPECT_EQ(form_->StuckBox(), nullptr) << "nothing for the player to close";
    // No top-level widget that is a message box is visible.
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(shown->isVisible() && qobject_cast<QMessageBox*>(shown)) << "no box blocks the player";
    }
}

TEST(AuthorEditor, TheCommandComesFromTheEnvironment) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> environment;
        QStringList expected;  // program first; empty: no editor
    };
    // The cases show that ZANTERA_EDITOR comes before VISUAL, and VISUAL before EDITOR. A value is
    // split on spaces into program and arguments, "+LINE FILE" is added only when the template has
    // no {line} or {file}, and a value of only spaces gives no editor.
    const std::vector<Case> cases = {
        {{}, {}},
        {{{"EDITOR", "vi"}}, {"vi", "+12", "/s/a b.txt"}},
        {{{"EDITOR", "vi"}, {"VISUAL", "emacsclient -n"}}, {"emacsclient", "-n", "+12", "/s/a b.txt"}},
        {{{"EDITOR", "vi"}, {"ZANTERA_EDITOR", "code -g {file}:{line}"}}, {"code", "-g", "/s/a b.txt:12"}},
        {{{"ZANTERA_EDITOR", "kate"}}, {"kate", "+12", "/s/a b.txt"}},
        {{{"VISUAL", "  "}}, {}},
    };
    for (const Case& c : cases) {
        // The environment starts empty, so the test process's own variables do not reach
        // EditorCommandFor.
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment)
            environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        // The path contains a space but stays one argument in every expected list.
        const std::optional<EditorCommand> command = EditorCommandFor(U("/s/a b.txt"), 12, environment);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(command.has_value()) << environment.toStringList().join(' ').toStdString();
            continue;
        }
        ASSERT_TRUE(command.has_value()) << environment.toStringList().join(' ').toStdString();
        EXPECT_EQ(QStringList{command->program} + command->arguments, c.expected);
    }
}

TEST(AuthorCommandLine, OptionsAndTheEnvironment) {
    // The program name is added first, as a real argv has it. argv points into the strings in
    // args, which outlive the call. variable is passed as a separate value, with nullptr for not
    // set.
    auto parse = [](std::vector<std::string> args, const char* variable = nullptr) {
        args.insert(args.begin(), "zantera");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return ParseGameOptions(static_cast<int>(argv.size()), argv.data(), variable);
    };
    EXPECT_FALSE(parse({}).author);
    EXPECT_TRUE(parse({"--author"}).author);
    // A variable value of "1" turns author mode on without the option; "0" leaves it off.
    EXPECT_TRUE(parse({}, "1").author);
    EXPECT_FALSE(parse({}, "0").author);

    // "file:label" is split at the colon, both parts are turned into code page 932 as a scenario
    // names them, and the trailing plain argument is the game folder.
    const GameOptions labelled = parse({"--start-at", "第二章.txt:中盤", "story"});
    ASSERT_TRUE(labelled.startAt.has_value());
    EXPECT_EQ(labelled.startAt->file, Sj("第二章.txt")) << "as a scenario names it";
    EXPECT_EQ(labelled.startAt->label, Sj("中盤"));
    EXPECT_EQ(labelled.gameDir, "story");
    // The "=" form with no colon gives a file with an empty label.
    const GameOptions plain = parse({"--start-at=Sinario01.txt"});
    ASSERT_TRUE(plain.startAt.has_value());
    EXPECT_EQ(plain.startAt->file, "Sinario01.txt");
    EXPECT_EQ(plain.startAt->label, "");

    // --flag and --item may repeat, in either the spaced or the "=" form, and are kept in the
    // order given.
    const GameOptions set = parse({"--flag", "12", "--start-at", "a.txt:b", "--item=鍵", "--flag=会った=0"});
    EXPECT_EQ(set.startFlags, (std::vector<std::string>{"12", Sj("会った=0")}));
    EXPECT_EQ(set.startItems, std::vector<std::string>{Sj("鍵")});

    // The refused cases are a missing value, an empty file or an empty label around the colon, a
    // flag or item given with no --start-at, and a trailing --flag with no value.
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--start-at"},
                                                  {"--start-at", ":label"},
                                                  {"--start-at", "Sinario01.txt:"},
                                                  {"--flag", "3"},
                                                  {"--item", "key"},
                                                  {"--start-at", "a.txt", "--flag"}}) {
        EXPECT_THROW(parse(wrong), CommandLineError) << wrong.back();
    }
}

}  // namespace
}  // namespace zantera::testing
