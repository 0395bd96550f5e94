/*
 * Turns each sound notice into its English line and passes it either to the writer installed with
 * SetAudioNoticeWriter or, when none is set, to standard error with a line break. The writer lives
 * in one function-local static, so setting it and writing a notice share that single slot.
 */
#include "media/audio_notice.h"

#include <cstdio>

namespace zantera {

namespace {
std::function<void(AudioNotice, const std::string&)>& Writer() {
    static std::function<void(AudioNotice, const std::string&)> writer;
    return writer;
}
}  // namespace

std::string AudioNoticeText(AudioNotice notice, const std::string& detail) {
    switch (notice) {
    case AudioNotice::NoDevice: return "zantera: no sound device (" + detail + "); playing silently";
    case AudioNotice::NoSoundFont: return "zantera: no General MIDI sound font found; MIDI music plays silently";
    case AudioNotice::SoundFontUnreadable:
        return "zantera: cannot load the sound font " + detail + "; MIDI music plays silently";
    }
    // Reached only for a value outside the three enumerators, which then gets an empty line.
    return {};
}

void SetAudioNoticeWriter(std::function<void(AudioNotice, const std::string&)> writer) { Writer() = std::move(writer); }

void WriteAudioNotice(AudioNotice notice, const std::string& detail) {
    if (Writer()) {
        Writer()(notice, detail);
        return;
    }
    std::fprintf(stderr, "%s\n", AudioNoticeText(notice, detail).c_str());
}

}  // namespace zantera
