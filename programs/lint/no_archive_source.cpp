// The browser build has no archive library: no argument names an archive.
#include "programs/lint/archive_source.h"

namespace zantera::lint {

std::optional<ArchivedSource> ArchiveArgument(const std::string&) { return std::nullopt; }

}  // namespace zantera::lint
