// Auto mode (A): at a message the game goes on by itself after a delay that
// grows with the message's length, as a reader would take to read it; a
// choice, a dialog or the history waits for the player as always.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>

namespace zantera {

class AutoAdvance {
public:
    // Added for each character of the message.
    static constexpr int kPerCharacterMilliseconds = 60;

    void SetOn(bool on);
    bool On() const { return on_; }
    // How long a message of that text waits, with baseMilliseconds for
    // any message.
    static int DelayFor(const QString& message, int baseMilliseconds);
    // At each pump tick: whether the click wait at waitLine, showing
    // message, has waited long enough. clickWait: the story waits for a
    // click now and nothing else holds the player.
    bool Due(bool clickWait, std::int32_t waitLine, const QString& message, int baseMilliseconds);

private:
    bool on_ = false;
    bool waiting_ = false;
    std::int32_t line_ = -1;
    QString message_;
    QElapsedTimer since_;
};

}  // namespace zantera
