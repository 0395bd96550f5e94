/*
 * Turns an input file of player actions into Action values, one non-blank, non-comment line each,
 * by matching the first word against the ActionWords table. FromFile makes one full pass through
 * the Reader, so a malformed line throws UsageError before anything is played, and counts the
 * actions on the way. It then rewinds, and Next, Upcoming and Left read the file again lazily.
 * Reader holds the bytes read but not yet cut into lines, the line number, and a peeked action
 * shared by Upcoming and Next. Errors from the file layer are rethrown as UsageError.
 */
#include "programs/run/input_script.h"

#include "base/cp932.h"
#include "base/plain_file.h"
#include "base/scenario_error.h"

namespace zantera::run {

// A byte below 0x20, or 0x7f, becomes four characters taken from kHex by its high and low nibble:
// a tab (9) gives "\x09". Every other byte, UTF-8 bytes included, is copied unchanged.
std::string ShownInputLine(std::string_view line) {
    std::string out;
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A row or slot number of an input line: decimal digits only. (The
// scenario's own number columns also read "0x" and "$" as hexadecimal, where
// a typo such as "x5" would quietly mean slot 5.)
std::optional<int> DecimalNumber(const std::string& text) {
    // Nine digits at most keep std::stoi within int range (999999999 fits), so it cannot throw. An
    // empty text, a sign or a blank fails here instead.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(text);
}

constexpr FileRole kInputRole{"the input file", "an input file", InputScript::kMaxFileBytes};

// One line of the file as an action; nothing for a blank or comment line.
std::optional<Action> ParseAction(std::string raw, std::size_t number, const std::string& path) {
    // A CRLF file leaves a CR before the LF that NextLine cut off; dropping it lets such a file
    // read like an LF one and keeps the CR out of both the message and Action::line.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    auto bad = [&](const std::string& why) {
        return UsageError(path + ":" + std::to_string(number) + ": " + why + ": " + ShownInputLine(raw), false);
    };
    // Checked before the blank and comment tests, so a mark at the start reports itself instead of
    // ending as "unknown action".
    if (number == 1 && raw.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        throw UsageError(path +
                             ":1: the file begins with a UTF-8 byte-order mark (bytes EF BB BF), which is no "
                             "part of an action: save the file as UTF-8 without it",
                         false);
    }
    if (raw.empty() || raw.front() == '#') return std::nullopt;
    Action action;
    // The word ends at the first blank and the argument is everything after that one blank, so
    // "pick  3" gives rest " 3" and DecimalNumber refuses it.
    const std::size_t space = raw.find(' ');
    const std::string word = raw.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : raw.substr(space + 1);
    const ActionWord* known = nullptr;
    for (const ActionWord& candidate : ActionWords()) {
        if (candidate.word == word) known = &candidate;
    }
    // A word that takes nothing takes no blank either; an item needs its text.
    if (!known || (known->argument.empty() && space != std::string::npos) ||
        (known->kind == Action::Kind::Item && space == std::string::npos)) {
        throw bad("unknown action");
    }
    action.kind = known->kind;
    switch (known->kind) {
    case Action::Kind::Pick: {
        const auto n = DecimalNumber(rest);
        if (!n) throw bad("pick needs a row number from 0");
        action.row = *n;
        break;
    }
    case Action::Kind::SaveSlot:
    case Action::Kind::LoadSlot: {
        const auto n = DecimalNumber(rest);
        // Slots run from 1 to 10: "save-slot 0" or "load-slot 11" throws with the word in the
        // message.
        if (!n || *n < 1 || *n > 10) {
            throw bad(word + " needs a slot number from 1 to 10");
        }
        action.row = *n;
        break;
    }
    case Action::Kind::Item:
        // The text is kept as code page 932 bytes, the form the scenario's rows are in; text with
        // no such form is refused here rather than during the run.
        if (!Utf8ToCp932(rest, action.itemText)) throw bad("the item text has no code page 932 form");
        break;
    case Action::Kind::Click:
    case Action::Kind::RClick:
    case Action::Kind::ItemClose:
    case Action::Kind::Ok: break;
    }
    action.line = std::move(raw);
    return action;
}

}  // namespace

std::span<const ActionWord> ActionWords() {
    static constexpr ActionWord kWords[] = {
        {"click", Action::Kind::Click, "", "a left click on the scene: ends the wait after a message"},
        {"rclick", Action::Kind::RClick, "", "a right click on the scene"},
        {"pick", Action::Kind::Pick, "N", "pick row N (from 0) of the command list"},
        {"item", Action::Kind::Item, "TEXT", "pick the row that reads TEXT in the item dialog"},
        {"item-close", Action::Kind::ItemClose, "", "close the item dialog without a pick"},
        {"ok", Action::Kind::Ok, "", "close the end-of-game box"},
        {"save-slot", Action::Kind::SaveSlot, "N", "save a snapshot into slot N (1 to 10) of the story's data folder"},
        {"load-slot", Action::Kind::LoadSlot, "N", "load the snapshot in slot N"},
    };
    return kWords;
}

// The file and what of it has been read but not yet cut into lines.
struct InputScript::Reader {
    Reader(PlainFile f, std::string p) : file(std::move(f)), path(std::move(p)) {}

