// The player's keys: each one against the wait it meets, and the item
// dialog's keys. A key stands for a press the player could make, or does
// nothing.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QStringList>
#include <QTest>

#include <set>
#include <vector>

#include "screen/access_key_label.h"
#include "screen/game_keys.h"
#include "screen/item_dialog.h"
#include "screen/list_box.h"
#include "screen/modal_waits.h"
#include "screen/picture_view.h"
#include "screen/player_language.h"
#include "screen/scaled_view.h"
#include "tests/support/sjis.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

// Wraps a UTF-8 literal as a QString for comparison with widget and box texts.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The keypad modifier does not change a key's meaning. Digits 1 to 9 pick rows 0 to 8, and 0 is a
// PickRow with row -1, because it only serves as the second digit of row 10, 20 and so on. Ctrl+M,
// Alt+L and Alt+G take no action, while Ctrl+S and Ctrl+L share their actions with F5 and F9.
TEST(KeyMap, KeysStandForTheirActions) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyAction action;
        int row;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, KeyAction::Advance, -1},
        {Qt::Key_Enter, Qt::KeypadModifier, KeyAction::Advance, -1},
        {Qt::Key_Space, Qt::NoModifier, KeyAction::Advance, -1},
        {Qt::Key_1, Qt::NoModifier, KeyAction::PickRow, 0},
        {Qt::Key_9, Qt::KeypadModifier, KeyAction::PickRow, 8},
        {Qt::Key_0, Qt::NoModifier, KeyAction::PickRow, -1},  // a digit of row 10, 20, ...
        {Qt::Key_F11, Qt::NoModifier, KeyAction::ToggleFullScreen, -1},
        {Qt::Key_Return, Qt::AltModifier, KeyAction::ToggleFullScreen, -1},
        {Qt::Key_M, Qt::NoModifier, KeyAction::ToggleMute, -1},
        {Qt::Key_Minus, Qt::KeypadModifier, KeyAction::VolumeDown, -1},
        {Qt::Key_Plus, Qt::ShiftModifier, KeyAction::VolumeUp, -1},
        {Qt::Key_F1, Qt::NoModifier, KeyAction::ShowKeys, -1},
        {Qt::Key_M, Qt::ControlModifier, KeyAction::None, -1},
        {Qt::Key_F5, Qt::NoModifier, KeyAction::SaveSlots, -1},
        {Qt::Key_S, Qt::ControlModifier, KeyAction::SaveSlots, -1},
        {Qt::Key_S, Qt::NoModifier, KeyAction::None, -1},
        {Qt::Key_F9, Qt::NoModifier, KeyAction::LoadSlots, -1},
        {Qt::Key_L, Qt::ControlModifier, KeyAction::LoadSlots, -1},
        {Qt::Key_L, Qt::AltModifier, KeyAction::None, -1},
        {Qt::Key_PageUp, Qt::NoModifier, KeyAction::HistoryBack, -1},
        {Qt::Key_PageDown, Qt::NoModifier, KeyAction::HistoryForward, -1},
        {Qt::Key_Escape, Qt::NoModifier, KeyAction::HistoryLeave, -1},
        {Qt::Key_Control, Qt::ControlModifier, KeyAction::SkipWhileHeld, -1},
        {Qt::Key_Tab, Qt::NoModifier, KeyAction::ToggleSkip, -1},
        {Qt::Key_R, Qt::ControlModifier, KeyAction::Reload, -1},  // the author's, in author mode
        {Qt::Key_R, Qt::NoModifier, KeyAction::None, -1},
        {Qt::Key_G, Qt::AltModifier, KeyAction::None, -1},  // the menu's
    };
    // The row is checked only for PickRow, since other actions carry no row.
    for (const Case& c : cases) {
        const KeyCommand command = KeyCommandFor(c.key, c.modifiers);
        EXPECT_EQ(command.action, c.action) << c.key;
        if (c.action == KeyAction::PickRow) {
            EXPECT_EQ(command.row, c.row) << c.key;
        }
    }
}

