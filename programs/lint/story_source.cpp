/*
 * Two StorySource implementations sit behind the factory functions. Folder reads a story's folder
 * on disk through ResolveName and MissingNameHint. Played goes through CurrentStoryFiles, so names
 * are found as the running game finds them. Callers hold either one as a shared const StorySource,
 * and neither keeps any state beyond the folder path.
 */
#include "programs/lint/story_source.h"

#include <algorithm>
#include <filesystem>

#include "base/file_limits.h"
#include "base/story_files.h"

namespace zantera::lint {

namespace {

namespace fs = std::filesystem;

class Folder final : public StorySource {
public:
    explicit Folder(std::string folder) : folder_(std::move(folder)) {}
    ResolvedName Resolve(std::string_view written) const override { return ResolveName(written, folder_); }
    PlainFile Open(std::string_view written, const FileRole& role) const override {
        return PlainFile(ResolveName(written, folder_).path, role);
    }
    std::string MissingHint(std::string_view written) const override { return MissingNameHint(written, folder_); }
    std::vector<std::string> TopNames(std::size_t limit) const override {
        std::vector<std::string> names;
        std::error_code ec;
        // An empty folder stands for the current directory. An error opening or stepping the
        // iterator ends the listing with the names gathered so far.
        for (fs::directory_iterator it(folder_.empty() ? "." : folder_, ec), end; !ec && it != end; it.increment(ec)) {
            names.push_back(it->path().filename().string());
            // Stopping one name past the limit tells the caller there are more than `limit`
            // without listing the whole folder.
            if (names.size() > limit) break;
        }
        return names;
    }

private:
    std::string folder_;
};

// The game's own way in: a name is there when the source opens it.
class Played final : public StorySource {
public:
    // Opening the file is the test. A name counts as exact when it opens, or when the open fails
    // for any cause but Missing, because then the entry is there but unreadable. Otherwise match
    // keeps its default value.
    ResolvedName Resolve(std::string_view written) const override {
        ResolvedName resolved;
        resolved.path = std::string(written);
        try {
            (void)CurrentStoryFiles().Open(resolved.path, kScenarioFileRole);
            resolved.match = NameMatch::Exact;
        } catch (const FileError& error) {
            if (error.WhatCause() != FileError::Cause::Missing) resolved.match = NameMatch::Exact;
        }
        return resolved;
    }
    PlainFile Open(std::string_view written, const FileRole& role) const override {
        return CurrentStoryFiles().Open(std::string(written), role);
    }
    // Played has no folder to list or take hints from, so both answers are empty.
    std::string MissingHint(std::string_view) const override { return {}; }
    std::vector<std::string> TopNames(std::size_t) const override { return {}; }
};

}  // namespace

std::shared_ptr<const StorySource> FolderSource(const std::string& folder) {
    // "." is stored as "", so both spellings of the current folder give one value.
    return std::make_shared<Folder>(folder == "." ? std::string() : folder);
}

std::shared_ptr<const StorySource> PlayedStorySource() { return std::make_shared<Played>(); }

}  // namespace zantera::lint
