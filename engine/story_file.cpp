/*
 * Opens a story file at its resolved path, adding the near-name hint only when the name resolved
 * to nothing and the file is missing.
 */
#include "engine/story_file.h"

namespace zantera {

PlainFile OpenStoryFile(const ResolvedName& resolved, const std::string& written, const FileRole& role) {
    try {
        return PlainFile(resolved.path, role);
    } catch (const FileError& e) {
        if (resolved.match != NameMatch::Missing || e.WhatCause() != FileError::Cause::Missing) throw;
        throw FileError(e.what() + MissingNameHint(written), e.WhatCause(), e.Reason());
    }
}

}  // namespace zantera
