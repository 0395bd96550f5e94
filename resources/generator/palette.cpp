/*
 * Reduces a true-colour picture to an 8-bit indexed image with a fixed number of palette entries.
 * QuantizeToPalette collects every pixel and builds a first palette by median cut. Refine moves
 * that palette toward the averages of the pixels, and ReseedIdleEntries replaces duplicate or
 * unused entries; this pair runs twice. The palette is then padded and sorted, and the picture is
 * dithered into it with serpentine Floyd-Steinberg error diffusion. All colour matching goes
 * through Nearest and its weighted Distance, so building the palette and dithering agree on which
 * entry is closest.
 */
#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

namespace zantera::art {
namespace {

using Rgb = std::array<int, 3>;

// A run [begin, end) of the pixel vector that median cut treats as one colour. Boxes stay disjoint
// because pixels are only reordered inside the box being split.
struct Box {
    std::size_t begin;
    std::size_t end;  // exclusive
    // Set by Measure: the channel with the widest spread (0 red, 1 green, 2 blue) and the size of
    // that spread.
    int longestAxis = 0;
    int longestRange = 0;
};

void Measure(const std::vector<Rgb>& pixels, Box& box) {
    Rgb lo{255, 255, 255};
    Rgb hi{0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], pixels[i][c]);
            hi[c] = std::max(hi[c], pixels[i][c]);
        }
    // Starting below zero lets the first channel win when every range is 0, as in a box of one
    // colour. Ties go to the earlier channel.
    box.longestRange = -1;
    for (int c = 0; c < 3; ++c)
        if (hi[c] - lo[c] > box.longestRange) {
            box.longestRange = hi[c] - lo[c];
            box.longestAxis = c;
        }
}

// Weighted so that green, which the eye sees best, counts most.
int Distance(const Rgb& a, const Rgb& b) {
    const int dr = a[0] - b[0];
    const int dg = a[1] - b[1];
    const int db = a[2] - b[2];
    // For example, a difference of 10 in green alone scores 400, while the same difference in blue
    // scores 200.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int Nearest(const std::vector<Rgb>& palette, const Rgb& c) {
    // Only a strictly smaller distance replaces the best, so ties go to the lowest index.
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int d = Distance(palette[i], c);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Pixels are taken by value because nth_element reorders them within each box.
std::vector<Rgb> MedianCut(std::vector<Rgb> pixels, int colours) {
    std::vector<Box> boxes{{0, pixels.size()}};
    Measure(pixels, boxes[0]);
    while (static_cast<int>(boxes.size()) < colours) {
        // Split the box whose spread, weighted by how many pixels it holds,
        // is largest: big flat areas of sky get their share of colours.
        std::size_t pick = boxes.size();
        double bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // For example, range 100 over 400 pixels scores 2000, while range 200 over 25 pixels
            // scores 1000, so the larger, flatter box splits first.
            const double score = boxes[i].longestRange * std::sqrt(static_cast<double>(boxes[i].end - boxes[i].begin));
            // Boxes of one pixel, or of one colour, are never chosen.
            if (boxes[i].end - boxes[i].begin > 1 && boxes[i].longestRange > 0 && score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        if (pick == boxes.size()) break;  // fewer distinct colours than wanted
        Box& box = boxes[pick];
        const int axis = box.longestAxis;
        const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = pixels.begin() + static_cast<std::ptrdiff_t>(box.end);
        const auto middle = first + (last - first) / 2;
        // Partitions around the median on the widest channel: the lower half stays in [begin,
        // middle), and the upper half becomes a new box starting at middle.
        std::nth_element(first, middle, last, [axis](const Rgb& a, const Rgb& b) { return a[axis] < b[axis]; });
        Box upper{static_cast<std::size_t>(middle - pixels.begin()), box.end};
        // The picked box is shrunk and measured before push_back, because push_back may reallocate
        // the vector and invalidate the reference.
        box.end = upper.begin;
        Measure(pixels, box);
        Measure(pixels, upper);
        boxes.push_back(upper);
    }
    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        std::array<long, 3> sum{0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i)
            for (int c = 0; c < 3; ++c) sum[c] += pixels[i][c];
        const long n = static_cast<long>(box.end - box.begin);
        // Each entry is the rounded mean of its box. For example, values 10 and 13 give (23 + 1) /
        // 2 = 12.
        palette.push_back({static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                           static_cast<int>((sum[2] + n / 2) / n)});
    }
    return palette;
}

// Each round is one k-means step. Every pixel is assigned to its nearest entry, then each entry
// moves to the rounded mean of its pixels. An entry that no pixel chose keeps its colour. Each
// round costs pixels times entries distance checks.
void Refine(const std::vector<Rgb>& pixels, std::vector<Rgb>& palette, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::array<long, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Rgb& p : pixels) {
            auto& s = sums[static_cast<std::size_t>(Nearest(palette, p))];
            s[0] += p[0];
            s[1] += p[1];
            s[2] += p[2];
            ++s[3];
        }
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (sums[i][3] > 0)
                for (int c = 0; c < 3; ++c)
                    palette[i][c] = static_cast<int>((sums[i][c] + sums[i][3] / 2) / sums[i][3]);
    }
}

