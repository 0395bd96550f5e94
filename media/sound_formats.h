// The kinds of sound file the game plays, by the extension of their names.
//
// Music goes to MediaPlayer (MIDI on the game's own synthesiser, the rest on
// the mixer's music decoders), effects to EffectPlayer (the mixer's sample
// decoders). Only kinds the media tests play are listed: they hear a file of
// every kind that the build machine can write and check that the mixer
// carries the decoder for the rest. The linter warns about any other
// extension. Header only, so the linter needs no audio library to read it.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace zantera {

struct SoundFormat {
    std::string_view extension;  // lower case, without the dot
    bool music;                  // @BGM plays it
    bool effect;                 // @SEM plays it
};

inline constexpr std::array<SoundFormat, 9> kSoundFormats = {{
    {"mid", true, true},
    {"midi", true, true},
    {"rmi", true, false},
    {"wav", true, true},
    {"aif", true, true},
    {"aiff", true, true},
    {"ogg", true, true},
    {"flac", true, true},
    {"mp3", true, true},
}};

// The extension of a file name, lower case, without the dot; empty when the
// name has none. Only the last part of a path counts.
inline std::string SoundExtension(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string extension(fileName.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Whether a file of that name plays as music (or as an effect). A name
// without an extension is judged by the file's content when it is played,
// so it is not refused here.
inline bool PlaysAs(std::string_view fileName, bool music) {
    const std::string extension = SoundExtension(fileName);
    if (extension.empty()) return true;
    return std::any_of(kSoundFormats.begin(), kSoundFormats.end(),
                       [&](const SoundFormat& f) { return f.extension == extension && (music ? f.music : f.effect); });
}

}  // namespace zantera
