// The sound libraries, for the game's own program: loaded when the first
// sound is made, not when the program starts.
//
// SDL, its mixer, FluidSynth and ALSA bring some forty libraries of their own
// (decoders, PulseAudio, JACK, GLib objects, ...). Mapping and relocating them
// at start-up cost a sixth of the time to the title picture and 4 MiB of
// memory, for a title screen that makes no sound. The media layer is
// compiled against the libraries' own headers as usual; in the game these
// definitions stand in for the libraries and fetch each function from them
// the first time any of them is called, which is when the sound output
// opens. The tests, the runner and the benchmarks link the libraries as
// usual.
#include <dlfcn.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <stdexcept>
#include <string>

namespace {

// The libraries by the names their packages install for programs, the same
// names the linker would have recorded.
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
constexpr const char* kSdl = "libSDL2-2.0.so.0";
constexpr const char* kSynth = "libfluidsynth.so.3";
constexpr const char* kAlsa = "libasound.so.2";

// Every function the media layer calls: library, result, name, parameters,
// arguments. A definition below whose parameters differ from the library's
// header does not compile.
#define ZANTERA_SOUND_FUNCTIONS(X)                                                                               \
    X(kSdl, const char*, SDL_GetError, (void), ())                                                               \
    X(kSdl, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))                            \
    X(kSdl, int, SDL_InitSubSystem, (Uint32 flags), (flags))                                                     \
    X(kSdl, void, SDL_QuitSubSystem, (Uint32 flags), (flags))                                                    \
    X(kSdl, SDL_bool, SDL_ResetHint, (const char* name), (name))                                                 \
    X(kSdl, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))                         \
    X(kSdl, SDL_bool, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority), \
      (name, value, priority))                                                                                   \
    X(kMixer, void, Mix_CloseAudio, (void), ())                                                                  \
    X(kMixer, void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))                                                 \
    X(kMixer, void, Mix_FreeMusic, (Mix_Music * music), (music))                                                 \
    X(kMixer, int, Mix_HaltChannel, (int channel), (channel))                                                    \
    X(kMixer, int, Mix_HaltMusic, (void), ())                                                                    \
    X(kMixer, void, Mix_HookMusic, (void (*mix_func)(void*, Uint8*, int), void* arg), (mix_func, arg))           \
    X(kMixer, int, Mix_Init, (int flags), (flags))                                                               \
    X(kMixer, Mix_Music*, Mix_LoadMUS, (const char* file), (file))                                               \
    X(kMixer, Mix_Music*, Mix_LoadMUS_RW, (SDL_RWops * src, int freesrc), (src, freesrc))                        \
    X(kMixer, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file))                                               \
    X(kMixer, Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc))                        \
    X(kMixer, double, Mix_MusicDuration, (Mix_Music * music), (music))                                           \
    X(kMixer, int, Mix_OpenAudioDevice,                                                                          \
      (int frequency, Uint16 format, int channels, int chunksize, const char* device, int allowed_changes),      \
      (frequency, format, channels, chunksize, device, allowed_changes))                                         \
    X(kMixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops))         \
    X(kMixer, int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops))                                \
    X(kMixer, int, Mix_PlayingMusic, (void), ())                                                                 \
    X(kMixer, void, Mix_Quit, (void), ())                                                                        \
    X(kMixer, int, Mix_ReserveChannels, (int num), (num))                                                        \
    X(kMixer, int, Mix_Volume, (int channel, int volume), (channel, volume))                                     \
    X(kMixer, int, Mix_VolumeMusic, (int volume), (volume))                                                      \
    X(kSynth, fluid_settings_t*, new_fluid_settings, (void), ())                                                 \
    X(kSynth, fluid_log_function_t, fluid_set_log_function, (int level, fluid_log_function_t fun, void* data),   \
      (level, fun, data))                                                                                        \
    X(kSynth, void, delete_fluid_settings, (fluid_settings_t * settings), (settings))                            \
    X(kSynth, int, fluid_settings_setint, (fluid_settings_t * settings, const char* name, int val),              \
      (settings, name, val))                                                                                     \
    X(kSynth, int, fluid_settings_setnum, (fluid_settings_t * settings, const char* name, double val),           \
      (settings, name, val))                                                                                     \
    X(kSynth, fluid_synth_t*, new_fluid_synth, (fluid_settings_t * settings), (settings))                        \
    X(kSynth, void, delete_fluid_synth, (fluid_synth_t * synth), (synth))                                        \
    X(kSynth, int, fluid_synth_all_sounds_off, (fluid_synth_t * synth, int chan), (synth, chan))                 \
    X(kSynth, void, fluid_synth_set_gain, (fluid_synth_t * synth, float gain), (synth, gain))                    \
    X(kSynth, int, fluid_synth_sfload, (fluid_synth_t * synth, const char* filename, int reset_presets),         \
      (synth, filename, reset_presets))                                                                          \
    X(kSynth, int, fluid_synth_system_reset, (fluid_synth_t * synth), (synth))                                   \
    X(kSynth, int, fluid_synth_write_s16,                                                                        \
      (fluid_synth_t * synth, int len, void* lout, int loff, int lincr, void* rout, int roff, int rincr),        \
      (synth, len, lout, loff, lincr, rout, roff, rincr))                                                        \
    X(kSynth, fluid_player_t*, new_fluid_player, (fluid_synth_t * synth), (synth))                               \
    X(kSynth, void, delete_fluid_player, (fluid_player_t * player), (player))                                    \
    X(kSynth, int, fluid_player_add_mem, (fluid_player_t * player, const void* buffer, size_t len),              \
      (player, buffer, len))                                                                                     \
    X(kSynth, int, fluid_player_play, (fluid_player_t * player), (player))                                       \
    X(kSynth, int, fluid_player_stop, (fluid_player_t * player), (player))                                       \
    X(kSynth, int, fluid_player_set_loop, (fluid_player_t * player, int loop), (player, loop))                   \
    X(kSynth, int, fluid_player_seek, (fluid_player_t * player, int ticks), (player, ticks))                     \
    X(kAlsa, int, snd_lib_error_set_handler, (snd_lib_error_handler_t handler), (handler))

