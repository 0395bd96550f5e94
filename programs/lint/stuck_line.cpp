/*
 * Explains a line the story sticks on by testing likely slips in a fixed order, where the first
 * match wins. The order is: a UTF-8 byte-order mark, a line of blanks, a command with blanks
 * around it, a command in the wrong case, an unknown @ word near a command, any other @ word, and
 * plain text outside a block. Each result carries a parenthesised hint and, where the slip is
 * plain, a Suggestion of bytes to replace.
 */
#include "programs/lint/stuck_line.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/line_bytes.h"
#include "engine/opcodes.h"
#include "programs/lint/near_names.h"

namespace zantera::lint {

namespace {

// The byte-order mark an editor writes before a file saved as UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

StuckReason StuckHint(std::string_view line) {
    // The mark is tested first because it hides every other test: a mark followed by @TXT would
    // otherwise read as text. The suggestion replaces the mark's three bytes with nothing.
    if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        return {
            " (the line begins with a UTF-8 byte-order mark, bytes EF BB BF, which the editor wrote before the "
            "first command: save the file as Shift_JIS, without it)",
            Suggestion{1, kByteOrderMark.size(), ""}};
    }
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
        return {" (a line of blanks is not empty: only an empty line or four leading spaces are passed over)",
                std::nullopt};
    }
    // Blanks stand around an otherwise valid command. The suggestion drops the leading blanks; for
    // example, two spaces before a command give a length of 2.
    if (trimmed.size() != line.size() && FindOpcode(trimmed)) {
        return {" (a command begins at the line's first byte; only four spaces make a line be skipped)",
                Suggestion{1, static_cast<std::size_t>(trimmed.data() - line.data()), ""}};
    }
    // For example, "@txt" upper-cases to "@TXT", which is a command, so the upper-case bytes are
    // offered in place of the written ones.
    std::string upper(Opcode(line));
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper != Opcode(line) && FindOpcode(upper)) {
        return {" (" + Quote(Opcode(line)) + " is no command: commands are written in upper case)",
                Suggestion{1, upper.size(), upper}};
    }
    if (!line.empty() && line.front() == '@') {
        std::vector<std::string_view> commands;
        // Every command's text is a candidate for the nearest name.
        for (const OpcodeInfo& op : Opcodes()) commands.push_back(op.text);
        const std::optional<std::string> near = NearestName(Opcode(line), commands, 1);
        if (near) {
            return {" (" + Quote(Opcode(line)) + " is no command; did you mean " + Quote(*near) + "?)",
                    Suggestion{1, Opcode(line).size(), *near}};
        }
        return {" (" + Quote(Opcode(line)) + " is no command)", std::nullopt};
    }
    // Anything left is neither blank nor an @ word, so it can only be message text written outside
    // a block.
    return {" (text stands only inside a block such as @TXT)", std::nullopt};
}

}  // namespace zantera::lint
