// Self-voicing's speech through speech-dispatcher, the speech service of the
// desktop (the one screen readers use), so the player hears the voice,
// language and speed chosen there.
//
// libspeechd is loaded when self-voicing is first turned on, and every call
// to it runs on a thread of its own: connecting may start the service and
// take a while, and the service may be missing or die. The game never waits
// for it and plays on in silence when it cannot be reached.
#pragma once

#include <memory>

#include "screen/speech_output.h"

namespace zantera {

std::unique_ptr<SpeechOutput> OpenSpeechDispatcher(SpeechProblem problem);

}  // namespace zantera
