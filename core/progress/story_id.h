// How saves know the story they belong to. Each id is "<name>-<12 hex
// digits>", readable in a file manager as the name of the story's data
// folder:
//
// - a story played from its folder: the folder's name and a hash of its
//   absolute path, one name per story folder on this machine (StoryId);
// - a story played from an archive, and a story played in the browser page:
//   the archive's (or page's) name and 12 hex digits of the digest of its
//   first scenario file (ContentStoryId), so that the same story is known
//   by the same digits wherever it is played.
//
// A save names its story by id. It belongs to a story whose id is the same,
// or whose digits are the same (SameStory): the story's own content, not its
// name, proves it is the same story, so saves carried between the page and
// the desktop game load whatever either calls the story.
#pragma once

#include <string>
#include <string_view>

namespace zantera {

// The id of a story played from storyDirectory (its folder's name and a
// hash of its absolute path).
std::string StoryId(const std::string& storyDirectory);

// "<name>-<12 hex digits of the digest of firstScenario>"; name is made safe
// as one folder name (no '/', no control characters, never empty, "." or
// "..").
std::string ContentStoryId(std::string_view name, std::string_view firstScenario);

// The name part of an id: what comes before its last "-".
std::string_view StoryIdName(std::string_view storyId);

// Whether a save that names savedId belongs to the story known as storyId:
// the same id, or ids whose 12 hex digits are the same.
bool SameStory(std::string_view savedId, std::string_view storyId);

}  // namespace zantera
