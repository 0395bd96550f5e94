// The browser build's bitmap decoder (wasm/bitmap_pixels.cpp, used by the
// runner under node) against the native one on every file of the BMP Suite:
// where the native build draws an uncompressed bitmap, the same pixels;
// where it refuses one, a refusal too.
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/scenario_error.h"
#include "media/bitmap_header.h"
#include "media/picture_area.h"
#include "wasm/bitmap_pixels.h"

namespace zantera {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BrowserBitmaps, DrawTheNativePixelsOfEveryUncompressedSuiteFile) {
    int compared = 0;
    for (const char* folder : {"g", "q", "b"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(ZANTERA_BMPSUITE_DIR) + "/" + folder)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& path : files) {
            SCOPED_TRACE(path.string());
            const std::string bytes = ReadAll(path);
            QImage native;
            bool nativeDrew = true;
            try {
                native = DecodeBitmap(QByteArray::fromStdString(bytes), path.filename().string());
            } catch (const ScenarioError&) {
                nativeDrew = false;
            }
            BitmapLayout layout;
            try {
                layout = CheckBitmapHeader(bytes, path.filename().string());
            } catch (const ScenarioError&) {
                EXPECT_FALSE(nativeDrew) << "refused by the header check, drawn by the native decoder";
                continue;
            }
            RgbPicture mine;
            if (!DecodeUncompressedBitmap(bytes, layout, mine)) continue;  // run-length: not read under node
            ASSERT_TRUE(nativeDrew) << "drawn under node, refused by the native decoder";
            ASSERT_EQ(mine.width, native.width());
            ASSERT_EQ(mine.height, native.height());
            int wrong = 0;
            for (int y = 0; y < mine.height; ++y) {
                for (int x = 0; x < mine.width; ++x) {
                    std::uint8_t rgb[3];
                    mine.Pixel(x, y, rgb);
                    const QRgb want = native.pixel(x, y);
                    if (rgb[0] != qRed(want) || rgb[1] != qGreen(want) || rgb[2] != qBlue(want)) {
                        if (++wrong <= 3) {
                            ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << int{rgb[0]} << "," << int{rgb[1]}
                                          << "," << int{rgb[2]} << ", native " << qRed(want) << "," << qGreen(want)
                                          << "," << qBlue(want);
                        }
                    }
                }
            }
            ++compared;
        }
    }
    // The suite's uncompressed bitmaps of every depth and header kind.
    EXPECT_GE(compared, 40);
}

}  // namespace
}  // namespace zantera
