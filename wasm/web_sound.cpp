#include "wasm/web_sound.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string_view>

#include "base/file_limits.h"
#include "base/plain_file.h"
#include "base/story_files.h"
#include "media/midi_length.h"
#include "media/synth_voices.h"

// clang-format off
EM_JS(void, zantera_js_open_music, (const char* path, const char* midi, int midiBytes), {
    const sound = Module.zanteraSound;
    if (sound) sound.openMusic(UTF8ToString(path), midi ? HEAPU8.slice(midi, midi + midiBytes) : null);
});
EM_JS(void, zantera_js_sound, (const char* name), {
    const sound = Module.zanteraSound;
    if (sound) sound[UTF8ToString(name)]();
});
EM_JS(int, zantera_js_music_playing, (), {
    const sound = Module.zanteraSound;
    // Without sound in the page the engine's own timing decides, as on a
    // desktop with no sound device.
    return sound ? (sound.musicPlaying() ? 1 : 0) : 1;
});
EM_JS(void, zantera_js_play_effect, (const char* path, const char* midi, int midiBytes), {
    const sound = Module.zanteraSound;
    if (sound) sound.playEffect(path ? UTF8ToString(path) : null, midi ? HEAPU8.slice(midi, midi + midiBytes) : null);
});
// clang-format on

namespace zantera::web {

namespace {

// What the page's synthesiser plays of a MIDI file (by its name or its
// first bytes): the piece as the engine times it. Nothing for other sound.
// The file was checked by the runner's media already.
std::optional<std::string> MidiPiece(const std::string& fileName, const FileRole& role) {
    PlainFile file = OpenStoryFile(fileName, role);
    char head[12] = {};
    const std::size_t got = file.ReadSome(head, sizeof head);
    if (!HasMidiName(fileName) && !LooksLikeMidi(std::string_view(head, got))) return std::nullopt;
    file.NarrowTo(kMidiFileRole);
    file.Rewind();
    const std::string bytes = file.ReadAll();
    const std::optional<std::string_view> smf = StandardMidiBytes(bytes);
    return smf ? MidiForSynthesiser(*smf) : std::nullopt;
}

}  // namespace

void SoundOpenMusic(const std::string& fileName) {
    const std::string path = CurrentStoryFiles().PathOf(fileName);
    const std::optional<std::string> piece = MidiPiece(fileName, kMusicFileRole);
    if (!piece) {
        zantera_js_open_music(path.c_str(), nullptr, 0);
        return;
    }
    zantera_js_open_music(path.c_str(), piece->data(), static_cast<int>(piece->size()));
}

void SoundPlayMusic() { zantera_js_sound("playMusic"); }

void SoundStopMusic() { zantera_js_sound("stopMusic"); }

bool SoundMusicPlaying() { return zantera_js_music_playing() != 0; }

void SoundPlayEffect(const std::string& fileName, bool playable) {
    if (!playable) {
        zantera_js_play_effect(nullptr, nullptr, 0);
        return;
    }
    const std::string path = CurrentStoryFiles().PathOf(fileName);
    const std::optional<std::string> piece = MidiPiece(fileName, kEffectFileRole);
    zantera_js_play_effect(path.c_str(), piece ? piece->data() : nullptr, piece ? static_cast<int>(piece->size()) : 0);
}

}  // namespace zantera::web

// The synthesiser's voice cap, for the page's MIDI (web/midi.js).
extern "C" EMSCRIPTEN_KEEPALIVE int zantera_web_synth_voices() { return zantera::kSynthVoices; }
