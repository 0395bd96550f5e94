// Music and sound effects on SDL2_mixer (audio subsystem only).
//
// One AudioOutput per process. On a machine with no sound device the game
// runs silent (SDL's dummy driver) after one line on standard error; music
// files are still opened and checked, so a missing or broken file fails the
// same way with or without speakers.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zantera {

class MidiSynth;

class AudioOutput {
public:
    enum class Kind {
        Speakers,  // the system's sound device, silent fallback when none
        Silent,    // never any device (the headless runner)
    };
    // Looks for a General MIDI sound font in the usual places.
    explicit AudioOutput(Kind kind);
    // Takes the first of these sound fonts that exists. With none, Speakers
    // says so once on standard error.
    AudioOutput(Kind kind, const std::vector<std::string>& soundFontCandidates);
    // The players made on this output must be gone before it.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    bool HasDevice() const;
    // The General MIDI sound font found; empty when there was none. MIDI
    // music is synthesised only with a font and a device; without either it
    // is opened, checked and timed all the same, and plays silently.
    const std::string& SoundFont() const;

    // Where a General MIDI sound font is looked for, most wanted first.
    static std::vector<std::string> DefaultSoundFonts();

    // The player's level for music and effects alike: 0 is silence, 128
    // plays them as they are. Music keeps its time at every level.
    void SetLevel(int level) { SetLevels(level, level); }
    // The music's and the effects' levels apart.
    void SetLevels(int music, int effects);
    int Level() const;  // the music's
    int EffectLevel() const;

private:
    friend class MediaPlayer;
    friend class EffectPlayer;
    // The synthesiser for MIDI music; none without a device or a font.
    MidiSynth* Synth();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// MediaPlayer1: one piece of music at a time.
class MediaPlayer {
public:
    explicit MediaPlayer(AudioOutput& output);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // The mode is "playing" from a successful play request until the
    // piece's last note (for MIDI: its last event, not the synthesiser's
    // release tail).
    bool IsPlaying() const;
    void Stop();
    // Closes the open piece, then opens fileName (scenario bytes, used byte
    // for byte). Throws ScenarioError carrying the media layer's text and
    // naming the file when it cannot be opened, is no plain file, or is
    // larger than music may be (256 MiB; 16 MiB for MIDI).
    void Open(const std::string& fileName);
    // Plays from the current position, or from the beginning when the piece
    // stands at its end or was stopped. Does nothing without an open piece.
    void Play();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Effects on one reserved channel: a new effect cuts off the one sounding.
class EffectPlayer {
public:
    explicit EffectPlayer(AudioOutput& output);
    ~EffectPlayer();
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    // Returns at once. False, and silence, when the name is empty or the
    // file is missing or cannot be played. Throws ScenarioError naming the
    // file when it is larger than an effect may be (32 MiB, or more than
    // three minutes of sound).
    bool Play(const std::string& fileName);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zantera
