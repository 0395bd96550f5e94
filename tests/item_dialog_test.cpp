// The item dialog (Form2) as @ITM shows it in the real window: its rows, its
// place and looks, a pick by click and by keyboard, and the close box.
#include <QFontInfo>
#include <QTest>
#include <QWindow>

#include "screen/access_key_label.h"
#include "screen/game_fonts.h"
#include "screen/item_dialog.h"
#include "screen/list_box.h"
#include "screen/modal_waits.h"
#include "tests/support/sjis.h"
#include "tests/window_support.h"

namespace zantera::testing {
namespace {

// Wraps a UTF-8 literal as a QString so expected texts compare with what the widgets hold.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// What the dialog looked like when it came up.
struct DialogSeen {
    // Every field is filled inside the modal answer, while the dialog is still open, because the
    // dialog is freed once it closes.
    QPoint position;
    QSize size;
    Qt::WindowFlags flags;
    bool modal = false;
    QWidget* owner = nullptr;
    QString title;
    QStringList rows;
    QString prompt;
    QRect promptGeometry;
    QFont promptFont;
    QRect listGeometry;
    QFont listFont;
    // The default differs from the NoFrame the test expects, so a field left uncaptured makes that
    // check fail.
    QFrame::Shape listFrame = QFrame::StyledPanel;
    // Stays 0 when the list has no rows.
    int rowHeight = 0;
};

// Each test runs a story to its @ITM and lets a callback act on the open dialog once its looks are
// recorded.
class ItemDialog : public WindowTest {
protected:
    // A story that fills the table, offers the dialog, and shows the pick.
    void StartChoice(bool holdAny, std::function<void(TForm2&)> act) {
        // The answer runs while the dialog's modal wait is active, which is the only time its
        // widgets can be read.
        watcher_.SetAnswer([this, act](QWidget* modal) {
            auto* dialog = dynamic_cast<TForm2*>(modal);
            ASSERT_NE(dialog, nullptr);
            DialogSeen& s = seen_;
            s.position = dialog->pos();
            s.size = dialog->size();
            s.flags = dialog->windowFlags();
            // True only when this dialog is the innermost modal wait that ModalWaits tracks.
            s.modal = ModalWaits::Innermost() == dialog;  // the window's modal wait
            s.owner = dialog->parentWidget();
            s.title = dialog->windowTitle();
            s.rows = dialog->ListBox21->Rows();
            s.prompt = dialog->Label21->text();
            s.promptGeometry = dialog->Label21->geometry();
            s.promptFont = dialog->Label21->font();
            s.listGeometry = dialog->ListBox21->geometry();
            s.listFont = dialog->ListBox21->font();
            s.listFrame = dialog->ListBox21->frameShape();
            // item(0) would be null on an empty list, so the row height is measured only when a
            // row exists.
            if (dialog->ListBox21->count() > 0) {
                s.rowHeight = dialog->ListBox21->visualItemRect(dialog->ListBox21->item(0)).height();
            }
            // The test's action runs last, so the record shows the dialog as it came up, before
            // any input.
            act(*dialog);
        });
        // holdAny marks the first and third items Get, while the second is never held. The dialog
        // therefore lists those two in table order, or only the fallback row when none is held.
        const std::string held = holdAny ? "Get" : "None";
        Start({"@STE", "@IIZ", Sj("剣,") + held + Sj(",None,鋭い剣"), Sj("盾,None,None,丈夫な盾"),
               Sj("鍵,") + held + Sj(",Used,古い鍵"), "@END", "@ITM", "@ISS 0000000", "@TXT 0000000", "done", "@END"});
        // The story waits at the click after @ISS, and exactly one modal has been answered by
        // then.
        ASSERT_TRUE(RunUntilWaiting());
        ASSERT_EQ(watcher_.Seen().size(), 1u);
    }

