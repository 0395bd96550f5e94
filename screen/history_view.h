// The message history (Page Up, the wheel up): the story's last messages,
// oldest first, each with its portrait, as a list over the whole game area
// under a heading that says what it is. It opens at the newest; the wheel
// and the keys scroll it (its scroll bar too), and scrolling on past the
// newest, Escape or a press on it (a right click, as anywhere in the game)
// leave it. The story waits beneath it, untouched.
#pragma once

#include <QHash>
#include <QIcon>
#include <QWidget>
#include <deque>
#include <functional>

#include "progress/shown_state.h"

class QListWidget;

namespace zantera {

class HistoryView : public QWidget {
public:
    // The picture of a portrait number (0 to 23).
    using PortraitPicture = std::function<QImage(int portrait)>;

    // client: the window's client area, which the view covers.
    HistoryView(QWidget* client, PortraitPicture portraits);

    // Shows the history, scrolled to its newest message.
    void Open(const std::deque<HistoryEntry>& history);
    void Close() { hide(); }
    bool IsOpen() const { return isVisible(); }
    // A press on the view: the player leaves it.
    void SetLeaveHandler(std::function<void()> handler) { leave_ = std::move(handler); }

    // One row toward older messages (back) or newer ones; false when there
    // is nothing newer: the player scrolled on past the newest.
    bool Step(bool back);
    // Up, Down, Home, End; false for any other key.
    bool ScrollKey(int key);

    // What the list shows (for the tests and the measurements).
    int RowCount() const;
    QString RowText(int row) const;
    // The row at the list's bottom edge now.
    int LastVisibleRow() const;
    QListWidget* List() const { return list_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QIcon PortraitIcon(int portrait);

    PortraitPicture portraits_;
    QHash<int, QIcon> icons_;
    QListWidget* list_;
    std::function<void()> leave_;
};

}  // namespace zantera
