/*
 * Tracks one click wait at a time by its line and message. Due starts a timer on the first tick of
 * a new wait and returns true once, on a later tick, after the length-based delay.
 */
#include "screen/auto_advance.h"

namespace zantera {

void AutoAdvance::SetOn(bool on) {
    on_ = on;
    waiting_ = false;
}

int AutoAdvance::DelayFor(const QString& message, int baseMilliseconds) {
    int characters = 0;
    for (QChar c : message) {
        // Whitespace is not counted: "a b" at base 1000 waits 1000 + 2 × 60 = 1120 ms.
        if (!c.isSpace()) ++characters;
    }
    return baseMilliseconds + characters * kPerCharacterMilliseconds;
}

bool AutoAdvance::Due(bool clickWait, std::int32_t waitLine, const QString& message, int baseMilliseconds) {
    if (!on_ || !clickWait) {
        waiting_ = false;
        return false;
    }
    // A new wait (or the same line showing another message) starts the
    // clock again.
    if (!waiting_ || waitLine != line_ || message != message_) {
        waiting_ = true;
        line_ = waitLine;
        message_ = message;
        since_.start();
        return false;
    }
    if (since_.elapsed() < DelayFor(message, baseMilliseconds)) return false;
    waiting_ = false;
    return true;
}

}  // namespace zantera
