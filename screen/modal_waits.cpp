#include "screen/modal_waits.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "engine/host.h"

namespace zantera {

void ModalWaits::Wait(int milliseconds) {
    ThrowIfClosing();
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // A precise timer: a coarse one may end the wait a few per cent early.
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(0); });
    loop_ = &loop;
    for (qint64 left = milliseconds; left > 0 && !closing_; left = milliseconds - elapsed.elapsed()) {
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
    const int result = dialog.exec();
    dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), QPointer<QDialog>(&dialog)), dialogs_.end());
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
