#include "media/media_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "base/plain_file.h"
#include "base/scenario_error.h"
#include "base/story_files.h"
#include "media/audio_notice.h"
#include "media/effect_length.h"
#include "media/midi_length.h"
#include "media/midi_synth.h"
#include "media/quiet_alsa.h"
#include "media/sound_header.h"

namespace zantera {

namespace {

using Clock = std::chrono::steady_clock;

// 512 frames at 44.1 kHz is 11.6 ms a buffer: an effect is heard within a
// buffer or two of its line, and the mixer still has room on a busy machine.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 512;
// Effects own mixer channel 0 alone, so a new one always cuts the last.
constexpr int kEffectChannel = 0;

std::atomic<bool> g_outputLive{false};

// Opens the audio subsystem and the mixer on `driver` (SDL's own choice when
// null). On failure everything is shut again and `reason` holds SDL's text.
bool StartAudio(const char* driver, std::string& reason) {
    if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (ok) {
        // No format changes allowed: SDL converts for the device if it must,
        // and the synthesiser can always write 16-bit stereo at kRate.
        ok = Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) == 0;
        if (!ok) {
            reason = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    } else {
        reason = SDL_GetError();
    }
    // The dummy choice must not stick for an output made later in the process.
    if (driver != nullptr) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return ok;
}

std::string FirstExisting(const std::vector<std::string>& candidates) {
    for (const std::string& path : candidates) {
        std::error_code error;
        if (!path.empty() && std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

[[noreturn]] void FailOpen(const std::string& fileName, const std::string& reason) {
    PlainFile::RefuseOpen(fileName, kMusicFileRole, reason);
}

}  // namespace

// ---- AudioOutput

struct AudioOutput::Impl {
    int level = MIX_MAX_VOLUME;
    int effectLevel = MIX_MAX_VOLUME;
    bool hasDevice = false;
    std::string soundFont;
    std::unique_ptr<MidiSynth> synth;
};

std::vector<std::string> AudioOutput::DefaultSoundFonts() {
    return {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/soundfonts/default.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
    };
}

AudioOutput::AudioOutput(Kind kind) : AudioOutput(kind, DefaultSoundFonts()) {}

AudioOutput::AudioOutput(Kind kind, const std::vector<std::string>& soundFontCandidates)
    : impl_(std::make_unique<Impl>()) {
    // SDL would otherwise take SIGINT and SIGTERM from the window's program.
    // The first call into the sound libraries, where the game loads them:
    // one that cannot be loaded fails here, before this output counts as made.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (g_outputLive.exchange(true)) {
        throw std::logic_error("only one AudioOutput may exist at a time");
    }

    impl_->soundFont = FirstExisting(soundFontCandidates);
    // MIDI goes to our own synthesiser, never to the mixer's.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);

    std::string reason;
    bool opened = false;
    if (kind == Kind::Speakers) {
        const QuietAlsa quiet;
        opened = StartAudio(nullptr, reason);
    }
    if (opened) {
        impl_->hasDevice = true;
    } else {
        std::string dummyReason;
        if (!StartAudio("dummy", dummyReason)) {
            Mix_Quit();
            g_outputLive = false;
            throw std::runtime_error("cannot start even silent audio: " + dummyReason);
        }
        if (kind == Kind::Speakers) {
            WriteAudioNotice(AudioNotice::NoDevice, reason);
        }
    }
    if (impl_->hasDevice) {
        if (impl_->soundFont.empty()) {
            WriteAudioNotice(AudioNotice::NoSoundFont, {});
        } else {
            impl_->synth = std::make_unique<MidiSynth>(impl_->soundFont, kRate);
        }
    }
}

AudioOutput::~AudioOutput() {
    impl_->synth.reset();
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_outputLive = false;
}

bool AudioOutput::HasDevice() const { return impl_->hasDevice; }

const std::string& AudioOutput::SoundFont() const { return impl_->soundFont; }

MidiSynth* AudioOutput::Synth() { return impl_->synth.get(); }

void AudioOutput::SetLevels(int music, int effects) {
    impl_->level = std::clamp(music, 0, MIX_MAX_VOLUME);
    impl_->effectLevel = std::clamp(effects, 0, MIX_MAX_VOLUME);
    Mix_VolumeMusic(impl_->level);
    Mix_Volume(kEffectChannel, impl_->effectLevel);
    if (impl_->synth) impl_->synth->SetLevel(impl_->level);
}

int AudioOutput::Level() const { return impl_->level; }

int AudioOutput::EffectLevel() const { return impl_->effectLevel; }

// ---- MediaPlayer

struct MediaPlayer::Impl {
    explicit Impl(AudioOutput& out) : output(out) {}

    void Close() {
        if (music != nullptr) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
        }
        if (synthesised) output.Synth()->Unload();
        synthesised = false;
        open = false;
        playing = false;
        midiSeconds.reset();
    }

    AudioOutput& output;
    // Other music, played by the mixer.
    Mix_Music* music = nullptr;
    // MIDI music on the output's synthesiser.
    bool synthesised = false;
    bool open = false;
    // A play request succeeded and no stop came since.
    bool playing = false;
    Clock::time_point startedAt;
    // MIDI only: where the piece ends for the game (its last event).
    std::optional<double> midiSeconds;
};

MediaPlayer::MediaPlayer(AudioOutput& output) : impl_(std::make_unique<Impl>(output)) {}

MediaPlayer::~MediaPlayer() { impl_->Close(); }

bool MediaPlayer::IsPlaying() const {
    if (!impl_->open || !impl_->playing) return false;
    if (impl_->midiSeconds) {
        // The synthesiser sounds on with its release tail long after the
        // last note; the piece's own length decides when it has ended.
        const std::chrono::duration<double> elapsed = Clock::now() - impl_->startedAt;
        return elapsed.count() < *impl_->midiSeconds;
    }
    return Mix_PlayingMusic() != 0;
}

void MediaPlayer::Stop() {
    if (impl_->music != nullptr) Mix_HaltMusic();
    if (impl_->synthesised) impl_->output.Synth()->Stop();
    impl_->playing = false;
}

void MediaPlayer::Open(const std::string& fileName) {
    impl_->Close();

    // Found as Windows finds a name (letter case, "\\"); errors name the file
    // as the story wrote it.
    PlainFile file = OpenStoryFile(fileName, kMusicFileRole);
    const bool midiByName = HasMidiName(fileName);
    const std::string head = ReadSoundHead(file);
    if (const std::optional<std::string> fault = SoundHeaderFault(head)) FailOpen(fileName, *fault);
    if (!midiByName && !LooksLikeMidi(head)) {
        // Played from the file as it goes: its size costs no memory.
        impl_->music = Mix_LoadMUS(CurrentStoryFiles().PathOf(fileName).c_str());
        if (impl_->music == nullptr) FailOpen(fileName, Mix_GetError());
        impl_->open = true;
        return;
    }

    // A MIDI file is read whole, and checked here: the synthesiser accepts
    // any bytes and then plays nothing. It keeps a copy of its own, so ours
    // goes when this returns.
    file.NarrowTo(kMidiFileRole);
    file.Rewind();
    const std::string bytes = file.ReadAll();
    const auto smf = StandardMidiBytes(bytes);
    const auto seconds = smf ? MidiPlayingSeconds(*smf) : std::nullopt;
    if (!seconds) FailOpen(fileName, "not a standard MIDI file");

    // With no synthesiser (no device, or no usable sound font) the piece is
    // timed all the same, so the loop and the story run as they would with sound.
    MidiSynth* synth = impl_->output.Synth();
    if (synth != nullptr && synth->Ready()) {
        // The piece as the game reads it, never the file's own bytes: see
        // MidiForSynthesiser.
        const std::optional<std::string> piece = MidiForSynthesiser(*smf);
        if (!piece || !synth->Load(*piece)) FailOpen(fileName, "the synthesiser did not take it");
        impl_->synthesised = true;
    }
    impl_->midiSeconds = seconds;
    impl_->open = true;
}

void MediaPlayer::Play() {
    if (!impl_->open || IsPlaying()) return;
    // Playing again after the end or a stop starts from the beginning.
    if (impl_->synthesised) impl_->output.Synth()->Play();
    if (impl_->music != nullptr && Mix_PlayMusic(impl_->music, 0) != 0) {
        // Not reported: the loop tick asks again.
        impl_->playing = false;
        return;
    }
    impl_->playing = true;
    impl_->startedAt = Clock::now();
}

// ---- EffectPlayer

struct EffectPlayer::Impl {
    Mix_Chunk* chunk = nullptr;

