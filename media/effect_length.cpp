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

// A WAV file: the bytes of its data chunk that are there, over the bytes a
// second its format chunk gives.
std::optional<double> WaveSeconds(std::string_view file) {
    std::uint64_t block = 0;
    std::uint64_t rate = 0;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint64_t size = Le32(file, at + 4);
        const std::size_t body = at + 8;
        if (StartsWith(file, at, "fmt ") && size >= 16 && body + 16 <= file.size()) {
            rate = Le32(file, body + 4);
            block = Le16(file, body + 12);
        } else if (StartsWith(file, at, "data")) {
            if (block == 0 || rate == 0) return std::nullopt;
            const std::uint64_t present = std::min<std::uint64_t>(size, file.size() - body);
            return static_cast<double>(present / block) / static_cast<double>(rate);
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
    return std::nullopt;
}

}  // namespace zantera
