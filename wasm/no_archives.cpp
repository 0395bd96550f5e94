// The browser build has no libarchive: its runner reads stories from folders
// only. An archive named on its command line is taken for a folder and
// refused as one ("cannot enter the game folder"), so nothing below is
// reached; it stands in for the archive library's calls the runner makes.
#include "archive/archived_story.h"
#include "archive/story_archive.h"
#include "base/scenario_error.h"

namespace zantera {

namespace {

[[noreturn]] void NoArchives() { throw ScenarioError("zantera-run-wasm reads no archives: unpack the story first"); }

}  // namespace

bool IsArchiveArgument(const std::string&, std::string&, std::string&) { return false; }

ArchivedStory OpenArchivedStory(const std::string&, const std::string&) { NoArchives(); }

PlainFile ArchiveStoryFiles::Open(const std::string&, const FileRole&) const { NoArchives(); }

std::string ArchiveStoryFiles::PathOf(const std::string&) const { NoArchives(); }

}  // namespace zantera
