// Skipping messages already read: while Ctrl is held on its own for a
// moment (not as part of Ctrl+S or Ctrl+L), or from a press of Tab until
// something ends it (a choice, a message not read before, a dialog, a load).
#pragma once

#include <QElapsedTimer>

namespace zantera {

class SkipControl {
public:
    static constexpr int kHoldMilliseconds = 250;

    // Ctrl went down; held down, it goes on counting from the first press.
    void Hold() {
        if (!held_) heldFor_.start();
        held_ = true;
    }
    // Ctrl came up, was used for a combination, or the window lost it.
    void Release() { held_ = false; }
    // Tab.
    void Toggle() { toggled_ = !toggled_; }
    // Ends the skipping Tab began; a held Ctrl skips on while held.
    void EndToggled() { toggled_ = false; }

    bool Held() const { return held_; }
    // Skipping from a press of Tab, until something ends it.
    bool Toggled() const { return toggled_; }
    // Whether skipping may begin before the next step.
    bool Armed() const { return toggled_ || held_; }
    bool Skipping() const {
        return toggled_ || (held_ && heldFor_.isValid() && heldFor_.elapsed() >= kHoldMilliseconds);
    }

private:
    bool held_ = false;
    QElapsedTimer heldFor_;
    bool toggled_ = false;
};

}  // namespace zantera
