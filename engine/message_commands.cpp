// Message text (@TXT), the command list (@CMD), and the player's presses and
// picks that end the two waits.
#include <string>
#include <vector>

#include "engine/block_scan.h"
#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/quoted.h"
#include "engine/scenario_error.h"
#include "engine/story.h"

namespace zantera {

void Story::AwaitClick() {
    ClickReceived = 0;
    host.SetPointer(1);
}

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
        for (; !EndsBlock(BlockKind::MessageText, s); s = story.ReadLine(++story.CurrentLine)) {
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
    story.ChoiceCount = 0;
    try {
        ++story.CurrentLine;
        for (std::string_view s = story.ReadLine(story.CurrentLine); !EndsBlock(BlockKind::CommandEntries, s);
             s = story.ReadLine(++story.CurrentLine)) {
            if (rows.size() == kChoiceCapacity) {
                throw ScenarioError("the command list has more than " + std::to_string(kChoiceCapacity) +
                                    " entries");
            }
            const CommaSplit entry = SplitAtComma(s);
            story.ChoiceTargets[rows.size()] = std::string(entry.after);
            rows.emplace_back(entry.before);
        }
    } catch (...) {
        story.host.SetCommandRows(rows);
        throw;
    }
    story.host.SetCommandRows(rows);
    story.ChoiceCount = rows.size();
    story.ChoiceBlockLine = blockLine;
    ++story.CurrentLine;
    story.ChoiceMade = 0;
}

void Story::MouseDown(MouseButton button) {
    if (ClickReceived == 0) host.SetMessageText("");
    if (button == MouseButton::Left) ClickReceived = 1;
}

void Story::ListBox1Click(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= ChoiceCount) return;  // no row selected
    if (ChoiceMade == 0) host.SetMessageText("");
    const std::string& target = ChoiceTargets[static_cast<std::size_t>(row)];
    const std::int64_t entryLine = std::int64_t{ChoiceBlockLine} + 1 + row;  // the entry's own line
    const auto entry = FindLabel(LabelKind::Sub, target);
    if (!entry) {
        // Runs outside a pump step: the choice wait stays and the player may
        // pick another entry.
        throw ScenarioError(Where(entryLine) + "the command list entry's target " + Quoted(target) +
                            " names no @SUB label");
    }
    if (static_cast<std::size_t>(ReturnDepth) >= kReturnCapacity) {
        throw ScenarioError(Where(entryLine) + "a pick while " + std::to_string(kReturnCapacity) +
                            " sub calls are pending");
    }
    PushReturn(CurrentLine);
    CurrentLine = SubTable[*entry].Line;
    host.SetCommandRows({});
    host.EnableCommandList(false);
    host.SetCommandTitle("", false);
    ChoiceMade = 1;
    ChoiceCount = 0;
}

}  // namespace zantera
