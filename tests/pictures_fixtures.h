// Pictures made on the spot for the picture tests: bitmap files built byte
// by byte (so a test can break exactly one field), and a scratch directory
// that is the current directory while a test runs, because scenario file
// names are resolved against it.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace zantera::testing {

struct BitmapRecipe {
    int width = 0;
    int height = 0;  // negative: rows run top-down
    int bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;    // written after the header when given
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::string pixels;                  // exactly as stored in the file
};

// A bitmap file with a 40-byte header.
std::string BuildBitmap(const BitmapRecipe& recipe);

// The rows of a 24-bit bitmap for image, bottom row first, each padded to
// four bytes.
std::string Rows24(const QImage& image);
// The same at 16 bits: each pixel is computed by pixel(x, y).
template <typename PixelFn>
std::string Rows16(int width, int height, PixelFn pixel) {
    std::string rows;
    const int padded = (width * 2 + 3) / 4 * 4;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint16_t value = pixel(x, y);
            row += static_cast<char>(value & 0xff);
            row += static_cast<char>(value >> 8);
        }
        row.resize(static_cast<std::size_t>(padded), '\0');
        rows += row;
    }
    return rows;
}

// A 24-bit bitmap file of image.
std::string Bitmap24(const QImage& image);

// An uncompressed GIF of a picture of at most 256 colours (the image
// library writes no GIF files, so the tests make their own).
std::string BuildGif(const QImage& image);

// Writes bytes to the file named by raw name bytes; fails the test if it cannot.
void WriteFile(const std::string& name, const std::string& bytes);

// A picture of width x height whose every pixel is colour.
QImage Filled(int width, int height, QRgb colour);

// The largest difference of any channel between two pictures of one size.
int MaxChannelDifference(const QImage& a, const QImage& b);

// Runs each test in a fresh empty directory, made current for its length.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::string dir_;
    std::string previous_;
};

}  // namespace zantera::testing
