// The public BMP Suite: good files must load with their right size and
// colours, broken and questionable ones must fail cleanly or draw the same
// pixels every time, in this process and in a fresh one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/scenario_error.h"
#include "media/picture_area.h"
#include "tests/pictures_fixtures.h"
#include "tests/pictures_outcome.h"

namespace zantera {
namespace {

using ::testing::HasSubstr;
using testing::MaxChannelDifference;
using testing::PictureOutcome;

const std::string kSuite = ZANTERA_BMPSUITE_DIR;

std::string SuiteFile(const std::string& relative) { return kSuite + "/" + relative; }

std::vector<std::string> SuiteFolder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite + "/" + folder)) {
        files.push_back(folder + "/" + entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(BmpSuite, HoldsTheWholeCorpus) {
    ASSERT_TRUE(std::filesystem::is_directory(kSuite)) << kSuite;
    EXPECT_EQ(SuiteFolder("g").size(), 27u);
    EXPECT_EQ(SuiteFolder("b").size(), 20u);
    EXPECT_EQ(SuiteFolder("q").size(), 41u);
}

// ---- g/: every good file, its size and its colours

struct Probe {
    int x;
    int y;
    QRgb colour;
};

struct GoodFile {
    const char* name;
    int width;
    int height;
    // The suite's files all show one picture: 24-bit g/rgb24.bmp draws it
    // exactly; the others are it in fewer colours.
    int maxDifferenceFromRgb24;  // -1: another palette, not compared
    const char* sameAs;          // the same pixels as this file, or nullptr
    std::vector<Probe> probes;
};

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
// (30, 32) lies inside the white middle bar of the B, (25, 32) on its black
// outline, (0, 0) at the top left of the red bar: a picture drawn upside
// down has black there.
const std::vector<Probe> kTrueColour = {{30, 32, kWhite},
                                        {25, 32, kBlack},
                                        {0, 0, qRgb(255, 0, 0)},
                                        {126, 0, qRgb(159, 159, 189)},
                                        {126, 63, qRgb(96, 96, 126)},
                                        {12, 5, qRgb(235, 99, 99)}};
const std::vector<Probe> kPalette8 = {{30, 32, kWhite},
                                      {25, 32, kBlack},
                                      {0, 0, qRgb(255, 0, 0)},
                                      {126, 0, qRgb(153, 170, 204)},
                                      {126, 63, qRgb(102, 85, 102)},
                                      {12, 5, qRgb(255, 85, 102)}};
// 16-bit pixels hold the top of each channel exactly: white must be 255,
// not the 248 that shifting 5 bits left gives.
const std::vector<Probe> kHighColour = {{30, 32, kWhite}, {25, 32, kBlack}, {0, 0, qRgb(255, 0, 0)}};
const std::vector<Probe> kTwoColour = {{30, 32, kWhite}, {25, 32, kBlack}, {0, 0, kWhite}, {12, 5, kBlack}};

// Names the file in test output (the default would print the raw bytes).
void PrintTo(const GoodFile& file, std::ostream* out) { *out << file.name; }

const std::vector<GoodFile>& GoodFiles() {
    static const std::vector<GoodFile> files = {
        {"g/rgb24.bmp", 127, 64, 0, nullptr, kTrueColour},
        {"g/rgb24pal.bmp", 127, 64, 0, "g/rgb24.bmp", kTrueColour},
        {"g/rgb32.bmp", 127, 64, 0, "g/rgb24.bmp", kTrueColour},
        {"g/rgb32bf.bmp", 127, 64, 0, "g/rgb24.bmp", kTrueColour},
        {"g/rgb32bfdef.bmp", 127, 64, 0, "g/rgb24.bmp", kTrueColour},
        {"g/rgb16.bmp", 127, 64, 4, nullptr, kHighColour},
        {"g/rgb16bfdef.bmp", 127, 64, 4, "g/rgb16.bmp", kHighColour},
        {"g/rgb16-565.bmp", 127, 64, 4, nullptr, kHighColour},
        {"g/rgb16-565pal.bmp", 127, 64, 4, "g/rgb16-565.bmp", kHighColour},
        {"g/pal8.bmp", 127, 64, 51, nullptr, kPalette8},
        {"g/pal8-0.bmp", 127, 64, 51, "g/pal8.bmp", kPalette8},
        {"g/pal8os2.bmp", 127, 64, 51, "g/pal8.bmp", kPalette8},
        {"g/pal8rle.bmp", 127, 64, 51, "g/pal8.bmp", kPalette8},
        {"g/pal8topdown.bmp", 127, 64, 51, "g/pal8.bmp", kPalette8},
        {"g/pal8v4.bmp", 127, 64, 51, "g/pal8.bmp", kPalette8},
        {"g/pal8v5.bmp", 127, 64, 51, "g/pal8.bmp", kPalette8},
        {"g/pal8w124.bmp", 124, 61, -1, nullptr, {{30, 32, kWhite}, {25, 32, kBlack}, {0, 0, qRgb(255, 0, 0)}}},
        {"g/pal8w125.bmp", 125, 62, -1, nullptr, {{30, 32, kWhite}, {25, 32, kBlack}, {0, 0, qRgb(255, 0, 0)}}},
        {"g/pal8w126.bmp", 126, 63, -1, nullptr, {{30, 32, kWhite}, {25, 32, kBlack}, {0, 0, qRgb(255, 0, 0)}}},
        {"g/pal8nonsquare.bmp", 127, 32, -1, nullptr, {{0, 0, qRgb(255, 0, 0)}, {126, 0, qRgb(153, 170, 204)}}},
        {"g/pal4.bmp",
         127,
         64,
         -1,
         nullptr,
         {{30, 32, kWhite}, {25, 32, kBlack}, {0, 0, qRgb(255, 0, 0)}, {12, 5, qRgb(255, 128, 0)}}},
        {"g/pal4rle.bmp", 127, 64, -1, "g/pal4.bmp", {{30, 32, kWhite}, {25, 32, kBlack}}},
        {"g/pal4gs.bmp", 127, 64, -1, nullptr, {{30, 32, kWhite}, {25, 32, kBlack}, {0, 0, qRgb(139, 139, 139)}}},
        {"g/pal8gs.bmp", 127, 64, -1, nullptr, {{30, 32, kWhite}, {25, 32, kBlack}, {0, 0, qRgb(128, 128, 128)}}},
        {"g/pal1.bmp", 127, 64, -1, nullptr, kTwoColour},
        {"g/pal1wb.bmp", 127, 64, -1, "g/pal1.bmp", kTwoColour},
        {"g/pal1bg.bmp",
         127,
         64,
         -1,
         nullptr,
         {{30, 32, qRgb(64, 255, 64)}, {25, 32, qRgb(64, 64, 255)}, {0, 0, qRgb(64, 255, 64)}}},
    };
    return files;
}

class GoodBitmaps : public ::testing::TestWithParam<GoodFile> {};

TEST_P(GoodBitmaps, LoadWithTheirSizeAndColours) {
    const GoodFile& file = GetParam();
    QImage image;
    ASSERT_NO_THROW(image = LoadPictureFile(SuiteFile(file.name)));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(file.width, file.height));
    for (const Probe& probe : file.probes) {
        EXPECT_EQ(image.pixel(probe.x, probe.y), probe.colour)
            << "pixel (" << probe.x << ", " << probe.y << ") is " << std::hex << image.pixel(probe.x, probe.y);
    }
    if (file.maxDifferenceFromRgb24 >= 0) {
        EXPECT_LE(MaxChannelDifference(image, LoadPictureFile(SuiteFile("g/rgb24.bmp"))), file.maxDifferenceFromRgb24);
    }
    if (file.sameAs) {
        EXPECT_TRUE(image == LoadPictureFile(SuiteFile(file.sameAs))) << "differs from " << file.sameAs;
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, GoodBitmaps, ::testing::ValuesIn(GoodFiles()),
                         [](const ::testing::TestParamInfo<GoodFile>& param) {
                             std::string name = std::string(param.param.name).substr(2);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(BmpSuite, EveryGoodFileIsInTheTable) {
    std::vector<std::string> listed;
    for (const GoodFile& file : GoodFiles()) listed.push_back(file.name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, SuiteFolder("g"));
}

TEST(BmpSuite, GreyscaleAndTwoColourFilesKeepTheirPalettes) {
    for (const char* name : {"g/pal4gs.bmp", "g/pal8gs.bmp"}) {
        const QImage image = LoadPictureFile(SuiteFile(name));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << name << " at " << x << ", " << y;
            }
        }
    }
    const QImage twoColour = LoadPictureFile(SuiteFile("g/pal1.bmp"));
    for (int y = 0; y < twoColour.height(); ++y) {
        for (int x = 0; x < twoColour.width(); ++x) {
            const QRgb p = twoColour.pixel(x, y);
            ASSERT_TRUE(p == kWhite || p == kBlack) << "g/pal1.bmp at " << x << ", " << y;
        }
    }
}

// ---- b/ and q/: a clean error naming the file, or the same pixels every time

// b/ files this program refuses, and why; every other b/ file draws.
const std::map<std::string, std::string>& RefusedBadFiles() {
    static const std::map<std::string, std::string> refused = {
        {"b/badbitcount.bmp", "bits per pixel"},  {"b/badheadersize.bmp", "header size"},
        {"b/badpalettesize.bmp", "palette"},      {"b/badplanes.bmp", "planes"},
        {"b/badwidth.bmp", "not a picture size"}, {"b/reallybig.bmp", "larger than this program draws"},
        {"b/rletopdown.bmp", "top-down"},         {"b/shortfile.bmp", "ends before its pixels"},
    };
    return refused;
}

TEST(BmpSuite, BadFilesAreRefusedNamingTheFileOrDrawn) {
    for (const std::string& name : SuiteFolder("b")) {
        SCOPED_TRACE(name);
        const std::string path = SuiteFile(name);
        const auto refused = RefusedBadFiles().find(name);
        if (refused != RefusedBadFiles().end()) {
            try {
                LoadPictureFile(path);
                ADD_FAILURE() << "loaded";
            } catch (const ScenarioError& error) {
                EXPECT_THAT(error.what(), HasSubstr("'" + path + "'"));
                EXPECT_THAT(error.what(), HasSubstr(refused->second));
            }
        } else {
            EXPECT_NO_THROW(LoadPictureFile(path));
        }
    }
}

// A run-length file whose runs skip pixels draws them black, not in the
// colour of palette entry 0 and not in whatever memory held.
TEST(BmpSuite, PixelsARunLengthFileSkipsAreBlack) {
    const QImage image = LoadPictureFile(SuiteFile("q/pal8rletrns.bmp"));
    const QImage full = LoadPictureFile(SuiteFile("g/pal8rle.bmp"));
    ASSERT_EQ(image.size(), full.size());
    // The letters are the skipped part; their white middle bar is black here.
    EXPECT_EQ(image.pixel(30, 32), kBlack);
    EXPECT_EQ(full.pixel(30, 32), kWhite);
    EXPECT_EQ(image.pixel(0, 0), full.pixel(0, 0));
    const QImage cut = LoadPictureFile(SuiteFile("q/pal8rlecut.bmp"));
    EXPECT_EQ(cut.pixel(126, 0), kBlack) << "the rows after the cut are black";
    EXPECT_EQ(cut.pixel(0, 63), full.pixel(0, 63));
}

// Fills freed heap memory with a pattern, so a decoder that leaves pixels
// unwritten shows the pattern here but zeros in a fresh process. The blocks
// stay below the size the allocator serves from fresh zeroed pages.
void DirtyTheHeap() {
    std::vector<void*> blocks;
    for (std::size_t size = 1024; size <= 64 * 1024; size += 1024) {
        void* block = std::malloc(size);
        std::memset(block, 0xa5, size);
        blocks.push_back(block);
    }
    for (void* block : blocks) std::free(block);
}

std::map<std::string, std::string> OutcomesInFreshProcess(const std::vector<std::string>& paths) {
    std::string command = ZANTERA_PICTURE_DIGEST;
    for (const std::string& path : paths) command += " '" + path + "'";
    std::map<std::string, std::string> outcomes;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return outcomes;
    std::string text;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, got);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) outcomes[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return outcomes;
}

TEST(BmpSuite, EveryFileDrawsTheSameInEveryRunAndProcess) {
    std::vector<std::string> paths;
    for (const char* folder : {"b", "q", "g"}) {
        for (const std::string& name : SuiteFolder(folder)) paths.push_back(SuiteFile(name));
    }
    const std::map<std::string, std::string> fresh = OutcomesInFreshProcess(paths);
    ASSERT_EQ(fresh.size(), paths.size()) << "the digest helper did not report every file";
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        DirtyTheHeap();
        const std::string first = PictureOutcome(path);
        DirtyTheHeap();
        EXPECT_EQ(PictureOutcome(path), first);
        EXPECT_EQ(fresh.at(path), first);
    }
}

}  // namespace
}  // namespace zantera
