// Checks a whole story folder: "Sinario00.txt" and every scenario file that
// play reaches from it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "programs/lint/diagnostics.h"
#include "programs/lint/story_source.h"

namespace zantera::lint {

struct LintOptions {
    // The warnings whose game goes black or shows commands as text become
    // errors, with the reason added to their message.
    bool strict = false;
    // Scenario files to read from here instead of the disk, by their names
    // in the story's folder (code page 932 bytes): an editor's unsaved text.
    const std::map<std::string, std::string>* unsaved = nullptr;
    // The folder holds sources for zantera-build: a scenario file in UTF-8
    // is read as zantera-build converts it (code page 932, CR LF), and each
    // character the code page cannot hold is an error.
    bool utf8Sources = false;
};

struct LintResult {
    std::vector<Diagnostic> diagnostics;  // in file order, then by line
    std::size_t filesRead = 0;
    bool HasErrors() const;
    bool HasWarnings() const;
};

LintResult LintStory(const std::string& gameDir, const LintOptions& options = {});
// The same for a story in another source (an archive).
LintResult LintStory(std::shared_ptr<const StorySource> source, const LintOptions& options = {});

}  // namespace zantera::lint
