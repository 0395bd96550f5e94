// The runner's media under node: no image library and no mixer, so the files
// are read and checked here, with the native runner's rules and texts where
// the native libraries' own words are not involved. Bitmaps are decoded to
// the same pixels (wasm/bitmap_pixels.cpp); music is timed like the native
// runner's silent output; effects are told playable by their content.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "base/file_limits.h"
#include "base/game_sizes.h"
#include "base/plain_file.h"
#include "base/quoted.h"
#include "base/scenario_error.h"
#include "base/story_files.h"
#include "media/bitmap_header.h"
#include "media/effect_length.h"
#include "media/midi_length.h"
#include "media/picture_bytes.h"
#include "media/sound_header.h"
#include "programs/run/runner_media.h"
#include "wasm/bitmap_pixels.h"
#include "wasm/decoded_pictures.h"
#include "wasm/picture_reader.h"

namespace zantera::run {

namespace {

constexpr int kCellWidth = kSceneWidth;  // a sheet cell, and the picture area
constexpr int kCellHeight = kSceneHeight;

class NodeProcess final : public RunnerProcess {
public:
    NodeProcess() {
        // emscripten starts with a mask that leaves new files unreadable
        // (mode 000): a second save could not open the file the first wrote.
        ::umask(022);
    }
};

const char* KindName(PictureKind kind) {
    switch (kind) {
    case PictureKind::Bitmap: return "run-length compressed bitmap";
    case PictureKind::Png: return "PNG";
    case PictureKind::Jpeg: return "JPEG";
    case PictureKind::Gif: return "GIF";
    }
    return "";
}

RgbPicture DecodeBitmapFile(const std::string& bytes, const std::string& fileName) {
    const BitmapLayout layout = CheckBitmapHeader(bytes, fileName);
    RgbPicture picture;
    if (!DecodeUncompressedBitmap(bytes, layout, picture)) {
        throw ScenarioError("Picture file " + Quoted(fileName) + " cannot be decoded by " + kPictureReader.name +
                            ": it is a " + KindName(PictureKind::Bitmap) + ", which only " + kPictureReader.nativeName +
                            " decodes");
    }
    return picture;
}

// The first bytes of a sound file say what the mixer would make of it.
bool LooksLikeSound(std::string_view head) {
    const auto starts = [&](std::string_view magic) { return head.substr(0, magic.size()) == magic; };
    if (starts("RIFF") && head.size() >= 12 && head.substr(8, 4) == "WAVE") return true;
    if (starts("FORM") && head.size() >= 12 && (head.substr(8, 4) == "AIFF" || head.substr(8, 4) == "AIFC")) {
        return true;
    }
    if (starts("OggS") || starts("fLaC") || starts("ID3")) return true;
    // An MPEG audio frame: eleven bits of sync.
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
}

[[noreturn]] void FailOpen(const std::string& fileName, const std::string& reason) {
    throw ScenarioError("Cannot open the music file " + Quoted(fileName) + ": " + reason);
}

class NodeMedia final : public RunnerMedia {
public:
    Size LoadBackground(const std::string& fileName) override {
        const PictureKind kind = PictureKindOf(fileName);
        const std::string bytes = ReadPictureBytes(fileName);
        if (kind != PictureKind::Bitmap) {
            // Decoded by the page's browser, when there is one.
            // By its path in the story's folder, as the page's listing names it.
            std::string path = CurrentStoryFiles().PathOf(fileName);
            while (path.rfind("./", 0) == 0) path.erase(0, 2);
            if (const DecodedPicture* decoded = FindDecodedPicture(path)) {
                if (!decoded->fault.empty()) {
                    throw ScenarioError("Picture file " + Quoted(fileName) + " cannot be decoded: " + decoded->fault);
                }
                sceneSize_ = {decoded->width, decoded->height};
                scene_ = Crop(decoded->cell, std::min(decoded->width, kCellWidth),
                              std::min(decoded->height, kCellHeight), 0, 0);
                return *sceneSize_;
            }
            throw ScenarioError("Picture file " + Quoted(fileName) + " cannot be decoded by " + kPictureReader.name +
                                ": it is a " + KindName(kind) + " picture, which only " + kPictureReader.nativeName +
                                " decodes");
        }
        RgbPicture picture = DecodeBitmapFile(bytes, fileName);
        // Only the top-left cell of the scene is ever seen, changed or kept.
        sceneSize_ = {picture.width, picture.height};
        scene_ = Crop(picture, std::min(picture.width, kCellWidth), std::min(picture.height, kCellHeight), 0, 0);
        return *sceneSize_;
    }
    void CreateSheet() override { sheet_ = RgbPicture(); }
    void LoadSheet(const std::string& fileName) override {
        sheet_ = DecodeBitmapFile(ReadPictureBytes(fileName), fileName);
    }
    void ShowSheetCell(int cell) override {
        const int x = cell % kSheetColumns * kCellWidth;
        const int y = cell / kSheetColumns * kCellHeight;
        if (!sceneSize_) {
            sceneSize_ = {kCellWidth, kCellHeight};
            scene_ = Crop(RgbPicture(), kCellWidth, kCellHeight, 0, 0);
        }
        // The scene keeps its own size: only its top-left cell changes.
        scene_ = Crop(sheet_, scene_.width, scene_.height, x, y);
    }
    void ShowPortrait(int) override {}
    std::optional<ScenePixels> CaptureScene() const override {
        if (!sceneSize_) return std::nullopt;
        return ScenePixels{scene_.width, scene_.height, scene_.rgb};
    }
    void RestoreScene(const std::optional<ScenePixels>& scene) override {
        const bool whole =
            scene && scene->width > 0 && scene->height > 0 &&
            scene->rgb.size() == static_cast<std::size_t>(scene->width) * static_cast<std::size_t>(scene->height) * 3;
        if (!whole) {
            sceneSize_.reset();
            scene_ = RgbPicture();
            return;
        }
        sceneSize_ = {scene->width, scene->height};
        scene_ = RgbPicture{scene->width, scene->height, scene->rgb};
    }
    void ClearPortrait() override {}

