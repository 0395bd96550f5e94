#include "media/midi_synth.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include "media/audio_notice.h"
#include "media/synth_voices.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace zantera {

namespace {

// What the audio thread reads: the synthesiser and the player's level.
struct HookData {
    fluid_synth_t* synth = nullptr;
    std::atomic<int> level{MIX_MAX_VOLUME};
};

// Runs on the audio thread, first in every buffer, before the effects are
// mixed in on top. The synthesiser runs on at every level, so a piece keeps
// its time while the player has the sound turned down or off.
void SDLCALL MixerHook(void* data, Uint8* stream, int length) {
    auto* hook = static_cast<HookData*>(data);
    fluid_synth_write_s16(hook->synth, length / 4, stream, 0, 2, stream, 1, 2);
    const int level = hook->level.load(std::memory_order_relaxed);
    if (level >= MIX_MAX_VOLUME) return;
    auto* samples = reinterpret_cast<Sint16*>(stream);
    for (int i = 0; i < length / 2; ++i) samples[i] = static_cast<Sint16>(samples[i] * level / MIX_MAX_VOLUME);
}

// The synthesiser's own messages. It writes one for every event it drops,
// on the audio thread: a dense piece made megabytes a second of the same
// line, and the writes held the thread the window's close waits for. Each
// line is said once, and only the first few at all.
constexpr std::size_t kMostSynthesiserLines = 8;

void SynthesiserLog(int level, const char* message, void*) {
    static std::mutex mutex;
    static std::set<std::string> said;
    if (level > FLUID_WARN || message == nullptr) return;
    const std::lock_guard<std::mutex> lock(mutex);
    if (said.size() > kMostSynthesiserLines || !said.insert(message).second) return;
    if (said.size() > kMostSynthesiserLines) {
        std::fputs("zantera: the synthesiser has more to say; the rest is not shown\n", stderr);
    } else {
        std::fprintf(stderr, "zantera: the synthesiser: %s\n", message);
    }
}

void RouteSynthesiserLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, SynthesiserLog, nullptr);
        }
    });
}

}  // namespace

struct MidiSynth::Impl {
    std::string soundFont;
    int rate = 0;
    Output output = Output::Mixer;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    bool loaded = false;  // written by the loader, read after the join
    std::thread loader;
    bool joined = false;
    bool hooked = false;
    HookData hook;

    void Load() {
        settings = new_fluid_settings();
        if (settings == nullptr) return;
        fluid_settings_setnum(settings, "synth.sample-rate", rate);
        fluid_settings_setint(settings, "synth.polyphony", kSynthVoices);
        // Pinning the samples in memory needs a privilege the game does not
        // have, and only earns a warning.
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        // Only the instruments a piece uses are read into memory, when it
        // selects them: the whole General MIDI font would cost the game
        // about 18 MB while a story uses a handful of instruments.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        synth = new_fluid_synth(settings);
        if (synth == nullptr) return;
        // FluidSynth's own default is quiet for one piece of game music.
        fluid_synth_set_gain(synth, 1.0f);
        loaded = fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED;
    }

    // Everything that changes the sequencer or the synthesiser's state
    // happens with the hook off: the audio thread is then outside the
    // synthesiser, and the mixer's lock orders the two threads.
    // With Output::Caller there is no hook and no other thread: the caller
    // renders between these changes itself.
    void Unhook() {
        if (hooked) Mix_HookMusic(nullptr, nullptr);
        hooked = false;
    }
    void Hook() {
        if (output != Output::Mixer) return;
        hook.synth = synth;
        Mix_HookMusic(MixerHook, &hook);
        hooked = true;
    }
};

MidiSynth::MidiSynth(std::string soundFont, int rate, Output output) : impl_(std::make_unique<Impl>()) {
    impl_->soundFont = std::move(soundFont);
    impl_->rate = rate;
    impl_->output = output;
    RouteSynthesiserLog();
    Impl* impl = impl_.get();
    impl_->loader = std::thread([impl] { impl->Load(); });
}

MidiSynth::~MidiSynth() {
    if (impl_->loader.joinable()) impl_->loader.join();
    impl_->Unhook();
    if (impl_->player != nullptr) delete_fluid_player(impl_->player);
    if (impl_->synth != nullptr) delete_fluid_synth(impl_->synth);
    if (impl_->settings != nullptr) delete_fluid_settings(impl_->settings);
}

bool MidiSynth::Ready() {
    if (!impl_->joined) {
        impl_->loader.join();
        impl_->joined = true;
        if (!impl_->loaded) {
            WriteAudioNotice(AudioNotice::SoundFontUnreadable, impl_->soundFont);
        }
    }
    return impl_->loaded;
}

bool MidiSynth::Load(std::string_view smf) {
    if (!Ready()) return false;
    impl_->Unhook();
    if (impl_->player != nullptr) delete_fluid_player(impl_->player);
    fluid_synth_system_reset(impl_->synth);
    impl_->player = new_fluid_player(impl_->synth);
    if (impl_->player == nullptr) return false;
    if (fluid_player_add_mem(impl_->player, smf.data(), smf.size()) != FLUID_OK) {
        delete_fluid_player(impl_->player);
        impl_->player = nullptr;
        return false;
    }
    impl_->Hook();
    return true;
}

void MidiSynth::SetLevel(int level) { impl_->hook.level.store(level, std::memory_order_relaxed); }

void MidiSynth::Play() {
    if (impl_->player == nullptr) return;
    impl_->Unhook();
    // A stopped sequencer may be moved anywhere; a fresh start also gets the
    // channels as a new synthesiser has them.
    fluid_player_stop(impl_->player);
    fluid_synth_system_reset(impl_->synth);
    fluid_player_seek(impl_->player, 0);
    fluid_player_set_loop(impl_->player, 1);
    fluid_player_play(impl_->player);
    impl_->Hook();
}

void MidiSynth::Stop() {
    if (impl_->player == nullptr) return;
    impl_->Unhook();
    fluid_player_stop(impl_->player);
    fluid_synth_all_sounds_off(impl_->synth, -1);
    impl_->Hook();
}

void MidiSynth::Unload() {
    impl_->Unhook();
    if (impl_->player != nullptr) {
        delete_fluid_player(impl_->player);
        impl_->player = nullptr;
        fluid_synth_system_reset(impl_->synth);
    }
}

void MidiSynth::Render(std::int16_t* stereo, int frames) {
    if (impl_->output != Output::Caller || frames <= 0) return;
    if (!Ready()) {
        std::fill_n(stereo, std::size_t{2} * static_cast<std::size_t>(frames), std::int16_t{0});
        return;
    }
    impl_->hook.synth = impl_->synth;
    MixerHook(&impl_->hook, reinterpret_cast<Uint8*>(stereo), frames * 4);
}

}  // namespace zantera
