// Arbitrary bytes as a music file the game takes for MIDI: the wrapper is
// unpacked and the piece timed by the game's own reader, and what the game
// accepts goes on to the synthesiser, which plays its start without a sound
// device (into memory).
//
// The reader must find the standard MIDI bytes inside the file, time them to
// a finite, non-negative length, and give the same answer every time; the
// piece it writes afresh for the synthesiser must time the same; the
// synthesiser must take that piece and play it without a fault or a hang.
#include <fluidsynth.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "media/media_player.h"
#include "media/midi_length.h"
#include "media/midi_synth.h"

namespace {

constexpr int kRate = 44100;
// A little over a tenth of a second: the file is read when playing starts,
// and the events of its first moments reach the synthesiser.
constexpr int kFramesPlayed = 4800;

zantera::MidiSynth* Synthesiser() {
    static const std::unique_ptr<zantera::MidiSynth> synth = []() -> std::unique_ptr<zantera::MidiSynth> {
        // A broken file is expected here; the synthesiser's complaints about
        // it would only drown the fuzzer's own output.
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
        for (const std::string& font : zantera::AudioOutput::DefaultSoundFonts()) {
            std::error_code error;
            if (!std::filesystem::exists(font, error)) continue;
            auto s = std::make_unique<zantera::MidiSynth>(font, kRate, zantera::MidiSynth::Output::Caller);
            if (s->Ready()) return s;
        }
        std::fputs("midi_fuzzer: no General MIDI sound font; only the reader is fuzzed\n", stderr);
        return nullptr;
    }();
    return synth.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);

    const std::optional<std::string_view> smf = zantera::StandardMidiBytes(file);
    if (smf) {
        ZANTERA_FUZZ_CHECK(smf->data() >= file.data() && smf->data() + smf->size() <= file.data() + file.size(),
                           "the MIDI bytes lie outside the file");
        ZANTERA_FUZZ_CHECK(smf->substr(0, 4) == "MThd", "the MIDI bytes do not begin with their header");
    }
    const std::optional<double> seconds = smf ? zantera::MidiPlayingSeconds(*smf) : std::nullopt;
    if (seconds) {
        ZANTERA_FUZZ_CHECK(std::isfinite(*seconds) && *seconds >= 0, "a piece's length is not a length");
        ZANTERA_FUZZ_CHECK(zantera::MidiPlayingSeconds(*smf) == seconds, "timing the same bytes twice differs");
    }
    // The game opens only what the reader accepts, and gives the synthesiser
    // the piece as the reader understood it, which must time the same.
    const std::optional<std::string> piece = smf ? zantera::MidiForSynthesiser(*smf) : std::nullopt;
    ZANTERA_FUZZ_CHECK(piece.has_value() == seconds.has_value(), "a piece the reader times is not rewritten");
    if (!seconds) return 0;
    ZANTERA_FUZZ_CHECK(zantera::MidiPlayingSeconds(*piece) == seconds, "the rewritten piece times differently");

    zantera::MidiSynth* synth = Synthesiser();
    if (synth == nullptr) return 0;
    if (!synth->Load(*piece)) return 0;
    synth->Play();
    std::array<std::int16_t, 2 * 1200> buffer{};
    for (int played = 0; played < kFramesPlayed; played += 1200) synth->Render(buffer.data(), 1200);
    synth->Stop();
    synth->Unload();
    return 0;
}