    void Release() {
        Mix_HaltChannel(kEffectChannel);
        if (chunk != nullptr) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
};

EffectPlayer::EffectPlayer(AudioOutput& output) : impl_(std::make_unique<Impl>()) {
    Mix_ReserveChannels(kEffectChannel + 1);
    Mix_Volume(kEffectChannel, output.EffectLevel());
}

EffectPlayer::~EffectPlayer() { impl_->Release(); }

bool EffectPlayer::Play(const std::string& fileName) {
    // Every effect line cuts the one still sounding, even when its own file
    // cannot be played: the new line has taken the effect's place.
    impl_->Release();
    if (fileName.empty()) return false;
    // A missing or broken effect is silence, but one too large to decode is
    // an error that names it: it would take the game's memory and thread.
    std::optional<PlainFile> file = [&]() -> std::optional<PlainFile> {
        try {
            return OpenStoryFile(fileName, kEffectFileRole);
        } catch (const FileError& e) {
            if (e.WhatCause() == FileError::Cause::TooLarge) throw;
            return std::nullopt;
        }
    }();
    if (!file) return false;
    const std::string head = ReadSoundHead(*file);
    // A header the mixer would divide by is never shown to it.
    if (SoundHeaderFault(head)) return false;
    const bool midi = HasMidiName(fileName) || LooksLikeMidi(head);
    if (midi && file->Size() > kMidiFileRole.maxBytes) PlainFile::RefuseSize(fileName, kMidiFileRole, file->Size());
    // Decoded from memory, wherever the story's files come from.
    file->Rewind();
    const std::string bytes = file->ReadAll();
    auto memory = [](std::string_view b) { return SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())); };

