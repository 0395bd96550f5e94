// Pictures and music the game refuses for what they hold, checked with the
// game's own header checks (media/bitmap_header.h, media/midi_length.h), so
// that a story the linter passes shows no error box for its files either.
// Pictures of other kinds than bitmaps are judged by their names here; their
// decoders are Qt's, which the game alone runs.
#include "base/cp932.h"
#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "base/plain_file.h"
#include "base/scenario_error.h"
#include "media/bitmap_header.h"
#include "media/midi_length.h"
#include "media/picture_kind.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

namespace {

std::string ReadWhole(const StoryModel& story, std::string_view name, const zantera::FileRole& role) {
    PlainFile file = story.source->Open(name, role);
    return file.ReadAll();
}

// Why the game refuses the file, or "" when it takes it.
std::string Verdict(const StoryModel& story, FileRole role, std::string_view name) {
    try {
        if (role == FileRole::Picture || role == FileRole::Sheet) {
            // @BGS draws a picture of any kind its name gives; @BL1 draws
            // only bitmaps, whatever the name.
            const std::optional<PictureKind> kind =
                role == FileRole::Sheet ? PictureKind::Bitmap : PictureKindFromName(name);
            if (!kind) {
                return "picture file " + Quote(name) + " is of no known kind: its name must end in " +
                       std::string(kPictureExtensions);
            }
            if (*kind != PictureKind::Bitmap) return {};
            constexpr zantera::FileRole kPicture{"picture file", "a picture file", kMaxPictureFileBytes};
            (void)CheckBitmapHeader(ReadWhole(story, name, kPicture), std::string(name));
        } else if (role == FileRole::Music) {
            std::string bytes;
            if (HasMidiName(name)) {
                bytes = ReadWhole(story, name, kMidiFileRole);
            } else {
                PlainFile head = story.source->Open(name, kMusicFileRole);
                char first[12] = {};
                const std::size_t got = head.ReadSome(first, sizeof first);
                if (!LooksLikeMidi(std::string_view(first, got))) return {};
                bytes = ReadWhole(story, name, kMidiFileRole);
            }
            const auto smf = StandardMidiBytes(bytes);
            if (!smf || !MidiPlayingSeconds(*smf)) return "music file " + Quote(name) + " is not a standard MIDI file";
        }
    } catch (const ScenarioError& e) {
        return Cp932ToUtf8(e.what());
    }
    return {};
}

}  // namespace

void CheckFileContent(const StoryModel& story, const ScenarioFile& file, std::size_t line, FileRole role,
                      std::string_view name, Report& report) {
    if (role != FileRole::Picture && role != FileRole::Sheet && role != FileRole::Music) return;
    const auto key = std::make_pair(static_cast<int>(role), std::string(name));
    auto found = story.contentVerdicts.find(key);
    if (found == story.contentVerdicts.end()) {
        found = story.contentVerdicts.emplace(key, Verdict(story, role, name)).first;
    }
    if (found->second.empty()) return;
    report.Error(Rule::FileRefused, file.name, line + 1, found->second + "; the story would stop with an error", 6);
}

}  // namespace zantera::lint
