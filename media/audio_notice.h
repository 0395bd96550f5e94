// The lines the sound layer says to the player on standard error. The
// layer has no toolkit; the window may word them in the player's language.
#pragma once

#include <functional>
#include <string>

namespace zantera {

enum class AudioNotice {
    NoDevice,             // detail: why no device opened
    NoSoundFont,          // detail: empty
    SoundFontUnreadable,  // detail: the font's path
};

// The English line for a notice, without the line break.
std::string AudioNoticeText(AudioNotice notice, const std::string& detail);

// Replaces how notices are written (by default: the English line on
// standard error). Set once, before sound starts.
void SetAudioNoticeWriter(std::function<void(AudioNotice, const std::string&)> writer);
void WriteAudioNotice(AudioNotice notice, const std::string& detail);

}  // namespace zantera
