// A NUL byte: the game's loader stops reading the file there, so every line
// after it, and the rest of its own line, is as if never written.
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

void CheckNulByte(const ScenarioFile& file, Report& report) {
    if (!file.nul) return;
    const std::size_t n = file.nul->bytesAfter;
    report.Warning(Rule::NulByte, file.name, file.nul->line + 1,
                   "the file ends here at a NUL byte; " + std::to_string(n) + " more byte" +
                       (n == 1 ? " is" : "s are") + " never read");
}

}  // namespace zantera::lint
