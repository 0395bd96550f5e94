// The staff roll (@STX) and the end of the game (@LST).
#include <string>

#include "engine/block_scan.h"
#include "engine/command_handlers.h"
#include "engine/game_texts.h"
#include "engine/story.h"

namespace zantera {

// The whole roll is one line's work: each page holds the story until the
// host has shown it for its time (Story::PageShown), and the roll goes on
// from the line after the page's "@END".
void RunStaffRoll(Story& story, std::string_view) { ShowNextRollPage(story); }

void ShowNextRollPage(Story& story) {
    // Past the end of the file: the error that names the line.
    (void)story.ReadLine(story.CurrentLine);
    // Read afresh for each page: the author may reload the file while a
    // page waits.
    const ScenarioLines& lines = *story.Scenario;
    const StaffRollStep step = ReadStaffRollStep(lines, static_cast<std::size_t>(story.CurrentLine));
    if (step.closes) return;  // executed at the next step
    if (step.music) PlayMusic(story, lines.LineAt(*step.music));
    if (step.effect) PlaySoundEffect(story, lines.LineAt(*step.effect));
    if (!step.header) (void)story.ReadLine(story.CurrentLine);
    // Pass over the line that opens the page: @STX, or the header.
    (void)story.ReadLine(++story.CurrentLine);
    std::string page;
    story.host.SetStaffRollText(page);
    // The page shows what was read even when the file runs out first.
    const std::size_t end = step.end.value_or(lines.Count());
    for (; static_cast<std::size_t>(story.CurrentLine) < end; ++story.CurrentLine) {
        page.append(lines.LineAt(static_cast<std::size_t>(story.CurrentLine)));
        page.push_back('\n');
    }
    story.host.SetStaffRollText(page);
    if (!step.end) (void)story.ReadLine(story.CurrentLine);
    story.AwaitLine(StoryWait::Page);
}

// The box shows texts::kFinishCaption and texts::kFinishText; the line after
// @LST runs once it is closed (Story::FinishClosed).
void FinishGame(Story& story, std::string_view) { story.AwaitLine(StoryWait::FinishBox); }

}  // namespace zantera
