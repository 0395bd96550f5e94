// The game screen's elements: where each lies in the client area and the
// font it draws with. The window is built from these, and the linter lays a
// story's text out with the very same ones, so what it calls cut off is what
// the player would see cut off.
#pragma once

#include <QFont>
#include <QRect>

#include "base/game_sizes.h"

namespace zantera::layout {

inline constexpr int kClientWidth = zantera::kClientWidth;
inline constexpr int kClientHeight = zantera::kClientHeight;

inline constexpr QRect kImage1{8, 6, kSceneWidth, kSceneHeight};
inline constexpr QRect kLabel1{175, 280, kMessageAreaWidth, kMessageAreaHeight};
inline constexpr QRect kLabel2{456, 8, 169, 25};
inline constexpr QRect kLabel3{16, 176, 425, 41};
inline constexpr QRect kImage2{8, 256, kPortraitWidth, kPortraitHeight};
inline constexpr QRect kLabel4{0, 0, kClientWidth, kClientHeight};
inline constexpr QRect kImage3{0, 0, kClientWidth, kClientHeight};
inline constexpr QRect kListBox1{456, 40, 169, 233};
inline constexpr int kCommandRowHeight = 19;

// The window's own font, which the menu and the boxes inherit.
QFont FormFont();
// Label1, the message text.
QFont MessageFont();
// Label2, the command list's title.
QFont TitleFont();
// Label3.
QFont Label3Font();
// Label4, the staff roll.
QFont StaffRollFont();
// ListBox1's rows.
QFont CommandRowFont();

}  // namespace zantera::layout
