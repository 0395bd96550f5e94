// Message text (@TXT) and the command list (@CMD).
#include <string>
#include <vector>

#include "base/quoted.h"
#include "base/scenario_error.h"
#include "engine/block_scan.h"
#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/story.h"

namespace zantera {

namespace {

// What the story keeps of one message: far more than any element shows (the
// message area shows 32 lines of 1024 bytes), so a cut never changes the
// screen, while a message of 90 MB no longer costs the game, its snapshots
// and the runner's trace several times its size.
constexpr std::size_t kMessageLinesKept = 256;
constexpr std::size_t kMessageLineBytesKept = 4096;

}  // namespace

void ShowMessageText(Story& story, std::string_view line) {
    story.host.ShowPortrait(NumberColumn(line));
    // The first line is read before the message area changes: a @TXT on the
    // file's last line fails with the area as it was.
    ++story.CurrentLine;
    std::string_view s = story.ReadLine(story.CurrentLine);
    // The text always begins with an empty line, and each message line is
    // followed by a line feed.
    std::string text = "\n";
    std::uint64_t fullBytes = text.size();
    std::size_t lines = 0;
    try {
        for (; !EndsBlock(BlockKind::MessageText, s); s = story.ReadLine(++story.CurrentLine)) {
            fullBytes += s.size() + 1;
            if (lines++ < kMessageLinesKept) {
                text.append(LeadingBytes(s, kMessageLineBytesKept));
                text.push_back('\n');
            }
        }
    } catch (...) {
        story.host.SetMessageText(text);  // what was read so far stays shown
        throw;
    }
    if (fullBytes != text.size()) story.host.MessageTextCut(fullBytes);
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
        for (std::string_view s = story.ReadLine(story.CurrentLine); !EndsBlock(BlockKind::CommandEntries, s);
             s = story.ReadLine(++story.CurrentLine)) {
            const CommaSplit entry = SplitAtComma(s);
            story.Choices.SetTarget(rows.size(), std::string(entry.after));
            rows.emplace_back(entry.before);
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
