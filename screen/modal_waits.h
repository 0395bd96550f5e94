// The waits during which a story step holds the thread while the window goes
// on handling its events: a staff-roll page, the end-of-game box, the item
// dialog. They run nested event loops, so closing the window must end them
// first; the step then unwinds with StoryInterrupted and the window closes
// with nothing of the story left on the stack.
#pragma once

#include <QPointer>
#include <QDialog>
#include <vector>

class QEventLoop;

namespace zantera {

class ModalWaits {
public:
    // Keeps the thread's events going for at least milliseconds, without
    // keeping a processor busy. Throws StoryInterrupted when the window
    // began closing meanwhile (or before).
    void Wait(int milliseconds);

    // Shows the dialog modally and returns its result. A dialog still open
    // when the window begins closing is rejected.
    int Run(QDialog& dialog);

    // Throws StoryInterrupted once the window has begun closing.
    void ThrowIfClosing() const;

    // The window is going away: every wait ends at once, and every later
    // wait returns at once.
    void BeginClosing();
    bool Closing() const { return closing_; }
    bool Waiting() const { return loop_ != nullptr || !dialogs_.empty(); }

private:
    bool closing_ = false;
    QEventLoop* loop_ = nullptr;
    std::vector<QPointer<QDialog>> dialogs_;
};

}  // namespace zantera
