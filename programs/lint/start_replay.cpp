#include "programs/lint/start_replay.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "base/game_sizes.h"
#include "base/name_resolver.h"
#include "base/quoted.h"
#include "base/scenario_error.h"
#include "engine/block_scan.h"
#include "engine/columns.h"
#include "engine/opcodes.h"
#include "programs/lint/flag_names.h"

namespace zantera::lint {

namespace {

// A name as the folder's entries are compared: two spellings of one file
// are one key.
std::string Key(std::string_view written) { return FoldedName(written, false); }

const ScenarioFile* FileNamed(const StoryModel& story, const std::string& written) {
    if (const ScenarioFile* exact = story.Find(written)) return exact;
    const std::string key = Key(written);
    for (const ScenarioFile& f : story.files) {
        if (Key(f.name) == key) return &f;
    }
    return nullptr;
}

// What one line sets, over what the lines before it set.
void Apply(const ScenarioLines& lines, const Step& step, StartSetting& out) {
    const std::string_view text = lines.LineAt(step.line);
    switch (step.op->op) {
    case Op::Bgs:
        out.background = std::string(FileNameColumn(text));
        out.cell.reset();
        break;
    case Op::Bl1: out.sheet = std::string(FileNameColumn(text)); break;
    case Op::Bg1:
        out.cell = NumberColumn(text);
        out.background.reset();
        break;
    case Op::Txt:
    case Op::Ivw:
    case Op::Iss: out.portrait = NumberColumn(text); break;
    case Op::Bgm: out.music = std::string(FileNameColumn(text)); break;
    case Op::Iiz: {
        // The game reads no more item lines than its table holds.
        out.itemLines.clear();
        const std::size_t end =
            std::min<std::size_t>(step.BlockEnd().value_or(lines.Count()), step.line + 1 + kItemCapacity);
        for (std::size_t at = step.line + 1; at < end; ++at) out.itemLines.emplace_back(lines.LineAt(at));
        break;
    }
    default: break;
    }
}

// The walk that reaches the line: the first one whose lines cover it.
const Walk* WalkThrough(const ScenarioFile& f, std::size_t line) {
    for (const Walk& walk : f.walks) {
        if (walk.entry <= line && walk.last && *walk.last >= line) return &walk;
    }
    return nullptr;
}

void Replay(const StoryModel& story, const ScenarioFile& f, std::size_t line, std::set<const ScenarioFile*>& seen,
            StartSetting& out) {
    if (!seen.insert(&f).second) return;
    // First what the file that entered this one left: the first file in
    // play's order whose walk goes on to this one by @NXT.
    if (!f.startedFromFirstLine) {
        const std::string key = Key(f.name);
        for (const ScenarioFile& from : story.files) {
            if (&from == &f) continue;
            const Step* next = nullptr;
            for (const Walk& walk : from.walks) {
                for (const Step& step : walk.steps) {
                    if (step.op && step.op->op == Op::Nxt && Key(FileNameColumn(from.lines.LineAt(step.line))) == key) {
                        next = &step;
                        break;
                    }
                }
                if (next) break;
            }
            if (next) {
                Replay(story, from, next->line, seen, out);
                break;
            }
        }
    }
    const Walk* walk = WalkThrough(f, line);
    if (!walk) return;
    for (const Step& step : walk->steps) {
        if (step.line >= line) break;
        if (step.op) Apply(f.lines, step, out);
    }
}

// The file as play reaches it, or else read alone, walked from its first
// line; nothing when it cannot be read (the start itself reports that).
const ScenarioFile* FileOrAlone(const StoryModel& story, const std::string& file, ScenarioFile& alone) {
    if (const ScenarioFile* f = FileNamed(story, file)) return f;
    try {
        alone.lines = ReadStoryScenario(story, file);
    } catch (const std::exception&) {
        return nullptr;
    }
    alone.name = file;
    alone.walks.push_back(WalkFrom(alone.lines, 0));
    alone.startedFromFirstLine = true;
    return &alone;
}

// "N" or a given name, then "=0" or "=1" (1 when absent).
std::pair<int, std::uint8_t> FlagArgument(const std::map<int, std::string>& names, const std::string& argument) {
    std::string flag = argument;
    std::uint8_t value = 1;
    const std::size_t equals = argument.rfind('=');
    if (equals != std::string::npos) {
        const std::string v = argument.substr(equals + 1);
        if (v != "0" && v != "1") {
            throw ScenarioError("--flag " + Quoted(argument) + ": a flag is set to 0 or 1, not " + Quoted(v));
        }
        value = v == "1" ? 1 : 0;
        flag = argument.substr(0, equals);
    }
    if (!flag.empty() && flag.size() <= 4 &&
        std::all_of(flag.begin(), flag.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {std::stoi(flag), value};
    }
    for (const auto& [number, name] : names) {
        if (name == flag) return {number, value};
    }
    throw ScenarioError("--flag " + Quoted(argument) + ": " + Quoted(flag) +
                        " is no flag number and no name an \"@REM flag N: NAME\" line gives");
}

}  // namespace

StartSetting ReplayBefore(const StoryModel& story, const std::string& file, std::size_t line) {
    StartSetting out;
    std::set<const ScenarioFile*> seen;
    ScenarioFile alone;
    if (const ScenarioFile* f = FileOrAlone(story, file, alone)) Replay(story, *f, line, seen, out);
    return out;
}

StartSetting StartSettingFor(const StoryModel& story, const std::string& file, const std::string& label,
                             const std::vector<std::string>& flagArguments, const std::vector<std::string>& items) {
    std::size_t line = 0;
    ScenarioFile alone;
    if (const ScenarioFile* f = FileOrAlone(story, file, alone); f && !label.empty()) {
        // The earliest label of the name, as the start finds it.
        for (std::size_t i = 0; i < f->lines.Count(); ++i) {
            const std::string_view text = f->lines.LineAt(i);
            if (text.substr(0, 4) == "@TAG" && NameColumn(text) == label) {
                line = i;
                break;
            }
        }
    }
    StartSetting out = ReplayBefore(story, file, line);
    const std::map<int, std::string> names = flagArguments.empty() ? std::map<int, std::string>() : FlagNames(story);
    for (const std::string& argument : flagArguments) out.flags.push_back(FlagArgument(names, argument));
    out.heldItems = items;
    return out;
}

}  // namespace zantera::lint
