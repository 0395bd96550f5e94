/*
 * Packs a story's data folder into one tar saves file and takes one back. WriteSavesFile gathers
 * the progress file, the read-messages record and every slot that decodes, relabelling each slot
 * with the content id. ReadSavesFile checks every entry before anything is written, decoding each
 * slot by the local story id and then by the content id. TakeSavesFile then writes the checked
 * slots under the local id, then the progress value, then the joined record. SlotsItWouldReplace
 * lets a caller warn before TakeSavesFile overwrites slots that are filled.
 */
#include "progress/saves_file.h"

#include <unistd.h>

#include <cctype>

#include "base/file_limits.h"
#include "base/plain_file.h"
#include "base/scenario_error.h"
#include "base/tar_file.h"
#include "progress/progress_file.h"

namespace zantera {

namespace {

constexpr std::string_view kReadMessagesName = "read-messages";
// The record only grows, by one short line a message: far above any real one.
constexpr FileRole kReadMessagesRole{"the read-messages record", "a read-messages record", 64 * kMiB};

// Must give the same file names that SlotPath gives, so that entries unpack to the data folder's
// own files: slot 3 is "slot-3.zsav".
std::string SlotName(int slot) { return "slot-" + std::to_string(slot) + ".zsav"; }

// The slot a file name stands for, or nothing.
std::optional<int> SlotOfName(std::string_view name) {
    // Only an exact slot name counts: "slot-03.zsav" matches no slot, and ReadSavesFile passes it
    // over.
    for (int slot = kQuickSlot; slot <= kSlotCount; ++slot) {
        if (name == SlotName(slot)) return slot;
    }
    return std::nullopt;
}

// Compared letter by letter without regard to case, as ProgressFilePath finds the progress file in
// any letter case, so "ZANTEL.INI" counts too.
bool IsProgressName(std::string_view name) {
    if (name.size() != kProgressFileName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(kProgressFileName[i]))) {
            return false;
        }
    }
    return true;
}

// Nothing when PlainFile finds no file at path; otherwise the file's whole contents, read under
// role and its limit.
std::optional<std::string> ReadIfPresent(const std::string& path, const FileRole& role) {
    std::optional<PlainFile> file = PlainFile::OpenIfPresent(path, role);
    if (!file) return std::nullopt;
    return file->ReadAll();
}

}  // namespace

std::string SavesFileName(std::string_view contentId) { return std::string(contentId) + "-saves.tar"; }

SavesToWrite WriteSavesFile(const std::string& dataDirectory, const ProgressPlace& place, std::string_view storyId,
                            std::string_view contentId, std::int64_t now) {
    SavesToWrite out;
    std::vector<TarEntry> entries;
    // Read from where Continue reads, so a place that still relies on its seed folder packs the
    // seed's progress file.
    if (std::optional<std::string> progress = ReadIfPresent(ProgressFileToRead(place), kProgressFileRole)) {
        entries.push_back({std::string(kProgressFileName), std::move(*progress)});
    }
    if (std::optional<std::string> read =
            ReadIfPresent(dataDirectory + "/" + std::string(kReadMessagesName), kReadMessagesRole)) {
        entries.push_back({std::string(kReadMessagesName), std::move(*read)});
    }
    // A slot that is there but does not load goes into leftOut and is skipped, so one damaged slot
    // does not stop the others from being packed.
    for (int slot = kQuickSlot; slot <= kSlotCount; ++slot) {
        const SlotSummary summary = PeekSlot(dataDirectory, slot, storyId);
        if (!summary.present) continue;
        if (!summary.readable) {
            out.leftOut.push_back(summary.problem);
            continue;
        }
        // Read again in full, because PeekSlot keeps only a summary; the copy is relabelled with
        // contentId so the other side recognises it.
        Snapshot snapshot = ReadSlot(dataDirectory, slot, storyId);
        snapshot.storyId = std::string(contentId);
        entries.push_back({SlotName(slot), EncodeSnapshot(snapshot)});
    }
    // Counts the progress file and the record as well, so 0 means that nothing at all was found.
    out.files = static_cast<int>(entries.size());
    out.bytes = WriteTar(contentId, entries, now);
    return out;
}

SavesFile ReadSavesFile(std::string_view bytes, std::string_view storyId, std::string_view contentId) {
    // Checked before ReadTar, so an oversized input is refused without being parsed.
    if (bytes.size() > kMaxSavesFileBytes) {
        throw ScenarioError("it is larger than a saves file may be (" + SizeText(kMaxSavesFileBytes) + ")");
    }
    SavesFile saves;
    bool ours = false;
    for (TarEntry& entry : ReadTar(bytes)) {
        if (const std::optional<int> slot = SlotOfName(entry.name)) {
            std::optional<Snapshot> snapshot;
            // The first refusal is dropped; only the error from the content-id attempt is
            // reported, with the entry's name in front.
            try {
                // By the story's own id (a file made of this data folder)...
                snapshot = DecodeSnapshot(entry.bytes, storyId);
            } catch (const ScenarioError&) {
                try {
                    // ...or by its content (the page's, another desktop's).
                    snapshot = DecodeSnapshot(entry.bytes, contentId);
                } catch (const ScenarioError& e) {
                    throw ScenarioError("'" + entry.name + "': " + e.what());
                }
            }
            saves.snapshots.emplace_back(*slot, std::move(*snapshot));
            ours = true;
        } else if (IsProgressName(entry.name)) {
            // Held to the same limit as a progress file on disk.
            if (entry.bytes.size() > kProgressFileRole.maxBytes) {
                throw ScenarioError("'" + entry.name + "' holds more than a progress file may hold (" +
                                    SizeText(kProgressFileRole.maxBytes) + ")");
            }
            // A progress file with no [Game] Next still marks the file as ours, but next stays
            // empty and TakeSavesFile leaves the story's progress alone.
            saves.next = IniValue(entry.bytes, "Game", "Next");
            ours = true;
        } else if (entry.name == kReadMessagesName) {
            saves.readMessages = std::move(entry.bytes);
            ours = true;
        }
    }
    // Entries with any other name are ignored; a file holding none of ours is refused whole.
    if (!ours) throw ScenarioError("it holds no saves (no slot-N.zsav, Zantel.ini or read-messages)");
    return saves;
}

// Tests only whether a file exists, at the same path that WriteSlot writes.
std::vector<int> SlotsItWouldReplace(const SavesFile& saves, const std::string& dataDirectory) {
    std::vector<int> filled;
    for (const auto& taken : saves.snapshots) {
        // Any file there counts, also one that no longer loads.
        if (::access(SlotPath(dataDirectory, taken.first).c_str(), F_OK) == 0) filled.push_back(taken.first);
    }
    return filled;
}

void TakeSavesFile(const SavesFile& saves, const std::string& dataDirectory, const ProgressPlace& place,
                   std::string_view storyId, ReadMessages& read) {
    // Slots are written in the order they were read, each relabelled with the local storyId; if a
    // slot appears twice, the later entry is the one that stays.
    for (const auto& [slot, snapshot] : saves.snapshots) {
        Snapshot mine = snapshot;
        mine.storyId = std::string(storyId);
        WriteSlot(dataDirectory, slot, mine);
    }
    if (saves.next) WriteProgress(place, *saves.next);
    // Join has already counted the pairs as read in memory; the throw reports only that the record
    // on disk was not extended.
    if (saves.readMessages && !read.Join(*saves.readMessages)) {
        throw ScenarioError("Cannot write the read-messages record '" + read.Path() + "'");
    }
}

}  // namespace zantera
