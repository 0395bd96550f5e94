// The author's loop in the window: reload in place, a game begun at a
// label, the title bar naming where the story is, and a story that sticks
// on a line told rather than left frozen.
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/cp932.h"
#include "base/story_files.h"
#include "programs/lint/flag_names.h"
#include "programs/lint/start_replay.h"
#include "programs/lint/stuck_line.h"
#include "screen/author_state_panel.h"
#include "screen/editor_command.h"
#include "screen/error_box.h"
#include "screen/form1.h"
#include "screen/player_language.h"
#include "screen/shown_text.h"

namespace zantera {

void TForm1::SetAuthorMode(bool on) {
    authorMode_ = on;
    if (on && !statePanel_) {
        statePanel_ = new AuthorStatePanel(this);
        // The story's folder is the current directory, or an archive's
        // files stand in for it.
        statePanel_->SetNamesReader([] { return lint::FlagNames(lint::LoadStory(lint::PlayedStorySource())); });
        // Beside the game's window, where it covers nothing of the game.
        statePanel_->move(frameGeometry().topRight() + QPoint(8, 0));
        statePanel_->show();
    } else if (!on && statePanel_) {
        delete statePanel_;
    }
    if (statePanel_) statePanel_->Follow(story_);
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
    // A story may end on such a line on purpose, so nothing is blocked: the
    // title alone tells the player the game will not go on.
    if (stuckAt_) title += QStringLiteral("  ") + PlayerText(QT_TRANSLATE_NOOP("zantera", "(the story has stopped)"));
    if (authorMode_ && !authorNote_.isEmpty()) title += QStringLiteral("  \u2014 ") + authorNote_;
    if (title != windowTitle()) setWindowTitle(title);
}

void TForm1::ShowStoryPlace() {
    const StoryState& state = story_.State();
    if (state.Scenario && story_.IsStuck()) {
        StuckPlace here{state.ScenarioName, state.CurrentLine, std::string(state.Scenario->LineAt(state.CurrentLine))};
        if (here != stuckAt_) {
            stuckAt_ = std::move(here);
            if (authorMode_) ShowStuckBox();
        }
    } else if (stuckAt_) {
        stuckAt_.reset();
        if (stuckBox_) stuckBox_->close();
    }
    if (statePanel_) statePanel_->Follow(story_);
    ShowAuthorTitle();
}

void TForm1::ShowStuckBox() {
    if (waits_.Closing()) return;
    const StuckPlace& at = *stuckAt_;
    const lint::StuckReason why = lint::StuckHint(at.text);
    const QString text =
        QStringLiteral(
            "The story has stopped at %1, line %2: %3%4.\n\n%5\n\nIt stays on this line. Mend the line "
            "(zantera-lint names every such line), save the file and press Reload (Ctrl+R in the game's "
            "window): the story goes on from the mended line.")
            .arg(DecodedText(at.file))
            .arg(static_cast<qlonglong>(at.line) + 1)
            .arg(QString::fromUtf8(lint::kStuckLineText.data(), static_cast<qsizetype>(lint::kStuckLineText.size())))
            .arg(QString::fromStdString(Cp932ToUtf8(why.hint)))
            .arg(DecodedText(at.text));
    if (!stuckBox_) {
        stuckBox_ =
            new QMessageBox(QMessageBox::Warning, QString::fromUtf16(kGameTitle), QString(), QMessageBox::Close, this);
        stuckBox_->setAttribute(Qt::WA_DeleteOnClose);
        stuckBox_->setWindowModality(Qt::NonModal);
        stuckBox_->setTextFormat(Qt::PlainText);
        QPushButton* edit = AddOpenInEditor(*stuckBox_);
        QPushButton* reload = stuckBox_->addButton(QStringLiteral("Reload"), QMessageBox::ActionRole);
        reload->setObjectName(QStringLiteral("reload"));
        // Action buttons would close the box; these keep it open until the
        // story moves on.
        disconnect(edit, nullptr, stuckBox_, nullptr);
        disconnect(reload, nullptr, stuckBox_, nullptr);
        connect(edit, &QPushButton::clicked, this, [this] {
            if (stuckAt_) OpenEditorAt(stuckAt_->file, stuckAt_->line);
        });
        connect(reload, &QPushButton::clicked, this, [this] { ReloadScenario(); });
    }
    stuckBox_->setText(text);
    stuckBox_->show();
}

void TForm1::OpenEditorAt(const std::string& fileName, std::int32_t line) {
    const QString path = QFileInfo(QFile::decodeName(CurrentStoryFiles().PathOf(fileName).c_str())).absoluteFilePath();
    if (!OpenInEditor(path, static_cast<int>(line) + 1)) {
        ShowErrorBox(QStringLiteral("No editor could be started for %1: set ZANTERA_EDITOR (a command with {file} and "
                                    "{line}), VISUAL or EDITOR.")
                         .arg(path));
    }
}

std::optional<TForm1::EditorPlace> TForm1::ErrorPlace(const std::exception& error) const {
    const StoryState& state = story_.State();
    if (!authorMode_ || !state.Scenario) return std::nullopt;
    // The story's errors begin with the place, as an editor counts lines.
    const std::string_view text = error.what();
    const std::string prefix = state.ScenarioName + ", line ";
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::int64_t line = 0;
    std::size_t at = prefix.size();
    for (; at < text.size() && at < prefix.size() + 10 && text[at] >= '0' && text[at] <= '9'; ++at) {
        line = line * 10 + (text[at] - '0');
    }
    if (at == prefix.size() || at >= text.size() || text[at] != ':' || line < 1) return std::nullopt;
    return EditorPlace{state.ScenarioName, static_cast<std::int32_t>(std::min<std::int64_t>(line - 1, INT32_MAX))};
}

void TForm1::ReloadScenario() {
    // The lines must not change under a step: a page of the staff roll or
    // the item dialog runs inside one.
    if (!story_.State().Scenario || waits_.Waiting() || waits_.Closing()) return;
    // A step that fails stops the story and leaves the pump off; after a
    // reload the story goes on, from the line it stopped at.
    const bool stopped = story_.NextStep() == StepKind::Stopped;
    try {
        const ReloadPlace place = story_.ReloadScenario();
        if (statePanel_) statePanel_->ReadNamesAgain();
        if (stopped) StartPump();
        ShowAuthorNote(ReloadNote(place));
    } catch (const std::exception& error) {
        ReportError(error);
    }
    ShowStoryPlace();
}

QString TForm1::ReloadNote(const ReloadPlace& place) const {
    const QString file = DecodedText(story_.State().ScenarioName);
    const qlonglong line = static_cast<qlonglong>(place.line) + 1;
    if (!place.moved) return QStringLiteral("reloaded %1, on at line %2").arg(file).arg(line);
    if (place.label.empty()) {
        return QStringLiteral("reloaded %1: lines moved and no label above was found again, on at line %2")
            .arg(file)
            .arg(line);
    }
    const QString label = QStringLiteral("%1 %2")
                              .arg(place.kind == LabelKind::Tag ? QStringLiteral("@TAG") : QStringLiteral("@SUB"))
                              .arg(DecodedText(place.label));
    if (place.offset == 0)
        return QStringLiteral("reloaded %1: lines moved, on at %2 (line %3)").arg(file, label).arg(line);
    return QStringLiteral("reloaded %1: lines moved, on %2 lines after %3 (line %4)")
        .arg(file)
        .arg(place.offset)
        .arg(label)
        .arg(line);
}

void TForm1::ShowAuthorNote(const QString& note) {
    authorNote_ = note;
    if (!authorNoteTimer_) {
        authorNoteTimer_ = new QTimer(this);
        authorNoteTimer_->setSingleShot(true);
        connect(authorNoteTimer_, &QTimer::timeout, this, [this] {
            authorNote_.clear();
            ShowAuthorTitle();
        });
    }
    authorNoteTimer_->start(kAuthorNoteMilliseconds);
    ShowAuthorTitle();
}

void TForm1::StartAt(const std::string& fileName, const std::string& label, const std::vector<std::string>& flags,
                     const std::vector<std::string>& items) {
    try {
        // The story's folder is the current directory, or an archive's
        // files stand in for it.
        const lint::StoryModel model = lint::LoadStory(lint::PlayedStorySource());
        story_.StartAt(fileName, label, lint::StartSettingFor(model, fileName, label, flags, items));
    } catch (const StoryInterrupted&) {
    } catch (const std::exception& error) {
        ReportError(error);
    }
    ShowAuthorTitle();
}

}  // namespace zantera
