#include "screen/list_box.h"

#include <algorithm>

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "screen/text_layout.h"

namespace zantera {

namespace {

class FixedRowDelegate : public QStyledItemDelegate {
public:
    FixedRowDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(rowHeight_);
        return size;
    }

    // The row's options as paint() gets them.
    void Prepare(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }

private:
    int rowHeight_;
};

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
