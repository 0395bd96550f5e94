#include "programs/lint/story_model.h"

#include <algorithm>
#include <deque>

#include "base/file_limits.h"
#include "base/name_resolver.h"
#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "engine/story.h"
#include "inventory/item_table.h"

namespace zantera::lint {

StepList ScenarioFile::Steps() const {
    // A walk meets its lines in order and each once.
    if (walks.size() == 1) return StepList(&walks.front().steps);
    std::vector<const Step*> out;
    for (const Walk& walk : walks) {
        for (const Step& step : walk.steps) out.push_back(&step);
    }
    std::stable_sort(out.begin(), out.end(), [](const Step* a, const Step* b) { return a->line < b->line; });
    out.erase(std::unique(out.begin(), out.end(), [](const Step* a, const Step* b) { return a->line == b->line; }),
              out.end());
    return StepList(std::move(out));
}

const ScenarioFile* StoryModel::Find(const std::string& name) const {
    for (const ScenarioFile& f : files) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

std::optional<FileError> FileProblem(const StorySource& source, const std::string& name,
                                     const zantera::FileRole& role) {
    // The game's own way of opening: a pipe, a device or a folder fails at
    // once, and a file is read at least as far as its first byte (a file
    // such as /proc/self/mem opens but cannot be read).
    try {
        // Found as the game finds names.
        PlainFile file = source.Open(name, role);
        char first = 0;
        (void)file.ReadSome(&first, 1);
    } catch (const FileError& error) {
        return error;
    }
    return std::nullopt;
}

const ResolvedName& StoryModel::Resolved(std::string_view name) const {
    auto found = resolved_.find(name);
    if (found == resolved_.end()) {
        const std::string copy(name);
        found = resolved_.emplace(copy, source->Resolve(copy)).first;
    }
    return found->second;
}

const std::optional<FileError>& StoryModel::Problem(std::string_view name, const zantera::FileRole& role) const {
    auto found = problems_.find(std::make_tuple(name, role.what, role.kind, role.maxBytes));
    if (found == problems_.end()) {
        const std::string copy(name);
        found =
            problems_
                .emplace(std::make_tuple(copy, role.what, role.kind, role.maxBytes), FileProblem(*source, copy, role))
                .first;
    }
    return found->second;
}

ScenarioLines ReadStoryScenario(const StoryModel& story, const std::string& name) {
    return ScenarioLines::FromFile(story.source->Open(name, kScenarioFileRole));
}

bool StoryFileExists(const StorySource& source, const std::string& name) {
    return !name.empty() && !FileProblem(source, name, kScenarioFileRole);
}

namespace {

// Empty and indented lines, labels, "@END" and remarks only move on.
bool OnlyMovesOn(const OpcodeInfo* op, std::string_view line) {
    if (op) return op->handler == &AdvanceLine;
    return IsPassedOver(line);
}

}  // namespace

Walk WalkFrom(const ScenarioLines& lines, std::size_t entry) {
    Walk walk;
    walk.entry = entry;
    std::size_t at = entry;
    while (at < lines.Count()) {
        walk.last = at;
        const std::string_view line = lines.LineAt(at);
        Step step;
        step.line = static_cast<std::uint32_t>(at);
        step.op = FindOpcode(line);
        if (step.OpensBlock()) {
            const BlockExtent block = ScanBlock(lines, at, step.op->block);
            walk.steps.push_back(step);
            if (!block.end) {
                walk.last = lines.Count() - 1;
                break;
            }
            walk.steps.back().blockEnd = static_cast<std::uint32_t>(*block.end);
            walk.last = *block.end;
            // A staff roll resumes on its closing line, which is a step of
            // its own; every other block resumes after its end line.
            at = block.Resume();
            continue;
        }
        if (!OnlyMovesOn(step.op, line)) walk.steps.push_back(step);
        ++at;
    }
    walk.steps.shrink_to_fit();
    return walk;
}

namespace {

// The labels are counted as the game counts them, and kept only as far as
// one past what it holds: a file of millions of labels costs no more than
// one the game loads.
void NoteOverflow(const LabelLines& labels, std::optional<LabelOverflow>& overflow) {
    if (labels.tagLines > kTagCapacity) {
        overflow = LabelOverflow{true, static_cast<std::size_t>(labels.tags[kTagCapacity].Line), kTagCapacity + 1};
    } else if (labels.subLines > kSubCapacity) {
        overflow = LabelOverflow{false, static_cast<std::size_t>(labels.subs[kSubCapacity].Line), kSubCapacity + 1};
    }
}

// Where the file's first NUL byte stands: the lines end there, and the bytes
// read go on past it, so the file need not be read again to find it.
std::optional<NulByte> NulOf(const ScenarioLines& lines) {
    const std::string_view text = lines.Text();
    if (lines.BytesRead() == text.size()) return std::nullopt;
    // After k line breaks the NUL stands on line k from 0, whether it begins
    // that line or ends it; a file's last line may lack its break.
    const bool afterBreak = text.empty() || text.back() == '\r' || text.back() == '\n';
    return NulByte{afterBreak ? lines.Count() : lines.Count() - 1, lines.BytesRead() - text.size() - 1};
}

// The file's lines, read as the game reads them; nothing when the game
// could not read it either, with the reason kept for the line that names it.
std::optional<ScenarioLines> ReadScenarioFile(StoryModel& story, const std::string& name, std::optional<NulByte>& nul,
                                              std::optional<LabelOverflow>& overflow,
                                              const std::map<std::string, std::string>* unsaved, bool utf8Sources,
                                              ScenarioFile& file) {
    if (name.empty()) return std::nullopt;
    try {
        LabelLines& labels = file.labelLines;
        labels.tagLimit = kTagCapacity + 1;
        labels.subLimit = kSubCapacity + 1;
        const auto text = unsaved ? unsaved->find(name) : std::map<std::string, std::string>::const_iterator();
        if (unsaved && text != unsaved->end()) {
            ScenarioLines lines = ScenarioLines::FromBytes(text->second, &labels, LineIndex::EveryLine);
            nul = NulOf(lines);
            NoteOverflow(labels, overflow);
            return lines;
        }
        // Read whole as the game reads it (a plain file, within its limit).
        if (utf8Sources) {
            PlainFile source = story.source->Open(name, kScenarioFileRole);
            const std::string bytes = source.ReadAll();
            if (LooksLikeUtf8Source(bytes)) {
                SourceText converted = FromUtf8Source(bytes);
                file.unholdable = std::move(converted.unholdable);
                file.fromUtf8Source = true;
                ScenarioLines lines = ScenarioLines::FromBytes(converted.cp932, &labels, LineIndex::EveryLine);
                nul = NulOf(lines);
                NoteOverflow(labels, overflow);
                return lines;
            }
        }
        ScenarioLines lines =
            ScenarioLines::FromFile(story.source->Open(name, kScenarioFileRole), &labels, LineIndex::EveryLine);
        nul = NulOf(lines);
        NoteOverflow(labels, overflow);
        return lines;
    } catch (const FileError& error) {
        story.unreadable.emplace(name, error.Reason());
    } catch (const ScenarioError& error) {
        story.unreadable.emplace(name, error.what());
    }
    return std::nullopt;
}

}  // namespace

StoryModel LoadStory(const std::string& gameDir, const std::map<std::string, std::string>* unsaved, bool utf8Sources) {
    return LoadStory(FolderSource(gameDir), unsaved, utf8Sources);
}

StoryModel LoadStory(std::shared_ptr<const StorySource> source, const std::map<std::string, std::string>* unsaved,
                     bool utf8Sources) {
    StoryModel story;
    story.source = std::move(source);
    story.utf8Sources = utf8Sources;
    std::deque<std::size_t> pending;

    // Adds a file the first time it is named; returns its index, or nothing
    // when it cannot be read (the line naming it reports that).
    // A file is known by the name it has in the folder, so two spellings of
    // one name are one file, and reports name what an editor opens.
    auto reach = [&](const std::string& written) -> std::optional<std::size_t> {
        const ResolvedName resolved = story.source->Resolve(written);
        const bool unsavedOnly = unsaved && unsaved->count(written) > 0;  // not on the disk yet
        if (resolved.match == NameMatch::Missing && !unsavedOnly) return std::nullopt;
        const std::string name = resolved.match == NameMatch::Folded ? resolved.found : written;
        for (std::size_t i = 0; i < story.files.size(); ++i) {
            if (story.files[i].name == name) return i;
        }
        std::optional<NulByte> nul;
        std::optional<LabelOverflow> overflow;
        ScenarioFile file;
        std::optional<ScenarioLines> lines = ReadScenarioFile(story, name, nul, overflow, unsaved, utf8Sources, file);
        if (!lines) return std::nullopt;
        file.name = name;
        file.nul = nul;
        file.overflow = overflow;
        file.lines = std::move(*lines);
        story.files.push_back(std::move(file));
        if (!overflow) pending.push_back(story.files.size() - 1);
        return story.files.size() - 1;
    };
    // A file entered at its second line gets that walk once. When a walk
    // from the first line already passes line 1, the new walk would be its
    // tail: nothing to add.
    auto enterAtSecondLine = [&](ScenarioFile& file) {
        if (file.overflow) return;  // the game cannot load it
        for (const Walk& w : file.walks) {
            if (w.entry == 1) return;
            // From the first line the walk meets the second unless the first
            // opens a block.
            if (w.entry == 0 && file.lines.Count() > 1) {
                const OpcodeInfo* first = FindOpcode(file.lines.LineAt(0));
                if (!first || first->block == BlockKind::None) return;
            }
        }
        file.walks.push_back(WalkFrom(file.lines, 1));
    };

    const std::string first(kFirstScenario);
    if (auto i = reach(first)) {
        ScenarioFile& f = story.files[*i];
        f.startedFromFirstLine = true;
        f.continuedByDefault = true;
        if (!f.overflow) f.walks.push_back(WalkFrom(f.lines, 0));
        enterAtSecondLine(f);
    } else {
        story.firstFileMissing = true;
        return story;
    }

    while (!pending.empty()) {
        const std::size_t index = pending.front();
        pending.pop_front();
        // Walks may be added to this file while its names are followed, so
        // follow from a copy of the lines it names.
        std::vector<std::pair<std::string, bool>> named;  // name, by @NXT (else @SAV)
        for (const Walk& walk : story.files[index].walks) {
            for (const Step& step : walk.steps) {
                if (!step.op) continue;
                const std::string_view line = story.files[index].lines.LineAt(step.line);
                if (step.op->op == Op::Nxt) named.emplace_back(FileNameColumn(line), true);
                if (step.op->op == Op::Sav) named.emplace_back(FileNameColumn(line), false);
            }
        }
        for (const auto& [name, byNext] : named) {
            const std::optional<std::size_t> target = reach(name);
            if (!target) continue;
            ScenarioFile& f = story.files[*target];
            (byNext ? f.enteredByNext : f.namedBySave) = true;
            const std::size_t walksBefore = f.walks.size();
            enterAtSecondLine(f);
            // A file already followed gained a new entry: follow it again.
            if (f.walks.size() != walksBefore && std::find(pending.begin(), pending.end(), *target) == pending.end()) {
                pending.push_back(*target);
            }
        }
    }

    for (const ScenarioFile& f : story.files) {
        for (const Step* step : f.Steps()) {
            if (!step->op || step->op->op != Op::Iiz || !step->BlockEnd()) continue;
            // The game stops at the line past its table's size, so the
            // names after it are never defined.
            const std::size_t end = std::min<std::size_t>(*step->BlockEnd(), step->line + 1 + kItemCapacity);
            for (std::size_t at = step->line + 1; at < end; ++at) {
                story.itemNames.insert(CutItemLine(f.lines.LineAt(at)).Name);
            }
        }
    }
    return story;
}

}  // namespace zantera::lint
