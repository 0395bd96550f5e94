// The synthesiser rendering into memory, with no mixer and no sound device
// (as the MIDI fuzzer drives it).
#include "media/midi_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "media/media_player.h"
#include "probe/audio_probe.h"

namespace zantera {
namespace {

int Loudest(const std::vector<std::int16_t>& samples) {
    int most = 0;
    for (std::int16_t s : samples) most = std::max(most, std::abs(static_cast<int>(s)));
    return most;
}

// 16-bit output is dithered: silence is a step either side of zero.
constexpr int kSilence = 1;

TEST(MidiSynthInMemory, SoundsOnlyOncePlayed) {
    std::string font;
    for (const std::string& candidate : AudioOutput::DefaultSoundFonts()) {
        if (std::filesystem::exists(candidate)) {
            font = candidate;
            break;
        }
    }
    if (font.empty()) GTEST_SKIP() << "no General MIDI sound font installed";

    MidiSynth synth(font, 44100, MidiSynth::Output::Caller);
    ASSERT_TRUE(synth.Ready());
    std::vector<std::int16_t> half(2 * 22050);
    synth.Render(half.data(), 22050);
    EXPECT_LE(Loudest(half), kSilence) << "sound before any piece";

    // Square lead holding A4 for two seconds.
    ASSERT_TRUE(synth.Load(probe::OneNoteMidi(80, 69, 2.0, 2.0)));
    synth.Render(half.data(), 22050);
    EXPECT_LE(Loudest(half), kSilence) << "sound before Play";

    synth.Play();
    synth.Render(half.data(), 22050);
    EXPECT_GT(Loudest(half), 1000) << "the note is not heard";
}

}  // namespace
}  // namespace zantera
