// Picking an item (@ITM), showing the pick (@ISS) and branching on it (@ISJ).
#include <string>
#include <vector>

#include "engine/columns.h"
#include "engine/command_handlers.h"
#include "engine/game_texts.h"
#include "engine/item_choice.h"
#include "engine/story.h"
#include "inventory/item_table.h"

namespace zantera {

void PickItemRow(Story& story, std::string_view rowText) {
    if (rowText == texts::kNothingHeld) {
        story.SelectedItem = {std::string(texts::kNothingHeld), "None", "None", ""};
    } else if (auto i = story.Items.Find(rowText)) {
        // The first entry of that name, held or not.
        story.SelectedItem = story.Items[*i];
    }
}

void ChooseItem(Story& story, std::string_view) {
    story.SelectedItem = {"", "None", "None", ""};
    std::vector<std::string> rows = story.Items.HeldNames();
    if (rows.empty()) rows.emplace_back(texts::kNothingHeld);
    // The pick and the next line come with the dialog's answer
    // (Story::ItemChosen).
    story.AwaitLine(StoryWait::ItemDialog, std::move(rows));
}

void ShowSelectedItem(Story& story, std::string_view line) {
    story.host.ShowPortrait(NumberColumn(line));
    const ItemEntry& item = story.SelectedItem;
    std::string text;
    if (item.Name.empty()) {
        text = texts::kNoPick;
    } else if (item.Name == texts::kNothingHeld) {
        text = texts::kNothingHeldShown;
    } else {
        text = std::string(texts::kSelectedOpen) + item.Name + std::string(texts::kSelectedClose) + "\n" +
               item.Description;
    }
    story.host.SetMessageText(text);
    story.AwaitClick();
    ++story.CurrentLine;
}

void CallSubIfSelected(Story& story, std::string_view line) {
    const CommaSplit itemAndSub = SplitAtComma(NameColumn(line));
    if (story.SelectedItem.Name == itemAndSub.before) {
        story.CallSub(itemAndSub.after);
    } else {
        ++story.CurrentLine;
    }
}

}  // namespace zantera
