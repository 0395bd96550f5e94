// Driving the real game window in the tests: a game folder made current, the
// window on Qt's offscreen platform, the real event loop, and a watcher that
// answers the modal boxes the window opens.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/media_player.h"
#include "screen/form1.h"

namespace zantera::testing {

// Runs the event loop until done() holds or timeoutMs has passed; returns
// whether done() held.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for milliseconds.
void RunFor(int milliseconds);

// What a modal box or dialog showed, recorded when it came up.
struct ModalSeen {
    QString className;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QWidget* parent = nullptr;
};

// Watches for modal windows (every 10 ms, from inside their own loops) and
// hands each one, once, to the answer function, which closes it or leaves it
// open.
class ModalWatcher {
public:
    using Answer = std::function<void(QWidget* modal)>;
    explicit ModalWatcher(Answer answer = {});
    void SetAnswer(Answer answer) { answer_ = std::move(answer); }
    const std::vector<ModalSeen>& Seen() const { return seen_; }
    // The modal window open now, if any.
    static QWidget* Current();

private:
    void Poll();
    QTimer timer_;
    Answer answer_;
    std::vector<ModalSeen> seen_;
    std::vector<QPointer<QWidget>> handled_;
};

// Presses the given button of a message box.
void Press(QWidget* modal, QMessageBox::StandardButton button);

// A fresh game folder as the current directory, a progress folder beside it,
// and the window built and shown on it.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    void Write(const std::string& name, const std::string& bytes);
    // Writes Sinario00.txt (lines joined by CR LF) and chooses Start.
    void Start(const std::vector<std::string>& lines);
    // Runs the pump until the story waits for a click or a choice, or sticks.
    bool RunUntilWaiting(int timeoutMs = 5000);
    // The client area as drawn now.
    QImage Client() const;
    // A press through the window system at a point of the client area,
    // found by the window like a real one.
    void PressAt(QPoint clientPoint, Qt::MouseButton button = Qt::LeftButton);
    QPoint ToWindow(QPoint clientPoint) const;

    static AudioOutput& Audio();

    QTemporaryDir gameDir_;
    QTemporaryDir progressDir_;
    std::string previousDir_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace zantera::testing
