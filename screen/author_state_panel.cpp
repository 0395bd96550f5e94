/*
 * Builds a plain-text description of the story's place, music, flags and items and shows it in a
 * read-only fixed-width text box. Follow caches the flag names from the reader and calls it again
 * only when none are cached, after ReadNamesAgain or SetNamesReader, or when the scenario file
 * changes. It then rebuilds the whole text with Describe and replaces the box's contents only if
 * they differ.
 */
#include "screen/author_state_panel.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <utility>

#include "engine/story.h"
#include "screen/shown_text.h"

namespace zantera {

// Qt::Tool makes the panel a separate small window owned by the game's widget rather than a child
// drawn inside it.
AuthorStatePanel::AuthorStatePanel(QWidget* game) : QWidget(game, Qt::Tool) {
    setObjectName(QStringLiteral("authorStatePanel"));
    setWindowTitle(QStringLiteral("Story state"));
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // NoWrap keeps each flag or item on one line, and long ones scroll sideways.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    resize(320, 426);
}

void AuthorStatePanel::SetNamesReader(NamesReader reader) {
    readNames_ = std::move(reader);
    // Clears the cache so the next Follow calls the new reader.
    namesRead_ = false;
}

void AuthorStatePanel::ReadNamesAgain() { namesRead_ = false; }

void AuthorStatePanel::Follow(const Story& story) {
    if (readNames_ && (!namesRead_ || namesReadFor_ != story.State().ScenarioName)) {
        flagNames_ = readNames_();
        namesReadFor_ = story.State().ScenarioName;
        namesRead_ = true;
    }
    const QString now = Describe(story, flagNames_);
    // Comparing first avoids resetting the box's contents on every Follow when nothing changed.
    if (now != text_->toPlainText()) text_->setPlainText(now);
}

QString AuthorStatePanel::Text() const { return text_->toPlainText(); }

QString AuthorStatePanel::Describe(const Story& story, const std::map<int, std::string>& flagNames) {
    const StoryState& state = story.State();
    const ShownState& shown = story.Shown();
    QStringList lines;
    if (!state.Scenario) {
        lines << QStringLiteral("no game yet");
    } else {
        // The line as an editor counts it.
        lines << QStringLiteral("%1, line %2")
                     .arg(DecodedText(state.ScenarioName))
                     .arg(static_cast<qlonglong>(state.CurrentLine) + 1);
        lines << QStringLiteral("call depth %1").arg(static_cast<qlonglong>(state.Calls.ReturnDepth()));
    }
    lines << QStringLiteral("music: %1")
                 .arg(shown.music.empty()
                          ? QStringLiteral("none")
                          : DecodedText(shown.music) +
                                (shown.musicPlaying ? QStringLiteral(" (playing)") : QStringLiteral(" (stopped)")));
    lines << QString() << QStringLiteral("flags (set, or named):");
    bool anyFlag = false;
    for (std::size_t n = 0; n < state.Flags.size(); ++n) {
        const auto named = flagNames.find(static_cast<int>(n));
        // A flag is listed only when it is nonzero or named. The number is right-aligned in four
        // columns, so flag 7 holding 3 reads "     7 = 3".
        if (state.Flags[n] == 0 && named == flagNames.end()) continue;
        anyFlag = true;
        QString line = QStringLiteral("  %1 = %2").arg(n, 4).arg(state.Flags[n]);
        if (named != flagNames.end()) line += QStringLiteral("  ") + DecodedText(named->second);
        lines << line;
    }
    // The "none" line keeps the heading from standing empty.
    if (!anyFlag) lines << QStringLiteral("  none");
    lines << QString() << QStringLiteral("items (held, used):");
    bool anyItem = false;
    for (const ItemEntry& item : state.Items) {
        // Nameless entries are skipped, and an item with neither mark is listed bare.
        if (item.Name.empty()) continue;
        anyItem = true;
        QString line = QStringLiteral("  ") + DecodedText(item.Name);
        QStringList marks;
        // The game's own tests: "Get" holds, "Used" marks it used.
        if (item.Possession == "Get") marks << QStringLiteral("held");
        if (item.Usage == "Used") marks << QStringLiteral("used");
        if (!marks.isEmpty()) line += QStringLiteral("  [") + marks.join(QStringLiteral(", ")) + ']';
        lines << line;
    }
    if (!anyItem) lines << QStringLiteral("  none");
    if (!state.SelectedItem.Name.empty()) lines << QStringLiteral("selected: ") + DecodedText(state.SelectedItem.Name);
    return lines.join('\n');
}

}  // namespace zantera
