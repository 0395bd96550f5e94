/*
 * Turns a LintResult into the text written to standard output, in one of four forms: plain lines
 * from FormatDiagnostic, compiler-style lines, a single JSON document, or a SARIF 2.1.0 log.
 * WriteFindings picks the form. Every form shows a finding's file through ShownName under
 * dirPrefix. The JSON and SARIF writers build their text by concatenation, escaping strings with
 * JsonString and taking rule names from Describe.
 */
#include "programs/lint/output_formats.h"

#include <cstdio>

#include "base/cp932.h"
#include "base/json_string.h"

namespace zantera::lint {

namespace {

// Any severity other than Error is written as "warning".
const char* SeverityName(Severity s) { return s == Severity::Error ? "error" : "warning"; }

std::string Number(std::size_t n) { return std::to_string(n); }

// Line, column and length go out as the suggestion holds them; the replacement is converted from
// code page 932 to UTF-8 before escaping.
std::string FixJson(const Suggestion& fix) {
    return "{\"line\":" + Number(fix.line) + ",\"column\":" + Number(fix.characterColumn) +
           ",\"length\":" + Number(fix.characterLength) +
           ",\"replacement\":" + JsonString(Cp932ToUtf8(fix.replacement)) + "}";
}

// Errors are counted before anything is written because the totals come before the diagnostics
// array. Warnings are all the rest, so 5 diagnostics with 2 errors give "errors":2,"warnings":3;
// errors never exceeds the size, so the subtraction cannot wrap.
std::string Json(const LintResult& result, const std::string& dirPrefix) {
    std::size_t errors = 0;
    for (const Diagnostic& d : result.diagnostics) errors += d.severity == Severity::Error ? 1 : 0;
    std::string out = "{\"files\":" + Number(result.filesRead) + ",\"errors\":" + Number(errors) +
                      ",\"warnings\":" + Number(result.diagnostics.size() - errors) + ",\"diagnostics\":[";
    bool first = true;
    for (const Diagnostic& d : result.diagnostics) {
        // Each diagnostic starts on its own line, with a comma before every one but the first. An
        // empty list still yields a complete document ending "[\n]}".
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"file\":" + JsonString(ShownName(d, dirPrefix)) + ",\"line\":" + Number(d.line) +
               ",\"column\":" + Number(d.characterColumn) + ",\"severity\":\"" + SeverityName(d.severity) +
               "\",\"rule\":\"" + std::string(Describe(d.rule).name) + "\",\"message\":" + JsonString(d.message);
        // The "fix" key appears only when the diagnostic carries a suggestion.
        if (d.fix) out += ",\"fix\":" + FixJson(*d.fix);
        out += "}";
    }
    return out + "\n]}\n";
}

// A relative reference for a file name: the bytes of its UTF-8 form, with
// those that a URI may not hold as they are written %XX.
std::string UriOf(const std::string& name) {
    // Unreserved characters, sub-delimiters, '/', ':' and '@' pass unchanged. Every other byte
    // becomes %XX in uppercase hex, including '%' itself and each byte of a multi-byte character,
    // so a space becomes "%20".
    static const std::string_view kPlain =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/!$&'()*+,;=:@";
    std::string out;
    for (const char c : name) {
        if (kPlain.find(c) != std::string_view::npos) {
            out += c;
        } else {
            char buf[4];
            // Four bytes hold '%', two hex digits and the terminator. The cast keeps bytes at or
            // above 0x80 from printing as negative numbers, so 0xE3 becomes "%E3".
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        }
    }
    return out;
}

std::string SarifLocation(const Diagnostic& d, const std::string& uri) {
    std::string out = "{\"physicalLocation\":{\"artifactLocation\":{\"uri\":" + JsonString(uri) + "}";
    if (d.line > 0) {
        out += ",\"region\":{\"startLine\":" + Number(d.line);
        if (d.characterColumn > 0) out += ",\"startColumn\":" + Number(d.characterColumn);
        out += "}";
    }
    return out + "}}";
}

// Requires d.fix to be set; Sarif calls this only when it is and the line is above 0. An empty
// replacement is a deletion. endColumn is column plus length, so column 7 and length 3 give
// endColumn 10 on the same line.
std::string SarifFix(const Diagnostic& d, const std::string& uri) {
    const Suggestion& fix = *d.fix;
    return "[{\"description\":{\"text\":" +
           JsonString(fix.replacement.empty() ? std::string("remove them") : "write " + Quote(fix.replacement)) +
           "},\"artifactChanges\":[{\"artifactLocation\":{\"uri\":" + JsonString(uri) +
           "},\"replacements\":[{\"deletedRegion\":{\"startLine\":" + Number(fix.line) +
           ",\"startColumn\":" + Number(fix.characterColumn) +
           ",\"endColumn\":" + Number(fix.characterColumn + fix.characterLength) +
           "},\"insertedContent\":{\"text\":" + JsonString(Cp932ToUtf8(fix.replacement)) + "}}]}]}]";
}

// Every kRules entry is listed in table order, so a result's ruleIndex (the rule's enum number)
// points at its own entry here, as the static_assert in rules.h requires.
std::string Sarif(const LintResult& result, const std::string& dirPrefix) {
    std::string rules;
    for (const RuleInfo& info : kRules) {
        rules += std::string(rules.empty() ? "" : ",") + "\n{\"id\":\"" + std::string(info.name) +
                 "\",\"shortDescription\":{\"text\":" + JsonString(info.summary) + "}}";
    }
    std::string results;
    for (const Diagnostic& d : result.diagnostics) {
        const std::string uri = UriOf(ShownName(d, dirPrefix));
        results += std::string(results.empty() ? "" : ",") + "\n{\"ruleId\":\"" + std::string(Describe(d.rule).name) +
                   "\",\"ruleIndex\":" + Number(static_cast<std::size_t>(d.rule)) + ",\"level\":\"" +
                   SeverityName(d.severity) + "\",\"message\":{\"text\":" + JsonString(d.message) +
                   "},\"locations\":[" + SarifLocation(d, uri) + "]";
        // Suggestions are attached only to findings that have a line, since a replacement region
        // needs a start line.
        if (d.fix && d.line > 0) results += ",\"fixes\":" + SarifFix(d, uri);
        results += "}";
    }
    // columnKind states that columns count code points, the unit characterColumn is given in.
    return "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\",\"runs\":[{"
           "\"tool\":{\"driver\":{\"name\":\"zantera-lint\",\"rules\":[" +
           rules + "]}},\"columnKind\":\"unicodeCodePoints\",\"results\":[" + results + "]}]}\n";
}

}  // namespace

// The comparison is exact and case-sensitive; any other name yields nullopt.
std::optional<OutputFormat> FormatNamed(std::string_view name) {
    if (name == "plain") return OutputFormat::Plain;
    if (name == "gcc") return OutputFormat::Gcc;
    if (name == "json") return OutputFormat::Json;
    if (name == "sarif") return OutputFormat::Sarif;
    return std::nullopt;
}

std::string FormatGcc(const Diagnostic& d, const std::string& dirPrefix) {
    std::string out = ShownName(d, dirPrefix);
    if (d.line > 0) out += ":" + Number(d.line) + ":" + Number(d.characterColumn > 0 ? d.characterColumn : 1);
    out += std::string(": ") + SeverityName(d.severity) + ": " + d.message + " [" + std::string(Describe(d.rule).name) +
           "]";
    return out;
}

// Plain and Gcc end each finding with a newline and give an empty string when there are no
// findings. Json and Sarif still write a whole document with zero counts.
std::string WriteFindings(const LintResult& result, OutputFormat format, const std::string& dirPrefix) {
    std::string out;
    switch (format) {
    case OutputFormat::Plain:
        for (const Diagnostic& d : result.diagnostics) out += FormatDiagnostic(d, dirPrefix) + "\n";
        break;
    case OutputFormat::Gcc:
        for (const Diagnostic& d : result.diagnostics) out += FormatGcc(d, dirPrefix) + "\n";
        break;
    case OutputFormat::Json: out = Json(result, dirPrefix); break;
    case OutputFormat::Sarif: out = Sarif(result, dirPrefix); break;
    }
    return out;
}

}  // namespace zantera::lint
