// How long a standard MIDI file plays, read from the file itself; and the
// piece as that reading understands it, for the synthesiser.
//
// The synthesiser keeps a piece "playing" for seconds after its last note
// while the voices die away; the game's loop needs the piece's own end, so
// the player asks the file instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zantera {

// Whether a file's first bytes are a MIDI file's, whatever its name: "MThd",
// or a RIFF "RMID" wrapper.
inline bool LooksLikeMidi(std::string_view head) {
    return head.substr(0, 4) == "MThd" ||
           (head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "RMID");
}

// The standard MIDI bytes of a music file: the whole file when it begins
// with "MThd", the "data" chunk of a RIFF "RMID" wrapper, nothing otherwise.
std::optional<std::string_view> StandardMidiBytes(std::string_view file);

// Seconds from the start to the file's last event (End of Track included),
// following its tempo map, or its SMPTE frame rate. Nothing when the bytes
// are not a standard MIDI file: no "MThd" header, a header too short, a zero
// time division or no "MTrk" chunk. A track cut short counts up to its last
// whole event.
std::optional<double> MidiPlayingSeconds(std::string_view smf);

// The same piece written afresh for the synthesiser, as MidiPlayingSeconds
// reads it: format 1 with the same time division, each track up to its last
// whole event and closed by End of Track, every event with its own status
// byte; only channel messages, system exclusive messages and the tempo
// changes the timing follows. Nothing when MidiPlayingSeconds gives nothing.
// The synthesiser's own reader is stricter in some ways and looser in others
// (a chunk whose length it reads as negative makes it spin for ever); given
// this, it plays what the game times.
std::optional<std::string> MidiForSynthesiser(std::string_view smf);

}  // namespace zantera
