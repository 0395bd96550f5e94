// How long an effect may play, and how long a sampled sound file plays as
// its own headers say.
//
// An effect is decoded whole before it plays, so one that plays for hours
// would take the game's memory and thread: it is refused with an error that
// names it. The desktop's mixer, the runner under node and the page all hold
// effects to this one limit. Needs no audio library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantera {

// 180 s is about 30 MiB decoded at the desktop's rate in 16-bit stereo.
inline constexpr double kMaxEffectSeconds = 180;

// Throws ScenarioError naming fileName when an effect of these seconds is
// longer than an effect may play.
void RefuseLongEffect(const std::string& fileName, double seconds);

// Seconds a WAV, AIFF, FLAC, Ogg Vorbis or MP3 file plays, as its headers
// tell (the sound data actually present, for WAV and AIFF; the frames
// present, for MP3); nothing for other files and for headers that do not
// tell.
std::optional<double> SampledSoundSeconds(std::string_view file);

}  // namespace zantera