struct SoundFunctions {
#define ZANTERA_MEMBER(library, result, name, parameters, arguments) decltype(&::name) name = nullptr;
    ZANTERA_SOUND_FUNCTIONS(ZANTERA_MEMBER)
#undef ZANTERA_MEMBER
};

void* OpenLibrary(const char* library) {
    // Local: the libraries' names stay out of the game's own lookups.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(std::string("cannot load the sound library: ") + dlerror());
    return handle;
}

void* Function(void* handle, const char* library, const char* name) {
    void* function = dlsym(handle, name);
    if (function == nullptr) {
        throw std::runtime_error(std::string("the sound library ") + library + " has no " + name);
    }
    return function;
}

SoundFunctions LoadAll() {
    // Opened once and never closed: SDL and FluidSynth keep threads and
    // handlers of their own until the program ends.
    void* const mixer = OpenLibrary(kMixer);
    void* const sdl = OpenLibrary(kSdl);
    void* const synth = OpenLibrary(kSynth);
    void* const alsa = OpenLibrary(kAlsa);
    auto handle = [&](const char* library) {
        if (library == kMixer) return mixer;
        if (library == kSdl) return sdl;
        if (library == kSynth) return synth;
        return alsa;
    };
    SoundFunctions functions;
#define ZANTERA_LOAD(library, result, name, parameters, arguments) \
    functions.name = reinterpret_cast<decltype(&::name)>(Function(handle(library), library, #name));
    ZANTERA_SOUND_FUNCTIONS(ZANTERA_LOAD)
#undef ZANTERA_LOAD
    return functions;
}

// All of them at the first call, on the thread that opens the sound output:
// a library that cannot be loaded is an error there (and is tried again at
// the next call), never on the synthesiser's loading thread or the mixer's.
// After that a call costs one check of the initialised flag.
const SoundFunctions& Sound() {
    static const SoundFunctions functions = LoadAll();
    return functions;
}

}  // namespace

extern "C" {
#define ZANTERA_FORWARD(library, result, name, parameters, arguments) \
    result name parameters { return Sound().name arguments; }
ZANTERA_SOUND_FUNCTIONS(ZANTERA_FORWARD)
#undef ZANTERA_FORWARD
}
