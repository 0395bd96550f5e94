#include "screen/list_box.h"

#include <algorithm>

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "screen/text_layout.h"

namespace zantera {

namespace {

class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(int rowHeight, ListBox* list) : QStyledItemDelegate(list), rowHeight_(rowHeight), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(rowHeight_);
        return size;
    }

    // The row's options as paint() gets them.
    void Prepare(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (list_->Numbered()) option->text = QStringLiteral("%1  ").arg(index.row() + 1) + option->text;
        // The highlight is drawn as the selection is, so it is seen in
        // every style.
        if (list_->HighlightMode() && index.row() == list_->HighlightedRow()) option->state |= QStyle::State_Selected;
    }

private:
    int rowHeight_;
    ListBox* list_;
};

bool IsDigitKey(const QKeyEvent& key) {
    return key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9 &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

ListBox::ListBox(int rowHeight, QWidget* parent) : QListWidget(parent), rowHeight_(rowHeight) {
    setItemDelegate(new FixedRowDelegate(rowHeight, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
}

void ListBox::SetRows(const QStringList& rows) {
    filling_ = true;
    clear();
    addItems(rows);
    filling_ = false;
}

QStringList ListBox::Rows() const {
    QStringList rows;
    for (int i = 0; i < count(); ++i) rows.append(item(i)->text());
    return rows;
}

int ListBox::SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

qreal ListBox::RowTextOverflow(int row) const {
    const QListWidgetItem* rowItem = item(row);
    if (!rowItem) return 0;
    const QModelIndex index = indexFromItem(rowItem);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    static_cast<const FixedRowDelegate*>(itemDelegate())->Prepare(&option, index);
    // The style draws the text from its text rectangle, inside a margin on
    // each side, on one line, and clips it to the row (and the row to the
    // list's viewport). What is cut is ink past that edge.
    const QStyle* look = style();
    const QRect textRect = look->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = look->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    QTextLayout layout(option.text, option.font);
    QTextOption oneLine;
    oneLine.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(oneLine);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(textRect.width());
    layout.endLayout();
    const qreal visibleRight = std::min(option.rect.right() + 1, viewport()->width());
    const QRectF ink = InkOf(line, option.text, option.font);
    if (ink.isEmpty()) return 0;
    return textRect.left() + margin + ink.right() - visibleRight;
}

void ListBox::SetNumbered(bool on) {
    if (on == numbered_) return;
    numbered_ = on;
    viewport()->update();
}

void ListBox::SetHighlightMode(bool on) {
    if (on == highlightMode_) return;
    highlightMode_ = on;
    viewport()->update();
}

int ListBox::HighlightedRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool ListBox::MoveHighlight(int key) {
    if (count() == 0) return false;
    const int from = HighlightedRow();
    const int page = std::max(1, viewport()->height() / rowHeight_);
    int to = from;
    switch (key) {
    case Qt::Key_Up: to = from < 0 ? count() - 1 : std::max(0, from - 1); break;
    case Qt::Key_Down: to = from < 0 ? 0 : std::min(count() - 1, from + 1); break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count() - 1; break;
    case Qt::Key_PageUp: to = std::max(0, from - page); break;
    case Qt::Key_PageDown: to = std::min(count() - 1, std::max(0, from + page)); break;
    default: return false;
    }
    selectionModel()->setCurrentIndex(model()->index(to, 0), QItemSelectionModel::NoUpdate);
    scrollTo(model()->index(to, 0));
    viewport()->update();
    if (highlighted_) highlighted_(to);
    return true;
}

bool ListBox::PickHighlighted() {
    const int row = HighlightedRow();
    if (row < 0) return false;
    setCurrentRow(row);
    return true;
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // A digit is a row's number, for the owner to read; never a search.
    if (IsDigitKey(*event)) {
        event->ignore();
        return;
    }
    if (highlightMode_ && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && MoveHighlight(event->key())) {
        event->accept();
        return;
    }
    if (highlightMode_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        PickHighlighted();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListBox::SelectionChanged() {
    if (filling_ || !handler_) return;
    const int row = SelectedRow();
    if (row >= 0) handler_(row);
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Taking the focus marks the first row as current without selecting it,
    // so a first Down would select the second row. Leave no current row: the
    // first keyboard move then selects the first row.
    if (!selectionModel()->hasSelection()) selectionModel()->clearCurrentIndex();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    // A press on the list, on a row or below the rows, is the list's own:
    // it never reaches the window beneath.
    event->accept();
}

}  // namespace zantera