    if (midi) {
        // The mixer knows no length of a MIDI file before it has decoded it
        // whole, and decodes for as long as the file's times say: the file's
        // own length is held to the limit first, and the mixer gets the
        // piece as that length was read (MidiForSynthesiser), so it decodes
        // no further than that.
        const std::optional<std::string_view> smf = StandardMidiBytes(bytes);
        const std::optional<double> seconds = smf ? MidiPlayingSeconds(*smf) : std::nullopt;
        if (!seconds) return false;
        RefuseLongEffect(fileName, *seconds);
        const std::optional<std::string> piece = MidiForSynthesiser(*smf);
        if (!piece) return false;
        impl_->chunk = Mix_LoadWAV_RW(memory(*piece), 1);
    } else {
        if (Mix_Music* music = Mix_LoadMUS_RW(memory(bytes), 1)) {
            // How long it plays, when the mixer can tell without decoding it.
            const double seconds = Mix_MusicDuration(music);
            Mix_FreeMusic(music);
            if (seconds > 0) RefuseLongEffect(fileName, seconds);
        }
        impl_->chunk = Mix_LoadWAV_RW(memory(bytes), 1);
    }
    if (impl_->chunk == nullptr) return false;
    return Mix_PlayChannel(kEffectChannel, impl_->chunk, 0) == kEffectChannel;
}

}  // namespace zantera
