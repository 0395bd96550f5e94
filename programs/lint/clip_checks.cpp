// Text the game screen would cut off: a message taller than the message
// area, a command-list title wider than its box, a row wider than the list.
// Decided by the window's own layout, not by counting characters, so the
// answer is the one the player's screen gives: messages by the message
// area's line breaking (base/message_lines.h, which agrees with the window's
// layout without building it), titles and rows by screen/text_fit.h.
#include <QString>
#include <QStringList>
#include <unordered_map>

#include "base/cp932.h"
#include "base/message_lines.h"
#include "engine/columns.h"
#include "programs/lint/layout_application.h"
#include "programs/lint/lint_rules.h"
#include "screen/text_fit.h"

namespace zantera::lint {

namespace {

QString Shown(std::string_view bytes) { return QString::fromStdString(Cp932ToUtf8(bytes)); }

std::string Lines(int n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); }

// The message area's fit, broken into lines from the bytes as the window
// breaks them (base/message_lines.h); a message holding a character whose
// layout only the window knows exactly is laid out by the window's layout,
// which `layout` makes when first asked (it starts Qt).
template <typename Layout>
MessageFit FitOf(Layout&& layout, const std::string& bytes) {
    const MessageLines lines = BreakMessageLines(bytes);
    return lines.exact ? lines.fit : layout().Message(Shown(bytes));
}

// Messages already laid out, by their bytes: the layout of a message never
// changes, and a language server lints the same story again after every
// edit, so only the message that changed is laid out anew. Bounded: a story
// of more distinct messages starts the memory over.
template <typename Layout>
const MessageFit& CachedFit(Layout&& layout, const std::string& bytes) {
    static std::unordered_map<std::string, MessageFit> laidOut;
    constexpr std::size_t kKept = 10'000;
    if (const auto it = laidOut.find(bytes); it != laidOut.end()) return it->second;
    if (laidOut.size() >= kKept) laidOut.clear();
    return laidOut.emplace(bytes, FitOf(layout, bytes)).first->second;
}

}  // namespace

ClipCheck::ClipCheck() = default;

ClipCheck::~ClipCheck() = default;

TextFit& ClipCheck::Fit() {
    // Made when text is first laid out, so a story with nothing to lay out
    // never starts the window's libraries.
    if (!fit_) {
        NeedLayout();
        fit_ = std::make_unique<TextFit>();
    }
    return *fit_;
}

void ClipCheck::CheckFile(const ScenarioFile& file, Report& report) {
    for (const Step* step : file.Steps()) {
        if (!step->BlockEnd()) continue;
        if (step->op->block == BlockKind::MessageText) CheckMessage(file, *step, report);
        if (step->op->block == BlockKind::CommandEntries) CheckCommandList(file, *step, report);
    }
}

MessageFit ClipCheck::Measure(const ScenarioLines& lines, std::size_t opener, std::size_t end) {
    // What the game puts into the message area: an empty line, then each
    // line of the block followed by a line feed.
    std::string bytes = "\n";
    for (std::size_t at = opener + 1; at < end; ++at) {
        bytes += lines.LineAt(at);
        bytes += '\n';
    }
    return CachedFit([this]() -> TextFit& { return Fit(); }, bytes);
}

void ClipCheck::CheckMessage(const ScenarioFile& file, const Step& step, Report& report) {
    const MessageFit fit = Measure(file.lines, step.line, *step.BlockEnd());
    if (fit.LinesCut() == 0) return;
    // Text line k of the message (after the leading empty one) is file line
    // step.line + k.
    const std::size_t at = step.line + static_cast<std::size_t>(std::max(fit.firstCutParagraph, 1));
    report.Warning(Rule::ClippedText, file.name, at + 1,
                   "the message area cuts this message off from here: it takes " + Lines(fit.lines) +
                       " (the first is the empty line before every message) and the area shows " +
                       std::to_string(fit.wholeLinesShown) + " whole, so " + Lines(fit.LinesCut()) +
                       (fit.LinesCut() == 1 ? " is" : " are") + " cut off, the last " +
                       std::to_string(fit.pixelsBelow) + " px below the area");
}

void ClipCheck::CheckCommandList(const ScenarioFile& file, const Step& step, Report& report) {
    const TitleFit title = Fit().Title(Shown(NameColumn(file.lines.LineAt(step.line))));
    if (title.pixelsCutLeft > 0 || title.pixelsCutRight > 0) {
        report.Warning(Rule::ClippedText, file.name, step.line + 1,
                       "the command-list title is wider than its box: " + std::to_string(title.pixelsCutLeft) +
                           " px are cut off at the left and " + std::to_string(title.pixelsCutRight) +
                           " px at the right",
                       6);
    }
    // A list over the game's capacity stops the story before it is shown.
    if (*step.BlockEnd() - step.line - 1 > kChoiceCapacity) return;
    QStringList rows;
    for (std::size_t at = step.line + 1; at < *step.BlockEnd(); ++at) {
        const std::string_view entry = file.lines.LineAt(at);
        rows.append(Shown(SplitAtComma(entry).before));
    }
    const RowsFit fit = Fit().Rows(rows);
    for (std::size_t i = 0; i < fit.pixelsCut.size(); ++i) {
        if (fit.pixelsCut[i] == 0) continue;
        report.Warning(Rule::ClippedText, file.name, step.line + 2 + i,
                       "this command-list row is wider than the list: " + std::to_string(fit.pixelsCut[i]) +
                           " px of it are cut off at the right" +
                           (fit.scrollBar ? " (with " + std::to_string(rows.size()) +
                                                " rows the list shows a scroll bar, which takes room)"
                                          : std::string()));
    }
}

}  // namespace zantera::lint
