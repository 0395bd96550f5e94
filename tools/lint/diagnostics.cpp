#include "tools/lint/diagnostics.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/cp932.h"

namespace zantera::lint {

void Report::Add(std::string file, std::size_t line, Severity severity, std::string message) {
    if (!seen_.emplace(file, line, severity, message).second) return;
    items_.push_back({std::move(file), line, severity, std::move(message)});
}

std::vector<Diagnostic> Report::Sorted(const std::vector<std::string>& fileOrder) const {
    std::map<std::string, std::size_t> rank;
    for (const std::string& file : fileOrder) rank.emplace(file, rank.size());
    auto rankOf = [&](const std::string& file) {
        const auto it = rank.find(file);
        return it == rank.end() ? rank.size() : it->second;
    };
    std::vector<Diagnostic> out = items_;
    std::stable_sort(out.begin(), out.end(), [&](const Diagnostic& a, const Diagnostic& b) {
        return std::make_tuple(rankOf(a.file), a.line) < std::make_tuple(rankOf(b.file), b.line);
    });
    return out;
}

bool Report::HasErrors() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

std::string FormatDiagnostic(const Diagnostic& d, const std::string& dirPrefix) {
    std::string out = dirPrefix + Cp932ToUtf8(d.file);
    if (d.line > 0) out += ":" + std::to_string(d.line);
    out += d.severity == Severity::Error ? ": error: " : ": warning: ";
    out += d.message;
    return out;
}

std::string Quote(std::string_view bytes) { return "'" + Cp932ToUtf8(bytes) + "'"; }

}  // namespace zantera::lint
