// The waits during which a story step holds the thread while the window goes
// on handling its events: a staff-roll page, the end-of-game box, the item
// dialog. They run nested event loops, so closing the window must end them
// first; the step then unwinds with StoryInterrupted and the window closes
// with nothing of the story left on the stack.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;

namespace zantera {

class InputBlock;

// The game's dialogs are modal to the player but not to the window system:
// a window blocked by a system-modal dialog never hears its close box, and
// the player must always be able to close the game. So a dialog runs in a
// loop of its own while every input to the owner window is dropped.
class ModalWaits {
public:
    explicit ModalWaits(QWidget* owner);
    ~ModalWaits();

    // Keeps the thread's events going for at least milliseconds, without
    // keeping a processor busy. Throws StoryInterrupted when the window
    // began closing meanwhile (or before). With cutShort, asked every
    // kCutShortPollMilliseconds, the wait ends as soon as it holds.
    void Wait(int milliseconds, const std::function<bool()>& cutShort = {});
    static constexpr int kCutShortPollMilliseconds = 50;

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
    // Whether a dialog of the game is open now (the owner takes no input).
    bool DialogOpen() const { return !dialogs_.empty(); }

    // The innermost dialog open in any window of the program, if any.
    static QDialog* Innermost();

private:
    QWidget* owner_;
    std::unique_ptr<InputBlock> block_;
    bool closing_ = false;
    QEventLoop* loop_ = nullptr;
    std::vector<QPointer<QDialog>> dialogs_;
};

}  // namespace zantera
