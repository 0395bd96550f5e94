// A flag number written wider than its column: the flag commands read only
// bytes 6 and 7, so "@FON 100" reads "10" and sets flag 10, and the digit
// after them is never looked at.
#include <cctype>

#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

namespace {

// How many bytes from position 6 on the author meant as the number: blanks,
// a sign, a hexadecimal prefix and the digits, as far as they go.
std::size_t WrittenNumberLength(std::string_view fromSix) {
    std::size_t i = 0;
    while (i < fromSix.size() && fromSix[i] == ' ') ++i;
    if (i < fromSix.size() && (fromSix[i] == '-' || fromSix[i] == '+')) ++i;
    bool hex = false;
    if (fromSix.substr(i, 2) == "0x" || fromSix.substr(i, 2) == "0X") {
        i += 2;
        hex = true;
    } else if (i < fromSix.size() && (fromSix[i] == '$' || fromSix[i] == 'x' || fromSix[i] == 'X')) {
        ++i;
        hex = true;
    }
    while (i < fromSix.size()) {
        const auto c = static_cast<unsigned char>(fromSix[i]);
        if (!(hex ? std::isxdigit(c) : std::isdigit(c))) break;
        ++i;
    }
    return i;
}

const char* Effect(Op op) {
    switch (op) {
    case Op::Fon: return "sets";
    case Op::Fof: return "clears";
    default: return "tests";
    }
}

}  // namespace

void CheckFlagDigits(const ScenarioFile& file, std::size_t line, const OpcodeInfo& op, Report& report) {
    const std::string_view text = file.lines.LineAt(line);
    const std::string_view written = BytesFrom(text, 6).substr(0, WrittenNumberLength(BytesFrom(text, 6)));
    if (written.size() <= 2) return;
    const std::optional<std::int32_t> read = ParseInteger(Bytes(text, 6, 7));
    if (!read) return;  // reported as a number that does not read
    report.Warning(Rule::FlagWidth, file.name, line + 1,
                   "flag number " + Quote(written) + " is wider than its column: only bytes 6 and 7 are read, so " +
                       std::string(op.text) + " " + Effect(op.op) + " flag " + std::to_string(*read),
                   6);
}

}  // namespace zantera::lint
