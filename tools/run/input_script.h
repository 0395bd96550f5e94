// The player's actions for a headless run, one a line.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace zantera::run {

// A bad command line, an unreadable or malformed input file, or an action
// that does not fit the wait: the run ends with status 2 and no end line.
// Not a std::exception, so that no error handler of the story takes it for
// an error of the story.
struct UsageError {
    explicit UsageError(std::string m) : message(std::move(m)) {}
    std::string message;
};

struct Action {
    enum class Kind { Click, RClick, Pick, Item, ItemClose, Ok };
    Kind kind = Kind::Click;
    int row = 0;           // pick
    std::string itemText;  // item: code page 932 bytes
    std::string line;      // the input line as written (UTF-8)
    int number = 0;        // its line number in the input file, from 1
};

class InputScript {
public:
    InputScript() = default;
    // Reads and checks every line; throws UsageError naming the bad line.
    static InputScript FromFile(const std::string& path);
    static InputScript FromText(const std::string& utf8, const std::string& nameForErrors);

    std::optional<Action> Next();
    // The actions not taken yet, and the first of them.
    std::size_t Left() const { return actions_.size(); }
    const Action* Upcoming() const { return actions_.empty() ? nullptr : &actions_.front(); }

private:
    std::deque<Action> actions_;
};

}  // namespace zantera::run
