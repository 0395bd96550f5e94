// Keeps the ALSA library quiet while the sound device is being looked for.
//
// On a machine without a sound card ALSA prints a screenful of configuration
// errors before SDL gives up; the player should see one line saying the game
// plays silently, not that. SDL's own error text still says what failed.
#pragma once

namespace zantera {

class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();  // ALSA's own reporting again
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

}  // namespace zantera