// Entries that repeat another entry or that no pixel is nearest to are given
// the colours the rest of the palette serves worst, so every one of the
// entries is a different colour that the picture can use.
void ReseedIdleEntries(const std::vector<Rgb>& pixels, std::vector<Rgb>& palette) {
    std::vector<long> users(palette.size(), 0);
    std::vector<std::pair<int, std::size_t>> errors;  // (distance, pixel)
    errors.reserve(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int nearest = Nearest(palette, pixels[i]);
        ++users[static_cast<std::size_t>(nearest)];
        errors.push_back({Distance(pixels[i], palette[static_cast<std::size_t>(nearest)]), i});
    }
    std::set<Rgb> seen;
    std::vector<std::size_t> idle;
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (users[i] == 0 || !seen.insert(palette[i]).second) idle.push_back(i);
    // Sorted in descending order, so the worst-served pixels come first; equal distances put the
    // higher pixel index first.
    std::sort(errors.begin(), errors.end(), std::greater<>());
    auto next = errors.begin();
    for (std::size_t entry : idle) {
        while (next != errors.end() && seen.count(pixels[next->second]) != 0) ++next;
        if (next == errors.end()) break;  // the picture has no more colours to offer
        palette[entry] = pixels[next->second];
        seen.insert(palette[entry]);
    }
}

}  // namespace

QImage QuantizeToPalette(const QImage& picture, int colours) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) pixels.push_back({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
    }

    std::vector<Rgb> palette = MedianCut(pixels, colours);
    Refine(pixels, palette, 4);
    ReseedIdleEntries(pixels, palette);
    // Refining again lets the reseeded entries gather their nearby pixels, and the second reseed
    // replaces any entry this left idle or duplicated.
    Refine(pixels, palette, 2);
    ReseedIdleEntries(pixels, palette);
    // A picture with fewer colours than entries: fill the table with greys
    // that no pixel needs, so it always has the promised number of entries.
    for (int g = 0; static_cast<int>(palette.size()) < colours; g += 37) palette.push_back({g % 256, g % 256, g % 256});
    // Orders the entries by red, then green, then blue. The index image is built after this, so
    // its indices refer to the sorted table.
    std::sort(palette.begin(), palette.end());

    QImage out(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const Rgb& c : palette) table.append(qRgb(c[0], c[1], c[2]));
    out.setColorTable(table);

    // Serpentine Floyd-Steinberg; errors are kept in two rows of floats.
    std::vector<std::array<float, 3>> current(static_cast<std::size_t>(w) + 2, {0, 0, 0});
    std::vector<std::array<float, 3>> next(current.size(), {0, 0, 0});
    for (int y = 0; y < h; ++y) {
        // Even rows run left to right and odd rows right to left, and ahead and behind swap with
        // the direction.
        const bool leftToRight = (y % 2) == 0;
        uchar* outLine = out.scanLine(y);
        for (int step = 0; step < w; ++step) {
            const int x = leftToRight ? step : w - 1 - step;
            const std::size_t at = static_cast<std::size_t>(x) + 1;
            const std::size_t ahead = leftToRight ? at + 1 : at - 1;
            const std::size_t behind = leftToRight ? at - 1 : at + 1;
            const Rgb& src =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            Rgb want;
            for (int c = 0; c < 3; ++c)
                want[c] = std::clamp(static_cast<int>(std::lround(src[c] + current[at][c])), 0, 255);
            const int index = Nearest(palette, want);
            outLine[x] = static_cast<uchar>(index);
            const Rgb& got = palette[static_cast<std::size_t>(index)];
            for (int c = 0; c < 3; ++c) {
                // A little less than the whole error, so flat areas stay calm.
                const float e = 0.85f * static_cast<float>(want[c] - got[c]);
                // The shares are 7, 3, 5 and 1 sixteenths. An error of 16 gives e = 13.6, which
                // sends 5.95 ahead, 2.55 behind on the next row, 4.25 below and 0.85 ahead on the
                // next row.
                current[ahead][c] += e * 7.0f / 16.0f;
                next[behind][c] += e * 3.0f / 16.0f;
                next[at][c] += e * 5.0f / 16.0f;
                next[ahead][c] += e * 1.0f / 16.0f;
            }
        }
        // The next row's errors become current, and the spent row is zeroed and reused as next.
        current.swap(next);
        std::fill(next.begin(), next.end(), std::array<float, 3>{0, 0, 0});
    }
    return out;
}

}  // namespace zantera::art