// The key list the player reads (F1, --help, and through --help the manual
// page) must name every action a key can take, and nothing no key takes.
TEST(KeyMap, TheKeyListNamesEveryActionAKeyTakes) {
    // Sweeps the printable ASCII key codes and Qt's block from Escape to F35 under six modifier
    // sets, collecting every action a key yields. A key outside those ranges is not covered by
    // this check.
    std::set<KeyAction> taken;
    std::vector<int> keys;
    for (int key = Qt::Key_Space; key <= Qt::Key_AsciiTilde; ++key) keys.push_back(key);
    for (int key = Qt::Key_Escape; key <= Qt::Key_F35; ++key) keys.push_back(key);
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::KeypadModifier), Qt::ControlModifier | Qt::AltModifier}) {
        for (const int key : keys) {
            const KeyAction action = KeyCommandFor(key, modifiers).action;
            if (action != KeyAction::None) taken.insert(action);
        }
    }
    std::set<KeyAction> listed;
    for (const KeyListRow& row : KeyList()) {
        // Each row's first action must be real, while later slots may be None and are skipped.
        EXPECT_NE(row.actions[0], KeyAction::None) << row.keys;
        for (const KeyAction action : row.actions) {
            if (action != KeyAction::None) listed.insert(action);
        }
        EXPECT_STRNE(row.keys, "");
        EXPECT_STRNE(row.what, "");
    }
    // The sets must match both ways: no listed action goes unreached, and no reachable action goes
    // unlisted.
    EXPECT_EQ(listed, taken);
}

// Sends each key to the main window with the given modifiers.
class Keys : public WindowTest {
protected:
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form_.get(), static_cast<Qt::Key>(key), modifiers);
    }
};

// Each key against each wait: what the story shows afterwards.
TEST_F(Keys, EachKeyAgainstTheWaitItMeets) {
    // The story stops first at a click wait on "message". A press then leads to a two-row choice,
    // and the story loops at "back" until a sub runs.
    const std::vector<std::string> story = {
        "@STE",       "@TXT 0000000", "message",    "@END",  // 1: a click wait
        "@CMD title", "one,a",        "two,b",      "@END",  // 4: a choice wait
        "@TAG back",  "@JMP back",                           // 8
        "@SUB a",     "@TXT 0000000", "picked one", "@END", "@ESB",
        "@SUB b",     "@TXT 0000000", "picked two", "@END", "@ESB",
    };
    struct Case {
        const char* wait;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* shownAfter;  // Label1
    } cases[] = {
        {"click", Qt::Key_Return, Qt::NoModifier, ""},
        {"click", Qt::Key_Enter, Qt::KeypadModifier, ""},
        {"click", Qt::Key_Space, Qt::NoModifier, ""},
        {"click", Qt::Key_1, Qt::NoModifier, "\nmessage\n"},  // no choice to make
        {"click", Qt::Key_A, Qt::NoModifier, "\nmessage\n"},
        {"choice", Qt::Key_2, Qt::NoModifier, "\npicked two\n"},
        {"choice", Qt::Key_1, Qt::KeypadModifier, "\npicked one\n"},
        {"choice", Qt::Key_3, Qt::NoModifier, ""},       // no third row
        {"choice", Qt::Key_Return, Qt::NoModifier, ""},  // not a click wait
    };
    for (const Case& c : cases) {
        // A fresh window and story for each case, so no wait or key state carries over from the
        // one before.
        form_.reset();
        form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
        form_->show();
        Start(story);
        ASSERT_TRUE(RunUntilWaiting());
        // A press passes the click wait first; ChoiceMade at 0 then marks the choice wait.
        if (std::string(c.wait) == "choice") {
            PressAt({100, 100});
            ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }));
        }
        Key(c.key, c.modifiers);
        // Gives the key's effect time to reach the label before it is read.
        RunFor(200);
        EXPECT_EQ(form_->Label1->text(), U(c.shownAfter)) << c.wait << " wait, key " << c.key;
    }
}

