// The game's fixed sizes and capacities, each in one place.
//
// The core, the picture layer, the snapshot format, the linter and the
// window all take them from here: a story written for one of them holds for
// all. The capacities bound what a scenario may hold; the sizes are what the
// player sees.
#pragma once

#include <cstddef>

namespace zantera {

// ---- the story's tables
inline constexpr std::size_t kFlagCount = 100;       // flags 0 to 99
inline constexpr std::size_t kTagCapacity = 600;     // @TAG labels in one file
inline constexpr std::size_t kSubCapacity = 500;     // @SUB labels in one file
inline constexpr std::size_t kReturnCapacity = 500;  // sub calls pending at once
inline constexpr std::size_t kChoiceCapacity = 600;  // rows of one command list
inline constexpr std::size_t kItemCapacity = 100;    // entries of the item table

// ---- pictures
// A scene, one cell of a picture sheet, and the scene picture on screen.
inline constexpr int kSceneWidth = 440;
inline constexpr int kSceneHeight = 280;
// A sheet holds three rows of three cells, numbered 0 to 8 row by row.
inline constexpr int kSheetColumns = 3;
inline constexpr int kSheetRows = 3;
inline constexpr int kSheetCells = kSheetColumns * kSheetRows;
// The built-in portraits, numbered 0 to 23, and the size of each.
inline constexpr int kPortraitCount = 24;
inline constexpr int kPortraitWidth = 160;
inline constexpr int kPortraitHeight = 170;

// ---- the window
inline constexpr int kClientWidth = 632;
inline constexpr int kClientHeight = 426;
// The message area: its lines break at its width, and what reaches below its
// height is cut off.
inline constexpr int kMessageAreaWidth = 450;
inline constexpr int kMessageAreaHeight = 139;

}  // namespace zantera
