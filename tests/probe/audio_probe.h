// Test media made on the spot, and what the disk audio driver captured.
//
// The tests and the latency benchmark write their own tones and MIDI files,
// play them through the real media layer on SDL's disk driver, and read the
// captured samples back (signed 16-bit little-endian stereo at 44.1 kHz).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zantera::probe {

constexpr int kRate = 44100;

// A mono 16-bit PCM WAV: a sine tone, then silence.
std::string SineWav(double frequency, double toneSeconds, double silenceSeconds = 0.0, double amplitude = 0.5);

// An MP3 of silent mono layer III frames (all bits zero after each header,
// which every decoder plays as silence), since no tool here writes MP3:
// MPEG-1 at 32 kHz, 32 kbit/s (1,152 samples a frame) or, with mpeg2,
// MPEG-2 at 16 kHz, 8 kbit/s (576 samples). Whole frames for at least
// `seconds`.
std::string SilentMp3(double seconds, bool mpeg2 = false);

// Builds a standard MIDI file one track at a time.
class MidiFile {
public:
    explicit MidiFile(std::uint16_t division, std::uint16_t format = 1) : division_(division), format_(format) {}
    // Starts a new track; events go to the last track begun.
    MidiFile& Track();
    // One event after `delta` ticks; `bytes` are the status and data as they
    // stand in the file (running status is the caller's choice).
    MidiFile& Event(std::uint32_t delta, std::initializer_list<unsigned char> bytes);
    MidiFile& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
    MidiFile& EndOfTrack(std::uint32_t delta);
    // A chunk body that claims `extraLength` more bytes than it holds.
    MidiFile& OverstateLastTrack(std::uint32_t extraLength);
    std::string Bytes() const;

private:
    std::uint16_t division_;
    std::uint16_t format_;
    std::vector<std::string> tracks_;
    std::uint32_t overstated_ = 0;
};

// A one-note MIDI piece: `program` plays `note` from 0 for `noteSeconds`,
// and the piece ends (End of Track) at `pieceSeconds`. 120 beats a minute.
std::string OneNoteMidi(int program, int note, double noteSeconds, double pieceSeconds);

// A one-second piece of two tracks (square lead, A4) with a chunk between
// them whose length FluidSynth's own reader takes for minus four: it steps
// back onto the length and reads it again, for ever.
std::string NegativeChunkMidi();

void WriteFile(const std::string& path, const std::string& bytes);

// A fresh, empty directory under the system's temporary directory.
std::string MakeTempDir(const std::string& stem);

// The capture of the disk driver, mixed down to mono in [-1, 1].
struct Capture {
    std::vector<float> samples;
    double Seconds() const { return static_cast<double>(samples.size()) / kRate; }
    std::size_t At(double seconds) const;
    // Root mean square over [from, from + length) seconds, clipped to the capture.
    double Rms(double from, double length) const;
    // Power of one frequency over a window (Goertzel), scaled so a full-scale
    // sine at that frequency gives about 0.5.
    double Tone(double frequency, double from, double length) const;
    // Where the sound first reaches `threshold` (absolute sample value).
    std::optional<double> FirstSound(double threshold = 0.001, double from = 0.0) const;
    // Where the sound last reaches `threshold`.
    std::optional<double> LastSound(double threshold = 0.001) const;
    // The start of the first 20 ms window, from `from` on, in which the tone
    // at `frequency` reaches `level` (as Tone measures it).
    std::optional<double> FirstTone(double frequency, double level = 0.01, double from = 0.0) const;
    // Starts of sound: a 10 ms window whose RMS is over `level` and over four
    // times the RMS of the 50 ms before it.
    std::vector<double> Onsets(double level = 0.02) const;
};
Capture ReadCapture(const std::string& path);

}  // namespace zantera::probe
