// Closing the window while a story step waits inside it (a staff-roll page,
// the end-of-game box, the item dialog): the wait ends at once, no error box
// appears, nothing more of the story runs, and the window can be freed.
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include "screen/access_key_label.h"
#include "screen/item_dialog.h"
#include "tests/support/sjis.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class ClosingDuringAWait : public WindowTest {
protected:
    // After the close: the window is gone, the pump is off, and the story
    // stopped where the wait was.
    void ExpectClosedCleanly(const ModalWatcher& watcher, std::size_t modalsSeen, std::int32_t lineOfTheWait) {
        ASSERT_TRUE(RunUntil([&] { return !ModalWatcher::Current(); }, 2000)) << "a box or dialog stayed open";
        RunFor(200);
        EXPECT_FALSE(form_->isVisible());
        EXPECT_FALSE(form_->Timer2->isActive());
        EXPECT_FALSE(form_->Timer1->isActive());
        EXPECT_EQ(watcher.Seen().size(), modalsSeen) << "no error box";
        EXPECT_EQ(form_->story().State().CurrentLine, lineOfTheWait);
        EXPECT_NE(form_->Label1->text(), U("\nnever\n"));
        form_.reset();  // the window goes; nothing of the step is left to run
    }
};

// The actions below run from timers inside the page's own event loop: code
// after a RunUntil runs only once the step has unwound.
TEST_F(ClosingDuringAWait, CloseBoxDuringAStaffRollPage) {
    ModalWatcher watcher;
    Start({"@STR", "@STX", "page one", "@END", "@STX", "page two", "@END", "@STE", "@TXT 0000000", "never", "@END"});
    QElapsedTimer sinceClose;
    ASSERT_TRUE(RunUntil([&] {
        if (!sinceClose.isValid() && form_->Label4->text() == U("page one\n")) {
            sinceClose.start();
            QTimer::singleShot(100, form_.get(), [&] { form_->windowHandle()->close(); });
        }
        return sinceClose.isValid() && !form_->isVisible();
    }));
    EXPECT_LT(sinceClose.elapsed(), 3000) << "the page wait ended with the window";
    EXPECT_EQ(form_->Label4->text(), U("page one\n")) << "no further page";
    ExpectClosedCleanly(watcher, 0, 3);
}

TEST_F(ClosingDuringAWait, ExitDuringAStaffRollPage) {
    QElapsedTimer sinceYes;
    ModalWatcher watcher([&](QWidget* box) {
        sinceYes.start();
        Press(box, QMessageBox::Yes);
    });
    Start({"@STR", "@STX", "page one", "@END", "@STE", "@TXT 0000000", "never", "@END"});
    bool asked = false;
    ASSERT_TRUE(RunUntil([&] {
        if (!asked && form_->Label4->text() == U("page one\n")) {
            asked = true;
            QTimer::singleShot(100, form_.get(), [&] { form_->MENU12->trigger(); });
        }
        return asked && !form_->isVisible();
    }));
    EXPECT_LT(sinceYes.elapsed(), 3000) << "the page wait ended with the window";
    ExpectClosedCleanly(watcher, 1, 3);
}

TEST_F(ClosingDuringAWait, ClosingUnderTheEndOfGameBox) {
    // The box blocks the window's own close box, so the close comes the way
    // the session's end brings it: straight to the window.
    ModalWatcher watcher([&](QWidget*) { form_->close(); });
    Start({"@STE", "@LST", "@TXT 0000000", "never", "@END"});
    ASSERT_TRUE(RunUntil([&] { return !watcher.Seen().empty(); }));
    EXPECT_EQ(watcher.Seen()[0].title, U("ゲームオーバー"));
    ExpectClosedCleanly(watcher, 1, 1);
}

TEST_F(ClosingDuringAWait, ClosingUnderTheItemDialog) {
    bool dialogSeen = false;
    ModalWatcher watcher([&](QWidget* modal) {
        dialogSeen = dynamic_cast<TForm2*>(modal) != nullptr;
        form_->close();
    });
    Start({"@STE", "@IIZ", Sj("剣,Get,None,鋭い"), "@END", "@ITM", "@TXT 0000000", "never", "@END"});
    ASSERT_TRUE(RunUntil([&] { return !watcher.Seen().empty(); }));
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(form_->story().State().SelectedItem.Name, "") << "nothing picked";
    ExpectClosedCleanly(watcher, 1, 4);
}

}  // namespace
}  // namespace zantera::testing