    // The row's centre is taken in viewport coordinates and mapped to the dialog, because the
    // click goes to the dialog's top-level window in that window's coordinates.
    static void ClickRow(TForm2& dialog, int row) {
        const QRect rect = dialog.ListBox21->visualItemRect(dialog.ListBox21->item(row));
        const QPoint point = dialog.ListBox21->viewport()->mapTo(&dialog, rect.center());
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }

    ModalWatcher watcher_;
    DialogSeen seen_;
};

// Row 1 is the third table entry, since the second is not held. The dialog sits 20 pixels right of
// and below the main window's frame corner.
TEST_F(ItemDialog, OffersTheHeldItemsBesideTheWindowAndAClickPicks) {
    StartChoice(true, [](TForm2& dialog) { ClickRow(dialog, 1); });
    EXPECT_EQ(seen_.title, U("アイテム選択"));
    EXPECT_EQ(seen_.rows, (QStringList{U("剣"), U("鍵")}));
    EXPECT_EQ(seen_.size, QSize(296, 290));
    EXPECT_EQ(seen_.position, form_->frameGeometry().topLeft() + QPoint(20, 20));
    EXPECT_TRUE(seen_.modal);
    EXPECT_EQ(seen_.owner, form_.get());
    EXPECT_TRUE(seen_.flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(seen_.flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(seen_.flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(seen_.flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(seen_.prompt, U("所持品を選んでください"));
    EXPECT_EQ(seen_.promptGeometry.topLeft(), QPoint(32, 24));
    EXPECT_EQ(QFontInfo(seen_.promptFont).family(), GothicFamily(Pitch::Proportional));
    EXPECT_EQ(QFontInfo(seen_.promptFont).pixelSize(), 24);
    EXPECT_FALSE(seen_.promptFont.bold());
    EXPECT_EQ(seen_.listGeometry, QRect(8, 64, 281, 209));
    EXPECT_EQ(seen_.listFrame, QFrame::NoFrame);
    EXPECT_EQ(QFontInfo(seen_.listFont).pixelSize(), 19);
    EXPECT_FALSE(seen_.listFont.bold());
    EXPECT_EQ(seen_.rowHeight, 19);

    // The pick is shown as the name between the brackets, then a newline and the entry's
    // description.
    EXPECT_EQ(form_->story().State().SelectedItem.Name, Sj("鍵"));
    EXPECT_EQ(form_->Label1->text(), U("＜  鍵  ＞\n古い鍵"));
    // No TForm2 child is left under the main window once the pick is made.
    EXPECT_TRUE(form_->findChildren<TForm2*>().isEmpty()) << "the dialog is freed once it closed";
}

// With no row current, a Down key makes row 0 current, and that alone picks it and closes the
// dialog.
TEST_F(ItemDialog, KeyboardMoveSelectsTheFirstRow) {
    StartChoice(true, [&](TForm2& dialog) { QTest::keyClick(dialog.ListBox21, Qt::Key_Down); });
    EXPECT_EQ(form_->story().State().SelectedItem.Name, Sj("剣"));
    EXPECT_EQ(form_->Label1->text(), U("＜  剣  ＞\n鋭い剣"));
}

// Closing the dialog's window gives an empty pick, and the story shows the closed-without-pick
// text. The main window stays open.
TEST_F(ItemDialog, CloseBoxLeavesNoPick) {
    StartChoice(true, [](TForm2& dialog) { dialog.windowHandle()->close(); });
    EXPECT_EQ(form_->story().State().SelectedItem.Name, "");
    EXPECT_EQ(form_->Label1->text(), U("やっぱり、やめた。"));
    EXPECT_TRUE(form_->isVisible());
}

// With nothing held, the one fallback row is clicked, and the story answers with the nothing-held
// text.
TEST_F(ItemDialog, NothingHeldOffersTheNothingRow) {
    StartChoice(false, [](TForm2& dialog) { ClickRow(dialog, 0); });
    EXPECT_EQ(seen_.rows, QStringList{U("何も持っていません")});
    EXPECT_EQ(form_->Label1->text(), U("何も持って無い・・・。"));
}

}  // namespace
}  // namespace zantera::testing