    PlainFile file;
    std::string path;
    std::string buffer;
    std::size_t at = 0;  // the next unread byte of buffer
    bool atEnd = false;
    std::size_t lineNumber = 0;

    // The next line without its LF; nothing at the end of the file.
    std::optional<std::string> NextLine() {
        // Reads 64 KiB chunks until the buffer holds a LF, holds more than kMaxLineBytes pending
        // bytes with no LF, or the file has ended. Consumed bytes are erased before each read, so
        // the buffer keeps at most one partial line plus one chunk.
        for (;;) {
            const std::size_t lf = buffer.find('\n', at);
            if (lf != std::string::npos) {
                std::string line = buffer.substr(at, lf - at);
                at = lf + 1;
                return Counted(std::move(line));
            }
            // Without this, a file with no LF would grow the buffer toward the whole file; Counted
            // throws for this line with its number.
            if (buffer.size() - at > kMaxLineBytes) return Counted(buffer.substr(at));  // reported as too long
            if (atEnd) {
                // A last line with no LF is still returned, but a trailing LF adds no empty line
                // after it.
                if (at == buffer.size()) return std::nullopt;
                std::string line = buffer.substr(at);
                at = buffer.size();
                return Counted(std::move(line));
            }
            buffer.erase(0, at);
            at = 0;
            char chunk[65536];
            std::size_t got = 0;
            try {
                got = file.ReadSome(chunk, sizeof chunk);
            } catch (const ScenarioError& e) {
                throw UsageError(e.what());
            }
            // A read of 0 bytes marks the end; the loop goes round once more to hand out what is
            // left.
            if (got == 0) atEnd = true;
            buffer.append(chunk, got);
        }
    }

    // Every line is counted, blank and comment lines included, so the number in a message matches
    // an editor's count of the file.
    std::string Counted(std::string line) {
        ++lineNumber;
        if (line.size() > kMaxLineBytes) {
            throw UsageError(path + ":" + std::to_string(lineNumber) + ": the line is longer than " +
                                 std::to_string(kMaxLineBytes) + " bytes",
                             false);
        }
        return line;
    }

    std::optional<Action> NextAction() {
        while (std::optional<std::string> line = NextLine()) {
            if (std::optional<Action> action = ParseAction(std::move(*line), lineNumber, path)) {
                action->number = static_cast<int>(lineNumber);
                return action;
            }
        }
        return std::nullopt;
    }

    // The next action without taking it.
    std::optional<Action> peeked;
    // total is set by FromFile's checking pass and taken by Next; Left is their difference.
    std::size_t total = 0;  // actions in the file
    std::size_t taken = 0;

    // Resets only the reading position: peeked, total and taken stay as they were, which FromFile
    // relies on after its count.
    void Rewind() {
        try {
            file.Rewind();
        } catch (const ScenarioError& e) {
            throw UsageError(e.what());
        }
        buffer.clear();
        at = 0;
        atEnd = false;
        lineNumber = 0;
    }
};

InputScript::InputScript() = default;
InputScript::~InputScript() = default;
InputScript::InputScript(InputScript&&) noexcept = default;
InputScript& InputScript::operator=(InputScript&&) noexcept = default;

InputScript InputScript::FromFile(const std::string& path) {
    InputScript script;
    try {
        script.reader_ = std::make_unique<Reader>(PlainFile(path, kInputRole), path);
    } catch (const ScenarioError& e) {
        throw UsageError(e.what());
    }
    // Every line is checked before the run begins, so a mistake late in the
    // file ends the run before anything is played.
    while (script.reader_->NextAction()) ++script.reader_->total;
    script.reader_->Rewind();
    return script;
}

std::optional<Action> InputScript::Next() {
    if (!reader_) return std::nullopt;
    // An action already peeked by Upcoming is handed out first, so Upcoming then Next yield the
    // same action, and it is counted once.
    std::optional<Action> action = reader_->peeked ? std::move(reader_->peeked) : reader_->NextAction();
    reader_->peeked.reset();
    if (action) ++reader_->taken;
    return action;
}

// A script made with no file has no reader: 0 left, and Next and Upcoming give nothing.
std::size_t InputScript::Left() const { return reader_ ? reader_->total - reader_->taken : 0; }

const Action* InputScript::Upcoming() const {
    if (!reader_) return nullptr;
    // Upcoming is const yet reads ahead; this works because peeked lives in the Reader behind the
    // pointer.
    if (!reader_->peeked) reader_->peeked = reader_->NextAction();
    return reader_->peeked ? &*reader_->peeked : nullptr;
}

}  // namespace zantera::run
