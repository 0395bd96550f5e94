#include "tools/lint/diagnostics.h"

#include <algorithm>
#include <tuple>

#include "engine/cp932.h"

namespace zantera::lint {

void Report::Add(std::string file, std::size_t line, Severity severity, std::string message) {
    for (const Diagnostic& d : items_) {
        if (d.file == file && d.line == line && d.severity == severity && d.message == message) return;
    }
    items_.push_back({std::move(file), line, severity, std::move(message)});
}

std::vector<Diagnostic> Report::Sorted(const std::vector<std::string>& fileOrder) const {
    auto rank = [&](const std::string& file) {
        const auto it = std::find(fileOrder.begin(), fileOrder.end(), file);
        return static_cast<std::size_t>(it - fileOrder.begin());
    };
    std::vector<Diagnostic> out = items_;
    std::stable_sort(out.begin(), out.end(), [&](const Diagnostic& a, const Diagnostic& b) {
        return std::make_tuple(rank(a.file), a.file, a.line) < std::make_tuple(rank(b.file), b.file, b.line);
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