    bool MusicIsPlaying() override {
        if (!musicOpen_ || !musicPlaying_) return false;
        // A MIDI piece ends with its last event, as on the native runner;
        // other music plays on until it is stopped.
        if (!midiSeconds_) return true;
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - startedAt_;
        return elapsed.count() < *midiSeconds_;
    }
    void StopMusic() override { musicPlaying_ = false; }
    void OpenMusic(const std::string& fileName) override {
        outputOpen_ = true;
        musicOpen_ = false;
        musicPlaying_ = false;
        midiSeconds_.reset();
        PlainFile file = OpenStoryFile(fileName, kMusicFileRole);
        const std::string head = ReadSoundHead(file);
        // The native player's check, before any decoder sees the header.
        if (const std::optional<std::string> fault = SoundHeaderFault(head)) FailOpen(fileName, *fault);
        if (!HasMidiName(fileName) && !LooksLikeMidi(head)) {
            if (!LooksLikeSound(head)) FailOpen(fileName, "Unrecognized audio format");
            // The formats the native mixer plays as music, with its words
            // for the rest.
            if (const std::optional<std::string> fault = WaveMusicFault(head)) FailOpen(fileName, *fault);
            musicOpen_ = true;
            return;
        }
        file.NarrowTo(kMidiFileRole);
        file.Rewind();
        const std::string bytes = file.ReadAll();
        const auto smf = StandardMidiBytes(bytes);
        const auto seconds = smf ? MidiPlayingSeconds(*smf) : std::nullopt;
        if (!seconds) FailOpen(fileName, "not a standard MIDI file");
        midiSeconds_ = seconds;
        musicOpen_ = true;
    }
    bool PlayMusic() override {
        if (musicOpen_ && !MusicIsPlaying()) {
            musicPlaying_ = true;
            startedAt_ = std::chrono::steady_clock::now();
        }
        // As on the native runner: a request reaches the player once any
        // piece or effect has opened the sound output.
        return outputOpen_;
    }
    bool PlayEffect(const std::string& fileName) override {
        outputOpen_ = true;
        if (fileName.empty()) return false;
        const std::string path = CurrentStoryFiles().PathOf(fileName);
        std::error_code error;
        const auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::is_regular_file(status)) return false;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size > kEffectFileRole.maxBytes) PlainFile::RefuseSize(fileName, kEffectFileRole, size);
        // Unreadable: silence, as a file the mixer cannot open.
        std::optional<PlainFile> file = [&]() -> std::optional<PlainFile> {
            try {
                return PlainFile::OpenIfPresent(path, kEffectFileRole);
            } catch (const ScenarioError&) {
                return std::nullopt;
            }
        }();
        if (!file) return false;
        std::string head;
        try {
            head = ReadSoundHead(*file);
        } catch (const ScenarioError&) {
            return false;
        }
        // A header the native mixer is never shown is silence here too.
        if (SoundHeaderFault(head)) return false;
        const bool midi = HasMidiName(fileName) || LooksLikeMidi(head);
        if (midi && file->Size() > kMidiFileRole.maxBytes) PlainFile::RefuseSize(fileName, kMidiFileRole, file->Size());
        if (!midi && !LooksLikeSound(head)) return false;
        // Held to the desktop's length for an effect: MIDI by its own times,
        // other sound by what its headers tell.
        file->Rewind();
        const std::string bytes = file->ReadAll();
        if (midi) {
            const std::optional<std::string_view> smf = StandardMidiBytes(bytes);
            const std::optional<double> seconds = smf ? MidiPlayingSeconds(*smf) : std::nullopt;
            if (!seconds) return false;
            RefuseLongEffect(fileName, *seconds);
            return true;
        }
        if (const std::optional<double> seconds = SampledSoundSeconds(bytes)) RefuseLongEffect(fileName, *seconds);
        return true;
    }

private:
    // The width x height block of source at (x, y), black outside it.
    static RgbPicture Crop(const RgbPicture& source, int width, int height, int x, int y) {
        RgbPicture out{width, height, {}};
        out.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
        std::uint8_t* to = out.rgb.data();
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column, to += 3) source.Pixel(x + column, y + row, to);
        }
        return out;
    }

    std::optional<Size> sceneSize_;
    RgbPicture scene_;  // its top-left cell at most
    RgbPicture sheet_;
    bool outputOpen_ = false;
    bool musicOpen_ = false;
    bool musicPlaying_ = false;
    std::optional<double> midiSeconds_;
    std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace

std::unique_ptr<RunnerProcess> StartRunnerProcess(int&, char**) { return std::make_unique<NodeProcess>(); }

std::unique_ptr<RunnerMedia> MakeRunnerMedia() { return std::make_unique<NodeMedia>(); }

}  // namespace zantera::run
