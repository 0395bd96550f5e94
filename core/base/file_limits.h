// The largest file of each role the game and its tools read.
//
// Each limit lies far beyond what a story needs and keeps a stray name (a
// huge file, a link to a device) from taking the memory or the time of the
// game's one thread. docs/writing-stories.md lists them for authors; a file
// over its limit is refused with an error naming it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/plain_file.h"

namespace zantera {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// Held in memory while the story runs in it (about 1.25 times its size at
// worst); the limit also keeps every offset into it within 32 bits.
inline constexpr FileRole kScenarioFileRole{"file", "a scenario file", 256 * kMiB};
// One key and what else a player keeps in it.
inline constexpr FileRole kProgressFileRole{"the progress file", "a progress file", 1 * kMiB};
// Music other than MIDI is played from the file as it goes.
inline constexpr FileRole kMusicFileRole{"the music file", "a music file", 256 * kMiB};
// A MIDI file is read whole, and the synthesiser unpacks it into events
// several times its size.
inline constexpr FileRole kMidiFileRole{"the music file", "a MIDI file", 16 * kMiB};
// Whether a music file's name says MIDI (".mid", ".midi" or ".rmi", in any
// letter case): the game holds such a file to the MIDI limit whatever its
// bytes are, and the linter checks it against that limit.
inline bool HasMidiName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string extension(fileName.substr(dot + 1));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension == "mid" || extension == "midi" || extension == "rmi";
}
// An effect is decoded whole into memory before it plays.
inline constexpr FileRole kEffectFileRole{"the effect file", "an effect file", 32 * kMiB};
// A picture or a picture sheet, read whole; the largest picture drawn
// needs 64 MiB.
inline constexpr FileRole kPictureFileRole{"picture file", "a picture file", 256 * kMiB};
inline constexpr std::uint64_t kMaxPictureFileBytes = kPictureFileRole.maxBytes;

}  // namespace zantera
