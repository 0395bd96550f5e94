// The author's loop in the window: reload in place, a game begun at a
// label, and the title bar naming where the story is.
#include <QString>
#include <QTimer>

#include "base/cp932.h"
#include "screen/error_box.h"
#include "screen/form1.h"

namespace zantera {

void TForm1::SetAuthorMode(bool on) {
    authorMode_ = on;
    ShowAuthorTitle();
}

void TForm1::ShowAuthorTitle() {
    QString title = QString::fromUtf16(kGameTitle);
    if (authorMode_ && story_.State().Scenario) {
        // The line as an editor counts it.
        title += QStringLiteral("  [%1:%2]")
                     .arg(QString::fromStdString(Cp932ToUtf8(story_.State().ScenarioName)))
                     .arg(static_cast<qlonglong>(story_.State().CurrentLine) + 1);
    }
    if (title != windowTitle()) setWindowTitle(title);
}

void TForm1::ReloadScenario() {
    // The lines must not change under a step: a page of the staff roll or
    // the item dialog runs inside one.
    if (!story_.State().Scenario || waits_.Waiting() || waits_.Closing()) return;
    // A step that fails stops the story and leaves the pump off; after a
    // reload the story goes on, from the line it stopped at.
    const bool stopped = story_.NextStep() == StepKind::Stopped;
    try {
        story_.ReloadScenario();
        if (stopped) StartPump();
    } catch (const std::exception& error) {
        ReportError(error);
    }
    ShowAuthorTitle();
}

void TForm1::StartAt(const std::string& fileName, const std::string& label) {
    try {
        story_.StartAt(fileName, label);
    } catch (const StoryInterrupted&) {
    } catch (const std::exception& error) {
        ReportError(error);
    }
    ShowAuthorTitle();
}

}  // namespace zantera
