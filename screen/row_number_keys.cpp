#include "screen/row_number_keys.h"

namespace zantera {

RowNumberKeys::RowNumberKeys(QObject* parent) : QObject(parent) {
    wait_.setSingleShot(true);
    wait_.setInterval(kNextDigitMilliseconds);
    connect(&wait_, &QTimer::timeout, this, [this] { Commit(); });
}

bool RowNumberKeys::Digit(int digit, int rowCount, Pick pick) {
    int number = typed_ * 10 + digit;
    // A digit that makes no row's number begins a new one.
    if (typed_ == 0 || number > rowCount) number = digit;
    Cancel();
    if (number < 1 || number > rowCount) return false;
    pick_ = std::move(pick);
    if (number * 10 > rowCount) {
        // No longer number is a row's: this one is whole.
        Pick now = std::move(pick_);
        now(number - 1);
        return true;
    }
    typed_ = number;
    wait_.start();
    return true;
}

bool RowNumberKeys::Commit() {
    if (typed_ == 0) return false;
    const int row = typed_ - 1;
    Pick now = std::move(pick_);
    Cancel();
    if (now) now(row);
    return true;
}

void RowNumberKeys::Cancel() {
    wait_.stop();
    typed_ = 0;
    pick_ = nullptr;
}

}  // namespace zantera
