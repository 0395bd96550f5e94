// A picture file's bytes and its kind, as the scenario names it, with the
// errors the player sees for a file that cannot be read. No decoder here, so
// the native build and the browser build read pictures alike.
#pragma once

#include <string>

#include "media/picture_kind.h"

namespace zantera {

// The kind the name promises by its extension (.bmp, .dib, .png, .jpg,
// .jpeg, .gif, in any letter case; blanks after it do not count). Throws
// ScenarioError naming the file for any other name.
PictureKind PictureKindOf(const std::string& fileName);

// The whole file, opened as the scenario names it (base/story_files.h).
// Throws naming the file when it is missing, unreadable, no plain file or
// larger than a picture may be.
std::string ReadPictureBytes(const std::string& fileName);

}  // namespace zantera
