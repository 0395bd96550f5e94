// A game begun at a label (the author's --start-at), made to look as play
// leaves it there: the scene, portrait, music and item table that the lines
// before the label set, on the path the linter follows (the file's walk
// from where play enters it, and before that the file whose @NXT entered
// it). The window and the runner both start this way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/start_setting.h"
#include "programs/lint/story_model.h"

namespace zantera::lint {

// What the lines before `line` (from 0) of the scenario file `file` (as the
// story names it) leave in place. A file play never reaches gets what its
// own lines above the place set.
StartSetting ReplayBefore(const StoryModel& story, const std::string& file, std::size_t line);

// The setting for --start-at FILE:LABEL (LABEL empty: the file's first
// line) with the author's --flag and --item arguments, code page 932 bytes:
// what the lines before the label leave in place, then the flags (each
// "N", "N=0", "N=1", or a name an "@REM flag N: NAME" line gives, with or
// without "=0"/"=1") and the items held. Throws ScenarioError for a flag
// argument that names no flag; items and labels are checked by the start.
StartSetting StartSettingFor(const StoryModel& story, const std::string& file, const std::string& label,
                             const std::vector<std::string>& flagArguments, const std::vector<std::string>& items);

}  // namespace zantera::lint
