// Writes the contact sheet of the built-in portraits as a PNG file:
//   zantera-contact-sheet OUT.png
// The build runs it into <build>/docs/portraits.png; docs/portraits.png is
// the committed copy, which the assets tests hold to the built-in strip.
#include <cstdio>
#include <exception>

#include "media/picture_area.h"
#include "resources/assets.h"
#include "resources/contact_sheet.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zantera-contact-sheet OUT.png\n", stderr);
        return 2;
    }
    try {
        const QImage strip = zantera::DecodeBitmap(zantera::assets::PortraitStripBmp(), "the built-in portraits");
        if (!zantera::PortraitContactSheet(strip).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
            std::fprintf(stderr, "zantera-contact-sheet: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zantera-contact-sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
