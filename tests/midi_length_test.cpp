// The MIDI piece's own length: what the loop poll trusts instead of the
// synthesiser, which sounds on for seconds after the last note.
#include "media/midi_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "probe/audio_probe.h"

namespace zantera {
namespace {

using probe::MidiFile;

// One test input, shared by both tests below: seconds is the length MidiPlayingSeconds must give,
// and it is empty where the bytes must be refused; in that case MidiForSynthesiser must also give
// nothing.
struct LengthCase {
    const char* name;
    std::string bytes;
    std::optional<double> seconds;
};

// Lays out a RIFF size field with the least significant byte first, so 15 becomes the bytes 0x0F,
// 0, 0, 0.
std::string LittleEndian32(std::uint32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// Wraps data as a RIFF RMID file with a LIST chunk ahead of the data chunk, so the reader must
// step over another chunk before it finds the MIDI.
std::string Rmid(const std::string& data) {
    std::string body = "RMID";
    // The stated size is 3 but four bytes follow: RIFF keeps chunks at even lengths, so the reader
    // must add the padding byte itself to reach "data".
    body += "LIST" + LittleEndian32(3) + "abc" + std::string(1, '\0');  // odd chunk, padded
    body += "data" + LittleEndian32(static_cast<std::uint32_t>(data.size())) + data;
    // The RIFF size counts everything after its own field: "RMID", both chunks and the padding
    // byte.
    return "RIFF" + LittleEndian32(static_cast<std::uint32_t>(body.size())) + body;
}

// The expected seconds follow from the division. At 480 ticks a beat and the default half second a
// beat, 480 ticks are 0.5 s. 0xE728 has -25 in its high byte and 40 in its low byte, so 25 frames
// of 40 ticks make 1000 ticks a second, and 2500 ticks are 2.5 s.
std::vector<LengthCase> LengthCases() {
    return {
        {"one quarter at the default tempo",
         MidiFile(480).Track().Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).EndOfTrack(0).Bytes(), 0.5},
        {"a rest before End of Track belongs to the piece",
         MidiFile(480).Track().Event(0, {0x90, 60, 100}).Event(480, {0x80, 60, 0}).EndOfTrack(480).Bytes(), 1.0},
        {"tempo map in the conductor track applies to the others",
         MidiFile(480)
             .Track()
             .Tempo(0, 250000)
             .Tempo(960, 1000000)
             .EndOfTrack(0)
             .Track()
             .Event(0, {0x90, 60, 100})
             .Event(1920, {0x80, 60, 0})
             .EndOfTrack(0)
             .Bytes(),
         // 960 ticks at a quarter of a second a beat, then 960 at a second.
         0.5 + 2.0},
        {"the longest track ends the piece",
         MidiFile(96)
             .Track()
             .Event(0, {0x90, 60, 100})
             .Event(96, {0x80, 60, 0})
             .EndOfTrack(0)
             .Track()
             .Event(0, {0x91, 64, 100})
             .Event(288, {0x81, 64, 0})
             .EndOfTrack(0)
             .Bytes(),
         1.5},
        {"running status, system exclusive and text are stepped over",
         MidiFile(480)
             .Track()
             .Event(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
             .Event(0, {0xFF, 0x01, 0x04, 'n', 'o', 't', 'e'})
             .Event(0, {0x90, 60, 100})
             .Event(240, {64, 100})  // running status: note on
             .Event(240, {60, 0})
             .Event(0, {0xC0, 5})  // one data byte
             .Event(240, {0xE0, 0, 64})
             .Event(240, {64, 0})
             .EndOfTrack(0)
             .Bytes(),
         1.0},
        {"SMPTE time: 25 frames of 40 ticks make a second",
         MidiFile(0xE728).Track().Event(0, {0x90, 60, 100}).Event(2500, {0x80, 60, 0}).EndOfTrack(0).Bytes(), 2.5},
        {"SMPTE 29 is drop-frame 29.97", MidiFile(0xE364).Track().Event(0, {0x90, 60, 100}).EndOfTrack(2997).Bytes(),
         2997 / (30000.0 / 1001 * 100)},
        {"a track cut short counts up to its last whole event",
         MidiFile(480)
             .Track()
             .Event(0, {0x90, 60, 100})
             .Event(720, {0x80, 60, 0})
             .Event(240, {0x90})
             .OverstateLastTrack(100)
             .Bytes(),
         0.75},
        {"MIDI inside a RIFF RMID wrapper is found",
         Rmid(MidiFile(480).Track().Event(0, {0x90, 60, 100}).EndOfTrack(960).Bytes()), 1.0},
        {"a WAV file", probe::SineWav(440, 0.01), std::nullopt},
        {"text that is not MIDI", "Hello, this is not music", std::nullopt},
        {"header too short", std::string("MThd\0\0\0\x04\0\0\0\x01\x01\xE0", 14), std::nullopt},
        {"zero time division", MidiFile(0).Track().EndOfTrack(0).Bytes(), std::nullopt},
        {"a header and no track", MidiFile(480).Bytes(), std::nullopt},
        {"a chunk after the tracks, however long it claims to be, is passed over", probe::NegativeChunkMidi(), 1.0},
        {"RMID whose data is not MIDI", Rmid("nothing here"), std::nullopt},
        {"RMID ending in an odd chunk without its padding byte",
         "RIFF" + LittleEndian32(15) + "RMID" + "LIST" + LittleEndian32(3) + "abc", std::nullopt},
    };
}

// StandardMidiBytes comes first and takes a raw file, bare or wrapped in RMID, to its Standard
// MIDI bytes; where it refuses, no length is asked for, and the case must expect none.
TEST(MidiLength, FromTheFileItself) {
    for (const LengthCase& c : LengthCases()) {
        SCOPED_TRACE(c.name);
        const auto smf = StandardMidiBytes(c.bytes);
        const auto seconds = smf ? MidiPlayingSeconds(*smf) : std::nullopt;
        // Stopping here on a mismatch means seconds is only dereferenced below when both sides
        // agree there is a value.
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
        if (c.seconds) {
            // The tolerance covers floating-point rounding, as in the drop-frame case: 2997 ticks
            // at 100 a frame and 30000/1001 frames a second.
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9);
        }
    }
}

// Only "MTrk" chunks, each as long as it says and closed by End of Track.
::testing::AssertionResult PlainTracks(const std::string& smf) {
    // Reads bytes as a big-endian unsigned number; each caller first checks that enough bytes
    // remain.
    auto number = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<unsigned char>(smf[at + i]);
        return value;
    };
    // The header takes 14 bytes: "MThd", a length that must be 6, then format, the track count at
    // offset 10, and the division.
    if (smf.size() < 14 || smf.compare(0, 4, "MThd") != 0 || number(4, 4) != 6) {
        return ::testing::AssertionFailure() << "no plain header";
    }
    std::size_t at = 14;
    std::uint32_t tracks = 0;
    // Walks chunk by chunk to the end; any other chunk, or a fragment too short for a chunk
    // header, fails.
    while (at < smf.size()) {
        if (smf.size() - at < 8 || smf.compare(at, 4, "MTrk") != 0) {
            return ::testing::AssertionFailure() << "something other than a track at byte " << at;
        }
        const std::uint32_t length = number(at + 4, 4);
        // The length is held to the bytes that remain before the last three are read, and at least
        // 4 leaves room for a delta time before FF 2F 00.
        if (length < 4 || length > smf.size() - at - 8 ||
            smf.compare(at + 8 + length - 3, 3, std::string("\xFF\x2F\x00", 3)) != 0) {
            return ::testing::AssertionFailure() << "a track not closed by End of Track at byte " << at;
        }
        at += 8 + length;
        ++tracks;
    }
    // The two-byte track count at offset 10 must match the chunks actually found.
    if (tracks != number(10, 2)) return ::testing::AssertionFailure() << "the header counts other tracks";
    return ::testing::AssertionSuccess();
}

// What the synthesiser is given is the piece as it is timed, and nothing its
// own reader could take otherwise.
TEST(MidiLength, RewrittenForTheSynthesiserAsTimed) {
    // Each accepted case must come out as plain tracks, so the synthesiser's reader has no stray
    // chunk to read another way, and refused cases must give no rewrite.
    for (const LengthCase& c : LengthCases()) {
        SCOPED_TRACE(c.name);
        const auto smf = StandardMidiBytes(c.bytes);
        const auto piece = smf ? MidiForSynthesiser(*smf) : std::nullopt;
        ASSERT_EQ(piece.has_value(), c.seconds.has_value());
        if (!piece) continue;
        EXPECT_TRUE(PlainTracks(*piece));
        // Equal, not merely near: the rewrite must play for exactly as long as the length the loop
        // poll trusts.
        EXPECT_EQ(MidiPlayingSeconds(*piece), MidiPlayingSeconds(*smf));
    }
}

}  // namespace
}  // namespace zantera
