// Playing from the keyboard alone: a row's number picks it at a choice and in
// the item dialog (two digits past the ninth row), the rows show their
// numbers once the keyboard is in use, the arrows can move a highlight that
// Enter picks, and the keys return to the game after a dialog. And the right
// button: a second right press brings back the message the first one hid.
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "screen/access_key_label.h"
#include "screen/item_dialog.h"
#include "screen/list_box.h"
#include "screen/picture_view.h"
#include "screen/row_number_keys.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

constexpr int kRows = 12;

// A choice of twelve rows; each pick shows "picked N".
std::vector<std::string> TwelveRowChoice() {
    std::vector<std::string> lines = {"@STE", "@CMD title"};
    for (int n = 1; n <= kRows; ++n) lines.push_back("row " + std::to_string(n) + ",s" + std::to_string(n));
    lines.insert(lines.end(), {"@END", "@TAG wait", "@JMP wait"});
    for (int n = 1; n <= kRows; ++n) {
        lines.insert(lines.end(),
                     {"@SUB s" + std::to_string(n), "@TXT 0000000", "picked " + std::to_string(n), "@END", "@ESB"});
    }
    return lines;
}

// Twelve held items offered by the item dialog; the pick is shown.
std::vector<std::string> TwelveItemChoice() {
    std::vector<std::string> lines = {"@STE", "@IIZ"};
    for (int n = 1; n <= kRows; ++n)
        lines.push_back("item" + std::to_string(n) + ",Get,None,about " + std::to_string(n));
    lines.insert(lines.end(),
                 {"@END", "@ITM", "@ISS 0000000", "@TXT 0000000", "after", "@END", "@TAG end", "@JMP end"});
    return lines;
}

class Keyboard : public WindowTest {
protected:
    void Key(int key, QWidget* to = nullptr) { QTest::keyClick(to ? to : form_.get(), static_cast<Qt::Key>(key)); }
    void Restart(const std::vector<std::string>& story, bool arrowsHighlight = false) {
        form_.reset();
        form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
        PlayerSettings settings;
        settings.arrowsHighlight = arrowsHighlight;
        form_->SetPlayerSettings(settings, false);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        Start(story);
        ASSERT_TRUE(RunUntilWaiting());
    }
    std::string Message() const { return form_->Label1->text().toStdString(); }
};

// Each sequence of keys at a choice of twelve rows, and the row it picks.
TEST_F(Keyboard, ARowsNumberPicksItEvenPastTheNinth) {
    struct Case {
        std::vector<int> keys;
        int waitAfter;  // ms
        const char* shown;
    } cases[] = {
        {{Qt::Key_1, Qt::Key_2}, 100, "picked 12"},  // two digits, at once
        {{Qt::Key_3}, 100, "picked 3"},              // no row 30: at once
        {{Qt::Key_1, Qt::Key_Return}, 100, "picked 1"},
        {{Qt::Key_1}, RowNumberKeys::kNextDigitMilliseconds + 400, "picked 1"},  // no second digit came
        {{Qt::Key_1, Qt::Key_0}, 100, "picked 10"},
        {{Qt::Key_0}, RowNumberKeys::kNextDigitMilliseconds + 400, ""},  // no row 0
        {{Qt::Key_1, Qt::Key_5}, 100, "picked 5"},                       // no row 15: the 5 begins anew
    };
    for (const Case& c : cases) {
        Restart(TwelveRowChoice());
        ASSERT_EQ(form_->story().State().ChoiceMade, 0);
        for (int key : c.keys) Key(key);
        RunFor(c.waitAfter);
        const bool picked = RunUntil([&] { return form_->story().State().ClickReceived == 0; }, 500);
        if (std::string(c.shown).empty()) {
            EXPECT_FALSE(picked);
            EXPECT_EQ(form_->story().State().ChoiceMade, 0) << "nothing picked";
        } else {
            EXPECT_EQ(Message(), "\n" + std::string(c.shown) + "\n") << c.keys.size() << " keys";
        }
    }
}

// A mouse player sees the list as it always was; once a key is used the rows
// show their numbers, the rows' texts unchanged.
TEST_F(Keyboard, RowsShowTheirNumbersOnceTheKeyboardIsUsed) {
    Restart(TwelveRowChoice());
    RunFor(100);
    EXPECT_FALSE(form_->ListBox1->Numbered());
    const QImage mouseLook = Client();
    Key(Qt::Key_Shift);  // any key
    RunFor(100);
    EXPECT_TRUE(form_->ListBox1->Numbered());
    EXPECT_NE(Client(), mouseLook);
    EXPECT_EQ(form_->ListBox1->Rows().front(), QStringLiteral("row 1"));
    EXPECT_EQ(form_->story().State().ChoiceMade, 0);
}

