// Snapshot slots: ten per story, each one file slot-N.zsav in the story's
// data folder (the folder StoryDataDirectory names), apart from the story's
// own progress file, which they never touch.
//
// The file, all numbers little-endian:
//
//   "ZSAV"  u32 version (1)
//   str story id   i64 saved at (seconds since 1970)   str caption
//   str scenario file name   u64 digest of its lines
//   i32 CurrentLine   u8 ClickReceived   u8 ChoiceMade   i32 the wait's line
//   100 x u8 flags (0 or 1)
//   u32 n (<= 500), n x i32: the pending calls, oldest first
//   u32 n (<= 600), i32 the @CMD line, n x str: the choices' targets
//   100 items and the selected item, each 4 x str
//   u8 screen (1 black, 2 game, 3 staff roll)   u8 MENU01 shown
//   str message   str title   u8 title enabled   u32 n (<= 600), n x str rows
//   u8 list enabled   u8 portrait shown   i32 portrait (-1 to 23)
//   str sheet   str music   u8 music plays   str staff-roll text
//   u32 n (<= 200), n x (str text, i32 portrait): the message history
//   u8 scene picture (0 or 1); if 1: u32 width (1 to 440), u32 height
//     (1 to 280), width x height x 3 bytes red, green, blue, row by row
//   u64 digest of every byte before it
//
// A str is a u32 length and that many bytes (code page 932, as the story
// has them). A file is refused whole, with a message naming it, when
// anything in it does not hold: nothing is half-read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progress/snapshot.h"

namespace zantera {

inline constexpr std::uint32_t kSnapshotVersion = 1;
inline constexpr int kSlotCount = 10;  // slots 1 to 10
// The quick slot (quick save and quick load), a slot of its own beside them.
inline constexpr int kQuickSlot = 0;
// The largest slot file written or read: far above any real snapshot (about
// half a megabyte), so a bigger file is not one of ours and is not read
// into memory; a snapshot that would be bigger is refused before it is
// written, and the slot keeps what it held.
inline constexpr std::uint64_t kMaxSnapshotBytes = std::uint64_t{64} << 20;

std::string EncodeSnapshot(const Snapshot& snapshot);
// Throws ScenarioError saying what is wrong; storyId: the story reading it.
Snapshot DecodeSnapshot(std::string_view bytes, std::string_view storyId);

// dataDirectory/slot-N.zsav
std::string SlotPath(const std::string& dataDirectory, int slot);

// Replaces the slot whole: a temporary file of its own beside it, created
// afresh (never through a link or a pipe planted under its name), flushed to
// disk, renamed over the slot. Games saving into one data folder at once
// take turns (a lock on "slots.lock" there), so each save is whole and in
// its own slot; a writer killed at any moment leaves the earlier slot as it
// was and at most one temporary file, which the next save clears. Creates
// the folder. Throws ScenarioError naming the file, and then the slot is as
// it was: also when the snapshot would be larger than kMaxSnapshotBytes.
void WriteSlot(const std::string& dataDirectory, int slot, const Snapshot& snapshot);
// Throws ScenarioError naming the file when it is missing, unreadable,
// damaged, of another version or of another story.
Snapshot ReadSlot(const std::string& dataDirectory, int slot, std::string_view storyId);

// What the slot screen shows of a slot. The whole file is read and checked
// as a load would check it (only a slot that would load is offered for
// loading), so the caption is made afresh from what the slot holds, also for
// slots written when the caption in the header said less.
struct SlotSummary {
    bool present = false;  // the file exists
    bool readable = false;
    std::string problem;  // why it cannot be loaded, when present and not readable
    std::int64_t savedAt = 0;
    std::string caption;       // code page 932: Snapshot::Caption()
    std::string scenarioName;  // the chapter's scenario file, as the story named it
    std::optional<ScenePixels> scene;
};
SlotSummary PeekSlot(const std::string& dataDirectory, int slot, std::string_view storyId);

}  // namespace zantera
