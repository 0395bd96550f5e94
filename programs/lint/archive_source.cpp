#include "programs/lint/archive_source.h"

#include <algorithm>
#include <string>
#include <utility>

#include "archive/story_archive.h"
#include "base/cp932.h"

namespace zantera::lint {

namespace {

class Archive final : public StorySource {
public:
    explicit Archive(std::shared_ptr<StoryArchive> archive) : archive_(std::move(archive)) {}

    ResolvedName Resolve(std::string_view written) const override {
        ResolvedName resolved;
        resolved.path = std::string(written);
        const std::optional<std::string> entry = archive_->Find(written);
        if (!entry) return resolved;
        // Written exactly as the entry is named, with "/" or "\" between
        // folders; else found as Windows finds names.
        std::string slashed(written);
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        resolved.match = *entry == slashed ? NameMatch::Exact : NameMatch::Folded;
        if (resolved.match == NameMatch::Folded) resolved.found = *entry;
        return resolved;
    }
    PlainFile Open(std::string_view written, const FileRole& role) const override {
        return archive_->Open(written, role);
    }
    // The archive offers no near names: a missing name is told as missing.
    std::string MissingHint(std::string_view) const override { return {}; }
    std::vector<std::string> TopNames(std::size_t) const override { return {}; }

private:
    std::shared_ptr<StoryArchive> archive_;
};

}  // namespace

std::optional<ArchivedSource> ArchiveArgument(const std::string& argument) {
    std::string path, folder;
    if (!IsArchiveArgument(argument, path, folder)) return std::nullopt;
    // Listed and checked only: unlike the game, the linter keeps no progress
    // for the story, so nothing is written anywhere.
    std::shared_ptr<StoryArchive> archive = StoryArchive::Open(path, folder);
    std::string shownAs = path + ":";
    if (!archive->Folder().empty()) {
        std::string inside = Cp932ToUtf8(archive->Folder());
        std::replace(inside.begin(), inside.end(), '\\', '/');
        shownAs += inside;
    }
    return ArchivedSource{std::make_shared<Archive>(std::move(archive)), std::move(shownAs)};
}

}  // namespace zantera::lint
