// The settings dialog, the text speed, the save and load screen's grid and
// the way back to the title, in the real window.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QTest>

#include "screen/access_key_label.h"
#include "screen/game_menu.h"
#include "screen/list_box.h"
#include "screen/picture_view.h"
#include "screen/settings_dialog.h"
#include "screen/slot_screen.h"
#include "screen/text_reveal.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

// The fixture points XDG_DATA_HOME at a temporary folder for each test's lifetime, so settings and
// slots written there do not touch the real user data. It also sets the window's story folder.
class Settings : public WindowTest {
protected:
    Settings() : oldDataHome_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        form_->SetStoryFolder(gameDir_.path().toStdString());
    }
    ~Settings() override {
        // isNull tells an unset variable from one set to an empty value. An unset one is unset
        // again here rather than left empty.
        if (oldDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldDataHome_);
    }
    // Keys go to the main window, as a player's key presses would.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form_.get(), static_cast<Qt::Key>(key), modifiers);
    }
    std::string Message() const { return form_->Label1->text().toStdString(); }

    QTemporaryDir dataHome_;
    QByteArray oldDataHome_;
};

TEST_F(Settings, TheDialogShowsTheSettingsAndOkAppliesWhatItHolds) {
    PlayerSettings start;
    start.volume = 70;
    start.effectVolume = 40;
    start.autoDelayMilliseconds = 2500;
    start.textSpeed = 33;  // written by hand: kept
    start.language = QStringLiteral("ja");
    form_->SetPlayerSettings(start, false);
    bool seen = false;
    ModalWatcher watcher;
    watcher.SetAnswer([&](QWidget* modal) {
        auto* dialog = dynamic_cast<SettingsDialog*>(modal);
        if (!dialog) return;
        seen = true;
        EXPECT_EQ(dialog->musicVolume->value(), 70);
        EXPECT_EQ(dialog->effectVolume->value(), 40);
        // The dialog shows the delay in seconds: 2500 ms appears as 2.5.
        EXPECT_DOUBLE_EQ(dialog->autoDelay->value(), 2.5);
        EXPECT_EQ(dialog->textSpeed->currentData().toInt(), 33);
        EXPECT_EQ(dialog->language->currentData().toString(), QStringLiteral("ja"));
        EXPECT_FALSE(dialog->selfVoicing->isChecked());
        EXPECT_TRUE(dialog->gamepad->isChecked());
        // The arrows change a volume a step (Tab between the fields is
        // tried on the real game under Xvfb).
        QTest::keyClick(dialog->musicVolume, Qt::Key_Left);
        QTest::keyClick(dialog->effectVolume, Qt::Key_Right);
        dialog->textSpeed->setCurrentIndex(0);
        dialog->skipUnread->setChecked(true);
        dialog->arrowsHighlight->setChecked(true);
        dialog->pictures->setCurrentIndex(1);
        dialog->selfVoicing->setChecked(true);
        // Return on a field accepts the dialog, just as OK does.
        QTest::keyClick(dialog->effectVolume, Qt::Key_Return);  // OK
    });
    Key(Qt::Key_F2);
    ASSERT_TRUE(RunUntil([&] { return seen && !ModalWatcher::Current(); }));
    const PlayerSettings& now = form_->Settings();
    // One arrow press moves a volume by ten: Left takes music from 70 to 60, and Right takes
    // effects from 40 to 50.
    EXPECT_EQ(now.volume, 60);
    EXPECT_EQ(now.effectVolume, 50);
    // Text-speed index 0 stores 0, and picture index 1 stores smoothPictures true.
    EXPECT_EQ(now.textSpeed, 0);
    EXPECT_EQ(now.autoDelayMilliseconds, 2500);
    EXPECT_TRUE(now.skipUnread);
    EXPECT_TRUE(now.smoothPictures);
    EXPECT_TRUE(now.selfVoicing);
    EXPECT_EQ(now.language, QStringLiteral("ja"));
    // The changed settings are applied to the window's picture view and list box, not only stored.
    EXPECT_TRUE(form_->Image1->Smooth());
    EXPECT_TRUE(form_->ListBox1->HighlightMode());

    // Escape is Cancel: nothing changes.
    watcher.SetAnswer([](QWidget* modal) {
        if (auto* dialog = dynamic_cast<SettingsDialog*>(modal)) {
            dialog->musicVolume->setValue(0);
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    Key(Qt::Key_F2);
    // Seen counts every dialog since the watcher began, so 2 means the second one has closed. The
    // volume stays 60 even though it was set to 0 inside.
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 2 && !ModalWatcher::Current(); }));
    EXPECT_EQ(form_->Settings().volume, 60);
}

