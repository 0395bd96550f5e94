// The switch between the game screen and the staff-roll screen (@STR, @STE).
#include "engine/command_handlers.h"
#include "engine/story.h"

namespace zantera {

void BeginStaffRoll(Story& story, std::string_view) {
    story.host.ShowStaffRollScreen();
    ++story.CurrentLine;
}

void EndStaffRoll(Story& story, std::string_view) {
    story.host.ShowGameScreen();
    ++story.CurrentLine;
}

}  // namespace zantera
