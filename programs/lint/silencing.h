// "@REM zantera-lint:" lines: the author's way to silence a finding the
// story means, in a line the game passes over.
//
//   @REM zantera-lint: ignore RULE[,RULE...]       the next line that is no
//                                                  @REM line (a block's
//                                                  opener: the whole block)
//   @REM zantera-lint: ignore-file RULE[,RULE...]  the whole file
#pragma once

#include "programs/lint/diagnostics.h"
#include "programs/lint/story_model.h"

namespace zantera::lint {

// The file's silencing lines; a line the linter cannot read is reported.
Silenced ReadSilencing(const ScenarioFile& file, Report& report);

}  // namespace zantera::lint