TEST_F(Settings, AMessageAppearsAtTheTextSpeedAndAPressShowsItWhole) {
    PlayerSettings slow;
    // At the slowest speed, 300 ms of running shows only part of the message. The part shown is
    // always its beginning.
    slow.textSpeed = PlayerSettings::kTextSpeedSlowest;
    form_->SetPlayerSettings(slow, false);
    Start({"@STE", "@TXT 0000000", "a message long enough to take a while to appear", "@END", "@TXT 0000000",
           "the next one", "@END", "@TAG end", "@JMP end"});
    ASSERT_TRUE(RunUntilWaiting());
    const std::string whole = "\na message long enough to take a while to appear\n";
    ASSERT_TRUE(form_->Reveal()->Revealing());
    RunFor(300);
    EXPECT_GT(Message().size(), 0u);
    EXPECT_LT(Message().size(), whole.size());
    EXPECT_EQ(whole.substr(0, Message().size()), Message()) << "the beginning first";
    // The first press shows it whole; the story still waits at it.
    const std::int32_t line = form_->story().State().CurrentLine;
    Key(Qt::Key_Return);
    EXPECT_EQ(Message(), whole);
    RunFor(200);
    EXPECT_EQ(form_->story().State().CurrentLine, line);
    EXPECT_EQ(Message(), whole);
    Key(Qt::Key_Return);  // the second goes on
    // The second Return moves on. The test waits first for the next message to become the reveal's
    // whole text, then for the reveal to finish without further presses.
    ASSERT_TRUE(RunUntil([&] { return form_->Reveal()->Whole() == QStringLiteral("\nthe next one\n"); }));
    ASSERT_TRUE(RunUntil([&] { return !form_->Reveal()->Revealing(); }));
    EXPECT_EQ(Message(), "\nthe next one\n") << "it appears whole in the end by itself";
}

TEST_F(Settings, ReturnToTitleAsksFirstAndThenShowsTheTitle) {
    Start({"@STE", "@TXT 0000000", "in the game", "@END", "@TAG end", "@JMP end"});
    ASSERT_TRUE(RunUntilWaiting());
    QAction* entry = form_->PlayMenu()->Entry(KeyAction::ReturnToTitle);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Return to title..."));
    ModalWatcher watcher([](QWidget* modal) { Press(modal, QMessageBox::No); });
    entry->trigger();
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 1 && !ModalWatcher::Current(); }));
    EXPECT_EQ(watcher.Seen()[0].defaultButton, QMessageBox::No) << "a stray Enter keeps the game";
    EXPECT_TRUE(form_->story().State().Scenario.has_value()) << "No keeps the game";
    EXPECT_EQ(Message(), "\nin the game\n");

    watcher.SetAnswer([](QWidget* modal) { Press(modal, QMessageBox::Yes); });
    entry->trigger();
    ASSERT_TRUE(RunUntil([&] { return watcher.Seen().size() == 2 && !ModalWatcher::Current(); }));
    // The scenario may clear after the question box has gone, so that is waited for on its own.
    ASSERT_TRUE(RunUntil([&] { return !form_->story().State().Scenario.has_value(); }));
    EXPECT_TRUE(form_->Image3->isVisible()) << "the title picture";
    EXPECT_TRUE(form_->N1->isVisible());
    EXPECT_TRUE(form_->CONTI->isVisible());
    EXPECT_FALSE(form_->ClickPointerShown());
    // Emitting aboutToShow lets the menu update its entries, so the hidden "Return to title" entry
    // can be checked.
    emit form_->MENU01->aboutToShow();
    EXPECT_FALSE(entry->isVisible()) << "no game, no way back to the title";
    // Start plays the story afresh.
    form_->N1->trigger();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(Message(), "\nin the game\n");
}

