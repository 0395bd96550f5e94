/*
 * Builds the item-selection dialog: a prompt and a list of rows. SetRows keeps each row's bytes
 * and shows their converted text; a click, Enter or a row number all go through Pick, which stores
 * the first valid row's bytes and accepts the dialog. Escape rejects it with nothing picked.
 */
#include "screen/item_dialog.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPalette>

#include "screen/access_key_label.h"
#include "screen/game_fonts.h"
#include "screen/list_box.h"
#include "screen/shown_text.h"

namespace zantera {

namespace {
// Every list row gets this height, whatever its font.
constexpr int kRowHeight = 19;
}

TForm2::TForm2(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint),
      Label21(new AccessKeyLabel(this)),
      ListBox21(new ListBox(kRowHeight, this)) {
    setWindowTitle(QStringLiteral("アイテム選択"));
    setFixedSize(296, 290);
    setFont(GothicFont(Pitch::Proportional, 12, false));
    // The window's background takes the button colour of the palette.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    // The prompt is sized to its text.
    Label21->setFont(GothicFont(Pitch::Proportional, 24, false));
    Label21->SetTextColour(palette().color(QPalette::WindowText));
    Label21->setText(QStringLiteral("所持品を選んでください"));
    const QFontMetrics metrics(Label21->font());
    Label21->setGeometry(32, 24, metrics.horizontalAdvance(Label21->text()), metrics.height());

    ListBox21->setGeometry(8, 64, 281, 209);
    ListBox21->setFrameShape(QFrame::NoFrame);
    ListBox21->setFont(GothicFont(Pitch::Proportional, 19, false));
    // The row index is dropped: ListBox21Click reads the selected row again.
    ListBox21->SetSelectionHandler([this](int) { ListBox21Click(); });
    ListBox21->setFocus();
}

void TForm2::SetRows(const std::vector<std::string>& rows) {
    // The bytes are kept, so Picked returns them rather than the shown text; index i here is list
    // row i.
    rows_ = rows;
    QStringList shown;
    for (const std::string& row : rows) shown.append(ShownText(row, kOneLineShows));
    ListBox21->SetRows(shown);
}

void TForm2::ListBox21Click() { Pick(ListBox21->SelectedRow()); }

void TForm2::Pick(int row) {
    // Row -1 (nothing current) and out-of-range rows pick nothing, and once picked_ is set later
    // selections are ignored, so the first pick stands.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || picked_) return;
    picked_ = rows_[static_cast<std::size_t>(row)];
    accept();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // Escape is the close box's key: no pick. Enter picks the row the
    // keyboard stands on, as a click on it would.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        numberKeys_.Cancel();
        reject();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        // When no typed number is pending, Enter picks currentRow, which may be -1 and then picks
        // nothing.
        if (!numberKeys_.Commit()) Pick(ListBox21->currentRow());
        return;
    }
    // The keypad modifier is masked off, so keypad digits count as plain ones.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        event->accept();
        // A held digit key adds its digit once, not once per repeat.
        if (!event->isAutoRepeat()) {
            numberKeys_.Digit(event->key() - Qt::Key_0, ListBox21->count(), [this](int row) { Pick(row); });
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zantera
