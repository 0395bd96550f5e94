// The player's comforts in the window: snapshot slots (F5, F9, Ctrl+S,
// Ctrl+L) restoring the window pixel for pixel, looking back at earlier
// messages, and skipping messages already read.
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "progress/snapshot_file.h"
#include "screen/access_key_label.h"
#include "screen/client_area.h"
#include "screen/history_view.h"
#include "screen/list_box.h"
#include "screen/modal_waits.h"
#include "screen/notice_overlay.h"
#include "screen/picture_view.h"
#include "screen/slot_screen.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

QImage Pattern(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 5 + seed) % 256, (x + y) % 256));
    }
    return image;
}

// Snapshots and the player's data in a data folder of the test's own.
class Comforts : public WindowTest {
protected:
    Comforts() : oldDataHome_(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        form_->SetStoryFolder(gameDir_.path().toStdString());
    }
    ~Comforts() override {
        if (oldDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", oldDataHome_);
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form_.get(), static_cast<Qt::Key>(key), modifiers);
    }
    // Opens the slot list with a key and picks slot in it.
    void ThroughSlotList(int key, Qt::KeyboardModifiers modifiers, int slot) {
        bool picked = false;
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* screen = dynamic_cast<SlotScreen*>(modal)) picked = screen->Pick(slot);
        });
        Key(key, modifiers);
        ASSERT_TRUE(RunUntil([&] { return picked && !ModalWatcher::Current(); }));
    }
    void Click() { PressAt(form_->Image1->geometry().center()); }
    // The game area without the passing notice over it (saved, loaded):
    // what a slot keeps and restores.
    QImage Game() const {
        form_->Notice()->hide();
        return Client();
    }
    std::string Label1Text() const { return form_->Label1->text().toStdString(); }

    QTemporaryDir dataHome_;
    QByteArray oldDataHome_;
};

using Slots = Comforts;

TEST_F(Slots, ALoadedSlotShowsWhatTheWindowShowedPixelForPixel) {
    ASSERT_TRUE(Pattern(1320, 840, 3).save(QString::fromUtf8("sheet.bmp"), "BMP"));
    ASSERT_TRUE(Pattern(300, 200, 90).save(QString::fromUtf8("scene.bmp"), "BMP"));
    Start({"@STE",         "@BGS scene.bmp", "@BL1 sheet.bmp", "@BG1 4",  // a cell copied onto a smaller picture
           "@TXT 0000005", "first message",  "@END",                      // 4
           "@BG1 0",       "@CMD choose",    "one,a",          "two,b",  "@END",  // 7
           "@SUB a",       "@BGS scene.bmp", "@TXT 0000007",   "picked", "@END", "@ESB", "@SUB b", "@ESB"});
    ASSERT_TRUE(RunUntilWaiting());
    const QImage atMessage = Game();
    ThroughSlotList(Qt::Key_F5, Qt::NoModifier, 3);
    Click();
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }));
    const QImage atChoice = Game();
    ThroughSlotList(Qt::Key_S, Qt::ControlModifier, 4);
    form_->ListBox1->setCurrentRow(0);
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ClickReceived == 0; }));
    ASSERT_NE(Game(), atMessage);

    ThroughSlotList(Qt::Key_F9, Qt::NoModifier, 3);
    EXPECT_EQ(Game(), atMessage);
    EXPECT_EQ(form_->story().State().CurrentLine, 7);
    EXPECT_TRUE(form_->ClickPointerShown());
    ThroughSlotList(Qt::Key_L, Qt::ControlModifier, 4);
    EXPECT_EQ(Game(), atChoice);
    EXPECT_FALSE(form_->ClickPointerShown());
    // The story goes on from the choice.
    form_->ListBox1->setCurrentRow(0);
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ClickReceived == 0; }));
    EXPECT_EQ(Label1Text(), "\npicked\n");

    // A new window, on its title screen: the slot loads there too.
    form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
    form_->SetStoryFolder(gameDir_.path().toStdString());
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    EXPECT_FALSE(form_->story().State().Scenario.has_value());
    ThroughSlotList(Qt::Key_F9, Qt::NoModifier, 3);
    EXPECT_EQ(Game(), atMessage);
    EXPECT_FALSE(form_->N1->isVisible());
    EXPECT_FALSE(form_->CONTI->isVisible());
    Click();
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }));
    EXPECT_EQ(Game(), atChoice);
}

