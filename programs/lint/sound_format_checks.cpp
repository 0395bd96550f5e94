// Music and effects in a kind of file the game cannot play: the name's
// extension says what the file is, and the media layer has no decoder for it.
#include "engine/line_bytes.h"
#include "media/sound_formats.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

void CheckSoundFormat(const ScenarioFile& file, std::size_t line, bool music, std::string_view name, Report& report) {
    // Blanks at the end are reported on their own; judge the name without them.
    const std::string_view trimmed = Trim(name);
    if (trimmed.empty() || PlaysAs(trimmed, music)) return;
    std::string known;
    for (const SoundFormat& format : kSoundFormats) {
        if (!(music ? format.music : format.effect)) continue;
        known += (known.empty() ? "." : ", .") + std::string(format.extension);
    }
    report.Warning(Rule::SoundFormat, file.name, line + 1,
                   std::string(music ? "music file " : "effect file ") + Quote(trimmed) +
                       " is a kind of file the game cannot play, by its extension '." + SoundExtension(trimmed) +
                       "' (" + (music ? "music" : "effects") + ": " + known + ")",
                   6);
}

}  // namespace zantera::lint
