/*
 * Runs a loaded scenario one line at a time. Timer2Timer calls ExecuteLine when ClickReceived and
 * ChoiceMade are both 1, and ExecuteLine passes the line to its opcode's handler, which moves
 * CurrentLine. LoadScenario reads a whole file and its labels before it replaces the scenario and
 * refills the @TAG and @SUB tables that FindLabel and LabelLine search. An error while running a
 * line comes back as a ScenarioError that starts with the file and the line counted from 1.
 */
#include "engine/story.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "engine/line_bytes.h"
#include "engine/name_resolver.h"
#include "engine/opcodes.h"
#include "engine/quoted.h"
#include "engine/scenario_error.h"

namespace zantera {

Story::Story(Host& h, std::string progressDirectory)
    : showing_(h), host(showing_), progress_(FixedProgressPlace(progressDirectory)) {}

Story::Story(Host& h, ProgressPlace progress) : showing_(h), host(showing_), progress_(std::move(progress)) {}

void Story::Timer2Timer() {
    host.SetTimer2Enabled(false);
    // A line runs only while both flags are 1, and the pointer is set to 0 first; the timer is off
    // for that time and on again afterwards, whether or not a line ran.
    if (ClickReceived == 1 && ChoiceMade == 1) {
        host.SetPointer(0);
        ExecuteLine();
    }
    host.SetTimer2Enabled(true);
}

void Story::ExecuteLine() {
    // The handler may move CurrentLine, so the wait record and the error place use the line the
    // step started on.
    const std::int32_t startLine = CurrentLine;
    try {
        const std::string_view line = ReadLine(CurrentLine);
        if (const OpcodeInfo* info = FindOpcode(line)) {
            const std::uint8_t clickBefore = ClickReceived;
            info->handler(*this, line);
            // A handler that turns ClickReceived from 1 to 0 has made the story wait, and WaitLine
            // keeps that line.
            if (clickBefore == 1 && ClickReceived == 0) WaitLine = startLine;
        } else {
            // A line with no opcode that is not passed over leaves CurrentLine unchanged, which
            // IsStuck reports.
            if (IsPassedOver(line)) ++CurrentLine;
        }
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it must be caught first to get its own
        // message.
        throw ScenarioError(Where(startLine) + "there is not enough memory to run this line");
    } catch (const std::exception& e) {
        // The player (or the author) needs to know where: the file and the
        // line as an editor counts it, then the cause.
        throw ScenarioError(Where(startLine) + e.what());
    }
}

bool Story::IsStuck() const {
    if (!Scenario || ClickReceived != 1 || ChoiceMade != 1) return false;
    // A line out of range is not stuck, because ReadLine throws for it instead.
    if (CurrentLine < 0 || static_cast<std::size_t>(CurrentLine) >= Scenario->Count()) return false;
    const std::string_view line = Scenario->LineAt(static_cast<std::size_t>(CurrentLine));
    return !FindOpcode(line) && !IsPassedOver(line);
}

void Story::LoadScenario(const std::string& fileName) {
    LabelLines labels;
    ScenarioLines lines = ReadScenarioFile(fileName, labels);
    // Nothing is replaced until ReadScenarioFile returns, so a file that fails leaves the old
    // scenario, name and tables.
    Scenario = std::move(lines);
    ScenarioName = fileName;
    digest_.reset();
    IndexScenario(labels);
}

ScenarioLines Story::ReadScenarioFile(const std::string& fileName, LabelLines& labels) {
    labels.tagLimit = kTagCapacity;
    labels.subLimit = kSubCapacity;
    const ResolvedName resolved = ResolveName(fileName);
    ScenarioLines lines = [&] {
        try {
            return ScenarioLines::FromFile(resolved.path, &labels);
        } catch (const ScenarioError& e) {
            // The error names the file as written; say what the search found.
            if (resolved.match != NameMatch::Missing) throw;
            // Only a name the search found nothing for gets the near-name hint; other errors pass
            // on unchanged.
            throw ScenarioError(e.what() + MissingNameHint(fileName));
        }
    }();
    // When both counts are over, only the @TAG count is reported.
    if (labels.tagLines > kTagCapacity || labels.subLines > kSubCapacity) {
        const bool tagOver = labels.tagLines > kTagCapacity;
        throw ScenarioError(Quoted(fileName) + " has " + std::to_string(tagOver ? labels.tagLines : labels.subLines) +
                            (tagOver ? " @TAG" : " @SUB") + " lines; a scenario file may hold at most " +
                            std::to_string(tagOver ? kTagCapacity : kSubCapacity));
    }
    return lines;
}

void Story::IndexScenario(const LabelLines& labels) {
    std::copy(labels.tags.begin(), labels.tags.end(), TagTable.begin());
    std::copy(labels.subs.begin(), labels.subs.end(), SubTable.begin());
    // Entries from there upward keep what earlier files left in them.
    TagCount = labels.tags.size();
    SubCount = labels.subs.size();
}

std::optional<std::size_t> Story::FindLabel(LabelKind kind, std::string_view name) const {
    const LabelEntry* table = kind == LabelKind::Tag ? TagTable.data() : SubTable.data();
    const std::size_t used = kind == LabelKind::Tag ? TagCount : SubCount;
    for (std::size_t i = 0; i < used; ++i) {
        if (table[i].Name == name) return i;
    }
    return std::nullopt;
}

std::int32_t Story::LabelLine(LabelKind kind, std::string_view name) const {
    if (auto i = FindLabel(kind, name)) {
        return kind == LabelKind::Tag ? TagTable[*i].Line : SubTable[*i].Line;
    }
    throw ScenarioError(std::string("there is no ") + (kind == LabelKind::Tag ? "@TAG" : "@SUB") + " label " +
                        Quoted(name) + " in " + Quoted(ScenarioName));
}

std::string_view Story::ReadLine(std::int64_t index) const {
    if (!Scenario) throw ScenarioError("no scenario file is loaded");
    if (index >= 0 && static_cast<std::uint64_t>(index) >= Scenario->Count()) {
        throw ScenarioError("line " + std::to_string(index + 1) + " is past the end of the file (" +
                            std::to_string(Scenario->Count()) + " lines)");
    }
    return Scenario->Line(index);
}

void Story::PushReturn(std::int32_t line) {
    if (ReturnDepth < 0 || static_cast<std::size_t>(ReturnDepth) >= kReturnCapacity) {
        throw ScenarioError("a sub call while " + std::to_string(kReturnCapacity) +
                            " calls are pending (the subs call each other without returning)");
    }
    // ReturnDepth counts the pending returns and indexes the next free slot.
    ReturnStack[static_cast<std::size_t>(ReturnDepth)] = line;
    ++ReturnDepth;
}

std::string Story::Where(std::int64_t lineIndex) const {
    return Shortened(ScenarioName) + ", line " + std::to_string(lineIndex + 1) + ": ";
}

// A handler of the form ExecuteLine calls, for lines that only step to the next one.
void AdvanceLine(Story& story, std::string_view) { ++story.CurrentLine; }

}  // namespace zantera
