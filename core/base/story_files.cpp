/*
 * Opens story files from the current directory through ResolveName and PlainFile, and holds the
 * process-wide source CurrentStoryFiles returns.
 */
#include "base/story_files.h"

#include <utility>

#include "base/name_resolver.h"

namespace zantera {

PlainFile FolderStoryFiles::Open(const std::string& written, const FileRole& role) const {
    const ResolvedName resolved = ResolveName(written);
    try {
        return PlainFile(resolved.path, role);
    } catch (const FileError& e) {
        // Only when the search found nothing and open failed as missing is the hint added; any
        // other error is rethrown unchanged.
        if (resolved.match != NameMatch::Missing || e.WhatCause() != FileError::Cause::Missing) throw;
        // The error names the file as written; say what the search found.
        throw FileError(e.what() + MissingNameHint(written), e.WhatCause(), e.Reason());
    }
}

std::string FolderStoryFiles::PathOf(const std::string& written) const { return ResolveName(written).path; }

namespace {
std::unique_ptr<StoryFiles>& Current() {
    // A function-local static, created with the folder source on first use.
    static std::unique_ptr<StoryFiles> files = std::make_unique<FolderStoryFiles>();
    return files;
}
}  // namespace

const StoryFiles& CurrentStoryFiles() { return *Current(); }

void UseStoryFiles(std::unique_ptr<StoryFiles> files) {
    // A null source puts the folder source back.
    Current() = files ? std::move(files) : std::make_unique<FolderStoryFiles>();
}

}  // namespace zantera
