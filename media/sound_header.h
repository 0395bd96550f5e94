// What a WAV or AIFF file says about its sound, checked before the mixer
// reads it.
//
// The mixer trusts these headers: one that says a sound has no channels
// makes it divide by zero and kills the game. So every WAV and AIFF file is
// held against its own header first, as pictures are, and one that could
// not describe any sound is refused with a reason the player can pass on.
// Other kinds of file are left to their decoders, which check their own.
// Needs no audio library, so the linter can run the same check.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zantera {

class PlainFile;

// How much of the start of a file the check reads: the format lies in the
// first few dozen bytes of any real file.
inline constexpr std::size_t kSoundHeadBytes = 64 * 1024;

// Why the sound a WAV or AIFF header describes cannot be played, such as
// "its header says it has 0 channels"; nothing when it can, or when `head`
// (the first kSoundHeadBytes bytes of the file, or all of a shorter file)
// is neither a WAV nor an AIFF file.
std::optional<std::string> SoundHeaderFault(std::string_view head);

// Why the mixer refuses a WAV file as music though its header holds: it
// plays music in PCM, float, A-law and µ-law (an extensible header's
// sub-format too) and refuses other formats (ADPCM, GSM...) in these words,
// though it decodes some of them as effects. Nothing for other files, and
// for a WAV file whose format chunk is not in `head`.
std::optional<std::string> WaveMusicFault(std::string_view head);

// The head SoundHeaderFault takes: the first kSoundHeadBytes bytes of
// `file` from where it stands, or all of a shorter file.
std::string ReadSoundHead(PlainFile& file);

}  // namespace zantera
