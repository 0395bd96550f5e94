/*
 * Collects the linter's findings and prints them as compiler-style lines. Report::Add drops
 * findings the file's Silence rules cover, lists at most kListedPerFile per file and only counts
 * the rest, and keeps one copy of repeated findings. Sorted then orders what was listed by the
 * files' order and line, and ends each capped file with a summary line. The formatting helpers
 * decode code page 932 names and text to UTF-8 for the terminal.
 */
#include "programs/lint/diagnostics.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "base/cp932.h"
#include "base/quoted.h"

namespace zantera::lint {

bool Silenced::Covers(Rule rule, std::size_t line) const {
    if (wholeFile.count(rule) > 0) return true;
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Lines& l) { return line >= l.first && line <= l.last && l.rules.count(rule) > 0; });
}

void Report::Silence(const std::string& file, Silenced silenced) {
    if (silenced.wholeFile.empty() && silenced.lines.empty()) return;
    silenced_[file] = std::move(silenced);
}

void Report::Add(Diagnostic d) {
    ++offered_;
    // Offered counts a finding before this check, so a silenced finding still counts as offered,
    // yet it is neither listed nor counted as unlisted.
    if (const auto it = silenced_.find(d.file); it != silenced_.end() && it->second.Covers(d.rule, d.line)) return;
    std::size_t& listed = listed_[d.file];
    // The cap check comes before the duplicate check, so once a file has reached the cap, even a
    // repeat of a listed finding is counted as unlisted.
    if (listed == kListedPerFile) {
        Unlisted& more = unlisted_[d.file];
        ++more.problems;
        if (d.severity == Severity::Error) ++more.errors;
        return;
    }
    // The key leaves out rule, column and fix: the same message at the same line and severity is
    // kept once, and a repeat does not count toward the cap.
    if (!seen_.emplace(d.file, d.line, d.severity, d.message).second) return;
    ++listed;
    items_.push_back(std::move(d));
}

std::vector<Diagnostic> Report::Sorted(const std::vector<std::string>& fileOrder) const {
    std::map<std::string, std::size_t> rank;
    // Each file's rank is its first position in fileOrder: size() is read before the insert, and a
    // repeated file keeps its first rank.
    for (const std::string& file : fileOrder) rank.emplace(file, rank.size());
    auto rankOf = [&](const std::string& file) {
        const auto it = rank.find(file);
        // All files missing from fileOrder share one rank past the end, so their findings sort
        // after the ranked ones, by line alone.
        return it == rank.end() ? rank.size() : it->second;
    };
    std::vector<Diagnostic> sorted = items_;
    // stable_sort keeps one line's findings in the order they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic& a, const Diagnostic& b) {
        return std::make_tuple(rankOf(a.file), a.line) < std::make_tuple(rankOf(b.file), b.line);
    });
    if (unlisted_.empty()) return sorted;
    std::vector<Diagnostic> out;
    out.reserve(sorted.size() + unlisted_.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        out.push_back(sorted[i]);
        const std::string& file = sorted[i].file;
        // The summary goes after a file's last listed finding. A capped file has kListedPerFile
        // listed findings, so it always appears in sorted.
        if (i + 1 < sorted.size() && sorted[i + 1].file == file) continue;
        if (const auto more = unlisted_.find(file); more != unlisted_.end()) {
            out.push_back({file, 0, more->second.errors > 0 ? Severity::Error : Severity::Warning,
                           std::to_string(more->second.problems) + " more problems in this file (" +
                               std::to_string(more->second.errors) +
                               " of them errors) are not listed; only the first " + std::to_string(kListedPerFile) +
                               " are",
                           Rule::TooManyProblems, 0, std::nullopt});
        }
    }
    return out;
}

bool Report::HasErrors() const {
    // Errors past the cap are only counted, so items_ alone could miss them.
    for (const auto& [file, more] : unlisted_) {
        if (more.errors > 0) return true;
    }
    return std::any_of(items_.begin(), items_.end(), [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

std::string ShownName(const Diagnostic& d, const std::string& dirPrefix) {
    // An absolute name (an @NXT to "/elsewhere/file.txt") is opened as it
    // is, so it is printed as it is.
    const bool absolute = !d.file.empty() && d.file.front() == '/';
    return (absolute ? std::string() : dirPrefix) + Cp932ToUtf8(d.file);
}

std::string FormatDiagnostic(const Diagnostic& d, const std::string& dirPrefix) {
    std::string out = ShownName(d, dirPrefix);
    if (d.line > 0) out += ":" + std::to_string(d.line);
    out += d.severity == Severity::Error ? ": error: " : ": warning: ";
    out += d.message;
    return out;
}

std::size_t CharacterColumn(std::string_view line, std::size_t column) {
    if (column == 0) return 0;
    // The bytes before the column are decoded and their UTF-8 lead bytes counted. For "a", one
    // two-byte character, "b", column 4 gives 2 characters, so the result is 3. With a 3-byte
    // line, column 6 gives 2 + 1 + 2 = 5.
    const std::string before = Cp932ToUtf8(line.substr(0, std::min(line.size(), column - 1)));
    std::size_t characters = 0;
    for (const char c : before) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    // A column past the line's end (an empty name after the line) keeps its
    // distance from the end.
    return characters + 1 + (column - 1 > line.size() ? column - 1 - line.size() : 0);
}

std::string Quote(std::string_view bytes) { return Cp932ToUtf8(Quoted(bytes)); }

}  // namespace zantera::lint
