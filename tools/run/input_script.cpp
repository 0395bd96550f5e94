/*
 * Parses a whole input script into a queue of actions before the run starts, so a malformed line
 * fails at once with its file name and line number; Next then hands the actions out in file order.
 */
#include "tools/run/input_script.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/cp932.h"
#include "engine/line_bytes.h"

namespace zantera::run {

// Read in binary so the bytes stay as written; FromText strips carriage returns itself.
InputScript InputScript::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read the input file '" + path + "'");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromText(text, path);
}

InputScript InputScript::FromText(const std::string& utf8, const std::string& nameForErrors) {
    InputScript script;
    std::istringstream lines(utf8);
    std::string raw;
    int number = 0;
    // number counts every line, blank and comment lines too, so errors cite the line as it stands
    // in the file.
    while (std::getline(lines, raw)) {
        ++number;
        // A trailing carriage return is dropped, so CRLF files parse like LF files.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.empty() || raw.front() == '#') continue;
        auto bad = [&](const std::string& why) {
            return UsageError(nameForErrors + ":" + std::to_string(number) + ": " + why + ": " + raw);
        };
        Action action;
        action.line = raw;
        action.number = number;
        // word is everything before the first space; "click " with a trailing space has a space
        // and so is an unknown action.
        const std::size_t space = raw.find(' ');
        const std::string word = raw.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : raw.substr(space + 1);
        if (word == "click" && space == std::string::npos) {
            action.kind = Action::Kind::Click;
        } else if (word == "rclick" && space == std::string::npos) {
            action.kind = Action::Kind::RClick;
        } else if (word == "item-close" && space == std::string::npos) {
            action.kind = Action::Kind::ItemClose;
        } else if (word == "ok" && space == std::string::npos) {
            action.kind = Action::Kind::Ok;
        } else if (word == "pick") {
            const auto n = ParseInteger(rest);
            // "pick" alone leaves rest empty and fails; "pick  2" with two spaces fails on the
            // leading space; "pick -1" fails on the sign check.
            if (!n || *n < 0 || rest.empty() || rest.front() == ' ') throw bad("pick needs a row number from 0");
            action.kind = Action::Kind::Pick;
            action.row = *n;
        } else if (word == "item" && space != std::string::npos) {
            action.kind = Action::Kind::Item;
            // Converted here so the text compares byte for byte with the item dialog's rows.
            if (!Utf8ToCp932(rest, action.itemText)) throw bad("the item text has no code page 932 form");
        } else {
            throw bad("unknown action");
        }
        script.actions_.push_back(std::move(action));
    }
    return script;
}

std::optional<Action> InputScript::Next() {
    // An empty queue yields no action; the host turns that into the end of input.
    if (actions_.empty()) return std::nullopt;
    Action a = std::move(actions_.front());
    actions_.pop_front();
    return a;
}

}  // namespace zantera::run
