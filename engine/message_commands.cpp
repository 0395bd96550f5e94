// Message text (@TXT) and the command list (@CMD).
#include <string>
#include <vector>

#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/line_bytes.h"
#include "engine/quoted.h"
#include "engine/scenario_error.h"
#include "engine/story.h"

namespace zantera {

void ShowMessageText(Story& story, std::string_view line) {
    story.host.ShowPortrait(NumberColumn(line));
    // The first line is read before the message area changes: a @TXT on the
    // file's last line fails with the area as it was.
    ++story.CurrentLine;
    std::string_view s = story.ReadLine(story.CurrentLine);
    // The text always begins with an empty line, and each message line is
    // followed by a line feed.
    std::string text = "\n";
    try {
        for (; s != "@END"; s = story.ReadLine(++story.CurrentLine)) {
            text.append(s);
            text.push_back('\n');
        }
    } catch (...) {
        story.host.SetMessageText(text);  // what was read so far stays shown
        throw;
    }
    story.host.SetMessageText(text);
    story.AwaitClick();
    ++story.CurrentLine;
}

void ShowCommandMenu(Story& story, std::string_view line) {
    story.host.SetCommandTitle(std::string(NameColumn(line)), true);
    story.host.EnableCommandList(true);
    const std::int32_t blockLine = story.CurrentLine;
    std::vector<std::string> rows;
    story.Choices.Withdraw();
    try {
        ++story.CurrentLine;
        for (std::string_view s = story.ReadLine(story.CurrentLine); Trim(s) != "@END";
             s = story.ReadLine(++story.CurrentLine)) {
            const std::size_t comma = s.find(',');
            const std::string_view text = s.substr(0, comma);
            const std::string_view target = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
            story.Choices.SetTarget(rows.size(), std::string(target));
            rows.emplace_back(text);
        }
    } catch (...) {
        story.host.SetCommandRows(rows);
        throw;
    }
    story.host.SetCommandRows(rows);
    story.Choices.Offer(rows.size(), blockLine);
    ++story.CurrentLine;
    story.ChoiceMade = 0;
}

}  // namespace zantera
