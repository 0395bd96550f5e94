// What the linter found: one problem at one line of one scenario file,
// printed the way compilers print theirs so an editor can jump to it.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace zantera::lint {

enum class Severity { Warning, Error };

struct Diagnostic {
    std::string file;  // the scenario file's name as the story gives it (code page 932)
    std::size_t line;  // as an editor counts it, from 1; 0 when the file as a whole is meant
    Severity severity;
    std::string message;  // UTF-8
};

class Report {
public:
    // Of one file's problems only this many are listed; the rest are
    // counted. A file of a million stray lines would otherwise print, and
    // hold, a million messages.
    static constexpr std::size_t kListedPerFile = 1000;

    void Add(std::string file, std::size_t line, Severity severity, std::string message);
    void Error(const std::string& file, std::size_t line, std::string message) {
        Add(file, line, Severity::Error, std::move(message));
    }
    void Warning(const std::string& file, std::size_t line, std::string message) {
        Add(file, line, Severity::Warning, std::move(message));
    }

    // In the order the files were reached, then by line; one line's
    // problems in the order they were found. The same problem found twice
    // (a file entered at two lines is walked twice) is kept once. A file
    // with problems beyond those listed ends with a line that counts them.
    std::vector<Diagnostic> Sorted(const std::vector<std::string>& fileOrder) const;
    bool HasErrors() const;

private:
    struct Unlisted {
        std::size_t problems = 0;
        std::size_t errors = 0;
    };
    std::vector<Diagnostic> items_;
    std::set<std::tuple<std::string, std::size_t, Severity, std::string>> seen_;
    std::map<std::string, std::size_t> listed_;
    std::map<std::string, Unlisted> unlisted_;
};

// "DIR/FILE:LINE: error: message", the file name decoded for the terminal.
// dirPrefix is put before the name as is ("" or a folder ending in '/').
std::string FormatDiagnostic(const Diagnostic& d, const std::string& dirPrefix);

// A scenario text quoted in a message: decoded from code page 932.
std::string Quote(std::string_view bytes);

}  // namespace zantera::lint
