#include "media/midi_length.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zantera {

namespace {

constexpr std::uint32_t kDefaultTempo = 500000;      // microseconds per quarter note
constexpr std::uint64_t kLongestDelta = 0x0FFFFFFF;  // four bytes of seven bits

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
//
// With `rewritten`, it also writes the track afresh for the synthesiser: the
// events it read, each with its own status byte, up to its last whole event
// and closed by End of Track. Only what makes sound or keeps time goes in:
// channel messages, system exclusive messages, and the tempo changes the
// timing above follows (three bytes, not zero). The synthesiser's own reader
// refuses a whole file over one odd meta event, spins for ever on a chunk
// whose length reads as negative and keeps running status differently; what
// it is given this way it reads as the game times it.
class TrackReader {
public:
    TrackReader(std::string_view track, std::string* rewritten) : track_(track), out_(rewritten) {}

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
                    if (tempo != 0) {
                        tempos.push_back({eventTick, tempo});
                        Write(eventTick, "\xFF\x51\x03" + std::string(track_.substr(pos_, 3)));
                    }
                }
                pos_ += length;
                tick = lastWhole = eventTick;
                if (type == 0x2F) break;  // End of Track
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                const std::size_t start = pos_ - 1;
                std::uint32_t length = 0;
                if (!ReadVarLen(length) || length > track_.size() - pos_) break;
                pos_ += length;
                // An escape (F7) carries raw bytes the synthesiser does not take.
                if (status == 0xF0) Write(eventTick, track_.substr(start, pos_ - start));
                tick = lastWhole = eventTick;
                continue;
            }
            if (status >= 0xF0) break;  // system messages have no place in a file

            runningStatus = status;
            const unsigned kind = status & 0xF0u;
            const std::size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (dataBytes > track_.size() - pos_) break;
            if (out_ != nullptr) {
                std::string event(1, static_cast<char>(status));
                event.append(track_.substr(pos_, dataBytes));
                Write(eventTick, event);
            }
            pos_ += dataBytes;
            tick = lastWhole = eventTick;
        }
        Write(lastWhole, std::string_view("\xFF\x2F\x00", 3));
        return lastWhole;
    }

private:
    unsigned char Byte(std::size_t at) const { return static_cast<unsigned char>(track_[at]); }

    // One event of the rewritten track, `eventTick` ticks from its start.
    void Write(std::uint64_t eventTick, std::string_view event) {
        if (out_ == nullptr) return;
        // Events left out add their times up: a gap longer than a delta can
        // say (four bytes) is bridged by sequencer-specific meta events, which
        // the synthesiser passes over.
        std::uint64_t gap = eventTick - writtenTick_;
        while (gap > kLongestDelta) {
            AppendVarLen(*out_, kLongestDelta);
            out_->append("\xFF\x7F\x00", 3);
            gap -= kLongestDelta;
        }
        AppendVarLen(*out_, gap);
        out_->append(event);
        writtenTick_ = eventTick;
    }
    static void AppendVarLen(std::string& out, std::uint64_t value) {
        char groups[10];
        int count = 0;
        do {
            groups[count++] = static_cast<char>(value & 0x7Fu);
            value >>= 7;
        } while (value != 0);
        while (count-- > 1) out.push_back(static_cast<char>(groups[count] | 0x80));
        out.push_back(groups[0]);
    }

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
    std::string* out_;
    std::size_t pos_ = 0;
    std::uint64_t writtenTick_ = 0;
};

double TicksToSeconds(std::uint64_t endTick, std::uint16_t ticksPerQuarter, std::vector<TempoChange> tempos) {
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

namespace {

struct TrackWalk {
    std::uint16_t division = 0;
    std::vector<TempoChange> tempos;
    std::uint64_t endTick = 0;
    unsigned tracksRead = 0;
};

// Reads the header and every track chunk the header counts; with
// `rewritten`, writes each track afresh into it. Nothing when the bytes are
// not a standard MIDI file.
std::optional<TrackWalk> WalkTracks(std::string_view smf, std::vector<std::string>* rewritten) {
    if (smf.size() < 14 || smf.substr(0, 4) != "MThd") return std::nullopt;
    const std::uint32_t headerLength = BigEndian(smf, 4, 4);
    if (headerLength < 6 || headerLength > smf.size() - 8) return std::nullopt;
    const auto trackCount = static_cast<std::uint16_t>(BigEndian(smf, 10, 2));
    TrackWalk walk;
    walk.division = static_cast<std::uint16_t>(BigEndian(smf, 12, 2));
    if (walk.division == 0) return std::nullopt;

    std::size_t at = 8 + headerLength;
    while (walk.tracksRead < trackCount && smf.size() - at >= 8) {
        const std::uint32_t length = BigEndian(smf, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk that claims more than the file holds is read up to the end.
        const std::size_t available = std::min<std::size_t>(length, smf.size() - body);
        if (smf.substr(at, 4) == "MTrk") {
            std::string* out = nullptr;
            if (rewritten != nullptr) out = &rewritten->emplace_back();
            TrackReader reader(smf.substr(body, available), out);
            walk.endTick = std::max(walk.endTick, reader.LastEventTick(walk.tempos));
            ++walk.tracksRead;
        }
        at = body + available;
    }
    if (walk.tracksRead == 0) return std::nullopt;
    return walk;
}

void AppendBigEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::optional<double> MidiPlayingSeconds(std::string_view smf) {
    std::optional<TrackWalk> walk = WalkTracks(smf, nullptr);
    if (!walk) return std::nullopt;
    const std::uint16_t division = walk->division;
    if (division & 0x8000u) {
        // SMPTE time: frames per second in the high byte (negative), ticks per
        // frame in the low byte; the tempo map plays no part.
        const int framesCode = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
        const int ticksPerFrame = division & 0xFF;
        if (ticksPerFrame == 0 || framesCode <= 0) return std::nullopt;
        const double framesPerSecond = framesCode == 29 ? 30000.0 / 1001.0 : framesCode;
        return static_cast<double>(walk->endTick) / (framesPerSecond * ticksPerFrame);
    }
    return TicksToSeconds(walk->endTick, division, std::move(walk->tempos));
}

std::optional<std::string> MidiForSynthesiser(std::string_view smf) {
    if (!MidiPlayingSeconds(smf)) return std::nullopt;
    std::vector<std::string> tracks;
    const std::optional<TrackWalk> walk = WalkTracks(smf, &tracks);
    std::string out = "MThd";
    AppendBigEndian(out, 6, 4);
    AppendBigEndian(out, 1, 2);  // format 1: tracks played together
    AppendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    AppendBigEndian(out, walk->division, 2);
    for (const std::string& track : tracks) {
        out += "MTrk";
        AppendBigEndian(out, static_cast<std::uint32_t>(track.size()), 4);
        out += track;
    }
    return out;
}

}  // namespace zantera
