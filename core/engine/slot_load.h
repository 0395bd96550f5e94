// Loading a snapshot slot into the running story: the window's and the
// runner's "load slot N", worded alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/story.h"

namespace zantera {

// Reads slot `slot` of dataDirectory whole, then puts it in place of the
// running game (Story::RestoreSnapshot), and returns its warnings. Every
// error names the slot and its file, including those of putting it in place
// (a scenario or sheet file gone since the save); then nothing has changed.
std::vector<std::string> LoadSlot(Story& story, const std::string& dataDirectory, int slot, std::string_view storyId);

}  // namespace zantera
