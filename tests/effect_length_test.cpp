// How long a sampled sound plays, read from its headers as the browser build
// reads it to hold effects to their limit: it must agree with the desktop's
// mixer for every kind sox writes, count only the sound a cut-short file
// holds, and tell nothing of a file whose headers say nothing.
#include "media/effect_length.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "media/media_player.h"
#include "probe/audio_probe.h"

namespace zantera {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(EffectLength, EveryKindSoxWritesAgreesWithTheMixer) {
    const std::string dir = ::testing::TempDir() + "effect_length";
    std::filesystem::create_directories(dir);
    const std::string tone = dir + "/source.wav";
    std::ofstream(tone, std::ios::binary) << probe::SineWav(440, 2.5);
    // The mixer reads lengths only once it is open.
    AudioOutput silent(AudioOutput::Kind::Silent);
    for (const char* kind : {"wav", "aiff", "flac", "ogg"}) {
        SCOPED_TRACE(kind);
        const std::string path = dir + "/tone." + kind;
        const std::string command = "sox -q '" + tone + "' -r 22050 -c 2 '" + path + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::optional<double> seconds = SampledSoundSeconds(ReadAll(path));
        ASSERT_TRUE(seconds.has_value());
        EXPECT_NEAR(*seconds, 2.5, 0.01);
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_NEAR(*seconds, Mix_MusicDuration(music), 0.01);
        Mix_FreeMusic(music);
    }
    std::filesystem::remove_all(dir);
}

TEST(EffectLength, ACutShortFileCountsWhatItHoldsAndOtherBytesTellNothing) {
    const std::string wav = probe::SineWav(440, 2.0);
    const std::optional<double> half = SampledSoundSeconds(wav.substr(0, 44 + (wav.size() - 44) / 2));
    ASSERT_TRUE(half.has_value());
    EXPECT_NEAR(*half, 1.0, 0.01);
    for (const std::string& bytes : {std::string(), std::string("RIFF"), std::string("MThd\0\0\0\6", 8),
                                     std::string("OggS") + std::string(40, '\0'), std::string("fLaC")}) {
        EXPECT_EQ(SampledSoundSeconds(bytes), std::nullopt);
    }
}

}  // namespace
}  // namespace zantera
