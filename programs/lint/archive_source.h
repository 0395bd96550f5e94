// A story inside an archive (STORY.zip[:FOLDER]) as the linter reads it:
// its files unpacked into memory on demand, found by the archive's own
// rules, nothing written to disk. Where the archive library is not built
// (the browser build), no argument names an archive.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "programs/lint/story_source.h"

namespace zantera::lint {

struct ArchivedSource {
    std::shared_ptr<const StorySource> source;
    // What stands before a file's name in a message: "STORY.zip:FOLDER/",
    // or "STORY.zip:" for a story at the archive's top.
    std::string shownAs;
};

// Nothing when the argument names no archive (by its extension, before any
// ":FOLDER"). Throws ScenarioError naming the archive when it cannot be
// read, breaks the archive rules, or holds no story or several and
// ":FOLDER" picks none (the message lists them).
std::optional<ArchivedSource> ArchiveArgument(const std::string& argument);

}  // namespace zantera::lint
