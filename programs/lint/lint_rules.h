// The linter's checks, one group to a file. Each reads the story model and
// adds what it finds to the report; none changes the model.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/story.h"
#include "programs/lint/diagnostics.h"
#if ZANTERA_LINT_LAYOUT
#include <memory>

#include "screen/text_fit.h"
#endif
#include "programs/lint/story_model.h"

namespace zantera::lint {

// The column (from 1) where part, a view into line, begins; 0 when it is
// not part of the line.
inline std::size_t ColumnIn(std::string_view line, std::string_view part) {
    if (part.data() < line.data() || part.data() > line.data() + line.size()) return 0;
    return static_cast<std::size_t>(part.data() - line.data()) + 1;
}

// encoding_checks.cpp: text the game would show as garbage.
void CheckEncoding(const ScenarioFile& file, Report& report);

// opening_checks.cpp: what Start shows before the first @STE brings up the
// game's controls.
void CheckOpeningScreen(const StoryModel& story, Report& report);

// nul_checks.cpp: a NUL byte, where the game stops reading the file.
void CheckNulByte(const ScenarioFile& file, Report& report);

// label_checks.cpp: the label tables as IndexScenario fills them.
struct LabelIndex {
    std::map<std::string, std::size_t, std::less<>> tags;  // name -> first line (from 0)
    std::map<std::string, std::size_t, std::less<>> subs;
    // For each line inside a block, the block's opening line; a label there
    // is indexed all the same, and a jump to it runs the block's lines.
    std::map<std::size_t, std::size_t> blockOpener;
};
LabelIndex IndexLabels(const ScenarioLines& lines);
// The same from the label lines noted as the file was split.
LabelIndex IndexLabels(const ScenarioFile& file);
// Tables over their size and names defined twice.
void CheckLabelTables(const ScenarioFile& file, Report& report);
// A jump, call or pick that names a label: it must be one of this file's.
// who says what names it ("@JMP", "command-list entry", ...).
void CheckLabelReference(const ScenarioFile& file, const LabelIndex& labels, std::size_t line, LabelKind kind,
                         std::string_view name, std::string_view who, Report& report);
// A name that a line hands over untrimmed (a pick's target, an @ISJ part):
// blanks at either end are part of it.
void CheckNameBlanks(const ScenarioFile& file, std::size_t line, std::string_view name, std::string_view what,
                     Report& report);

// file_checks.cpp: files that scenario lines name.
// A name as it is on disk (UTF-8 or code page 932), for a report in UTF-8.
std::string QuoteOnDisk(std::string_view name);
enum class FileRole { Music, Effect, Picture, Sheet, NextScenario, SavedScenario };
void CheckNamedFile(const StoryModel& story, const ScenarioFile& file, std::size_t line, FileRole role,
                    std::string_view name, Report& report);

// file_content_checks.cpp: pictures and music the game refuses for what
// they hold. Built only with the media library's header checks.
void CheckFileContent(const StoryModel& story, const ScenarioFile& file, std::size_t line, FileRole role,
                      std::string_view name, Report& report);

// sound_format_checks.cpp: music or an effect whose extension names a kind
// of file the game has no decoder for.
void CheckSoundFormat(const ScenarioFile& file, std::size_t line, bool music, std::string_view name, Report& report);

// line_checks.cpp: the lines that run as commands.
void CheckEntryLines(const ScenarioFile& file, Report& report);
void CheckSteps(const StoryModel& story, const ScenarioFile& file, Report& report);
void CheckFallThrough(const ScenarioFile& file, Report& report);
// The number column of a line (portrait or cell): its value, or nothing
// after reporting that it does not convert.
std::optional<std::int32_t> CheckNumberColumn(const ScenarioFile& file, std::size_t line, std::string_view what,
                                              Report& report);

// flag_width_checks.cpp: a flag number of three or more digits, of which
// only the first two are read. Call once the column has read.
void CheckFlagDigits(const ScenarioFile& file, std::size_t line, const OpcodeInfo& op, Report& report);

// block_checks.cpp: what a block holds.
// A line that trims to "@END" where only the exact line ends the block.
void CheckLooseEnd(const ScenarioFile& file, std::size_t line, std::string_view where, Report& report);
void CheckBlock(const StoryModel& story, const ScenarioFile& file, const LabelIndex& labels, const Step& step,
                Report& report);

// clip_checks.cpp: text the game screen would cut off, measured with the
// window's own layout, made once for a whole lint (it needs a QApplication).
// Built only with the window's libraries.
#if ZANTERA_LINT_LAYOUT
class ClipCheck {
public:
    ClipCheck();
    ~ClipCheck();
    void CheckFile(const ScenarioFile& file, Report& report);
    // How the message area lays out the @TXT block of lines [opener, end].
    MessageFit Measure(const ScenarioLines& lines, std::size_t opener, std::size_t end);

private:
    void CheckMessage(const ScenarioFile& file, const Step& step, Report& report);
    void CheckCommandList(const ScenarioFile& file, const Step& step, Report& report);
    TextFit& Fit();

    std::unique_ptr<TextFit> fit_;
};
#endif

// flow_checks.cpp: play that runs on into a @SUB label's body.
void CheckRunIntoSub(const ScenarioFile& file, Report& report);

// continue_checks.cpp: flags and items a chapter that Continue begins tests
// without setting them itself.
void CheckContinueState(const ScenarioFile& file, Report& report);

// missing_end_checks.cpp: whole command lines that a closed @TXT, @CMD or
// staff-roll page shows as text, because an "@END" above was forgotten.
void CheckSwallowedCommands(const ScenarioFile& file, const Step& step, Report& report);
// The first line of [first, end) that reads as a whole command, if any.
std::optional<std::size_t> FirstWholeCommand(const ScenarioLines& lines, std::size_t first, std::size_t end);

}  // namespace zantera::lint
