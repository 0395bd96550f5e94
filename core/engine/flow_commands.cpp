// Jumps, sub calls and returns, the story flags, and the move to the next file.
#include <string>

#include "base/scenario_error.h"
#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/story.h"

namespace zantera {

namespace {
std::size_t FlagIndex(std::int32_t n) {
    if (n < 0 || static_cast<std::size_t>(n) >= kFlagCount) {
        throw ScenarioError("flag number " + std::to_string(n) + " is outside 0 to 99");
    }
    return static_cast<std::size_t>(n);
}
}  // namespace

void JumpToTag(Story& story, std::string_view line) {
    story.CurrentLine = story.LabelLine(LabelKind::Tag, NameColumn(line));
}

void CallSub(Story& story, std::string_view line) { story.CallSub(NameColumn(line)); }

void ReturnFromSub(Story& story, std::string_view) { story.CurrentLine = story.Calls.Pop(); }

void SetFlag(Story& story, std::string_view line) {
    story.Flags[FlagIndex(FlagNumberColumn(line))] = 1;
    ++story.CurrentLine;
}

void ClearFlag(Story& story, std::string_view line) {
    story.Flags[FlagIndex(FlagNumberColumn(line))] = 0;
    ++story.CurrentLine;
}

void ClearAllFlags(Story& story, std::string_view) {
    story.Flags.fill(0);
    ++story.CurrentLine;
}

void JumpIfFlag(Story& story, std::string_view line) {
    const std::size_t n = FlagIndex(FlagNumberColumn(line));
    if (story.Flags[n] == 1) {
        story.CurrentLine = story.LabelLine(LabelKind::Tag, FlagLabelColumn(line));
    } else {
        ++story.CurrentLine;  // the label is not even looked up
    }
}

void CallSubIfFlag(Story& story, std::string_view line) {
    const std::size_t n = FlagIndex(FlagNumberColumn(line));
    if (story.Flags[n] == 1) {
        story.CallSub(FlagLabelColumn(line));
    } else {
        ++story.CurrentLine;
    }
}

void LoadNextScenario(Story& story, std::string_view line) {
    // Copy the name first: loading replaces the lines it points into.
    const std::string fileName(FileNameColumn(line));
    story.LoadScenario(fileName);
    story.ClickReceived = 1;
    story.ChoiceMade = 1;
    story.host.EnableCommandList(false);
    story.host.SetCommandTitle("", false);
    // KEPT: the new file runs from its second line: stories written for
    // this engine put a label or a remark on line 0, which is never executed.
    story.CurrentLine = 1;
    story.Calls.Clear();
}

}  // namespace zantera
