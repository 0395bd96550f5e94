// What the linter found: one problem at one line of one scenario file,
// printed the way compilers print theirs so an editor can jump to it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "programs/lint/rules.h"

namespace zantera::lint {

enum class Severity { Warning, Error };

// A replacement that would fix the finding: bytes [column, column + length)
// of the line (counted from 1) become `replacement` (code page 932).
struct Suggestion {
    std::size_t column = 1;
    std::size_t length = 0;
    std::string replacement;
    // The line it changes, from 1, when it is not the finding's own.
    std::size_t line = 0;
    // The same span in characters, as editors count them (set by
    // CountCharacters).
    std::size_t characterColumn = 0;
    std::size_t characterLength = 0;
};

struct Diagnostic {
    std::string file;  // the scenario file's name as the story gives it (code page 932)
    std::size_t line;  // as an editor counts it, from 1; 0 when the file as a whole is meant
    Severity severity;
    std::string message;  // UTF-8
    Rule rule = Rule::StuckLine;
    // The byte of the line the finding is about, from 1; 0 for the line as
    // a whole. The name column of a command is byte 6.
    std::size_t column = 0;
    std::optional<Suggestion> fix;
    // The column in characters of the line as decoded (set by
    // CountCharacters); 0 with column.
    std::size_t characterColumn = 0;
};

// Characters before byte `column` (from 1) of a code page 932 line, plus one.
std::size_t CharacterColumn(std::string_view line, std::size_t column);

// Findings the author has silenced with "@REM zantera-lint:" lines in one
// file: for the whole file, or for a line (a block's opener stands for the
// block's lines).
struct Silenced {
    struct Lines {
        std::size_t first = 0;  // from 1
        std::size_t last = 0;
        std::set<Rule> rules;
    };
    std::set<Rule> wholeFile;
    std::vector<Lines> lines;

    bool Covers(Rule rule, std::size_t line) const;
};

class Report {
public:
    // Of one file's problems only this many are listed; the rest are
    // counted. A file of a million stray lines would otherwise print, and
    // hold, a million messages.
    static constexpr std::size_t kListedPerFile = 1000;

    void Add(Diagnostic d);
    void Add(Rule rule, std::string file, std::size_t line, Severity severity, std::string message,
             std::size_t column = 0) {
        Add(Diagnostic{std::move(file), line, severity, std::move(message), rule, column, std::nullopt});
    }
    void Error(Rule rule, const std::string& file, std::size_t line, std::string message, std::size_t column = 0) {
        Add(rule, file, line, Severity::Error, std::move(message), column);
    }
    void Warning(Rule rule, const std::string& file, std::size_t line, std::string message, std::size_t column = 0) {
        Add(rule, file, line, Severity::Warning, std::move(message), column);
    }
    // Whether a new finding of the file would still be listed.
    bool Listing(const std::string& file) const {
        const auto it = listed_.find(file);
        return it == listed_.end() || it->second < kListedPerFile;
    }
    // Findings of the file that the author silenced are dropped as they come.
    void Silence(const std::string& file, Silenced silenced);
    // How many findings the checks have offered, listed, counted, silenced
    // or found twice alike: a check can tell whether it found anything.
    std::size_t Offered() const { return offered_; }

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
    std::size_t offered_ = 0;
    std::vector<Diagnostic> items_;
    std::set<std::tuple<std::string, std::size_t, Severity, std::string>> seen_;
    std::map<std::string, std::size_t> listed_;
    std::map<std::string, Unlisted> unlisted_;
    std::map<std::string, Silenced> silenced_;
};

// "DIR/FILE:LINE: error: message", the file name decoded for the terminal.
// dirPrefix is put before the name as is ("" or a folder ending in '/').
std::string FormatDiagnostic(const Diagnostic& d, const std::string& dirPrefix);
// The file's name as printed: under dirPrefix unless it is absolute.
std::string ShownName(const Diagnostic& d, const std::string& dirPrefix);

// A scenario text quoted in a message: decoded from code page 932.
std::string Quote(std::string_view bytes);

}  // namespace zantera::lint
