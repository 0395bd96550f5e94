/*
 * Helpers that drive the shown game window from tests by pumping Qt's event loop. RunUntil and
 * RunFor spin a local QEventLoop. ModalWatcher polls on a timer for a modal widget and hands each
 * new one, once, to its answer function. WindowTest makes a temporary game folder the current
 * directory, builds and shows a TForm1 on it, and restores the previous directory once the form is
 * gone. Presses go to the window handle at client-area points mapped into window coordinates.
 */
#include "tests/window_support.h"

#include "screen/modal_waits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "screen/client_area.h"

namespace zantera::testing {

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    // Returns at once, without spinning a loop, when done() already holds.
    if (done()) return true;
    QEventLoop loop;
    bool held = false;
    QTimer poll;
    // Polled from a timer, so the condition is seen even while the window
    // runs one of its own nested loops (a page wait, a dialog).
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // held latches the first success, so later ticks before quit takes effect never call
        // done() again.
        if (!held && done()) {
            held = true;
            loop.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.quit(); });
    // done() is checked every 5 ms until the single-shot deadline quits the loop.
    poll.start(5);
    deadline.start(timeoutMs);
    loop.exec();
    // After a deadline quit, done() is checked once more, so a condition made true by the last
    // events still counts.
    return held || done();
}

void RunFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, [&loop] { loop.quit(); });
    loop.exec();
}

ModalWatcher::ModalWatcher(Answer answer) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
}

QWidget* ModalWatcher::Current() {
    // Qt's active modal widget comes first; otherwise the innermost ModalWaits widget is used.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return ModalWaits::Innermost();
}

void ModalWatcher::Poll() {
    QWidget* modal = Current();
    // A modal that is not yet visible is skipped now and seen on a later tick.
    if (!modal || !modal->isVisible()) return;
    // handled_ holds QPointers, which turn null when their box is destroyed, so a new box at a
    // reused address is not mistaken for one already handled.
    for (const auto& seen : handled_) {
        if (seen == modal) return;
    }
    handled_.emplace_back(modal);
    ModalSeen seen;
    seen.className = QString::fromLatin1(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    seen.parent = modal->parentWidget();
    // Text, icon and buttons are recorded only for message boxes; other dialogs keep just class
    // name, title and parent.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) seen.buttons.push_back(box->standardButton(button));
        if (box->defaultButton()) seen.defaultButton = box->standardButton(box->defaultButton());
    }
    seen_.push_back(seen);
    // The record is pushed before the answer runs, so Seen() already lists the box while it is
    // being answered.
    if (answer_) answer_(modal);
}

void Press(QWidget* modal, QMessageBox::StandardButton button) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    // A failed ASSERT here returns from Press only, not from the calling test, though the test is
    // still marked failed.
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(button), nullptr);
    box->button(button)->click();
}

AudioOutput& WindowTest::Audio() {
    // One silent output for every test, built on first use and kept for the whole process.
    static AudioOutput audio(AudioOutput::Kind::Silent);
    return audio;
}

WindowTest::WindowTest() : previousDir_(std::filesystem::current_path().string()) {
    // The working directory moves into the game folder before the form is built, so relative
    // scenario and picture names resolve there.
    std::filesystem::current_path(gameDir_.path().toStdString());
    form_ = std::make_unique<TForm1>([]() -> AudioOutput& { return Audio(); }, progressDir_.path().toStdString());
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
}

WindowTest::~WindowTest() {
    // The form is destroyed while the game folder is still current; the temporary folders are
    // removed after this body.
    form_.reset();
    std::filesystem::current_path(previousDir_);
}

void WindowTest::Write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR LF and raw bytes exactly as given.
    std::ofstream(std::filesystem::path(gameDir_.path().toStdString()) / name, std::ios::binary) << bytes;
}

void WindowTest::Start(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, the last one included, ends in CR LF.
    for (const std::string& line : lines) text += line + "\r\n";
    Write("Sinario00.txt", text);
    form_->N1->trigger();
}

bool WindowTest::RunUntilWaiting(int timeoutMs) {
    return RunUntil(
        [this] {
            const Story& s = form_->story();
            return s.State().ClickReceived == 0 || s.State().ChoiceMade == 0 || s.IsStuck();
        },
        timeoutMs);
}

// Converted to RGB32 so it compares equal with images the tests build in that format.
QImage WindowTest::Client() const { return form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QPoint WindowTest::ToWindow(QPoint clientPoint) const { return form_->Client()->mapTo(form_.get(), clientPoint); }

void WindowTest::PressAt(QPoint clientPoint, Qt::MouseButton button) {
    // Sent to the QWindow in window coordinates, so Qt's own hit testing finds the child under the
    // point.
    QTest::mousePress(form_->windowHandle(), button, Qt::NoModifier, ToWindow(clientPoint));
    QTest::mouseRelease(form_->windowHandle(), button, Qt::NoModifier, ToWindow(clientPoint));
    // Runs the pending events, so the press has taken effect when PressAt returns.
    QCoreApplication::processEvents();
}

}  // namespace zantera::testing
