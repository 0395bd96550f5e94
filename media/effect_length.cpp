#include "media/effect_length.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/quoted.h"
#include "base/scenario_error.h"

namespace zantera {

namespace {

std::uint64_t U8(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint64_t Le16(std::string_view b, std::size_t at) { return U8(b, at) | U8(b, at + 1) << 8; }
std::uint64_t Le32(std::string_view b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
std::uint64_t Le64(std::string_view b, std::size_t at) { return Le32(b, at) | Le32(b, at + 4) << 32; }
std::uint64_t Be16(std::string_view b, std::size_t at) { return U8(b, at) << 8 | U8(b, at + 1); }
std::uint64_t Be32(std::string_view b, std::size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

bool StartsWith(std::string_view b, std::size_t at, std::string_view word) { return b.substr(at, word.size()) == word; }

// A WAV file: the whole blocks of its data chunk that are there, each
// holding one frame of samples, or in ADPCM the frames its format chunk
// gives a block, over the frames a second.
std::optional<double> WaveSeconds(std::string_view file) {
    constexpr std::uint64_t kMsAdpcm = 0x0002;
    constexpr std::uint64_t kImaAdpcm = 0x0011;
    std::uint64_t block = 0;
    std::uint64_t framesPerBlock = 1;
    std::uint64_t rate = 0;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint64_t size = Le32(file, at + 4);
        const std::size_t body = at + 8;
        if (StartsWith(file, at, "fmt ") && size >= 16 && body + 16 <= file.size()) {
            const std::uint64_t format = Le16(file, body);
            rate = Le32(file, body + 4);
            block = Le16(file, body + 12);
            framesPerBlock = 1;
            if ((format == kMsAdpcm || format == kImaAdpcm) && size >= 20 && body + 20 <= file.size()) {
                framesPerBlock = Le16(file, body + 18);
            }
        } else if (StartsWith(file, at, "data")) {
            if (block == 0 || rate == 0 || framesPerBlock == 0) return std::nullopt;
            const std::uint64_t present = std::min<std::uint64_t>(size, file.size() - body);
            return static_cast<double>(present / block * framesPerBlock) / static_cast<double>(rate);
        }
        at = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), file.size()));
    }
    return std::nullopt;
}

// The 80-bit extended number of an AIFF sample rate.
double Extended(std::string_view b, std::size_t at) {
    const int exponent = static_cast<int>(Be16(b, at) & 0x7FFF);
    const std::uint64_t mantissa = Be32(b, at + 2) << 32 | Be32(b, at + 6);
    return static_cast<double>(mantissa) * std::ldexp(1.0, exponent - 16383 - 63);
}

// An AIFF file: the frames its COMM chunk counts that its SSND chunk holds.
std::optional<double> AiffSeconds(std::string_view file) {
    std::optional<std::uint64_t> frames;
    std::uint64_t frameBytes = 0;
    double rate = 0;
    std::optional<std::uint64_t> soundBytes;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint64_t size = Be32(file, at + 4);
        const std::size_t body = at + 8;
        if (StartsWith(file, at, "COMM") && size >= 18 && body + 18 <= file.size()) {
            frames = Be32(file, body + 2);
            frameBytes = Be16(file, body) * ((Be16(file, body + 6) + 7) / 8);
            rate = Extended(file, body + 8);
        } else if (StartsWith(file, at, "SSND") && body + 8 <= file.size()) {
            const std::uint64_t present = std::min<std::uint64_t>(size, file.size() - body);
            soundBytes = present - std::min<std::uint64_t>(present, 8 + Be32(file, body));
        }
        at = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), file.size()));
    }
    if (!frames || !(rate > 0)) return std::nullopt;
    std::uint64_t played = *frames;
    if (soundBytes && frameBytes > 0) played = std::min(played, *soundBytes / frameBytes);
    return static_cast<double>(played) / rate;
}

// A FLAC file: the samples its STREAMINFO block counts (0: not known).
std::optional<double> FlacSeconds(std::string_view file) {
    constexpr std::size_t kInfo = 8;  // "fLaC" and the block's own header
    if (file.size() < kInfo + 18 || (U8(file, 4) & 0x7F) != 0) return std::nullopt;
    const std::uint64_t rate = U8(file, kInfo + 10) << 12 | U8(file, kInfo + 11) << 4 | U8(file, kInfo + 12) >> 4;
    const std::uint64_t samples = (U8(file, kInfo + 13) & 0x0F) << 32 | Be32(file, kInfo + 14);
    if (rate == 0 || samples == 0) return std::nullopt;
    return static_cast<double>(samples) / static_cast<double>(rate);
}

// An Ogg Vorbis file: the position of its last page, over the rate of its
// identification header.
std::optional<double> OggSeconds(std::string_view file) {
    if (file.size() < 27) return std::nullopt;
    const std::size_t packet = 27 + U8(file, 26);
    if (packet + 16 > file.size() || U8(file, packet) != 1 || !StartsWith(file, packet + 1, "vorbis")) {
        return std::nullopt;
    }
    const std::uint64_t rate = Le32(file, packet + 12);
    const std::size_t last = file.rfind("OggS");
    if (rate == 0 || last == std::string_view::npos || last + 14 > file.size()) return std::nullopt;
    const std::uint64_t position = Le64(file, last + 6);
    if (position == ~std::uint64_t{0}) return std::nullopt;
    return static_cast<double>(position) / static_cast<double>(rate);
}

