/*
 * Collects the linter's problems and prints them compiler style. Add, usually through Error and
 * Warning, keeps each file's first kListedPerFile distinct problems in arrival order and only
 * counts the rest. Sorted returns a copy ordered by the caller's file order and then by line,
 * adding a counting line after each file that went over the cap. HasErrors looks at both the kept
 * and the counted problems.
 */
#include "tools/lint/diagnostics.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "base/cp932.h"
#include "base/quoted.h"

namespace zantera::lint {

void Report::Add(std::string file, std::size_t line, Severity severity, std::string message) {
    // operator[] starts a new file at 0. The cap is tested before the duplicate check, so past the
    // cap a repeated problem is counted again.
    std::size_t& listed = listed_[file];
    if (listed == kListedPerFile) {
        Unlisted& more = unlisted_[file];
        ++more.problems;
        if (severity == Severity::Error) ++more.errors;
        return;
    }
    // A repeat needs all four fields to match, and it returns before ++listed, so it uses no slot.
    if (!seen_.emplace(file, line, severity, message).second) return;
    ++listed;
    items_.push_back({std::move(file), line, severity, std::move(message)});
}

std::vector<Diagnostic> Report::Sorted(const std::vector<std::string>& fileOrder) const {
    std::map<std::string, std::size_t> rank;
    // emplace keeps a file's first position, and rank.size() is read before the insert, so ranks
    // run 0, 1, 2 and so on.
    for (const std::string& file : fileOrder) rank.emplace(file, rank.size());
    auto rankOf = [&](const std::string& file) {
        const auto it = rank.find(file);
        // Files absent from fileOrder all sort after every listed one.
        return it == rank.end() ? rank.size() : it->second;
    };
    std::vector<Diagnostic> sorted = items_;
    // The stable sort keeps one line's problems in the order Add received them.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic& a, const Diagnostic& b) {
        return std::make_tuple(rankOf(a.file), a.line) < std::make_tuple(rankOf(b.file), b.line);
    });
    if (unlisted_.empty()) return sorted;
    std::vector<Diagnostic> out;
    out.reserve(sorted.size() + unlisted_.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        out.push_back(sorted[i]);
        const std::string& file = sorted[i].file;
        // The counting line goes only after a file's last entry. A file in unlisted_ always has
        // kListedPerFile entries here, so its counting line is never dropped.
        if (i + 1 < sorted.size() && sorted[i + 1].file == file) continue;
        if (const auto more = unlisted_.find(file); more != unlisted_.end()) {
            out.push_back({file, 0, more->second.errors > 0 ? Severity::Error : Severity::Warning,
                           std::to_string(more->second.problems) + " more problems in this file (" +
                               std::to_string(more->second.errors) +
                               " of them errors) are not listed; only the first " + std::to_string(kListedPerFile) +
                               " are"});
        }
    }
    return out;
}

bool Report::HasErrors() const {
    // Errors past the cap exist only here, not in items_.
    for (const auto& [file, more] : unlisted_) {
        if (more.errors > 0) return true;
    }
    return std::any_of(items_.begin(), items_.end(), [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

std::string FormatDiagnostic(const Diagnostic& d, const std::string& dirPrefix) {
    // An absolute name (an @NXT to "/elsewhere/file.txt") is opened as it
    // is, so it is printed as it is.
    const bool absolute = !d.file.empty() && d.file.front() == '/';
    std::string out = (absolute ? std::string() : dirPrefix) + Cp932ToUtf8(d.file);
    if (d.line > 0) out += ":" + std::to_string(d.line);
    out += d.severity == Severity::Error ? ": error: " : ": warning: ";
    out += d.message;
    return out;
}

std::string Quote(std::string_view bytes) { return Cp932ToUtf8(Quoted(bytes)); }

}  // namespace zantera::lint
