// Checks a whole story folder: "Sinario00.txt" and every scenario file that
// play reaches from it.
#pragma once

#include <string>
#include <vector>

#include "tools/lint/diagnostics.h"

namespace zantera::lint {

struct LintResult {
    std::vector<Diagnostic> diagnostics;  // in file order, then by line
    std::size_t filesRead = 0;
    bool HasErrors() const;
};

LintResult LintStory(const std::string& gameDir);

}  // namespace zantera::lint
