// WAV and AIFF headers held against themselves before the mixer reads them:
// the mixer divides by what a header says, so one saying 0 channels killed
// the game.
#include "media/sound_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "probe/audio_probe.h"

namespace zantera {
namespace {

// Writes the low `bytes` bytes of v least significant first, as WAV fields are stored; Le(0x1234,
// 2) gives 0x34 then 0x12, and any higher bytes of v are dropped.
std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}
// The big-endian twin of Le, used for AIFF fields: Be(18, 4) gives 00 00 00 12.
std::string Be(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

// The defaults make a sound mono 16-bit PCM header whose block of 2 bytes matches 1 channel × 16
// bits / 8, so each case below changes one field and expects that field to be the one blamed.
struct Fmt {
    std::uint32_t format = 1, channels = 1, rate = 8000, blockAlign = 2, bits = 16;
};

// A WAV file: the chunks given, then a little data.
std::string Wave(const std::string& chunks) {
    // The RIFF size counts every byte after the size field itself: "WAVE", the chunks, and a data
    // chunk of 4 zero bytes.
    const std::string body = "WAVE" + chunks + "data" + Le(4, 4) + std::string(4, '\0');
    return "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}
std::string FmtChunk(const Fmt& f, const std::string& extra = {}) {
    // The byte-rate field is derived as rate × blockAlign (8000 × 2 = 16000 by default); `extra`
    // goes after the bits field and is counted in the chunk size.
    const std::string body = Le(f.format, 2) + Le(f.channels, 2) + Le(f.rate, 4) + Le(f.rate * f.blockAlign, 4) +
                             Le(f.blockAlign, 2) + Le(f.bits, 2) + extra;
    return "fmt " + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}
std::string WaveOf(const Fmt& f) { return Wave(FmtChunk(f)); }

// An AIFF file; the rate is a whole number written as an 80-bit extended.
std::string Aiff(std::uint32_t channels, std::uint32_t bits, std::uint32_t rate) {
    // A rate of 0 stays ten zero bytes, which is how a zero is written as an extended.
    std::string extended(10, '\0');
    if (rate != 0) {
        // Finds the highest set bit; for 44100 that is bit 15, so the exponent field is 16383 + 15
        // and the shift puts that bit at the top of the first mantissa word, with the second word
        // zero.
        int exponent = 31;
        while ((rate >> exponent) == 0) --exponent;
        extended = Be(16383 + static_cast<std::uint32_t>(exponent), 2) + Be(rate << (31 - exponent), 4) + Be(0, 4);
    }
    // Channels (2 bytes), frame count (4), bits (2) and rate (10) add up to the 18 bytes the COMM
    // header claims.
    const std::string comm = Be(channels, 2) + Be(4, 4) + Be(bits, 2) + extended;
    const std::string body = "AIFFCOMM" + Be(18, 4) + comm + "SSND" + Be(12, 4) + std::string(12, '\0');
    return "FORM" + Be(static_cast<std::uint32_t>(body.size()), 4) + body;
}

struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> fault;  // nothing: the header is sound
};

TEST(SoundHeader, HeadersThatDescribeNoSoundAreRefusedWithTheReason) {
    Fmt zeroChannels;
    zeroChannels.channels = 0;
    Fmt nineChannels;
    nineChannels.channels = 9;
    // The block grows to 9 × 16 / 8 = 18 bytes so that only the channel count is out of range.
    nineChannels.blockAlign = 18;
    Fmt noRate;
    noRate.rate = 0;
    Fmt hugeRate;
    hugeRate.rate = 4'000'000'000;
    Fmt noBlock;
    noBlock.blockAlign = 0;
    Fmt wrongBlock;
    // A mono 16-bit block should hold 2 bytes, which is why the message reads "3 bytes, not 2".
    wrongBlock.blockAlign = 3;
    Fmt twelveBits;
    twelveBits.bits = 12;
    Fmt adpcmNoBits;
    adpcmNoBits.format = 0x11;
    // Only the bits fault is expected here, so this header's block of 256 bytes must pass.
    adpcmNoBits.bits = 0;
    adpcmNoBits.blockAlign = 256;
    Fmt stereoFloat;
    stereoFloat.format = 3;
    stereoFloat.channels = 2;
    stereoFloat.bits = 32;
    // 2 channels × 32 bits / 8 gives the 8-byte block a float header must agree with.
    stereoFloat.blockAlign = 8;
    Fmt extensible;
    extensible.format = 0xFFFE;
    extensible.channels = 0;
    // The extensible tail is 24 bytes: a size of 22, then valid bits, channel mask, and a
    // sub-format whose first field is 1.
    const std::string subFormatPcm = Le(22, 2) + Le(16, 2) + Le(4, 4) + Le(1, 2) + std::string(14, '\0');

    // The last two cases carry no fault: bytes that are not WAV or AIFF, or too few to judge, are
    // passed on rather than refused here.
    const std::vector<Case> cases = {
        {"a plain 16-bit WAV", WaveOf(Fmt{}), std::nullopt},
        {"a WAV made by the test tools", probe::SineWav(440, 0.1), std::nullopt},
        {"stereo float", WaveOf(stereoFloat), std::nullopt},
        {"a chunk before the format", Wave("LIST" + Le(3, 4) + "abc" + std::string(1, '\0') + FmtChunk(Fmt{})),
         std::nullopt},
        {"no channels", WaveOf(zeroChannels), "its header says it has 0 channels (a sound has 1 to 8)"},
        {"no channels in an extensible header", Wave(FmtChunk(extensible, subFormatPcm)),
         "its header says it has 0 channels"},
        {"nine channels", WaveOf(nineChannels), "its header says it has 9 channels"},
        {"no rate", WaveOf(noRate), "its header says it plays 0 samples a second"},
        {"a rate of four billion", WaveOf(hugeRate), "its header says it plays 4000000000 samples a second"},
        {"blocks of no bytes", WaveOf(noBlock), "its header says a block of its samples holds 0 bytes"},
        {"blocks of the wrong size", WaveOf(wrongBlock), "a block of its samples holds 3 bytes, not 2"},
        {"12-bit PCM", WaveOf(twelveBits), "its header says 12 bits a sample"},
        {"ADPCM of no bits", WaveOf(adpcmNoBits), "its header says 0 bits a sample"},
        {"a format chunk too short", Wave("fmt " + Le(8, 4) + std::string(8, '\1')), "its format chunk is too short"},
        {"the data first", "RIFF" + Le(100, 4) + "WAVEdata" + Le(4, 4) + "abcd" + FmtChunk(Fmt{}),
         "its sound data comes before its format"},
        {"no format at all", "RIFF" + Le(4, 4) + "WAVE", "it has no format chunk"},
        {"a chunk length past the end", "RIFF" + Le(100, 4) + "WAVEJUNK" + Le(0xFFFFFFF0, 4) + FmtChunk(Fmt{}),
         "it has no format chunk"},
        {"an AIFF file", Aiff(2, 16, 44100), std::nullopt},
        {"an AIFF of no channels", Aiff(0, 16, 44100), "its header says it has 0 channels"},
        {"an AIFF of no rate", Aiff(1, 16, 0), "its header says it plays 0 samples a second"},
        {"an AIFF of 0 bits", Aiff(1, 0, 8000), "its header says 0 bits a sample"},
        {"not a WAV or AIFF file", "OggS and then what its decoder checks", std::nullopt},
        {"a few bytes", "RIFF", std::nullopt},
    };
    // A header with no expected fault must yield none; one with an expected fault must yield a
    // message containing that text, which may be only a fragment of it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> fault = SoundHeaderFault(c.bytes);
        if (!c.fault) {
            // The streamed `*fault` is only evaluated when the check fails, that is when a fault
            // is present, so the dereference never meets an empty optional.
            EXPECT_FALSE(fault.has_value()) << *fault;
            continue;
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_NE(fault->find(*c.fault), std::string::npos) << *fault;
    }
}

// A format chunk beyond the part read is never looked for in the rest.
TEST(SoundHeader, OnlyTheHeadIsRead) {
    // The JUNK chunk is as long as the head that is read, so the format chunk starts past the cut
    // and the truncated view ends inside the padding.
    const std::string padding = "JUNK" + Le(kSoundHeadBytes, 4) + std::string(kSoundHeadBytes, '\0');
    const std::string file = Wave(padding + FmtChunk(Fmt{}));
    const std::optional<std::string> fault = SoundHeaderFault(std::string_view(file).substr(0, kSoundHeadBytes));
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(*fault, "it has no format chunk in its first 64 KiB");
}

}  // namespace
}  // namespace zantera
