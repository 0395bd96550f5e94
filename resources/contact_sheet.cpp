#include "resources/contact_sheet.h"

#include <array>

#include "base/game_sizes.h"

namespace zantera {

namespace {

constexpr int kStripColumns = 4;
constexpr int kContactColumns = 6;  // portraits to a row of the contact sheet
constexpr int kMargin = 8;
constexpr int kCaption = 26;  // the number's band under each portrait
constexpr int kScale = 3;     // pixels of the sheet per pixel of a digit

// Digits drawn from a 3 x 5 pattern of our own, so the sheet is the same
// wherever it is made, whatever fonts are installed. A row's bits read from
// the left, the high bit first.
constexpr std::array<std::array<unsigned, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 2, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

void DrawNumber(QImage& sheet, int number, int centreX, int top) {
    const std::string text = std::to_string(number);
    const int digitWidth = 3 * kScale;
    const int gap = kScale;
    const int width = static_cast<int>(text.size()) * (digitWidth + gap) - gap;
    int x = centreX - width / 2;
    for (const char c : text) {
        const auto& rows = kDigits[static_cast<std::size_t>(c - '0')];
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (((rows[static_cast<std::size_t>(row)] >> (2 - column)) & 1u) == 0) continue;
                for (int dy = 0; dy < kScale; ++dy) {
                    for (int dx = 0; dx < kScale; ++dx) {
                        sheet.setPixel(x + column * kScale + dx, top + row * kScale + dy, qRgb(255, 255, 255));
                    }
                }
            }
        }
        x += digitWidth + gap;
    }
}

}  // namespace

QImage PortraitContactSheet(const QImage& strip) {
    const int rows = kPortraitCount / kContactColumns;
    const int cellWidth = kPortraitWidth + kMargin;
    const int cellHeight = kPortraitHeight + kCaption + kMargin;
    QImage sheet(kMargin + kContactColumns * cellWidth, kMargin + rows * cellHeight, QImage::Format_RGB32);
    sheet.fill(qRgb(48, 48, 48));
    const QImage source = strip.convertToFormat(QImage::Format_RGB32);
    for (int n = 0; n < kPortraitCount; ++n) {
        const int left = kMargin + (n % kContactColumns) * cellWidth;
        const int top = kMargin + (n / kContactColumns) * cellHeight;
        const int fromX = (n % kStripColumns) * kPortraitWidth;
        const int fromY = (n / kStripColumns) * kPortraitHeight;
        for (int y = 0; y < kPortraitHeight; ++y) {
            for (int x = 0; x < kPortraitWidth; ++x)
                sheet.setPixel(left + x, top + y, source.pixel(fromX + x, fromY + y));
        }
        DrawNumber(sheet, n, left + kPortraitWidth / 2, top + kPortraitHeight + (kCaption - 5 * kScale) / 2);
    }
    return sheet;
}

}  // namespace zantera