// Before any story is started, Return loads nothing and the start picture stays shown. In the
// second half, one Return is sent inside the page's own wait loop, and the test checks that it is
// not saved up to end the later click wait.
TEST_F(Keys, NothingBeforeAGameAndNothingDuringAPage) {
    Key(Qt::Key_Return);
    RunFor(150);
    EXPECT_FALSE(form_->story().State().Scenario.has_value());
    EXPECT_TRUE(form_->Image3->isVisible());

    Start({"@STE", "@TXT 0000000", "before", "@END", "@STR", "@STX", "page", "@END", "@STE", "@TXT 0000000", "after",
           "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    Key(Qt::Key_Return);
    bool pressedDuringPage = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The flag lets the key be sent only once, the first time the page text is seen.
            if (!pressedDuringPage && form_->Label4->text() == U("page\n")) {
                pressedDuringPage = true;
                // The page wait runs its own loop: the key arrives inside it.
                QTimer::singleShot(50, form_.get(), [&] { Key(Qt::Key_Return); });
            }
            return form_->Label1->text() == U("\nafter\n");
        },
        8000));
    RunFor(200);
    // The click wait on "after" is still open, so the key sent during the page did not carry over.
    EXPECT_EQ(form_->story().State().ClickReceived, 0) << "the key during the page did not end the next click wait";
}

// The story stops at an @ITM, shows the pick with @ISS, then loops at "end".
TEST_F(Keys, TheItemDialogClosesWithEscapeAndPicksWithEnter) {
    const std::vector<std::string> story = {"@STE",    "@IIZ", Sj("鍵,Get,None,古い鍵"), Sj("灯,Get,None,ランタン"),
                                            "@END",    "@ITM", "@ISS 0000001",           "@TAG end",
                                            "@JMP end"};
    // Escape: no pick, and the story goes on with an empty pick.
    {
        // The main window's Return and press are sent while the dialog is modal, and they must
        // neither pick nor move the story. Escape then closes the dialog with no pick.
        ModalWatcher watcher([&](QWidget* modal) {
            // While the dialog is open the window takes no key and no press.
            Key(Qt::Key_Return);
            PressAt({100, 100});
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        Start(story);
        ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
        ASSERT_TRUE(RunUntilWaiting());
        EXPECT_EQ(form_->story().State().SelectedItem.Name, "");
    }
    // Enter picks the selected row.
    form_.reset();
    form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
    form_->show();
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TForm2*>(modal);
        ASSERT_NE(dialog, nullptr);
        // NoUpdate moves the current row without selecting it, so Enter picks the current row, the
        // second item.
        dialog->ListBox21->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QTest::keyClick(dialog->ListBox21, Qt::Key_Return);
    });
    Start(story);
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(form_->story().State().SelectedItem.Name, Sj("灯"));
}

TEST_F(Keys, F1ListsTheKeysInABoxOfTheGame) {
    // Presses OK in the key box so the modal wait ends.
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    Key(Qt::Key_F1);
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    QStringList lines;
    for (const KeyListRow& row : KeyList()) lines << QString::fromUtf8(row.keys) + ": " + QString::fromUtf8(row.what);
    // The box text is KeyList rendered as "keys: what", one row per line, joined by newlines.
    EXPECT_EQ(watcher.Seen()[0].text, lines.join('\n'));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("F11, Alt+Enter: full screen on and off")));
    EXPECT_EQ(watcher.Seen()[0].title, U("ザンテラ"));
}

// Each plain Minus, Shift+Plus or keypad Plus changes the volume by 10, so 50 goes to 40 and back
// up to 60. While muted, Level is 0. Unmuted, it is volume*128/100 by integer division: 60*128/100
// = 76. Twelve steps up from 60 stop at 100.
TEST_F(Keys, SoundKeysChangeTheLevelInSteps) {
    PlayerSettings start;
    start.volume = 50;
    form_->SetPlayerSettings(start, false);
    Key(Qt::Key_Minus);
    EXPECT_EQ(form_->Settings().volume, 40);
    Key(Qt::Key_Plus, Qt::ShiftModifier);
    Key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(form_->Settings().volume, 60);
    Key(Qt::Key_M);
    EXPECT_TRUE(form_->Settings().muted);
    EXPECT_EQ(form_->Settings().Level(), 0);
    Key(Qt::Key_M);
    EXPECT_EQ(form_->Settings().Level(), 60 * 128 / 100);
    for (int i = 0; i < 12; ++i) Key(Qt::Key_Plus);
    EXPECT_EQ(form_->Settings().volume, 100);
}

