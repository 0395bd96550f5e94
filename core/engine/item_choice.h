// What a pick in the item dialog does to the story (the dialog's
// ListBox21Click, without the dialog).
#pragma once

#include <string_view>

namespace zantera {

class Story;

// Sets SelectedItem from the text of the row the player selected.
void PickItemRow(Story& story, std::string_view rowText);

}  // namespace zantera
