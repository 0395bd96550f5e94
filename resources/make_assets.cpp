// Draws the game's built-in pictures and writes them beside this file:
//   title.bmp      the title screen, 632 x 426, 8 bits per pixel, 255 colours
//   portraits.bmp  the 24 portraits, 160 x 170 each, four to a row, 16-bit 5-5-5
//   ose01.cur      the click pointer, 32 x 32 monochrome, hot spot at the top left
//   icon.png       the application icon, 256 x 256
// Everything is drawn from code with fixed seeds, so a run reproduces the
// committed files byte for byte on the same Qt and fonts. The build never
// runs this; run it by hand after changing the drawings:
//   ninja -C <build> zantera-make-assets && <build>/resources/zantera-make-assets [outdir [previewdir]]
// previewdir, when given, receives PNG copies for looking at.
#include "generator/bitmap_files.h"
#include "generator/palette.h"
#include "generator/pointer_art.h"
#include "generator/portrait_art.h"
#include "generator/title_art.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

using namespace zantera::art;

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZANTERA_RESOURCES_DIR);
    const QString previewDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    try {
        if (!QFontDatabase::families().contains(QStringLiteral("IPAGothic")))
            throw std::runtime_error("the IPAGothic font is missing (package fonts-ipafont-gothic)");
        QDir().mkpath(outDir);
        if (!previewDir.isEmpty()) QDir().mkpath(previewDir);
        auto preview = [&](const QImage& image, const char* name) {
            if (!previewDir.isEmpty() && !image.save(previewDir + QLatin1Char('/') + QLatin1String(name)))
                throw std::runtime_error(std::string("cannot write preview ") + name);
        };

        const QImage title = QuantizeToPalette(PaintTitle(), 255);
        WriteFile(outDir + QStringLiteral("/title.bmp"), IndexedBmp(title));
        preview(title, "title.png");

        const QImage strip = PaintPortraitStrip();
        WriteFile(outDir + QStringLiteral("/portraits.bmp"), Rgb555Bmp(strip));
        preview(strip, "portraits.png");

        const PointerArt pointer = DrawPointer();
        WriteFile(outDir + QStringLiteral("/ose01.cur"), MonochromeCursor(pointer.ink, pointer.opaque, QPoint(0, 0)));
        if (!previewDir.isEmpty()) {
            QImage look(32, 32, QImage::Format_ARGB32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    look.setPixel(x, y,
                                  pointer.ink.pixelColor(x, y).value()      ? qRgb(0, 0, 0)
                                  : pointer.opaque.pixelColor(x, y).value() ? qRgb(255, 255, 255)
                                                                            : qRgb(96, 160, 96));
            preview(look.scaled(256, 256), "ose01.png");
        }

        const QImage icon = PaintIcon(256);
        if (!icon.save(outDir + QStringLiteral("/icon.png"))) throw std::runtime_error("cannot write icon.png");
        preview(icon, "icon.png");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zantera-make-assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