// Full screen on Qt's offscreen platform: the game area scaled to fit, with
// presses reaching the element under the pointer.
TEST_F(Keys, FullScreenScalesTheGameAreaAndPressesLandOnTheirElement) {
    Start({"@STE", "@CMD title", "one,a", "two,b", "@END", "@TAG back", "@JMP back", "@SUB a", "@TXT 0000000",
           "picked one", "@END", "@ESB", "@SUB b", "@TXT 0000000", "picked two", "@END", "@ESB"});
    ASSERT_TRUE(RunUntilWaiting());
    // F11 sets the full-screen flag at once, but the scale grows only once the view has been
    // resized.
    Key(Qt::Key_F11);
    ASSERT_TRUE(form_->FullScreen());
    ASSERT_TRUE(RunUntil([&] { return form_->View()->Scale() > 1.0; }));
    const double scale = form_->View()->Scale();
    // The second row of the list, at its place in the scaled area.
    ScaledView* view = form_->View();
    // mapFromScene turns a point of the unscaled game area into viewport pixels, so the click
    // lands on the same list row at any scale.
    const QPoint row2 = view->mapFromScene(QPointF(456 + 40, 40 + 19 + 9));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row2);
    ASSERT_TRUE(RunUntil([&] { return form_->Label1->text() == U("\npicked two\n"); }));
    EXPECT_GT(scale, 1.0);
    const QImage shot = view->grab().toImage();
    // Centred on black: the corners are black, the message area white.
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black));
    const QPoint message = view->mapFromScene(QPointF(620, 410));
    EXPECT_EQ(shot.pixelColor(message), QColor(Qt::white));
    Key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(form_->FullScreen());
    // Leaving full screen restores the fixed client size plus the menu bar's height.
    EXPECT_EQ(form_->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight + form_->menuBar()->height()));
}

// ---------------------------------------------------------------- the player's language

class PlayerLanguage : public WindowTest {
protected:
    // Puts English back so that later tests see English texts whatever this one installed.
    ~PlayerLanguage() override { InstallPlayerLanguage(*QCoreApplication::instance(), QLocale(QLocale::English)); }
};

