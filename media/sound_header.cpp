/*
 * Checks the first bytes of a WAV or AIFF file against what its header says, before the mixer
 * reads the file. SoundHeaderFault tells the two kinds apart by their first 12 bytes and hands the
 * head to WaveFault or AiffFault. Those walk the chunks from byte 12 to the format chunk and check
 * it, with ChannelsAndRateFault for channels and rate. WaveMusicFault walks the same WAV chunks
 * but asks only whether the mixer plays the format as music.
 */
#include "media/sound_header.h"

#include "base/plain_file.h"

#include <cmath>
#include <cstdint>

namespace zantera {

namespace {

// The mixer mixes at most this many channels, and no sound file needs more
// samples a second than this; a header past either is broken or hostile.
constexpr std::uint32_t kMostChannels = 8;
constexpr double kMostRate = 384000;

// Format tags of a WAV format chunk; an extensible header names one of the others in its
// sub-format.
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kALaw = 6;
constexpr std::uint16_t kMuLaw = 7;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Each byte passes through unsigned char, so a byte of 0x80 or more is not sign-extended. Le16 of
// the bytes 0x44 0xAC is 0xAC44, and Be16 of them is 0x44AC. These readers check no bounds; their
// callers keep every offset inside b.
std::uint32_t U8(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint32_t Le16(std::string_view b, std::size_t at) { return U8(b, at) | U8(b, at + 1) << 8; }
std::uint32_t Le32(std::string_view b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
std::uint32_t Be16(std::string_view b, std::size_t at) { return U8(b, at) << 8 | U8(b, at + 1); }
std::uint32_t Be32(std::string_view b, std::size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

std::string Number(double n) { return std::to_string(static_cast<long long>(n)); }

// The first fault found is the one reported, so a bad channel count hides a bad rate. The rate
// test is negated so that a NaN rate, which fails every comparison, counts as out of range.
std::optional<std::string> ChannelsAndRateFault(std::uint32_t channels, double rate) {
    if (channels < 1 || channels > kMostChannels) {
        return "its header says it has " + Number(channels) + " channels (a sound has 1 to " + Number(kMostChannels) +
               ")";
    }
    if (!(rate >= 1 && rate <= kMostRate)) {
        return "its header says it plays " + Number(rate) + " samples a second (a sound plays 1 to " +
               Number(kMostRate) + ")";
    }
    return std::nullopt;
}

// The "fmt " chunk's body: the format, then channels, rate, bytes a second,
// block alignment and bits a sample.
std::optional<std::string> WaveFormatFault(std::string_view fmt) {
    if (fmt.size() < 16) return std::string("its format chunk is too short");
    std::uint32_t format = Le16(fmt, 0);
    const std::uint32_t channels = Le16(fmt, 2);
    const std::uint32_t rate = Le32(fmt, 4);
    const std::uint32_t blockAlign = Le16(fmt, 12);
    const std::uint32_t bits = Le16(fmt, 14);
    if (auto fault = ChannelsAndRateFault(channels, rate)) return fault;
    if (blockAlign == 0) return std::string("its header says a block of its samples holds 0 bytes");
    // An extensible header names the real format in the first two bytes of
    // its sub-format.
    if (format == kExtensible && fmt.size() >= 26) format = Le16(fmt, 24);
    // These formats fix the sample size, and a block holds exactly one sample for each channel.
    // For example, 2 channels of 16-bit PCM need a block of 2 * 2 = 4 bytes. Any other format only
    // needs a sample size that is not 0.
    if (format == kPcm || format == kFloat || format == kALaw || format == kMuLaw) {
        const bool bitsFit = format == kPcm     ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                             : format == kFloat ? (bits == 32 || bits == 64)
                                                : bits == 8;
        if (!bitsFit) return "its header says " + Number(bits) + " bits a sample, which its format does not have";
        if (blockAlign != channels * (bits / 8)) {
            return "its header says a block of its samples holds " + Number(blockAlign) + " bytes, not " +
                   Number(channels * (bits / 8));
        }
    } else if (bits == 0) {
        return std::string("its header says 0 bits a sample");
    }
    return std::nullopt;
}

std::optional<std::string> WaveFault(std::string_view head) {
    // The chunks after "RIFF", its size and "WAVE", each an id, a size and
    // a body padded to an even length.
    for (std::size_t at = 12; at + 8 <= head.size();) {
        const std::string_view id = head.substr(at, 4);
        const std::uint64_t size = Le32(head, at + 4);
        // substr stops at the end of the head when the claimed size runs past it, so
        // WaveFormatFault is given the shorter body.
        if (id == "fmt ") return WaveFormatFault(head.substr(at + 8, static_cast<std::size_t>(size)));
        if (id == "data") return std::string("its sound data comes before its format");
        // A body of odd size carries one pad byte, so a 5-byte chunk moves the walk on by 8 + 6 =
        // 14 bytes.
        at += 8 + static_cast<std::size_t>(size + (size & 1));
    }
    // A head shorter than kSoundHeadBytes is the whole file, so the chunk is missing outright. A
    // full head only shows that the chunk is not in the first 64 KiB.
    if (head.size() < kSoundHeadBytes) return std::string("it has no format chunk");
    return "it has no format chunk in its first " + Number(kSoundHeadBytes / 1024) + " KiB";
}

// An AIFF sample rate: an 80-bit IEEE extended number, big-endian.
double ExtendedNumber(std::string_view b) {
    // At 44100 samples a second the exponent is 16398 and the mantissa is 0xAC44 followed by
    // twelve zero hex digits. ldexp scales it by 2 to the power 16398 - 16383 - 63 = -48, which
    // leaves 44100. An all-ones exponent gives NaN, and ChannelsAndRateFault refuses that.
    const std::uint32_t exponent = Be16(b, 0) & 0x7FFF;
    const std::uint64_t mantissa = std::uint64_t{Be32(b, 2)} << 32 | Be32(b, 6);
    if (exponent == 0x7FFF) return NAN;
    const double value = std::ldexp(static_cast<double>(mantissa), static_cast<int>(exponent) - 16383 - 63);
    return (Be16(b, 0) & 0x8000) != 0 ? -value : value;
}

std::optional<std::string> AiffFault(std::string_view head) {
    for (std::size_t at = 12; at + 8 <= head.size();) {
        const std::string_view id = head.substr(at, 4);
        const std::uint64_t size = Be32(head, at + 4);
        if (id == "COMM") {
            // Channels, frames, bits a sample, rate.
            if (size < 18 || at + 8 + 18 > head.size()) return std::string("its format chunk is too short");
            const std::string_view comm = head.substr(at + 8, 18);
            const std::uint32_t bits = Be16(comm, 6);
            if (auto fault = ChannelsAndRateFault(Be16(comm, 0), ExtendedNumber(comm.substr(8)))) return fault;
            if (bits < 1 || bits > 32) return "its header says " + Number(bits) + " bits a sample (1 to 32)";
            return std::nullopt;
        }
        if (id == "SSND") return std::string("its sound data comes before its format");
        at += 8 + static_cast<std::size_t>(size + (size & 1));
    }
    if (head.size() < kSoundHeadBytes) return std::string("it has no format chunk");
    return "it has no format chunk in its first " + Number(kSoundHeadBytes / 1024) + " KiB";
}

}  // namespace

std::optional<std::string> SoundHeaderFault(std::string_view head) {
    // The container and its kind take 12 bytes. A shorter head, like a file of any other kind, is
    // left to the decoders.
    if (head.size() < 12) return std::nullopt;
    const std::string_view riff = head.substr(0, 4);
    const std::string_view kind = head.substr(8, 4);
    if ((riff == "RIFF" || riff == "RF64") && kind == "WAVE") return WaveFault(head);
    if (riff == "FORM" && (kind == "AIFF" || kind == "AIFC")) return AiffFault(head);
    return std::nullopt;
}

std::optional<std::string> WaveMusicFault(std::string_view head) {
    if (head.size() < 12 || (head.substr(0, 4) != "RIFF" && head.substr(0, 4) != "RF64") ||
        head.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    for (std::size_t at = 12; at + 8 <= head.size();) {
        const std::uint64_t size = Le32(head, at + 4);
        if (head.substr(at, 4) == "fmt ") {
            // The verdict rests on the first format chunk found. When that chunk is too short, or
            // the head has none, this returns nothing and leaves the report to SoundHeaderFault.
            const std::string_view fmt = head.substr(at + 8, static_cast<std::size_t>(size));
            if (fmt.size() < 16) return std::nullopt;
            std::uint32_t format = Le16(fmt, 0);
            if (format == kExtensible && fmt.size() >= 26) format = Le16(fmt, 24);
            if (format == kPcm || format == kFloat || format == kALaw || format == kMuLaw) return std::nullopt;
            return std::string("Unknown WAVE data format");
        }
        at += 8 + static_cast<std::size_t>(size + (size & 1));
    }
    return std::nullopt;
}

std::string ReadSoundHead(PlainFile& file) {
    // One read may return fewer bytes than asked, so reads repeat until the head is full or a read
    // yields 0. The string is then cut to what arrived.
    std::string head(kSoundHeadBytes, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const std::size_t n = file.ReadSome(head.data() + got, head.size() - got);
        if (n == 0) break;
        got += n;
    }
    head.resize(got);
    return head;
}

}  // namespace zantera
