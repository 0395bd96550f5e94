// A list of picks (ListBox1, ListBox21): fixed row height, every character of
// a row drawn as it is (no "&" rule), and one handler run whenever the player
// selects a row, by a click or by moving the selection with the keyboard.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <functional>

namespace zantera {

class ListBox : public QListWidget {
public:
    ListBox(int rowHeight, QWidget* parent = nullptr);

    // Replaces every row. Filling runs no selection handler.
    void SetRows(const QStringList& rows);
    QStringList Rows() const;
    // The selected row, or -1.
    int SelectedRow() const;
    void SetSelectionHandler(std::function<void(int row)> handler) { handler_ = std::move(handler); }
    int RowHeight() const { return rowHeight_; }
    // How many pixels of a row's ink the list cuts off at its right end (0
    // or less when the text fits), as its style lays the row out now: the
    // frame, the scroll bar when shown, the row's margins.
    qreal RowTextOverflow(int row) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SelectionChanged();

    int rowHeight_;
    bool filling_ = false;
    std::function<void(int)> handler_;
};

}  // namespace zantera
