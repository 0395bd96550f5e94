// The player's actions for a headless run, one a line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zantera::run {

// A bad command line, an unreadable or malformed input file, or an action
// that does not fit the wait: the run ends with status 2 and no end line.
// Not a std::exception, so that no error handler of the story takes it for
// an error of the story.
struct UsageError {
    explicit UsageError(std::string m, bool commandLine = true)
        : message(std::move(m)), aboutCommandLine(commandLine) {}
    std::string message;
    // False for a fault of the input file: the usage text would not help.
    bool aboutCommandLine;
};

struct Action {
    enum class Kind { Click, RClick, Pick, Item, ItemClose, Ok, SaveSlot, LoadSlot };
    Kind kind = Kind::Click;
    int row = 0;           // pick; save-slot and load-slot: the slot, 1 to 10
    std::string itemText;  // item: code page 932 bytes
    std::string line;      // the input line as written (UTF-8)
    int number = 0;        // its line number in the input file, from 1
};

// An input line for a message: control bytes (a NUL among them, which would
// cut a C string short) written as \xNN.
std::string ShownInputLine(std::string_view line);

// An action the story cannot take where it stands (a pick with no command
// list shown, a row that is not there, ...): the recorded input and the
// story have parted ways. The run reports the input file's line, the action
// and why, ends its output as it always does, and exits with status 2.
struct ActionRefused {
    Action action;
    std::string why;
};

// The actions an input file may hold: the parser reads a line by this table
// and --help lists it (the manual page zantera-run(1) is checked against
// that list by ctest -L docs).
struct ActionWord {
    std::string_view word;
    Action::Kind kind;
    std::string_view argument;  // what follows the word after one blank; empty: nothing may
    std::string_view what;
};

std::span<const ActionWord> ActionWords();

class InputScript {
public:
    // An input file may hold this much; a line of it this much.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{64} << 20;
    static constexpr std::size_t kMaxLineBytes = 4096;

    // No actions at all.
    InputScript();
    ~InputScript();
    InputScript(InputScript&&) noexcept;
    InputScript& operator=(InputScript&&) noexcept;

    // Opens a plain file and checks every line of it, reading it once; the
    // run then reads the actions again one at a time as it takes them, so
    // the file is never held whole. Throws UsageError naming the file (and
    // the line) when it cannot be read, is no plain file, is too large, or
    // holds a line that is no action.
    static InputScript FromFile(const std::string& path);

    std::optional<Action> Next();
    // The actions not taken yet, and the first of them.
    std::size_t Left() const;
    const Action* Upcoming() const;

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace zantera::run
