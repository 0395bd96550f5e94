// MIDI music on one FluidSynth synthesiser that lives as long as the output.
//
// Loading a General MIDI sound font takes from tens to hundreds of
// milliseconds. Done once, on a thread of its own while the title screen is
// up, it is off the path from a music line to its first note: each piece then
// needs only a sequencer on the synthesiser that is already there. The
// synthesiser sounds through the mixer's music hook, so effects mix with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zantera {

class MidiSynth {
public:
    // Where the sound goes: into the mixer's music hook (the game), or back
    // to whoever calls Render (sound made without any device, as the fuzzer
    // makes it).
    enum class Output { Mixer, Caller };

    // Starts loading the font in the background. For Output::Mixer the mixer
    // must be open, with its output at `rate` Hz, 16-bit stereo; with
    // Output::Caller the mixer is never touched.
    MidiSynth(std::string soundFont, int rate, Output output = Output::Mixer);
    // Call with the mixer still open.
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Waits for the font; false (after one line on standard error) when it
    // could not be loaded, and then MIDI music stays silent.
    bool Ready();
    // Sets up `smf` (standard MIDI bytes) as the piece, replacing any piece
    // before it. The mixer's own music must not be playing.
    bool Load(std::string_view smf);
    // From the beginning, cutting what still sounds of the last run.
    void Play();
    // Silence at once.
    void Stop();
    // The player's level, 0 (silent) to 128 (as written); any thread.
    void SetLevel(int level);
    // No piece any more: the mixer's own music can play again.
    void Unload();
    // Output::Caller only: the next `frames` frames of 16-bit stereo,
    // interleaved, exactly as the mixer's hook would get them; silence before
    // the font has loaded.
    void Render(std::int16_t* stereo, int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zantera