TEST_F(Keyboard, TheItemDialogTakesNumbersAndGivesTheKeysBack) {
    struct Case {
        std::vector<int> keys;
        const char* picked;
    } cases[] = {
        {{Qt::Key_1, Qt::Key_2}, "item12"},
        {{Qt::Key_2}, "item2"},
        {{Qt::Key_1, Qt::Key_Return}, "item1"},
        {{Qt::Key_Escape}, ""},
    };
    for (const Case& c : cases) {
        bool numbered = false;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = dynamic_cast<TForm2*>(modal);
            ASSERT_NE(dialog, nullptr);
            numbered = dialog->ListBox21->Numbered();
            for (int key : c.keys) Key(key, dialog->ListBox21);
        });
        form_.reset();
        form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        Key(Qt::Key_Shift);  // the keyboard is in use
        Start(TwelveItemChoice());
        ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
        ASSERT_TRUE(RunUntilWaiting());
        EXPECT_TRUE(numbered);
        EXPECT_EQ(form_->story().State().SelectedItem.Name, c.picked);
        // The keys are the game's again: Enter goes on.
        EXPECT_EQ(QApplication::activeWindow(), form_.get());
        const std::string before = Message();
        Key(Qt::Key_Return);
        ASSERT_TRUE(RunUntil([&] { return Message() != before; }, 2000)) << c.picked;
    }
}

// With the setting on, the arrows move a highlight that is drawn, and Enter
// picks the highlighted row, at a choice and in the item dialog.
TEST_F(Keyboard, ArrowsMoveAHighlightThatEnterPicks) {
    Restart(TwelveRowChoice(), true);
    const QImage before = Client();
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    RunFor(100);
    EXPECT_EQ(form_->ListBox1->HighlightedRow(), 1);
    EXPECT_EQ(form_->story().State().ChoiceMade, 0) << "a move picks nothing";
    EXPECT_NE(Client(), before);
    Key(Qt::Key_Up);
    EXPECT_EQ(form_->ListBox1->HighlightedRow(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(form_->ListBox1->HighlightedRow(), kRows - 1);
    Key(Qt::Key_Return);
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ClickReceived == 0; }));
    EXPECT_EQ(Message(), "\npicked 12\n");

    std::string highlightedThenShown;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = dynamic_cast<TForm2*>(modal);
        ASSERT_NE(dialog, nullptr);
        Key(Qt::Key_Down, dialog->ListBox21);
        Key(Qt::Key_Down, dialog->ListBox21);
        Key(Qt::Key_Down, dialog->ListBox21);
        Key(Qt::Key_Up, dialog->ListBox21);
        highlightedThenShown = std::to_string(dialog->ListBox21->HighlightedRow());
        EXPECT_TRUE(dialog->isVisible()) << "a move picks nothing";
        Key(Qt::Key_Return, dialog->ListBox21);
    });
    Restart(TwelveItemChoice(), true);
    EXPECT_EQ(highlightedThenShown, "1");
    EXPECT_EQ(form_->story().State().SelectedItem.Name, "item2");
}

TEST_F(Keyboard, ASecondRightPressBringsTheMessageBack) {
    Restart({"@STE", "@TXT 0000000", "message", "@END", "@TXT 0000000", "next", "@END", "@TAG end", "@JMP end"});
    const QPoint scene = form_->Image1->geometry().center();
    const QImage shown = Client();
    PressAt(scene, Qt::RightButton);
    RunFor(100);
    EXPECT_EQ(Message(), "");
    PressAt(scene, Qt::RightButton);
    RunFor(100);
    EXPECT_EQ(Message(), "\nmessage\n");
    EXPECT_EQ(Client(), shown);
    EXPECT_EQ(form_->story().State().ClickReceived, 0) << "still waiting";
    // Hidden again, a left press goes on as it always has.
    PressAt(scene, Qt::RightButton);
    PressAt(scene);
    ASSERT_TRUE(RunUntil([&] { return Message() == "\nnext\n"; }));
    PressAt(scene, Qt::RightButton);
    PressAt(scene, Qt::RightButton);
    EXPECT_EQ(Message(), "\nnext\n");
}

}  // namespace
}  // namespace zantera::testing
