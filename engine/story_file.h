// Opening a file a story names: found as the game finds names (letter case,
// "\" between folders, the name's encoding), read as PlainFile reads, and
// named in errors as the story writes it.
#pragma once

#include <string>

#include "base/name_resolver.h"
#include "base/plain_file.h"

namespace zantera {

// Opens resolved.path for the name written; a name that resolved to nothing
// fails naming it, with the near names that exist.
PlainFile OpenStoryFile(const ResolvedName& resolved, const std::string& written, const FileRole& role);

}  // namespace zantera
