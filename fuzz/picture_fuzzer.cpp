// Arbitrary bytes as a picture file of each kind the game shows (.bmp, .png,
// .gif, .jpg), through the same header checks and decoding onto black that
// @BGS uses (@BL1's sheets take the bitmap path). Whatever loads must be the game's kind of picture
// (opaque RGB32 within the size limits), and loading the same bytes again
// must give the same pixels, or fail with the same message.
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>

#include "base/scenario_error.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/work_folder.h"
#include "media/bitmap_header.h"
#include "media/picture_area.h"

namespace {

using Outcome = std::variant<QImage, std::string>;

Outcome Load(const std::string& name) {
    try {
        return zantera::LoadPictureFile(name);
    } catch (const zantera::ScenarioError& error) {
        return std::string(error.what());
    }
}

void CheckPicture(const QImage& image) {
    ZANTERA_FUZZ_CHECK(!image.isNull(), "a loaded picture is empty");
    ZANTERA_FUZZ_CHECK(image.format() == QImage::Format_RGB32, "a loaded picture is not RGB32");
    ZANTERA_FUZZ_CHECK(image.width() <= zantera::kMaxPictureSide && image.height() <= zantera::kMaxPictureSide &&
                           std::int64_t{image.width()} * image.height() <= zantera::kMaxPicturePixels,
                       "a loaded picture is larger than the limits");
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            ZANTERA_FUZZ_CHECK(qAlpha(row[x]) == 0xff, "a loaded picture is not opaque");
        }
    }
}

bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return false;
    const auto rowBytes = static_cast<std::size_t>(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) return false;
    }
    return true;
}

void CheckTwice(const std::string& name) {
    const Outcome first = Load(name);
    const Outcome second = Load(name);
    if (const auto* message = std::get_if<std::string>(&first)) {
        const auto* again = std::get_if<std::string>(&second);
        ZANTERA_FUZZ_CHECK(again != nullptr && *again == *message, "the same bytes failed, then did not");
        return;
    }
    const QImage& image = std::get<QImage>(first);
    CheckPicture(image);
    const auto* again = std::get_if<QImage>(&second);
    ZANTERA_FUZZ_CHECK(again != nullptr, "the same bytes loaded, then did not");
    ZANTERA_FUZZ_CHECK(SamePixels(image, *again), "the same bytes gave different pixels");
}

// One file, reached under a name of each kind.
constexpr std::array<const char*, 4> kNames{"picture.bmp", "picture.png", "picture.gif", "picture.jpg"};

void EnterWorkFolder() {
    // The decoders' plugins need no display; the game's kind of application.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "picture_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // Broken files are the point here; the decoders' complaints about them
    // would only drown the fuzzer's own output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    zantera::fuzz::EnterWorkFolder("picture");
    for (const char* linkName : kNames) {
        if (::symlink("picture", linkName) != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool entered = [] {
        EnterWorkFolder();
        return true;
    }();
    (void)entered;
    {
        std::FILE* file = std::fopen("picture", "wb");
        if (file == nullptr) std::abort();
        if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
        if (std::fclose(file) != 0) std::abort();
    }
    for (const char* name : kNames) CheckTwice(name);
    return 0;
}
