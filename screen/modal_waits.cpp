#include "screen/modal_waits.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "engine/host.h"

namespace zantera {

namespace {
// Every dialog open now, innermost last.
std::vector<QPointer<QDialog>>& OpenDialogs() {
    static std::vector<QPointer<QDialog>> open;
    return open;
}
}  // namespace

// Drops the player's input to one window while it is installed: what a
// modal dialog does, without hiding the window's close box from it.
class InputBlock : public QObject {
public:
    explicit InputBlock(QWidget* owner) : owner_(owner) { qApp->installEventFilter(this); }
    ~InputBlock() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu: break;
        default: return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && owner_ && widget->window() == owner_;
    }

private:
    QPointer<QWidget> owner_;
};

ModalWaits::ModalWaits(QWidget* owner) : owner_(owner) {}
ModalWaits::~ModalWaits() = default;

QDialog* ModalWaits::Innermost() {
    for (auto it = OpenDialogs().rbegin(); it != OpenDialogs().rend(); ++it) {
        if (*it && (*it)->isVisible()) return *it;
    }
    return nullptr;
}

void ModalWaits::Wait(int milliseconds, const std::function<bool()>& cutShort) {
    ThrowIfClosing();
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // A precise timer: a coarse one may end the wait a few per cent early.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(0); });
    bool cut = false;
    QTimer poll;
    if (cutShort) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!cutShort()) return;
            cut = true;
            loop.exit(0);
        });
        poll.start(kCutShortPollMilliseconds);
    }
    loop_ = &loop;
    for (qint64 left = milliseconds; left > 0 && !closing_ && !cut; left = milliseconds - elapsed.elapsed()) {
        timer.start(static_cast<int>(left));
        // A loop that returns anything but 0 was ended by the application
        // quitting (or refused to run because it already has).
        if (loop.exec() != 0) closing_ = true;
    }
    loop_ = nullptr;
    ThrowIfClosing();
}

int ModalWaits::Run(QDialog& dialog) {
    if (closing_) return QDialog::Rejected;
    dialogs_.emplace_back(&dialog);
    OpenDialogs().emplace_back(&dialog);
    if (!block_) block_ = std::make_unique<InputBlock>(owner_);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, [&loop] { loop.exit(0); });
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // A loop that returns anything but 0 was ended by the application
    // quitting.
    if (dialog.isVisible() && loop.exec() != 0) {
        closing_ = true;
        dialog.reject();
    }
    const int result = dialog.result();
    auto drop = [&dialog](std::vector<QPointer<QDialog>>& list) {
        list.erase(std::remove(list.begin(), list.end(), QPointer<QDialog>(&dialog)), list.end());
    };
    drop(dialogs_);
    drop(OpenDialogs());
    if (dialogs_.empty()) {
        block_.reset();
        // The keys go back to the game, with or without a window manager.
        if (owner_ && owner_->isVisible() && !closing_) owner_->activateWindow();
    }
    return result;
}

void ModalWaits::ThrowIfClosing() const {
    if (closing_) throw StoryInterrupted{};
}

void ModalWaits::BeginClosing() {
    closing_ = true;
    if (loop_) loop_->exit(1);
    // Innermost first: each reject ends one nested loop.
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
        if (*it) (*it)->reject();
    }
}

}  // namespace zantera
