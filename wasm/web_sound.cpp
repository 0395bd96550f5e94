#include "wasm/web_sound.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string_view>

#include "base/file_limits.h"
#include "base/plain_file.h"
#include "base/quoted.h"
#include "base/scenario_error.h"
#include "base/story_files.h"
#include "engine/block_scan.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "media/midi_length.h"
#include "media/synth_voices.h"
#include "wasm/web_story.h"

// clang-format off
EM_JS(void, zantera_js_open_music, (const char* path, const char* midi, int midiBytes), {
    const sound = Module.zanteraSound;
    if (sound) sound.openMusic(UTF8ToString(path), midi ? HEAPU8.slice(midi, midi + midiBytes) : null);
});
EM_JS(void, zantera_js_sound, (const char* name), {
    const sound = Module.zanteraSound;
    if (sound) sound[UTF8ToString(name)]();
});
EM_JS(int, zantera_js_music_refused, (const char* path), {
    const sound = Module.zanteraSound;
    return sound && sound.refused(UTF8ToString(path)) ? 1 : 0;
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

// How much of a piece's start is read to tell whether the desktop's mixer
// would refuse it when it opens it.
constexpr std::size_t kOpenedBytes = 1 << 20;

// A FLAC file's metadata blocks, walked to the last one: whole when the
// first is the stream's information and the last lies inside the bytes read
// (or the walk goes past them: the rest is not looked at).
bool FlacMetadataWhole(std::string_view head) {
    std::size_t at = 4;
    for (bool first = true;; first = false) {
        if (at + 4 > head.size()) return at >= kOpenedBytes;
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[at + i]); };
        const bool last = (byte(0) & 0x80) != 0;
        const std::size_t length = std::size_t{byte(1)} << 16 | std::size_t{byte(2)} << 8 | byte(3);
        if (first && ((byte(0) & 0x7F) != 0 || length != 34)) return false;
        at += 4 + length;
        if (last) return at <= head.size() || head.size() >= kOpenedBytes;
    }
}

// An MPEG audio frame's eleven bits of sync.
bool LooksLikeMpegFrame(std::string_view head) {
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
}

// An ID3v2 tag's header: its size is four 7-bit bytes.
bool Id3HeaderWhole(std::string_view head) {
    if (head.size() < 10) return false;
    for (std::size_t i = 6; i < 10; ++i) {
        if ((static_cast<unsigned char>(head[i]) & 0x80) != 0) return false;
    }
    return true;
}

// The desktop's mixer reads an Ogg Vorbis piece's whole structure, a FLAC
// piece's metadata and an MP3 piece's tag and first frames when it opens
// one, and refuses one it cannot read with these words; a WAV or an AIFF
// piece (checked by its header before) it plays as far as it can decode,
// and a FLAC piece whose metadata holds too. So a piece the browser cannot
// decode stops the story, with the desktop's words, where the desktop would
// refuse it; otherwise it is silence.
std::optional<std::string> DesktopRefusal(const std::string& fileName) {
    PlainFile file = OpenStoryFile(fileName, kMusicFileRole);
    std::string head(kOpenedBytes, '\0');
    head.resize(file.ReadSome(head.data(), head.size()));
    const std::string_view magic = std::string_view(head).substr(0, 4);
    if (magic == "OggS") return "Not an Ogg Vorbis audio stream";
    if (magic == "fLaC" && !FlacMetadataWhole(head)) {
        return "FLAC__stream_decoder_process_until_end_of_metadata() failed";
    }
    if (magic.substr(0, 3) == "ID3" && !Id3HeaderWhole(head)) return "music_mpg123: corrupt mp3 file (bad tags.)";
    if (magic.substr(0, 3) == "ID3" || LooksLikeMpegFrame(magic)) {
        return "mpg123_getformat: Failed to find valid MPEG data within limit on resync. (code 28)";
    }
    return std::nullopt;
}

}  // namespace

void SoundOpenMusic(const std::string& fileName) {
    const std::string path = CurrentStoryFiles().PathOf(fileName);
    const std::optional<std::string> piece = MidiPiece(fileName, kMusicFileRole);
    if (!piece) {
        // Decoded by the browser before the line ran (zantera_web_music_ahead):
        // one it could not decode stops the story where the desktop's mixer
        // refuses it.
        if (zantera_js_music_refused(path.c_str()) != 0) {
            if (const std::optional<std::string> refusal = DesktopRefusal(fileName)) {
                throw ScenarioError("Cannot open the music file " + Quoted(fileName) + ": " + *refusal);
            }
        }
        zantera_js_open_music(path.c_str(), nullptr, 0);
        return;
    }
    zantera_js_open_music(path.c_str(), piece->data(), static_cast<int>(piece->size()));
}

std::string MusicToDecode(const std::string& fileName) {
    try {
        if (MidiPiece(fileName, kMusicFileRole)) return "";
        return CurrentStoryFiles().PathOf(fileName);
    } catch (const std::exception&) {
        // The file's own error comes when it is opened.
        return "";
    }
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

// The sampled music the story's next step (or the end of the staff-roll page
// it waits on) opens, as its path in the engine's files; "" when it opens
// none, or MIDI, which the engine checks whole itself. The browser decodes
// only after a while, and the desktop's mixer refuses a piece it cannot open
// on the line that opens it: the page decodes the piece first, holding the
// story, so that the line finds the browser's answer (web/game_screen.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* zantera_web_music_ahead() {
    static std::string path;
    path.clear();
    const zantera::Story& story = zantera::web::PageStory();
    const zantera::StoryState& state = story.State();
    if (!state.Scenario || state.CurrentLine < 0) return path.c_str();
    const zantera::ScenarioLines& lines = *state.Scenario;
    const auto at = static_cast<std::size_t>(state.CurrentLine);
    std::optional<std::size_t> music;
    if (story.Waits() == zantera::StoryWait::Nothing && at < lines.Count() &&
        zantera::Opcode(lines.LineAt(at)) == "@BGM") {
        music = at;
    } else if (story.Waits() == zantera::StoryWait::Page) {
        // The next page begins on the line after this page's end.
        music = zantera::ReadStaffRollStep(lines, at + 1).music;
    }
    if (music) path = zantera::web::MusicToDecode(std::string(zantera::FileNameColumn(lines.LineAt(*music))));
    return path.c_str();
}
