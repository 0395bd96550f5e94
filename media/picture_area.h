// The game's pictures: the scene picture (Image1), the picture sheet (Sheet)
// and the portrait (Image2), decoded and drawn the same way for the window
// and for the headless runner.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

#include "engine/host.h"

namespace zantera {

// Reads and decodes a picture file named by scenario bytes (opened byte for
// byte, relative to the current directory). The decoder is chosen by the
// file name's extension (.bmp, .png, .jpg/.jpeg, .gif); a bitmap is checked
// against its own header first, and every picture is decoded onto black, so
// whatever loads draws the same pixels every time. Throws ScenarioError
// naming the file when it is missing, unreadable, of no known kind or broken.
QImage LoadPictureFile(const std::string& fileName);
// The same for a picture sheet, which is always a bitmap (BMP) file.
QImage LoadBitmapFile(const std::string& fileName);
// Decodes bitmap (BMP) bytes already in memory, such as the built-in
// portrait strip, by the same rules; nameForErrors is quoted in the error.
QImage DecodeBitmap(const QByteArray& bytes, const std::string& nameForErrors);

// Every picture these functions return is Format_RGB32 and opaque: pixels
// the file leaves out or makes transparent are black, as on the window.

class PictureArea {
public:
    // portraitStrip: the 24 built-in portraits, 160 x 170 each, four to a
    // row of a strip 640 pixels wide.
    explicit PictureArea(QImage portraitStrip);

    // @BGS: the new picture replaces the old one only once it has loaded.
    void LoadBackground(const std::string& fileName);
    // BeginGame: a new, empty sheet.
    void CreateSheet();
    // @BL1
    void LoadSheet(const std::string& fileName);
    // @BG1: copies the 440 x 280 block at (x, y) of the sheet to the top left
    // of the scene picture (a blank 440 x 280 one when there is none). Parts
    // outside the sheet copy black.
    void CopySheetCell(int x, int y);
    // @BG1 by the cell's number: cells lie three to a row, each the size of
    // the scene (base/game_sizes.h).
    void ShowSheetCell(int cell);
    // Draws portrait n (0 to 23); other numbers draw nothing. Returns whether
    // it drew.
    bool ShowPortrait(int n);

    // For snapshots: the scene as the area shows it (its top-left 440 x
    // 280 at most: the rest is never seen and no cell reaches it), and back.
    std::optional<ScenePixels> CaptureScene() const;
    void RestoreScene(const std::optional<ScenePixels>& scene);
    // The portrait area without a picture, as at start-up.
    void ClearPortrait() { portrait_.reset(); }
    // Portrait n drawn on its own, for looking back at earlier messages;
    // a blank one for numbers outside 0 to 23.
    QImage PortraitPicture(int n) const;

    // Null while the area holds no picture.
    const QImage* Scene() const { return scene_ ? &*scene_ : nullptr; }
    const QImage* Portrait() const { return portrait_ ? &*portrait_ : nullptr; }
    const QImage& Sheet() const { return sheet_; }

private:
    QImage strip_;
    std::optional<QImage> scene_;
    std::optional<QImage> portrait_;
    QImage sheet_;
};

}  // namespace zantera
