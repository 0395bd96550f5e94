/*
 * Shows the earlier messages as an overlay over the whole client area: a drawn heading above a
 * list with one row per message, each with a small portrait or a blank of the same size. Open
 * fills the list from the history and scrolls to the end; Step and ScrollKey move the scroll bar a
 * row at a time, and any mouse press on the view or the list calls leave_. Portrait icons are
 * scaled once per portrait number and kept in icons_.
 */
#include "screen/history_view.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "base/cp932.h"
#include "screen/game_layout.h"
#include "screen/player_language.h"

namespace zantera {

namespace {
constexpr int kHeadingHeight = 28;
constexpr int kMargin = 8;
// A portrait at a third of its size beside each message.
constexpr QSize kPortraitIcon{53, 57};
const QColor kHeadingColour(0, 0, 128);
}  // namespace

HistoryView::HistoryView(QWidget* client, PortraitPicture portraits)
    : QWidget(client), portraits_(std::move(portraits)), list_(new QListWidget(this)) {
    setGeometry(0, 0, layout::kClientWidth, layout::kClientHeight);
    // Neither the view nor its list takes focus, so keys reach it only through Step and ScrollKey.
    setFocusPolicy(Qt::NoFocus);
    // The list sits under the heading, inset by kMargin at the sides and bottom and by half a
    // margin below the heading.
    list_->setGeometry(kMargin, kHeadingHeight + kMargin / 2, layout::kClientWidth - 2 * kMargin,
                       layout::kClientHeight - kHeadingHeight - kMargin);
    list_->setFont(layout::MessageFont());
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // Per-item scrolling makes the scroll bar count rows, so one step in Step or ScrollKey is one
    // message.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setWordWrap(true);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setIconSize(kPortraitIcon);
    list_->setSpacing(2);
    // The viewport is filtered so clicks on rows leave too, not only clicks on the margins.
    list_->viewport()->installEventFilter(this);
    hide();
}

QIcon HistoryView::PortraitIcon(int portrait) {
    // A negative number means no portrait.
    if (portrait < 0) {
        // A blank of the portrait's size keeps every message's text in line.
        static const QIcon blank = [] {
            QPixmap empty(kPortraitIcon);
            empty.fill(Qt::transparent);
            return QIcon(empty);
        }();
        return blank;
    }
    // Each portrait is fetched through portraits_ and scaled once, keeping its aspect, then reused
    // from icons_.
    auto found = icons_.find(portrait);
    if (found == icons_.end()) {
        const QImage picture = portraits_(portrait);
        found = icons_.insert(
            portrait,
            QIcon(QPixmap::fromImage(picture.scaled(kPortraitIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    }
    return *found;
}

void HistoryView::Open(const std::deque<HistoryEntry>& history) {
    // Updates stay off while rows are added, so the list is drawn once at the end.
    list_->setUpdatesEnabled(false);
    list_->clear();
    for (const HistoryEntry& entry : history) {
        // Text is converted from CP932 and trimmed; rows are enabled but cannot be selected.
        auto* row = new QListWidgetItem(PortraitIcon(entry.portrait),
                                        QString::fromStdString(Cp932ToUtf8(entry.text)).trimmed(), list_);
        row->setFlags(Qt::ItemIsEnabled);
    }
    list_->setUpdatesEnabled(true);
    raise();
    show();
    list_->scrollToBottom();
}

bool HistoryView::Step(bool back) {
    QScrollBar* bar = list_->verticalScrollBar();
    // Moving forward at the bottom returns false for the caller to act on; moving back always
    // returns true, even at the top.
    if (!back && bar->value() >= bar->maximum()) return false;
    bar->setValue(bar->value() + (back ? -1 : 1));
    return true;
}

bool HistoryView::ScrollKey(int key) {
    QScrollBar* bar = list_->verticalScrollBar();
    switch (key) {
    case Qt::Key_Up: bar->setValue(bar->value() - 1); return true;
    case Qt::Key_Down: bar->setValue(bar->value() + 1); return true;
    case Qt::Key_Home: bar->setValue(bar->minimum()); return true;
    case Qt::Key_End: bar->setValue(bar->maximum()); return true;
    // Any key but these four returns false for the caller to handle.
    default: return false;
    }
}

int HistoryView::RowCount() const { return list_->count(); }

QString HistoryView::RowText(int row) const {
    const QListWidgetItem* item = list_->item(row);
    return item ? item->text() : QString();
}

int HistoryView::LastVisibleRow() const {
    // The row under a point just above the viewport's bottom edge; when none is there the last row
    // counts, which is -1 for an empty list.
    const QModelIndex index = list_->indexAt(QPoint(kMargin, list_->viewport()->height() - 2));
    return index.isValid() ? index.row() : list_->count() - 1;
}

void HistoryView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(24, 24, 40));
    painter.fillRect(QRect(0, 0, width(), kHeadingHeight), kHeadingColour);
    painter.setPen(Qt::white);
    painter.setFont(layout::FormFont());
    painter.drawText(QRect(kMargin, 0, width() - 2 * kMargin, kHeadingHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     PlayerText(QT_TRANSLATE_NOOP("zantera", "History: earlier messages")));
    painter.drawText(QRect(kMargin, 0, width() - 2 * kMargin, kHeadingHeight), Qt::AlignVCenter | Qt::AlignRight,
                     PlayerText(QT_TRANSLATE_NOOP("zantera", "Escape or right click: back to the game")));
}

void HistoryView::mousePressEvent(QMouseEvent* event) {
    // Any button press leaves the view when a leave_ handler is set.
    event->accept();
    if (leave_) leave_();
}

bool HistoryView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (leave_) leave_();
        // Presses and double clicks in the list are consumed, so the list itself never acts on
        // them.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zantera
