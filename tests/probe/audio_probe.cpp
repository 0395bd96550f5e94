/*
 * Builds test media as byte strings and measures what the disk driver captured. The WAV, MP3 and
 * MIDI builders write each header field through the little-endian and big-endian helpers. MidiFile
 * keeps only track bodies until Bytes, which adds the header and every chunk length, so all events
 * must be added before Bytes is called. ReadCapture turns the raw stereo capture into mono floats.
 * Capture's measurements map seconds to sample indexes through At, which clips them to the
 * capture, so a window running past the end is simply shortened.
 */
#include "probe/audio_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace zantera::probe {

namespace {

// Writes the low `bytes` bytes of value, least significant first: 0x1234 with 2 gives 34 12, as
// the RIFF header fields need.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Most significant byte first, as MIDI header fields and chunk lengths are stored: 6 with 4 gives
// 00 00 00 06.
void PutBe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Seven bits a byte, most significant group first, with the top bit set on every byte but the
// last. For 200 the groups are 0x48 then 0x01, written as 81 48. At most four groups (28 bits) are
// written; higher bits are dropped.
void PutVarLen(std::string& out, std::uint32_t value) {
    unsigned char groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count-- > 0) out.push_back(static_cast<char>(groups[count] | (count > 0 ? 0x80 : 0)));
}

}  // namespace

// Frame counts are truncated to whole samples: 0.5 s gives 22050 frames. The RIFF size counts the
// 36 header bytes after it plus two bytes for each mono frame.
std::string SineWav(double frequency, double toneSeconds, double silenceSeconds, double amplitude) {
    const auto toneFrames = static_cast<std::uint32_t>(toneSeconds * kRate);
    const auto frames = toneFrames + static_cast<std::uint32_t>(silenceSeconds * kRate);
    std::string wav = "RIFF";
    PutLe(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, 1, 2);  // mono
    PutLe(wav, kRate, 4);
    // Byte rate, then block align and bits per sample, for one 16-bit channel.
    PutLe(wav, kRate * 2, 4);
    PutLe(wav, 2, 2);
    PutLe(wav, 16, 2);
    wav += "data";
    PutLe(wav, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        double value = 0.0;
        if (i < toneFrames) {
            value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / kRate);
        }
        // Rounded at a scale of 32767; the cast through int16 keeps the two's-complement bits of
        // negative values, so -0.5 becomes -16384 and is written as 00 C0.
        PutLe(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))), 2);
    }
    return wav;
}

std::string SilentMp3(double seconds, bool mpeg2) {
    // Sync, the version, layer III, no checksum; the bit rate and rate
    // indexes; mono.
    const std::string header = mpeg2 ? std::string("\xFF\xF3\x18\xC0", 4) : std::string("\xFF\xFB\x18\xC0", 4);
    const int rate = mpeg2 ? 16000 : 32000;
    const int samples = mpeg2 ? 576 : 1152;
    const std::size_t frameBytes = mpeg2 ? 36 : 144;
    // Rounded up to whole frames: one second of MPEG-1 is 32000 / 1152 = 27.8, so 28 frames.
    const auto frames = static_cast<int>(std::ceil(seconds * rate / samples));
    std::string mp3;
    // Each frame is the 4-byte header followed by zero bytes up to frameBytes (144, or 36 with
    // mpeg2).
    for (int i = 0; i < frames; ++i) mp3 += header + std::string(frameBytes - header.size(), '\0');
    return mp3;
}

MidiFile& MidiFile::Track() {
    tracks_.emplace_back();
    return *this;
}

MidiFile& MidiFile::Event(std::uint32_t delta, std::initializer_list<unsigned char> bytes) {
    // An event given before any Track call opens the first track itself.
    if (tracks_.empty()) Track();
    PutVarLen(tracks_.back(), delta);
    for (unsigned char b : bytes) tracks_.back().push_back(static_cast<char>(b));
    return *this;
}

// The tempo meta event carries a 24-bit value, high byte first: 500000 is written as 07 A1 20, and
// any bits above 24 are lost.
MidiFile& MidiFile::Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
    return Event(delta, {0xFF, 0x51, 0x03, static_cast<unsigned char>(microsecondsPerQuarter >> 16),
                         static_cast<unsigned char>(microsecondsPerQuarter >> 8),
                         static_cast<unsigned char>(microsecondsPerQuarter)});
}

MidiFile& MidiFile::EndOfTrack(std::uint32_t delta) { return Event(delta, {0xFF, 0x2F, 0x00}); }

// Only recorded here; Bytes applies it to whichever track is last at that moment, so a later Track
// call moves it onto the new track.
MidiFile& MidiFile::OverstateLastTrack(std::uint32_t extraLength) {
    overstated_ = extraLength;
    return *this;
}

std::string MidiFile::Bytes() const {
    std::string out = "MThd";
    PutBe(out, 6, 4);
    PutBe(out, format_, 2);
    PutBe(out, static_cast<std::uint32_t>(tracks_.size()), 2);
    PutBe(out, division_, 2);
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        out += "MTrk";
        // Only the last chunk's length is inflated; its body is written unchanged.
        const std::uint32_t extra = i + 1 == tracks_.size() ? overstated_ : 0;
        PutBe(out, static_cast<std::uint32_t>(tracks_[i].size()) + extra, 4);
        out += tracks_[i];
    }
    return out;
}

