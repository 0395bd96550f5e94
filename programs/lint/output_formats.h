// The linter's findings written for people and for machines: the plain form
// (FILE:LINE: severity: message), the compilers' form with column and rule,
// one JSON document, and SARIF 2.1.0 for code-scanning services.
#pragma once

#include <string>
#include <string_view>

#include "programs/lint/lint.h"

namespace zantera::lint {

enum class OutputFormat { Plain, Gcc, Json, Sarif };

// The format a --format value names, if any.
std::optional<OutputFormat> FormatNamed(std::string_view name);

// Everything written to standard output for the result. Names are printed
// under dirPrefix ("" or a folder ending in '/'), as an editor started in
// the same place opens them.
std::string WriteFindings(const LintResult& result, OutputFormat format, const std::string& dirPrefix);

// "FILE:LINE:COLUMN: severity: message [rule]"; "FILE: severity: ..." for a
// finding about the file as a whole.
std::string FormatGcc(const Diagnostic& d, const std::string& dirPrefix);

}  // namespace zantera::lint