// One MPEG audio frame's header: how many samples it plays and how many
// bytes it takes (0 when the four bytes are no frame header).
struct MpegFrame {
    std::uint32_t samples = 0;
    std::uint32_t rate = 0;
    std::size_t bytes = 0;
};

MpegFrame ReadMpegFrame(std::string_view file, std::size_t at) {
    if (at + 4 > file.size() || U8(file, at) != 0xFF || (U8(file, at + 1) & 0xE0) != 0xE0) return {};
    const std::uint64_t version = (U8(file, at + 1) >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const std::uint64_t layer = (U8(file, at + 1) >> 1) & 3;    // 3: I, 2: II, 1: III
    const std::uint64_t bitrateIndex = U8(file, at + 2) >> 4;
    const std::uint64_t rateIndex = (U8(file, at + 2) >> 2) & 3;
    const std::uint64_t padding = (U8(file, at + 2) >> 1) & 1;
    // A free bit rate (index 0) gives no length a header can tell.
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return {};
    static constexpr std::uint16_t kKbits[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 and 2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 and 2.5 II, III
    };
    static constexpr std::uint32_t kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int row = mpeg1 ? static_cast<int>(3 - layer) : (layer == 3 ? 3 : 4);
    const std::uint64_t bitsPerSecond = std::uint64_t{kKbits[row][bitrateIndex]} * 1000;
    MpegFrame frame;
    frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 3) {
        frame.samples = 384;
        frame.bytes = static_cast<std::size_t>((12 * bitsPerSecond / frame.rate + padding) * 4);
    } else {
        frame.samples = layer == 1 && !mpeg1 ? 576 : 1152;
        frame.bytes = static_cast<std::size_t>(frame.samples / 8 * bitsPerSecond / frame.rate + padding);
    }
    return frame;
}

// An MP3 (MPEG audio) file: the samples of the frames it holds, after an
// ID3v2 tag, walked frame by frame, since a header at the start says
// nothing a later frame must keep to; bytes between frames are passed over
// as a decoder passes over them. Nothing when no frame is found.
std::optional<double> MpegSeconds(std::string_view file) {
    std::size_t at = 0;
    if (StartsWith(file, 0, "ID3") && file.size() >= 10) {
        const std::uint64_t size =
            (U8(file, 6) & 0x7F) << 21 | (U8(file, 7) & 0x7F) << 14 | (U8(file, 8) & 0x7F) << 7 | (U8(file, 9) & 0x7F);
        const std::uint64_t footer = (U8(file, 5) & 0x10) != 0 ? 10 : 0;
        at = static_cast<std::size_t>(std::min<std::uint64_t>(10 + size + footer, file.size()));
    }
    // Samples are summed whole for each run of frames at one rate, so that
    // a file of exactly three minutes is not a rounding over them.
    double seconds = 0;
    std::uint64_t samples = 0;
    std::uint32_t rate = 0;
    bool found = false;
    while (at + 4 <= file.size()) {
        const MpegFrame frame = ReadMpegFrame(file, at);
        if (frame.bytes == 0) {
            ++at;
            continue;
        }
        if (frame.rate != rate) {
            if (rate != 0) seconds += static_cast<double>(samples) / rate;
            samples = 0;
            rate = frame.rate;
        }
        found = true;
        samples += frame.samples;
        at += frame.bytes;
    }
    if (!found) return std::nullopt;
    return seconds + static_cast<double>(samples) / rate;
}

}  // namespace

void RefuseLongEffect(const std::string& fileName, double seconds) {
    if (!(seconds > kMaxEffectSeconds)) return;
    // A hostile file's times can add up to ages; the count stays printable.
    const long long shown = static_cast<long long>(std::min(seconds, 1e15));
    throw ScenarioError("Cannot play the effect file " + Quoted(fileName) + ": it plays for " + std::to_string(shown) +
                        " seconds, longer than an effect may (" + std::to_string(static_cast<int>(kMaxEffectSeconds)) +
                        " seconds)");
}

std::optional<double> SampledSoundSeconds(std::string_view file) {
    if (file.size() >= 12 && StartsWith(file, 8, "WAVE") &&
        (StartsWith(file, 0, "RIFF") || StartsWith(file, 0, "RF64"))) {
        return WaveSeconds(file);
    }
    if (file.size() >= 12 && StartsWith(file, 0, "FORM") &&
        (StartsWith(file, 8, "AIFF") || StartsWith(file, 8, "AIFC"))) {
        return AiffSeconds(file);
    }
    if (StartsWith(file, 0, "fLaC")) return FlacSeconds(file);
    if (StartsWith(file, 0, "OggS")) return OggSeconds(file);
    if (StartsWith(file, 0, "ID3") || ReadMpegFrame(file, 0).bytes != 0) return MpegSeconds(file);
    return std::nullopt;
}

}  // namespace zantera