// 0.5 s becomes 480 ticks. The piece is a program change on channel 0, a note-on at velocity 110
// and a note-off noteTicks later, then End of Track at pieceTicks.
std::string OneNoteMidi(int program, int note, double noteSeconds, double pieceSeconds) {
    // 480 ticks a quarter at the default 120 beats a minute: 960 ticks a second.
    const auto noteTicks = static_cast<std::uint32_t>(std::lround(noteSeconds * 960));
    const auto pieceTicks = static_cast<std::uint32_t>(std::lround(pieceSeconds * 960));
    const auto n = static_cast<unsigned char>(note);
    return MidiFile(480, 0)
        .Track()
        .Event(0, {0xC0, static_cast<unsigned char>(program)})
        .Event(0, {0x90, n, 110})
        .Event(noteTicks, {0x80, n, 0})
        .EndOfTrack(pieceTicks - noteTicks)
        .Bytes();
}

std::string NegativeChunkMidi() {
    std::string piece = MidiFile(480)
                            .Track()
                            .Event(0, {0xC0, 80})
                            .Event(0, {0x90, 69, 110})
                            .Event(960, {0x80, 69, 0})
                            .EndOfTrack(0)
                            .Track()
                            .EndOfTrack(0)
                            .Bytes();
    // rfind lands on the second track's tag, because the first track's body holds no such bytes,
    // so the extra chunk sits between the two tracks while the header still counts two.
    piece.insert(piece.rfind("MTrk"), std::string("JUNK\xFF\xFF\xFF\xFC", 8));
    return piece;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // trunc replaces any existing file; a failed open leaves the stream failed too, so the one
    // check after the write covers both.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string MakeTempDir(const std::string& stem) {
    // mkdtemp fills in the six X's in place, so the string's own buffer is passed and the
    // completed name is returned.
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    return pattern;
}

// Truncates to a sample index within [0, size]: 0.5 s gives 22050, and a negative time gives 0.
std::size_t Capture::At(double seconds) const {
    if (seconds <= 0) return 0;
    return std::min(samples.size(), static_cast<std::size_t>(seconds * kRate));
}

// An empty or inverted range, for example one starting past the end, gives 0 rather than dividing
// by zero.
double Capture::Rms(double from, double length) const {
    const std::size_t begin = At(from);
    const std::size_t end = At(from + length);
    if (end <= begin) return 0.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// A full-scale sine of amplitude 1 gives a bin magnitude near n/2, so power is about n²/4 and
// 2·power/n² is about 0.5.
double Capture::Tone(double frequency, double from, double length) const {
    const std::size_t begin = At(from);
    const std::size_t end = At(from + length);
    if (end <= begin) return 0.0;
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / kRate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        const double s0 = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    const double n = static_cast<double>(end - begin);
    return 2.0 * power / (n * n);
}

std::optional<double> Capture::FirstSound(double threshold, double from) const {
    for (std::size_t i = At(from); i < samples.size(); ++i) {
        if (std::fabs(samples[i]) >= threshold) return static_cast<double>(i) / kRate;
    }
    return std::nullopt;
}

std::optional<double> Capture::LastSound(double threshold) const {
    // i-- > 0 tests before decrementing, so the scan reaches index 0 without the unsigned index
    // wrapping.
    for (std::size_t i = samples.size(); i-- > 0;) {
        if (std::fabs(samples[i]) >= threshold) return static_cast<double>(i) / kRate;
    }
    return std::nullopt;
}

std::optional<double> Capture::FirstTone(double frequency, double level, double from) const {
    constexpr double kWindow = 0.020;
    // Windows overlap by half (10 ms steps), so a tone starting inside one window is still caught
    // by the next; the scan stops when a whole window no longer fits.
    for (double t = from; t + kWindow <= Seconds(); t += kWindow / 2) {
        if (Tone(frequency, t, kWindow) >= level) return t;
    }
    return std::nullopt;
}

std::vector<double> Capture::Onsets(double level) const {
    constexpr double kWindow = 0.010;
    constexpr double kBefore = 0.050;
    constexpr double kQuiet = 0.100;  // one onset per attack
    std::vector<double> onsets;
    // The capture begins in silence, so a sound at its very start is an onset too.
    for (double t = 0.0; t + kWindow <= Seconds(); t += kWindow) {
        // Skips windows until 100 ms after the last onset.
        if (!onsets.empty() && t < onsets.back() + kQuiet) continue;
        const double now = Rms(t, kWindow);
        // At t = 0 the earlier span is empty and Rms gives 0, so any window over level counts; at
        // t = 0.02 it covers only [0, 0.02).
        const double before = Rms(std::max(0.0, t - kBefore), std::min(t, kBefore));
        if (now > level && now > 4.0 * before) onsets.push_back(t);
    }
    return onsets;
}

Capture ReadCapture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("no capture at " + path);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Capture capture;
    capture.samples.reserve(raw.size() / 4);
    // Each 4-byte frame is two little-endian int16 values. Their sum over 65536 is their mean over
    // 32768, so both channels at -32768 give -1. A partial frame at the end is dropped.
    for (std::size_t i = 0; i + 4 <= raw.size(); i += 4) {
        const auto left = static_cast<std::int16_t>(static_cast<unsigned char>(raw[i]) |
                                                    (static_cast<unsigned char>(raw[i + 1]) << 8));
        const auto right = static_cast<std::int16_t>(static_cast<unsigned char>(raw[i + 2]) |
                                                     (static_cast<unsigned char>(raw[i + 3]) << 8));
        capture.samples.push_back(static_cast<float>((left + right) / 65536.0));
    }
    return capture;
}

}  // namespace zantera::probe
