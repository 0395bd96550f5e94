/*
 * Builds a list dialog of save slots, with one row per summary, numbered from 1 in summary order.
 * Each row keeps its slot number as item data. A click or activation on an enabled row goes
 * through Pick, which records the slot and then accepts the dialog, so Picked is set whenever exec
 * returns Accepted from a row. In load mode, rows for empty or unreadable slots get no flags, so
 * neither path can pick them.
 */
#include "screen/slot_list.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/cp932.h"
#include "screen/game_fonts.h"
#include "screen/player_language.h"

namespace zantera {

namespace {

// The row text is the slot number, then either a marker for an empty or unreadable slot, or the
// local save time and the decoded caption.
QString SlotText(int slot, const SlotSummary& s) {
    // The number is padded to two characters, so slot 3 becomes " 3" and slot 10 stays "10", which
    // keeps the columns aligned.
    const QString number = QStringLiteral("%1").arg(slot, 2);
    if (!s.present) return number + QStringLiteral("  ") + PlayerText(QT_TRANSLATE_NOOP("zantera", "(empty)"));
    if (!s.readable) return number + QStringLiteral("  ") + PlayerText(QT_TRANSLATE_NOOP("zantera", "(unreadable)"));
    const QString when = QDateTime::fromSecsSinceEpoch(s.savedAt).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QString caption = QString::fromStdString(Cp932ToUtf8(s.caption));
    constexpr int kLongest = 24;
    // A caption of 30 characters shows as its first 24 characters followed by one ellipsis
    // character.
    if (caption.size() > kLongest) caption = caption.left(kLongest) + QStringLiteral("…");
    return number + QStringLiteral("  ") + when + QStringLiteral("  ") + caption;
}

}  // namespace

SlotList::SlotList(QWidget* owner, Purpose purpose, const std::vector<SlotSummary>& summaries)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      list_(new QListWidget(this)) {
    const bool saving = purpose == Purpose::Save;
    setWindowTitle(saving ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Save"))
                          : PlayerText(QT_TRANSLATE_NOOP("zantera", "Load")));
    setFont(GothicFont(Pitch::Proportional, 14, false));
    auto* prompt = new QLabel(saving ? PlayerText(QT_TRANSLATE_NOOP("zantera", "Save into which slot?"))
                                     : PlayerText(QT_TRANSLATE_NOOP("zantera", "Load which slot?")),
                              this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(list_);
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        auto* row = new QListWidgetItem(SlotText(slot, summaries[i]), list_);
        // The slot is stored on the row, so the pick handler reads it from the item rather than
        // working it out from the row's position.
        row->setData(Qt::UserRole, slot);
        // Only a slot that holds a snapshot can be loaded.
        if (!saving && !(summaries[i].present && summaries[i].readable)) row->setFlags(Qt::NoItemFlags);
    }
    list_->setMinimumWidth(420);
    // The minimum height fits ten rows at the first row's height, plus the frame on both sides and
    // a few pixels.
    list_->setMinimumHeight(list_->sizeHintForRow(0) * 10 + 2 * list_->frameWidth() + 4);
    // Clicks and activations share this check, so a row without the enabled flag never reaches
    // Pick.
    auto pick = [this](QListWidgetItem* row) {
        if (row && (row->flags() & Qt::ItemIsEnabled)) Pick(row->data(Qt::UserRole).toInt());
    };
    connect(list_, &QListWidget::itemClicked, this, pick);
    connect(list_, &QListWidget::itemActivated, this, pick);
    list_->setCurrentRow(0);
}

bool SlotList::Pick(int slot) {
    // A slot outside 1 to the row count finds no row and is refused, just like a disabled row.
    QListWidgetItem* row = slot >= 1 && slot <= list_->count() ? list_->item(slot - 1) : nullptr;
    if (!row || !(row->flags() & Qt::ItemIsEnabled)) return false;
    picked_ = slot;
    // picked_ is set before accept, so a caller reading Picked after exec sees the slot.
    accept();
    return true;
}

// A slot outside the list gives an empty string.
QString SlotList::RowText(int slot) const {
    QListWidgetItem* row = slot >= 1 && slot <= list_->count() ? list_->item(slot - 1) : nullptr;
    return row ? row->text() : QString();
}

}  // namespace zantera
