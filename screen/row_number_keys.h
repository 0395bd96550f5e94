// The number keys at a list of rows (the command list, the item dialog): a
// row's number picks it. With ten rows or more a number may take two digits:
// a first digit that could begin a longer number waits a moment for the next
// one (or for Enter), then picks its row; with fewer rows a digit picks at
// once, as it always has.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace zantera {

class RowNumberKeys : public QObject {
public:
    // How long a digit that may begin a longer number waits for the next.
    static constexpr int kNextDigitMilliseconds = 800;
    using Pick = std::function<void(int row)>;

    explicit RowNumberKeys(QObject* parent = nullptr);

    // A digit (0 to 9) typed at a list of rowCount rows. pick gets the row
    // (from 0) once the number is whole, now or a moment later. False when
    // the digit begins no row's number.
    bool Digit(int digit, int rowCount, Pick pick);
    // Picks the number typed so far at once (Enter); false when none waits.
    bool Commit();
    // Forgets the number typed so far.
    void Cancel();
    // The number typed so far and waiting for a next digit, or 0.
    int Typed() const { return typed_; }

private:
    QTimer wait_;
    int typed_ = 0;
    Pick pick_;
};

}  // namespace zantera