TEST_F(PlayerLanguage, ErrorsAreWordedInJapaneseKeepingFileLineAndCause) {
    InstallPlayerLanguage(*QCoreApplication::instance(), QLocale(QLocale::Japanese, QLocale::Japan));
    struct Case {
        std::string english;
        const char* shown;
    } cases[] = {
        {"Sinario00.txt, line 2: there is no @TAG label 'nowhere' in 'Sinario00.txt'",
         "Sinario00.txt の 2 行目: 'Sinario00.txt' に @TAG ラベル 'nowhere' がありません"},
        {"Sinario00.txt, line 5: Cannot open picture file 'a, line 1: b.bmp': No such file or directory",
         "Sinario00.txt の 5 行目: 画像ファイル 'a, line 1: b.bmp' を開けません: "
         "そのようなファイルやフォルダはありません"},
        {"Cannot open file 'Sinario00.txt': Permission denied",
         "ファイル 'Sinario00.txt' を開けません: アクセスが許可されていません"},
        {Sj("第二章.txt") + ", line 9: something new",
         "第二章.txt の 9 行目: something new"},  // an unknown cause stays
        {"no pattern at all", "no pattern at all"},
        // The core's tails after a missing file's cause.
        {"Sinario00.txt, line 3: Cannot open picture file 'bg1.bmp': No such file or directory (no file of that name "
         "in any letter case; near names: 'bg1.bmp.bak', 'bg2.bmp')",
         "Sinario00.txt の 3 行目: 画像ファイル 'bg1.bmp' を開けません: そのようなファイルやフォルダはありません"
         "（大文字・小文字を問わずその名前のファイルがありません。近い名前: 'bg1.bmp.bak', 'bg2.bmp'）"},
        {"Cannot open file 'pic/a.bmp': No such file or directory (no file of that name in 'pic' in any letter case; "
         "near names: 'b.bmp')",
         "ファイル 'pic/a.bmp' を開けません: そのようなファイルやフォルダはありません"
         "（'pic' には大文字・小文字を問わずその名前のファイルがありません。近い名前: 'b.bmp'）"},
        {"Cannot open file 'x/a.bmp': No such file or directory (no folder 'x' in any letter case)",
         "ファイル 'x/a.bmp' を開けません: そのようなファイルやフォルダはありません"
         "（大文字・小文字を問わずフォルダ 'x' がありません）"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerErrorText(c.english), U(c.shown)) << c.english;
    // The command line's errors, as they come in the system's encoding.
    const Case commandLine[] = {
        {"unknown option --bogus", "知らないオプション --bogus"},
        {"cannot enter the game folder '/nowhere': No such file or directory",
         "ゲームのフォルダ '/nowhere' に入れません: そのようなファイルやフォルダはありません"},
        {"the current folder holds no story: there is no Sinario00.txt in it, in any letter case",
         "今いるフォルダには物語がありません: 大文字・小文字を問わず Sinario00.txt がありません"},
        {"--scale needs a factor from 0.5 to 8, such as 1.5 or 2, not 'big'",
         "--scale の倍率は 0.5 から 8 です（1.5 や 2 など）。'big' は使えません"},
    };
    // Errors from the command line go through their own function, PlayerCommandLineText.
    for (const Case& c : commandLine) EXPECT_EQ(PlayerCommandLineText(c.english), U(c.shown)) << c.english;

    // In the window's own error box.
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    // @JMP to a missing label on the second line gives the same text as the first case, now shown
    // in the window's error box.
    Start({"@STE", "@JMP nowhere"});
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_EQ(watcher.Seen()[0].text, U(cases[0].shown));
    EXPECT_EQ(watcher.Seen()[0].title, U("ザンテラ"));

    // With English installed again, the same error comes back word for word.
    InstallPlayerLanguage(*QCoreApplication::instance(), QLocale(QLocale::English));
    EXPECT_EQ(PlayerErrorText(cases[0].english), QString::fromStdString(cases[0].english));
}

TEST_F(PlayerLanguage, TheKeyListIsInJapanese) {
    InstallPlayerLanguage(*QCoreApplication::instance(), QLocale(QLocale::Japanese, QLocale::Japan));
    // Every description in the key list has a Japanese wording that differs from the English one.
    for (const KeyListRow& row : KeyList()) EXPECT_NE(PlayerText(row.what), QString::fromUtf8(row.what)) << row.what;
    ModalWatcher watcher([](QWidget* box) { Press(box, QMessageBox::Ok); });
    QTest::keyClick(form_.get(), Qt::Key_F1);
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_TRUE(watcher.Seen()[0].text.contains(U("F11、Alt+Enter: 全画面の切り替え")))
        << watcher.Seen()[0].text.toStdString();
}

// The quit question's buttons speak the player's language with the rest of
// the box: Qt's own words come from its translations.
TEST_F(PlayerLanguage, TheQuitQuestionsButtonsFollowThePlayersLanguage) {
    struct Case {
        QLocale locale;
        bool japanese;
    } cases[] = {{QLocale(QLocale::Japanese, QLocale::Japan), true}, {QLocale(QLocale::English), false}};
    // Each locale is installed before the quit question is opened, and the Yes button's text is
    // read from the box.
    for (const Case& c : cases) {
        InstallPlayerLanguage(*QCoreApplication::instance(), c.locale);
        QString yes;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            yes = box->button(QMessageBox::Yes)->text();
            // No is pressed so the window stays open for the next case.
            Press(modal, QMessageBox::No);
        });
        form_->MENU12Click();
        // The watcher answers inside the box's modal loop, so the test runs events until the text
        // has been read.
        ASSERT_TRUE(RunUntil([&] { return !yes.isEmpty(); }));
        if (c.japanese) {
            EXPECT_TRUE(yes.contains(U("はい"))) << yes.toStdString();
        } else {
            // Under English, Qt's own word keeps its ampersand mnemonic.
            EXPECT_EQ(yes, U("&Yes"));
        }
    }
}

}  // namespace
}  // namespace zantera::testing
