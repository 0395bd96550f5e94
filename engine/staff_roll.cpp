// The staff roll (@STX) and the end of the game (@LST).
#include <string>

#include "engine/command_handlers.h"
#include "engine/game_texts.h"
#include "engine/line_bytes.h"
#include "engine/story.h"

namespace zantera {

namespace {
bool ClosesRoll(std::string_view s) { return s == "@STE" || s == "@LST"; }
}  // namespace

void RunStaffRoll(Story& story, std::string_view line) {
    std::string_view s = line;
    for (;;) {
        if (ClosesRoll(s)) return;  // executed at the next step
        // Before a later page: at most one @BGM, then at most one @SEM. The
        // @STX line itself never begins with either, so the first page
        // always follows it directly.
        if (Opcode(s) == "@BGM") {
            PlayMusic(story, s);
            s = story.ReadLine(story.CurrentLine);
        }
        if (Opcode(s) == "@SEM") {
            PlaySoundEffect(story, s);
            s = story.ReadLine(story.CurrentLine);
        }
        // Pass over the line that opens the page: @STX, or the header.
        s = story.ReadLine(++story.CurrentLine);
        std::string page;
        story.host.SetStaffRollText(page);
        try {
            for (; s != "@END"; s = story.ReadLine(++story.CurrentLine)) {
                page.append(s);
                page.push_back('\n');
            }
        } catch (...) {
            story.host.SetStaffRollText(page);
            throw;
        }
        story.host.SetStaffRollText(page);
        story.host.WaitPage();
        s = story.ReadLine(++story.CurrentLine);
    }
}

void FinishGame(Story& story, std::string_view) {
    story.host.SetMenuEntryVisible(MenuEntry::N1, false);
    story.host.ShowFinishMessage(std::string(texts::kFinishCaption), std::string(texts::kFinishText));
    ++story.CurrentLine;
}

}  // namespace zantera
