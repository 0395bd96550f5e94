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
    struct Kind {
        const char* name;
        const char* extension;
        const char* encoding;  // sox's -e, or none
    };
    for (const Kind& kind :
         {Kind{"wav", "wav", ""}, Kind{"aiff", "aiff", ""}, Kind{"flac", "flac", ""}, Kind{"ogg", "ogg", ""},
          Kind{"ima adpcm", "wav", "-e ima-adpcm"}, Kind{"ms adpcm", "wav", "-e ms-adpcm"}}) {
        SCOPED_TRACE(kind.name);
        const std::string path = dir + "/tone." + kind.extension;
        const std::string command = "sox -q '" + tone + "' -r 22050 -c 2 " + kind.encoding + " '" + path + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::optional<double> seconds = SampledSoundSeconds(ReadAll(path));
        ASSERT_TRUE(seconds.has_value());
        if (*kind.encoding != '\0') {
            // ADPCM, which the mixer plays as an effect only: as long as the
            // sound the mixer decodes from it (sox fills the last block out).
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            ASSERT_NE(chunk, nullptr) << Mix_GetError();
            int rate = 0;
            Uint16 format = 0;
            int channels = 0;
            ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
            const double decoded =
                static_cast<double>(chunk->alen) / (rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
            Mix_FreeChunk(chunk);
            EXPECT_NEAR(*seconds, decoded, 0.01);
            EXPECT_NEAR(*seconds, 2.5, 0.05);
            continue;
        }
        EXPECT_NEAR(*seconds, 2.5, 0.01);
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_NEAR(*seconds, Mix_MusicDuration(music), 0.01);
        Mix_FreeMusic(music);
    }
    std::filesystem::remove_all(dir);
}

// MP3, which no tool here writes: silent frames of both versions, behind an
// ID3v2 tag and with an ID3v1 tag after them, agree with the mixer; bytes
// between frames count for nothing (the mixer guesses from the file's size
// there, a little longer).
TEST(EffectLength, MpegFramesAgreeWithTheMixer) {
    const std::string dir = ::testing::TempDir() + "effect_length_mp3";
    std::filesystem::create_directories(dir);
    AudioOutput silent(AudioOutput::Kind::Silent);
    const std::string id3v2 = std::string("ID3\x04\x00\x00\x00\x00\x01\x00", 10) + std::string(128, '\0');  // 128 bytes
    const std::string frames = probe::SilentMp3(3.0);
    const struct {
        const char* name;
        std::string bytes;
        bool asTheMixer;
    } cases[] = {
        {"mpeg1", frames, true},
        {"mpeg2", probe::SilentMp3(3.0, true), true},
        {"tagged", id3v2 + frames + "TAG" + std::string(125, ' '), true},
        {"gap", frames.substr(0, 144 * 40) + std::string(500, '\x11') + frames.substr(144 * 40), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> seconds = SampledSoundSeconds(c.bytes);
        ASSERT_TRUE(seconds.has_value());
        EXPECT_NEAR(*seconds, 3.0, 0.04);
        if (!c.asTheMixer) continue;
        const std::string path = dir + "/" + c.name + ".mp3";
        probe::WriteFile(path, c.bytes);
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << Mix_GetError();
        EXPECT_NEAR(*seconds, Mix_MusicDuration(music), 0.04);
        Mix_FreeMusic(music);
    }
    std::filesystem::remove_all(dir);
}

TEST(EffectLength, ACutShortFileCountsWhatItHoldsAndOtherBytesTellNothing) {
    const std::string wav = probe::SineWav(440, 2.0);
    const std::optional<double> half = SampledSoundSeconds(wav.substr(0, 44 + (wav.size() - 44) / 2));
    ASSERT_TRUE(half.has_value());
    EXPECT_NEAR(*half, 1.0, 0.01);
    for (const std::string& bytes :
         {std::string(), std::string("RIFF"), std::string("MThd\0\0\0\6", 8),
          std::string("OggS") + std::string(40, '\0'), std::string("fLaC"),
          std::string("ID3\x04\0\0\0\0\0\0", 10) + std::string(50, '\0'), std::string("\xFF\xFB\x00\xC0", 4)}) {
        EXPECT_EQ(SampledSoundSeconds(bytes), std::nullopt);
    }
}

}  // namespace
}  // namespace zantera
