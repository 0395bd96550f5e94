// Voices the MIDI synthesiser sounds at once, on the desktop and in the
// page. Game music needs a few dozen; each voice costs the audio thread time
// in every buffer, so a piece that strikes thousands of notes at once steals
// voices instead of slowing the thread that the window's close waits for.
#pragma once

namespace zantera {

inline constexpr int kSynthVoices = 128;

}  // namespace zantera