TEST_F(Slots, ARefusedSlotShowsTheErrorAndChangesNothing) {
    Start({"@STE", "@TXT 0000002", "here", "@END", "@TXT 0", "later", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    const QImage before = Client();
    std::filesystem::create_directories(form_->SlotFolder());
    std::ofstream(SlotPath(form_->SlotFolder(), 6), std::ios::binary) << "ZSAV\x01";
    ModalWatcher watcher([](QWidget* modal) { Press(modal, QMessageBox::Ok); });
    EXPECT_FALSE(form_->LoadSlot(6));
    EXPECT_FALSE(form_->LoadSlot(7)) << "an empty slot";
    ASSERT_EQ(watcher.Seen().size(), 2u);
    EXPECT_TRUE(watcher.Seen()[0].text.contains(QString::fromUtf8("slot-6.zsav")))
        << watcher.Seen()[0].text.toStdString();
    EXPECT_EQ(watcher.Seen()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Client(), before);
    EXPECT_EQ(form_->story().State().CurrentLine, 4);
    // The screen offers only slots that hold a snapshot, to load.
    SlotScreen screen(form_.get(), SlotScreen::Purpose::Load, form_->Slots().Summaries());
    EXPECT_FALSE(screen.Pick(1));
    EXPECT_FALSE(screen.Pick(6));
    EXPECT_TRUE(form_->SaveSlot(1));
    SlotScreen again(form_.get(), SlotScreen::Purpose::Load, form_->Slots().Summaries());
    EXPECT_TRUE(again.Tile(1)->Text().contains(QString::fromUtf8("here"))) << again.Tile(1)->Text().toStdString();
    EXPECT_TRUE(again.Pick(1));
}

TEST_F(Slots, AScenarioChangedSinceLoadsWithAWarning) {
    Start({"@STE", "@TXT 0", "one", "@END", "@TXT 0", "two", "@END"});
    ASSERT_TRUE(RunUntilWaiting());
    ASSERT_TRUE(form_->SaveSlot(2));
    Write("Sinario00.txt", "@STE\r\n@TXT 0\r\none, edited\r\n@END\r\n@TXT 0\r\ntwo\r\n@END\r\n");
    ModalWatcher watcher([](QWidget* modal) { Press(modal, QMessageBox::Ok); });
    EXPECT_TRUE(form_->LoadSlot(2));
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(watcher.Seen()[0].text.contains(QString::fromUtf8("has changed")))
        << watcher.Seen()[0].text.toStdString();
    EXPECT_EQ(Label1Text(), "\none\n") << "the message as it was saved";
}

using History = Comforts;

// The history as a list over the game: every message so far with its
// portrait, opened at the newest by Page Up or the wheel up, scrolled by the
// wheel and the keys, left by scrolling on past the newest, Escape, a right
// press or a left one; the game is then exactly as it was and the story
// untouched.
TEST_F(History, ListsTheMessagesAndReturnsToTheGameUnchanged) {
    Start({"@STE", "@TXT 0000001", "first", "@END", "@TXT 0000002", "second", "@END", "@IVW 3", "@TXT 0000004", "third",
           "@END", "@TXT 0", "fourth", "@END"});
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(RunUntilWaiting());
        Click();
    }
    ASSERT_TRUE(RunUntilWaiting());
    ASSERT_EQ(Label1Text(), "\nthird\n");
    const QImage game = Game();
    const std::int32_t line = form_->story().State().CurrentLine;

    auto wheel = [&](int dy) {
        QWidget* under = form_->InHistory() ? form_->History()->List()->viewport() : form_->Client();
        const QPoint at = under->rect().center();
        QWheelEvent event(at, under->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &event);
    };
    HistoryView& view = *form_->History();
    wheel(120);
    ASSERT_TRUE(form_->InHistory());
    ASSERT_EQ(view.RowCount(), 4);  // first, second, the item list of @IVW, third
    EXPECT_EQ(view.RowText(0), QStringLiteral("first"));
    EXPECT_EQ(view.RowText(3), QStringLiteral("third"));
    EXPECT_EQ(view.LastVisibleRow(), 3) << "opened at the newest";
    EXPECT_NE(Game(), game) << "the list is drawn over the game";
    const QIcon first = view.List()->item(0)->icon();
    const QIcon third = view.List()->item(3)->icon();
    EXPECT_NE(first.pixmap(53, 57).toImage(), third.pixmap(53, 57).toImage()) << "each with its own portrait";
    wheel(-120);
    EXPECT_FALSE(form_->InHistory()) << "past the newest: back at the game";
    EXPECT_EQ(Game(), game);

    struct Leave {
        const char* how;
        std::function<void()> act;
    } leaves[] = {
        {"Escape", [&] { Key(Qt::Key_Escape); }},
        {"Page Down", [&] { Key(Qt::Key_PageDown); }},
        {"a right press", [&] { QTest::mouseClick(view.List()->viewport(), Qt::RightButton); }},
        {"a left press", [&] { QTest::mouseClick(view.List()->viewport(), Qt::LeftButton); }},
        {"Enter", [&] { Key(Qt::Key_Return); }},
    };
    for (const Leave& leave : leaves) {
        Key(Qt::Key_PageUp);
        ASSERT_TRUE(form_->InHistory()) << leave.how;
        RunFor(120);  // pump steps pass meanwhile
        leave.act();
        EXPECT_FALSE(form_->InHistory()) << leave.how;
        EXPECT_EQ(Game(), game) << leave.how;
        EXPECT_EQ(form_->story().State().CurrentLine, line) << leave.how;
        EXPECT_EQ(form_->story().State().ClickReceived, 0) << leave.how << " only returns to the game";
    }
    Key(Qt::Key_PageDown);
    EXPECT_FALSE(form_->InHistory()) << "nothing later than the game";
    Click();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(Label1Text(), "\nfourth\n");
}

using Skipping = Comforts;

TEST_F(Skipping, PassesReadMessagesAndStopsAtChoicesAndUnreadOnes) {
    Start({"@STE",        "@TXT 0",   "one",    "@END",   "@TXT 0", "two",
           "@END",        "@TXT 0",   "three",  "@END",                      // 1, 4, 7
           "@CMD choose", "a,a",      "@END",                                // 10
           "@TXT 0",      "four",     "@END",   "@TXT 0", "five",   "@END",  // 13, 16
           "@CMD again",  "b,a",      "@END",                                // 19
           "@TAG end",    "@JMP end", "@SUB a", "@ESB"});
    ASSERT_TRUE(RunUntilWaiting());
    ASSERT_TRUE(form_->SaveSlot(1));
    Key(Qt::Key_Tab);
    RunFor(300);
    EXPECT_EQ(Label1Text(), "\none\n") << "nothing was read before: skipping stops at once";
    EXPECT_FALSE(form_->Skipping());
    for (int i = 0; i < 3; ++i) {
        Click();
        ASSERT_TRUE(RunUntilWaiting());
    }
    ASSERT_EQ(form_->story().State().ChoiceMade, 0);

    ASSERT_TRUE(form_->LoadSlot(1));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(form_->Skipping());
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }, 2000)) << "read messages pass";
    RunFor(200);
    EXPECT_EQ(form_->story().State().ChoiceMade, 0) << "skipping never picks";
    EXPECT_FALSE(form_->Skipping()) << "a choice ends skipping";

    form_->ListBox1->setCurrentRow(0);
    ASSERT_TRUE(RunUntilWaiting());
    ASSERT_EQ(Label1Text(), "\nfour\n");
    QTest::keyPress(form_.get(), Qt::Key_Control, Qt::ControlModifier);
    RunFor(300);
    EXPECT_EQ(Label1Text(), "\nfour\n") << "Ctrl held never passes an unread message";
    EXPECT_EQ(form_->story().State().ClickReceived, 0);

    PlayerSettings settings = form_->Settings();
    settings.skipUnread = true;
    form_->SetPlayerSettings(settings, false);
    ASSERT_TRUE(RunUntil([&] { return form_->story().State().ChoiceMade == 0; }, 2000))
        << "unless the player allows it";
    EXPECT_EQ(form_->story().State().CurrentLine, 22) << "at the second choice";
    QTest::keyRelease(form_.get(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(form_->Skipping());
    EXPECT_TRUE(std::filesystem::exists(form_->SlotFolder() + "/read-messages"));
}

// A staff-roll page seen in an earlier play passes as soon as the player
// skips; one never seen keeps its time, skipping or not.
TEST_F(Skipping, HurriesOnlyStaffRollPagesSeenBefore) {
    Start({"@STE", "@TXT 0", "before", "@END", "@STR", "@STX", "page", "@END", "@STE", "@TXT 0", "after", "@END",
           "@TAG end", "@JMP end"});
    // How long until the message after the page (the page's own wait runs
    // inside a step, so its start cannot be seen from here).
    QElapsedTimer since;
    auto untilAfter = [&] {
        EXPECT_TRUE(RunUntil([&] { return Label1Text() == "\nafter\n"; }, 3 * TForm1::kPageMilliseconds));
        return since.elapsed();
    };
    ASSERT_TRUE(RunUntilWaiting());
    QTest::keyPress(form_.get(), Qt::Key_Control, Qt::ControlModifier);
    RunFor(TForm1::kSkipHoldMilliseconds + 100);
    ASSERT_TRUE(form_->Skipping());
    since.start();
    Click();  // "before" was never read: the player's own click
    EXPECT_GE(untilAfter(), TForm1::kPageMilliseconds) << "a page never seen keeps its time";
    QTest::keyRelease(form_.get(), Qt::Key_Control, Qt::NoModifier);

    form_->story().ReturnToTitle();
    form_->N1->trigger();
    ASSERT_TRUE(RunUntilWaiting());
    since.start();
    QTest::keyPress(form_.get(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_LT(untilAfter(), TForm1::kPageMilliseconds / 2) << "the page seen before passes while skipping";
    QTest::keyRelease(form_.get(), Qt::Key_Control, Qt::NoModifier);

    // Not skipping, the page seen before keeps its time too.
    form_->story().ReturnToTitle();
    form_->N1->trigger();
    ASSERT_TRUE(RunUntilWaiting());
    since.start();
    Click();
    EXPECT_GE(untilAfter(), TForm1::kPageMilliseconds);
}

}  // namespace
}  // namespace zantera::testing
