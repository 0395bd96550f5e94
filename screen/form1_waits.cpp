// The waits a line holds the story at, answered by the window: a staff-roll
// page shown for its time, the end-of-game box, the item dialog.
#include <QMessageBox>

#include "engine/game_texts.h"
#include "screen/form1.h"
#include "screen/item_dialog.h"
#include "screen/list_box.h"
#include "screen/shown_text.h"

namespace zantera {

StepResult TForm1::AnswerLineWait(StoryWait wait) {
    switch (wait) {
    case StoryWait::Page:
        // The window's events go on meanwhile; closing ends the wait with
        // StoryInterrupted, leaving the page unanswered.
        WaitPage();
        if (titleAsked_) {
            // Return to title was chosen during the page: the page is left
            // unanswered and the title takes its place.
            BackToTitle();
            return {StepKind::Idle, StoryWait::Nothing, 0, nullptr};
        }
        return story_.PageShown();
    case StoryWait::FinishBox:
        ShowFinishBox();
        story_.FinishClosed();
        break;
    case StoryWait::ItemDialog: story_.ItemChosen(RunItemDialog(story_.ItemRows())); break;
    case StoryWait::Nothing:
    case StoryWait::Click:
    case StoryWait::Pick: break;
    }
    return {StepKind::RanLine, StoryWait::Nothing, story_.State().CurrentLine, nullptr};
}

void TForm1::WaitPage() {
    // A page seen in an earlier play (by its line in this scenario file, as
    // read messages are kept) passes as soon as the player skips; a page
    // never seen, or one not skipped, keeps its time.
    const std::uint64_t digest = story_.ScenarioDigest();
    const std::int32_t line = story_.State().CurrentLine;
    const bool seen = settings_.skipUnread || (read_ && read_->Contains(digest, line));
    // Return to title, chosen during the page, ends it at once.
    waits_.Wait(kPageMilliseconds, [this, seen] { return titleAsked_ || (seen && Skipping()); });
    if (read_ && !titleAsked_) read_->Mark(digest, line);
}

void TForm1::ShowFinishBox() {
    waits_.ThrowIfClosing();
    skip_.EndToggled();
    QMessageBox box(QMessageBox::NoIcon, DecodedText(texts::kFinishCaption), DecodedText(texts::kFinishText),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    waits_.Run(box);
    waits_.ThrowIfClosing();
}

std::optional<std::string> TForm1::RunItemDialog(const std::vector<std::string>& rows) {
    waits_.ThrowIfClosing();
    skip_.EndToggled();
    TForm2 Form2(this);
    Form2.move(frameGeometry().topLeft() + QPoint(20, 20));
    Form2.SetRows(rows);
    Form2.ListBox21->SetNumbered(keyboardUsed_);
    Form2.ListBox21->SetHighlightMode(settings_.arrowsHighlight);
    ItemDialogShown(Form2);
    waits_.Run(Form2);
    waits_.ThrowIfClosing();
    return Form2.Picked();
}

}  // namespace zantera
