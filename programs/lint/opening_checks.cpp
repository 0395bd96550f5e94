// What Start shows before the first @STE. Start leaves the game's controls
// hidden until a @STE line runs, so text, a command list or the item dialog
// put up before it appear on a black screen.
//
// Until the story first waits for the player, play is fully determined: the
// flags are all clear at the first Start, no item has been picked, and
// nothing but the scenario moves the story. So this follows play exactly,
// line by line, through jumps, calls, flag branches and @NXT, until it meets
// a @STE, something shown, or anything that would stop the story (those are
// reported by the other checks).
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/block_scan.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "programs/lint/lint_rules.h"

namespace zantera::lint {

namespace {

// Lines followed before giving up: play that runs this long without waiting
// for the player loops for good, which the game shows as a black screen too,
// but that is not what this check reports.
constexpr std::size_t kStepBudget = 5'000'000;

const char* WhatIsShown(Op op) {
    switch (op) {
    case Op::Txt:
    case Op::Ivw:
    case Op::Iss: return "its text is";
    case Op::Cmd: return "its command list is";
    case Op::Itm: return "its item dialog is";
    default: return nullptr;
    }
}

struct Opening {
    explicit Opening(const StoryModel& s) : story(s) {}

    const StoryModel& story;
    const ScenarioFile* file = nullptr;
    // Each file's labels, indexed when play first enters it: a story that
    // enters files in a loop must not index them again on every pass.
    std::map<const ScenarioFile*, LabelIndex> indexed;
    const LabelIndex* labels = nullptr;
    std::size_t line = 0;
    std::array<bool, kFlagCount> flags{};
    std::vector<std::size_t> returns;

    bool Enter(const ScenarioFile* next, std::size_t at) {
        if (!next || next->overflow) return false;
        file = next;
        auto found = indexed.find(next);
        if (found == indexed.end()) found = indexed.emplace(next, IndexLabels(*next)).first;
        labels = &found->second;
        line = at;
        returns.clear();
        return true;
    }
    bool JumpTo(LabelKind kind, std::string_view name) {
        const auto& table = kind == LabelKind::Tag ? labels->tags : labels->subs;
        const auto found = table.find(name);
        if (found == table.end()) return false;
        line = found->second;
        return true;
    }
    bool Call(std::string_view name) {
        if (returns.size() >= kReturnCapacity) return false;
        returns.push_back(line + 1);
        return JumpTo(LabelKind::Sub, name);
    }
    // Where play stands: the same place twice means it loops without ever
    // waiting, since nothing else moves it.
    struct Place {
        const ScenarioFile* file;
        std::size_t line;
        std::array<bool, kFlagCount> flags;
        std::vector<std::size_t> returns;
    };
    Place Here() const { return {file, line, flags, returns}; }
    bool At(const Place& p) const {
        return p.file == file && p.line == line && p.flags == flags && p.returns == returns;
    }

    // The flag a flag command names, if its column reads and lies in range.
    std::optional<std::size_t> Flag(std::string_view text) const {
        const std::optional<std::int32_t> n = ParseInteger(Bytes(text, 6, 7));
        if (!n || *n < 0 || *n >= static_cast<std::int32_t>(kFlagCount)) return std::nullopt;
        return static_cast<std::size_t>(*n);
    }

    // Executes the line at `line` the way the game would. False when play
    // stops, waits or sticks there; `shown` is set when it waits on a screen
    // the player should see.
    bool Step(const OpcodeInfo*& shown) {
        if (line >= file->lines.Count()) return false;
        const std::string_view text = file->lines.LineAt(line);
        const OpcodeInfo* op = FindOpcode(text);
        if (!op) {
            if (!IsPassedOver(text)) return false;  // stuck here
            ++line;
            return true;
        }
        if (WhatIsShown(op->op)) {
            shown = op;
            return false;
        }
        switch (op->op) {
        case Op::Ste: return false;  // the controls appear: nothing before it was shown
        case Op::Jmp: return JumpTo(LabelKind::Tag, NameColumn(text));
        case Op::Gsb: return Call(NameColumn(text));
        case Op::Esb:
        case Op::Rtn:
            if (returns.empty()) return false;
            line = returns.back();
            returns.pop_back();
            return true;
        case Op::Fon:
        case Op::Fof:
            if (const auto n = Flag(text)) {
                flags[*n] = op->op == Op::Fon;
                ++line;
                return true;
            }
            return false;
        case Op::Clf:
            flags.fill(false);
            ++line;
            return true;
        case Op::Fjp:
        case Op::Fsb: {
            const auto n = Flag(text);
            if (!n) return false;
            if (!flags[*n]) {
                ++line;
                return true;
            }
            return op->op == Op::Fjp ? JumpTo(LabelKind::Tag, FlagLabelColumn(text)) : Call(FlagLabelColumn(text));
        }
        case Op::Isj:
            // Nothing has been picked before the first item dialog, and that
            // dialog ends this walk, so the branch never runs here.
            ++line;
            return true;
        case Op::Nxt: return Enter(story.Find(std::string(FileNameColumn(text))), 1);
        case Op::Bgs:
        case Op::Bl1:
        case Op::Bgm:
            // A missing picture or piece stops the story before anything shows.
            if (!StoryFileExists(*story.source, std::string(FileNameColumn(text)))) return false;
            ++line;
            return true;
        case Op::Iiz:
        case Op::Stx: {
            const BlockExtent block = ScanBlock(file->lines, line, op->block);
            if (!block.end) return false;
            line = block.Resume();
            return true;
        }
        default:
            // Everything else moves on by one line, or stops the story with
            // an error the other checks report.
            ++line;
            return true;
        }
    }
};

}  // namespace

void CheckOpeningScreen(const StoryModel& story, Report& report) {
    const ScenarioFile* first = story.Find(std::string(kFirstScenario));
    if (!first || first->overflow) return;  // a file the game cannot load shows nothing
    Opening play(story);
    play.Enter(first, 0);
    const OpcodeInfo* shown = nullptr;
    // A loop is found by comparing with a place kept at steps 1, 2, 4, 8, ...
    // (each kept place is compared for as many steps as it took to reach).
    Opening::Place kept = play.Here();
    std::size_t sinceKept = 0;
    std::size_t keepAfter = 1;
    for (std::size_t steps = 0; steps < kStepBudget; ++steps) {
        if (!play.Step(shown)) break;
        if (play.At(kept)) break;
        if (++sinceKept == keepAfter) {
            kept = play.Here();
            sinceKept = 0;
            keepAfter *= 2;
        }
    }
    if (!shown) return;
    report.Warning(Rule::OpeningBlackScreen, play.file->name, play.line + 1,
                   "Start reaches this " + std::string(shown->text) + " before any @STE, so " + WhatIsShown(shown->op) +
                       " shown on a black screen: the game's controls appear at @STE (put a @STE line before it)");
}

}  // namespace zantera::lint
