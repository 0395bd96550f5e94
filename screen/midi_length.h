// How long a standard MIDI file plays, read from the file itself.
//
// The synthesiser keeps a piece "playing" for seconds after its last note
// while the voices die away; the game's loop needs the piece's own end, so
// the player asks the file instead.
#pragma once

#include <optional>
#include <string_view>

namespace zantera {

// The standard MIDI bytes of a music file: the whole file when it begins
// with "MThd", the "data" chunk of a RIFF "RMID" wrapper, nothing otherwise.
std::optional<std::string_view> StandardMidiBytes(std::string_view file);

// Seconds from the start to the file's last event (End of Track included),
// following its tempo map, or its SMPTE frame rate. Nothing when the bytes
// are not a standard MIDI file: no "MThd" header, a header too short, a zero
// time division or no "MTrk" chunk. A track cut short counts up to its last
// whole event.
std::optional<double> MidiPlayingSeconds(std::string_view smf);

}  // namespace zantera
