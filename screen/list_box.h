// A list of picks (ListBox1, ListBox21): fixed row height, every character of
// a row drawn as it is (no "&" rule), and one handler run whenever the player
// selects a row, by a click or by moving the selection with the keyboard.
// Two ways for the keyboard player, both off by default so the list looks
// and behaves as it always has: each row drawn with its number before it, and
// the arrows moving a highlight that Enter picks (instead of a move picking).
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

    // Each row drawn after its number, from 1; the rows' texts stay as set.
    void SetNumbered(bool on);
    bool Numbered() const { return numbered_; }
    // The arrows, Home, End, Page Up and Page Down move a visible highlight
    // and pick nothing; Enter picks the highlighted row.
    void SetHighlightMode(bool on);
    bool HighlightMode() const { return highlightMode_; }
    // Moves the highlight for that key; false when the key moves nothing.
    bool MoveHighlight(int key);
    // The highlighted row, or -1.
    int HighlightedRow() const;
    // Told of each row the highlight moves to (self-voicing reads it).
    void SetHighlightHandler(std::function<void(int row)> handler) { highlighted_ = std::move(handler); }
    // Selects the highlighted row, as a click on it; false when none is.
    bool PickHighlighted();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SelectionChanged();

    int rowHeight_;
    bool filling_ = false;
    bool numbered_ = false;
    bool highlightMode_ = false;
    std::function<void(int)> handler_;
    std::function<void(int)> highlighted_;
};

}  // namespace zantera
