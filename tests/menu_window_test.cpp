// The game menu during play: the entries for the comforts, each with its
// key, doing what the key does; at the title the menu is as it always was.
#include <QAction>
#include <QMenu>
#include <QTest>

#include "progress/snapshot_file.h"
#include "screen/access_key_label.h"
#include "screen/game_menu.h"
#include "screen/history_view.h"
#include "screen/notice_overlay.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

// The fixture points XDG_DATA_HOME at a fresh temporary directory for each test and puts the old
// value back afterwards, so the saves a test makes do not mix with the player's real data.
class PlayMenu : public WindowTest {
protected:
    // The old value is read in the initializer list, before qputenv overwrites it; without this
    // the destructor could not restore it.
    PlayMenu() : oldDataHome_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        form_->SetStoryFolder(gameDir_.path().toStdString());
    }
    ~PlayMenu() override {
        // qgetenv gives a null array when the variable was never set, so that case unsets it again
        // instead of leaving it set to an empty value.
        if (oldDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldDataHome_);
    }
    // The menu's entries a player sees now, as the menu opens.
    QStringList Shown() const {
        // Sending aboutToShow makes the menu rebuild its entries as it does when a player opens
        // it; without it the list could still show an earlier state.
        emit form_->MENU01->aboutToShow();
        QStringList texts;
        for (QAction* entry : form_->MENU01->actions()) {
            // Hidden entries and separators are skipped, so the expected lists hold only entries a
            // player can pick; the part after the tab is the key shown beside each entry.
            if (entry->isVisible() && !entry->isSeparator()) texts << entry->text();
        }
        return texts;
    }
    void Choose(KeyAction action) { form_->PlayMenu()->Entry(action)->trigger(); }
    std::string Message() const { return form_->Label1->text().toStdString(); }

    QTemporaryDir dataHome_;
    QByteArray oldDataHome_;
};

// Before Start the title entries are shown; once the script stops at its first click wait, the
// play entries replace them, and only the quit entry appears in both lists.
TEST_F(PlayMenu, OffersTheComfortsWithTheirKeysDuringPlay) {
    EXPECT_EQ(Shown(),
              (QStringList{QStringLiteral("スタート(&S)"), QStringLiteral("続きから"), QStringLiteral("終了(&X)")}));
    Start({"@STE", "@TXT 0000000", "one", "@END", "@TXT 0000000", "two", "@END", "@TAG end", "@JMP end"});
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Save...\tF5, Ctrl+S"), QStringLiteral("Load...\tF9, Ctrl+L"),
                                    QStringLiteral("Quick save\tF6"), QStringLiteral("Quick load\tF7"),
                                    QStringLiteral("Earlier messages\tPage Up"),
                                    QStringLiteral("Skip read messages\tTab"), QStringLiteral("Auto mode\tA"),
                                    QStringLiteral("Settings...\tF2"), QStringLiteral("Keys\tF1"),
                                    QStringLiteral("Return to title..."), QStringLiteral("終了(&X)")}));

    // Quick load before any quick save says so and changes nothing.
    Choose(KeyAction::QuickLoad);
    // The notice appears through the event loop, so the test waits for it instead of checking at
    // once.
    ASSERT_TRUE(RunUntil([&] { return !form_->Notice()->Text().isEmpty(); }));
    EXPECT_EQ(form_->Notice()->Text(), QStringLiteral("No quick save yet"));
    EXPECT_EQ(Message(), "\none\n");

    Choose(KeyAction::QuickSave);
    ASSERT_TRUE(RunUntil([&] { return form_->Notice()->Text() == QStringLiteral("Quick saved"); }));
    EXPECT_TRUE(form_->Slots().Present(kQuickSlot));
    EXPECT_FALSE(form_->Slots().Present(1)) << "the numbered slots untouched";
    // The press ends the wait on "one" and the second block shows "two"; F7 must then bring back
    // the quick-saved "one".
    PressAt({100, 100});
    ASSERT_TRUE(RunUntil([&] { return Message() == "\ntwo\n"; }));
    QTest::keyClick(form_.get(), Qt::Key_F7);  // the key does the same
    ASSERT_TRUE(RunUntil([&] { return Message() == "\none\n"; }));
    EXPECT_EQ(form_->Notice()->Text(), QStringLiteral("Quick loaded"));

    // HistoryBack opens the history view; Escape closes it before skip is toggled.
    Choose(KeyAction::HistoryBack);
    EXPECT_TRUE(form_->InHistory());
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    Choose(KeyAction::ToggleSkip);
    // Either outcome of the toggle is accepted: skipping is on, or a notice says it was turned
    // off.
    EXPECT_TRUE(form_->Skipping() || form_->Notice()->Text() == QStringLiteral("Skipping off"));
    // The menu is opened again so the checkmarks are rebuilt from the current skip and auto states
    // before they are compared.
    emit form_->MENU01->aboutToShow();
    EXPECT_EQ(form_->PlayMenu()->Entry(KeyAction::ToggleSkip)->isChecked(), form_->Skipping());
    Choose(KeyAction::ToggleAuto);
    emit form_->MENU01->aboutToShow();
    EXPECT_TRUE(form_->AutoMode());
    EXPECT_TRUE(form_->PlayMenu()->Entry(KeyAction::ToggleAuto)->isChecked());
}

}  // namespace
}  // namespace zantera::testing