SlotSummary Filled(std::int64_t savedAt, const std::string& caption) {
    SlotSummary s;
    s.present = s.readable = true;
    s.savedAt = savedAt;
    s.caption = caption;
    s.scenarioName = "Sinario01.txt";
    // A 4 by 2 grey scene with three bytes a pixel, 4*2*3 = 24 bytes, enough for a tile to show a
    // picture.
    s.scene = ScenePixels{4, 2, std::vector<std::uint8_t>(4 * 2 * 3, 0x80)};
    return s;
}

// Summaries are indexed from 0 while slots are numbered from 1. So summaries[1] is slot 2, [4] is
// slot 5 and [6] is slot 7. Slot 5 is the newest (1.8e9 against 1.7e9), so loading opens on it.
// Slot 7 is present but damaged, so it shows "(unreadable)" with its problem as the tooltip.
TEST(SlotScreenGrid, TheKeysMoveThroughTheGridAndPickOnlyWhatWouldLoad) {
    std::vector<SlotSummary> summaries(kSlotCount);
    summaries[1] = Filled(1'700'000'000, "older");
    summaries[4] = Filled(1'800'000'000, "newer");
    summaries[6].present = true;  // damaged
    summaries[6].problem = "it is damaged or incomplete";
    QWidget owner;
    SlotScreen load(&owner, SlotScreen::Purpose::Load, summaries);
    EXPECT_EQ(load.CurrentSlot(), 5) << "loading starts at the newest";
    EXPECT_TRUE(load.Tile(5)->HasPicture());
    EXPECT_FALSE(load.Tile(1)->HasPicture());
    EXPECT_TRUE(load.Tile(5)->Text().contains(QStringLiteral("newer")));
    EXPECT_TRUE(load.Tile(5)->Text().contains(QStringLiteral("Sinario01.txt")));
    EXPECT_TRUE(load.Tile(7)->Text().contains(QStringLiteral("(unreadable)")));
    EXPECT_EQ(load.Tile(7)->toolTip(), QStringLiteral("it is damaged or incomplete"));
    struct Move {
        Qt::Key key;
        int slot;  // current afterwards
    };
    // Up goes 5, 3, 1 and Right goes 1 to 2, so each row holds two tiles. Up on the top row and
    // Down on slot 10 stay put.
    for (const Move& move :
         {Move{Qt::Key_Up, 3}, Move{Qt::Key_Up, 1}, Move{Qt::Key_Up, 1}, Move{Qt::Key_Right, 2}, Move{Qt::Key_Down, 4},
          Move{Qt::Key_End, 10}, Move{Qt::Key_Down, 10}, Move{Qt::Key_Left, 9}, Move{Qt::Key_Home, 1}}) {
        QTest::keyClick(&load, move.key);
        EXPECT_EQ(load.CurrentSlot(), move.slot) << "after key " << move.key;
    }
    // Return on the empty slot 1 and the key for the damaged slot 7 pick nothing on the load
    // screen. The key 2 picks slot 2.
    QTest::keyClick(&load, Qt::Key_Return);  // slot 1 is empty
    QTest::keyClick(&load, Qt::Key_7);       // slot 7 is damaged
    EXPECT_FALSE(load.Picked().has_value());
    QTest::keyClick(&load, Qt::Key_2);
    EXPECT_EQ(load.Picked(), 2);

    SlotScreen save(&owner, SlotScreen::Purpose::Save, summaries);
    // Slot 1 (summaries[0]) is the first empty one, so saving starts there.
    EXPECT_EQ(save.CurrentSlot(), 1) << "saving starts at the first empty slot";
    QTest::keyClick(&save, Qt::Key_0);
    EXPECT_EQ(save.Picked(), 10) << "0 is the tenth";
    SlotScreen click(&owner, SlotScreen::Purpose::Save, summaries);
    // When saving, a click on the damaged slot 7 picks it, unlike on the load screen.
    QTest::mouseClick(click.Tile(7), Qt::LeftButton);
    EXPECT_EQ(click.Picked(), 7) << "saving may replace a damaged slot";
}

}  // namespace
}  // namespace zantera::testing
