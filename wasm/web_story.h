// What the page's engine files share of the story the page plays
// (wasm/web_story.cpp owns it).
#pragma once

#include <cstdint>

#include "engine/story.h"

namespace zantera::web {

// The story, once zantera_web_open made it.
Story& PageStory();

// A message the player went on from with a left press: read from now on
// (wasm/web_saves.cpp keeps the record).
void MarkRead(std::uint64_t digest, std::int32_t line);

}  // namespace zantera::web
