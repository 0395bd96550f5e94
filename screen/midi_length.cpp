#include "screen/midi_length.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zantera {

namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 4; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

struct TempoChange {
    std::uint64_t tick;
    std::uint32_t microsecondsPerQuarter;
};

// Walks one track's events. Returns the tick of its last whole event and
// adds its tempo changes to `tempos`. Running status is kept across meta and
// system-exclusive events: a file that leans on that is still timed to its
// end rather than cut short, and a file that does not is read the same.
class TrackReader {
public:
    explicit TrackReader(std::string_view track) : track_(track) {}

    std::uint64_t LastEventTick(std::vector<TempoChange>& tempos) {
        std::uint64_t tick = 0;
        std::uint64_t lastWhole = 0;
        unsigned char runningStatus = 0;
        while (pos_ < track_.size()) {
            std::uint32_t delta = 0;
            if (!ReadVarLen(delta)) break;
            if (pos_ >= track_.size()) break;
            unsigned char status = Byte(pos_);
            if (status >= 0x80) {
                ++pos_;
            } else if (runningStatus != 0) {
                status = runningStatus;  // the data byte stays for the event
            } else {
                break;  // data with no status before it: nothing more to trust
            }
            const std::uint64_t eventTick = tick + delta;

            if (status == 0xFF) {
                if (pos_ >= track_.size()) break;
                const unsigned char type = Byte(pos_++);
                std::uint32_t length = 0;
                if (!ReadVarLen(length) || length > track_.size() - pos_) break;
                if (type == 0x51 && length == 3) {
                    const auto tempo = BigEndian(track_, pos_, 3);
                    if (tempo != 0) tempos.push_back({eventTick, tempo});
                }
                pos_ += length;
                tick = lastWhole = eventTick;
                if (type == 0x2F) break;  // End of Track
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                std::uint32_t length = 0;
                if (!ReadVarLen(length) || length > track_.size() - pos_) break;
                pos_ += length;
                tick = lastWhole = eventTick;
                continue;
            }
            if (status >= 0xF0) break;  // system messages have no place in a file

            runningStatus = status;
            const unsigned kind = status & 0xF0u;
            const std::size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (dataBytes > track_.size() - pos_) break;
            pos_ += dataBytes;
            tick = lastWhole = eventTick;
        }
        return lastWhole;
    }

private:
    unsigned char Byte(std::size_t at) const { return static_cast<unsigned char>(track_[at]); }

    bool ReadVarLen(std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos_ >= track_.size()) return false;
            const unsigned char b = Byte(pos_++);
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) return true;
        }
        return false;  // longer than the four bytes a file may use
    }

    std::string_view track_;
    std::size_t pos_ = 0;
};

double TicksToSeconds(std::uint64_t endTick, std::uint16_t ticksPerQuarter,
                      std::vector<TempoChange> tempos) {
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    double seconds = 0.0;
    std::uint64_t tick = 0;
    std::uint32_t tempo = kDefaultTempo;
    for (const TempoChange& change : tempos) {
        if (change.tick >= endTick) break;
        seconds += static_cast<double>(change.tick - tick) * tempo / 1e6 / ticksPerQuarter;
        tick = change.tick;
        tempo = change.microsecondsPerQuarter;
    }
    seconds += static_cast<double>(endTick - tick) * tempo / 1e6 / ticksPerQuarter;
    return seconds;
}

}  // namespace

std::optional<std::string_view> StandardMidiBytes(std::string_view file) {
    if (file.substr(0, 4) == "MThd") return file;
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "RMID") {
        return std::nullopt;
    }
    std::size_t at = 12;
    // The padding byte of an odd chunk at the very end may lie past the end.
    while (at <= file.size() && file.size() - at >= 8) {
        const std::uint32_t length = LittleEndian32(file, at + 4);
        const std::size_t body = at + 8;
        if (file.substr(at, 4) == "data") {
            const std::string_view smf = file.substr(body, length);
            if (smf.substr(0, 4) == "MThd") return smf;
            return std::nullopt;
        }
        if (length > file.size() - body) break;
        at = body + length + (length & 1u);  // RIFF chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<double> MidiPlayingSeconds(std::string_view smf) {
    if (smf.size() < 14 || smf.substr(0, 4) != "MThd") return std::nullopt;
    const std::uint32_t headerLength = BigEndian(smf, 4, 4);
    if (headerLength < 6 || headerLength > smf.size() - 8) return std::nullopt;
    const auto trackCount = static_cast<std::uint16_t>(BigEndian(smf, 10, 2));
    const auto division = static_cast<std::uint16_t>(BigEndian(smf, 12, 2));
    if (division == 0) return std::nullopt;

    std::vector<TempoChange> tempos;
    std::uint64_t endTick = 0;
    unsigned tracksRead = 0;
    std::size_t at = 8 + headerLength;
    while (tracksRead < trackCount && smf.size() - at >= 8) {
        const std::uint32_t length = BigEndian(smf, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more than the file holds is read up to the end.
        const std::size_t available = std::min<std::size_t>(length, smf.size() - body);
        if (smf.substr(at, 4) == "MTrk") {
            TrackReader reader(smf.substr(body, available));
            endTick = std::max(endTick, reader.LastEventTick(tempos));
            ++tracksRead;
        }
        at = body + available;
    }
    if (tracksRead == 0) return std::nullopt;

    if (division & 0x8000u) {
        // SMPTE time: frames per second in the high byte (negative), ticks per
        // frame in the low byte; the tempo map plays no part.
        const int framesCode = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
        const int ticksPerFrame = division & 0xFF;
        if (ticksPerFrame == 0 || framesCode <= 0) return std::nullopt;
        const double framesPerSecond = framesCode == 29 ? 30000.0 / 1001.0 : framesCode;
        return static_cast<double>(endTick) / (framesPerSecond * ticksPerFrame);
    }
    return TicksToSeconds(endTick, division, std::move(tempos));
}

}  // namespace zantera
