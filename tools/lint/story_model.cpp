#include "tools/lint/story_model.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/columns.h"
#include "engine/line_bytes.h"
#include "engine/name_resolver.h"
#include "engine/story.h"
#include "inventory/item_table.h"

namespace zantera::lint {

namespace fs = std::filesystem;

std::vector<const Step*> ScenarioFile::Steps() const {
    std::vector<const Step*> out;
    for (const Walk& walk : walks) {
        for (const Step& step : walk.steps) out.push_back(&step);
    }
    if (walks.size() > 1) {
        std::stable_sort(out.begin(), out.end(), [](const Step* a, const Step* b) { return a->line < b->line; });
        out.erase(std::unique(out.begin(), out.end(), [](const Step* a, const Step* b) { return a->line == b->line; }),
                  out.end());
    }
    return out;
}

const ScenarioFile* StoryModel::Find(const std::string& name) const {
    for (const ScenarioFile& f : files) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

bool StoryFileExists(const std::string& gameDir, const std::string& name) {
    return ReadableFile(ResolveName(name, gameDir).path);
}

bool ReadableFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(fs::path(path), ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

Walk WalkFrom(const ScenarioLines& lines, std::size_t entry) {
    Walk walk;
    walk.entry = entry;
    if (entry < lines.Count()) walk.steps.reserve(lines.Count() - entry);
    std::size_t at = entry;
    while (at < lines.Count()) {
        Step step;
        step.line = at;
        step.op = FindOpcode(lines.LineAt(at));
        if (step.op && step.op->block != BlockKind::None) {
            auto block = std::make_shared<BlockExtent>(ScanBlock(lines, at, step.op->block));
            const bool closed = block->end.has_value();
            const std::size_t next = closed ? block->Resume() : lines.Count();
            step.block = std::move(block);
            walk.steps.push_back(std::move(step));
            if (!closed) break;
            // A staff roll resumes on its closing line, which is a step of
            // its own; every other block resumes after its end line.
            at = next;
            continue;
        }
        walk.steps.push_back(std::move(step));
        ++at;
    }
    return walk;
}

std::optional<NulByte> FindNulByte(std::string_view bytes) {
    const std::size_t at = bytes.find('\0');
    if (at == std::string_view::npos) return std::nullopt;
    // The breaks before it, counted as the game splits lines: CR LF, a lone
    // CR and a lone LF each end one.
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (bytes[i] == '\r') {
            ++breaks;
            if (i + 1 < at && bytes[i + 1] == '\n') ++i;
        } else if (bytes[i] == '\n') {
            ++breaks;
        }
    }
    // After k breaks the NUL stands on line k from 0, whether it begins that
    // line or ends it.
    return NulByte{breaks, bytes.size() - at - 1};
}

namespace {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    if (!ReadableFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

StoryModel LoadStory(const std::string& gameDir) {
    StoryModel story;
    story.gameDir = gameDir;
    std::deque<std::size_t> pending;

    // Adds a file the first time it is named; returns its index, or nothing
    // when it cannot be read (the line naming it reports that).
    // A file is known by the name it has in the folder, so two spellings of
    // one name are one file, and reports name what an editor opens.
    auto reach = [&](const std::string& written) -> std::optional<std::size_t> {
        const ResolvedName resolved = ResolveName(written, gameDir);
        if (resolved.match == NameMatch::Missing) return std::nullopt;
        const std::string name = resolved.match == NameMatch::Exact ? written : resolved.found;
        for (std::size_t i = 0; i < story.files.size(); ++i) {
            if (story.files[i].name == name) return i;
        }
        std::optional<std::string> bytes = ReadWholeFile(resolved.path);
        if (!bytes) return std::nullopt;
        ScenarioFile file;
        file.name = name;
        file.nul = FindNulByte(*bytes);
        file.lines = ScenarioLines::FromBytes(std::move(*bytes));
        story.files.push_back(std::move(file));
        pending.push_back(story.files.size() - 1);
        return story.files.size() - 1;
    };
    // A file entered at its second line gets that walk once. When a walk
    // from the first line already passes line 1, the new walk would be its
    // tail: nothing to add.
    auto enterAtSecondLine = [&](ScenarioFile& file) {
        for (const Walk& w : file.walks) {
            if (w.entry == 1) return;
            if (w.steps.size() > 1 && w.steps[1].line == 1) return;
        }
        file.walks.push_back(WalkFrom(file.lines, 1));
    };

    const std::string first(kFirstScenario);
    if (auto i = reach(first)) {
        ScenarioFile& f = story.files[*i];
        f.startedFromFirstLine = true;
        f.continuedByDefault = true;
        f.walks.push_back(WalkFrom(f.lines, 0));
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
            if (!step->op || step->op->op != Op::Iiz || !step->block || !step->block->end) continue;
            for (std::size_t at = step->line + 1; at < *step->block->end; ++at) {
                story.itemNames.insert(CutItemLine(f.lines.LineAt(at)).Name);
            }
        }
    }
    return story;
}

}  // namespace zantera::lint
