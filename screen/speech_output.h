// Where self-voicing sends what it reads aloud: speech-dispatcher in the
// game (screen/speech_dispatcher.h), a recorder in the tests.
#pragma once

#include <QString>
#include <functional>

namespace zantera {

class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // Says text, cutting off whatever this output was still saying. Returns
    // at once: the speaking happens elsewhere.
    virtual void Say(const QString& text) = 0;
    // Stops speaking at once.
    virtual void Silence() = 0;
};

// Told, on any thread, why nothing can be heard (no speech service, no
// library), or an empty text once all is well again.
using SpeechProblem = std::function<void(const QString& problem)>;

}  // namespace zantera
