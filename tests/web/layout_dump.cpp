// Prints the window's layout as the compiled program has it, for
// tests/web/layout_agrees.py to hold the page's generated layout against.
#include <QApplication>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "progress/snapshot_file.h"
#include "screen/error_box.h"
#include "screen/game_layout.h"
#include "screen/slot_screen.h"

namespace layout = zantera::layout;

// Writes one JSON object to standard output: the window and save-screen numbers first, then a
// "rects" object and a "fonts" object, each built by hand with printf.
int main(int argc, char** argv) {
    // The save screen's tile as the window makes it: its size gives the
    // tile's width and padding, which the screen keeps to itself.
    QApplication app(argc, argv);
    // The tile is built with an empty summary only so its sizeHint can be read, and that needs the
    // QApplication above to exist first.
    const zantera::SlotTile tile(1, zantera::SlotSummary{}, nullptr);
    const QSize tileSize = tile.sizeHint();
    // The padding is derived as half the tile height left over around the picture: a tile 100 high
    // with an 80-high picture gives 10.
    std::printf(
        "{\"clientWidth\": %d, \"clientHeight\": %d, \"commandRowHeight\": %d, \"portraitCount\": %d, "
        "\"portraitWidth\": %d, \"portraitHeight\": %d, \"gameTitle\": \"%s\", \"sceneWidth\": %d, \"sceneHeight\": "
        "%d, "
        "\"slotScreen\": {\"columns\": %d, \"pictureWidth\": %d, \"pictureHeight\": %d, \"tileWidth\": %d, "
        "\"padding\": %d}, \"rects\": {",
        layout::kClientWidth, layout::kClientHeight, layout::kCommandRowHeight, zantera::kPortraitCount,
        zantera::kPortraitWidth, zantera::kPortraitHeight, QString::fromUtf16(zantera::kGameTitle).toUtf8().constData(),
        zantera::kSceneWidth, zantera::kSceneHeight, zantera::SlotScreen::kColumns, zantera::SlotTile::kPictureWidth,
        zantera::SlotTile::kPictureHeight, tileSize.width(),
        (tileSize.height() - zantera::SlotTile::kPictureHeight) / 2);
    // The order of this array is the order of the keys in the output.
    const std::pair<const char*, QRect> rects[] = {
        {"Image1", layout::kImage1}, {"Label1", layout::kLabel1},     {"Label2", layout::kLabel2},
        {"Label3", layout::kLabel3}, {"Image2", layout::kImage2},     {"Label4", layout::kLabel4},
        {"Image3", layout::kImage3}, {"ListBox1", layout::kListBox1},
    };
    // The separator starts empty so the first entry has no leading comma; every later entry is
    // preceded by ", ".
    const char* comma = "";
    for (const auto& [name, r] : rects) {
        std::printf("%s\"%s\": {\"x\": %d, \"y\": %d, \"width\": %d, \"height\": %d}", comma, name, r.x(), r.y(),
                    r.width(), r.height());
        comma = ", ";
    }
    std::printf("}, \"fonts\": {");
    const std::pair<const char*, QFont> fonts[] = {
        {"Form", layout::FormFont()},           {"Message", layout::MessageFont()},
        {"Title", layout::TitleFont()},         {"Label3", layout::Label3Font()},
        {"StaffRoll", layout::StaffRollFont()}, {"CommandRow", layout::CommandRowFont()},
    };
    // Reset, so the first font entry again has no leading comma.
    comma = "";
    for (const auto& [name, f] : fonts) {
        // pixelSize is -1 for a font whose size Qt holds in points.
        std::printf("%s\"%s\": {\"pitch\": \"%s\", \"pixelSize\": %d, \"bold\": %s}", comma, name,
                    f.fixedPitch() ? "fixed" : "proportional", f.pixelSize(), f.bold() ? "true" : "false");
        comma = ", ";
    }
    // Closes the fonts object and then the outer object.
    std::printf("}}\n");
    return 0;
}
