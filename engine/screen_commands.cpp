// Beginning a game, and the switch between the game screen and the staff-roll
// screen (@STR, @STE).
#include "engine/command_handlers.h"
#include "engine/story.h"

namespace zantera {

void Story::BeginGame(const std::string& fileName) {
    // Loading first: a file that cannot be read leaves the title screen, the
    // menu and the idle pump exactly as they were.
    LoadScenario(fileName);
    host.CreateSheet();
    ClickReceived = 1;
    ChoiceMade = 1;
    host.EnableCommandList(false);
    host.SetCommandTitle("", false);
    host.HideTitlePicture();
    CurrentLine = 0;
    ReturnDepth = 0;
    host.RegisterClickCursor();
    host.SetTimer2Enabled(true);
    host.SetMenuEntryVisible(MenuEntry::MENU01, false);
    host.SetMenuEntryVisible(MenuEntry::N1, false);
    host.SetMenuEntryVisible(MenuEntry::CONTI, false);
    SheetColumnX = {0, 440, 880};
    SheetRowY = {0, 280, 560};
}

void BeginStaffRoll(Story& story, std::string_view) {
    story.host.ShowStaffRollScreen();
    ++story.CurrentLine;
}

void EndStaffRoll(Story& story, std::string_view) {
    story.host.ShowGameScreen();
    ++story.CurrentLine;
}

}  // namespace zantera
