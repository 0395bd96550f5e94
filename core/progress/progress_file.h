// The progress file "Zantel.ini": one key, [Game] Next, naming the scenario
// file at which Continue begins.
//
// A small reader and writer of our own: the value is Shift_JIS bytes and must
// come back byte for byte, and every other byte of the file must stay.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "progress/progress_place.h"

namespace zantera {

inline constexpr std::string_view kProgressFileName = "Zantel.ini";
// Where Start begins a game, and Continue when nothing is saved.
inline constexpr std::string_view kFirstScenario = "Sinario00.txt";

// The progress file in directory: the existing file the name "Zantel.ini"
// resolves to (any letter case), or directory/"Zantel.ini".
std::string ProgressFilePath(const std::string& directory);

// [Game] Next, or "Sinario00.txt" when the file, the section or the key is
// missing. A present empty value is "". A file that is there but cannot be
// read, is no plain file or is over 1 MiB is an error naming it (a
// ScenarioError), never taken for a missing one.
std::string ReadProgress(const std::string& directory);
// [Game] Next as the file holds it; nothing when the file, the section or
// the key is missing. Fails as ReadProgress does.
std::optional<std::string> SavedNext(const std::string& directory);

// Sets [Game] Next and keeps everything else. The file is replaced whole
// (written as "Zantel.ini.tmp" beside it, flushed, renamed over it), so a
// crash or a full disk leaves the earlier file as it was, and a writer
// killed at any moment leaves at most that one temporary file, which the
// next write clears. Throws ScenarioError naming the file when it cannot be
// written, and without writing anything when the file that is there cannot
// be read.
void WriteProgress(const std::string& directory, std::string_view next);

// The same for a story's place: read from its folder, or, while that holds
// no progress file, from the seed folder; the first write to a place that
// has a seed keeps the seed file's other keys, and creates the folder.
std::string ReadProgress(const ProgressPlace& place);
std::optional<std::string> SavedNext(const ProgressPlace& place);
void WriteProgress(const ProgressPlace& place, std::string_view next);
// Where Continue reads the progress file of a place.
std::string ProgressFileToRead(const ProgressPlace& place);

// The text transforms behind the two, on the file's bytes.
std::optional<std::string> IniValue(std::string_view ini, std::string_view section, std::string_view key);
std::string IniWithValue(std::string_view ini, std::string_view section, std::string_view key, std::string_view value);

}  // namespace zantera
