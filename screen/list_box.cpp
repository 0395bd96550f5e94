#include "screen/list_box.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyledItemDelegate>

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
