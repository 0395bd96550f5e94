// The messages the player has read in any play of a story on this machine:
// (digest of the scenario file's lines, line of the command that showed the
// message) pairs, and alike the staff-roll pages seen (the line a page ends
// at), kept in the story's data folder as "read-messages", one
// pair a line ("<16 hex digits> <line>"). Skipping passes only these.
//
// The file only grows: each newly read message is appended as one line, so
// a crash loses at most the line being written, and a damaged line is
// ignored when the file is read.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace zantera {

class ReadMessages {
public:
    // dataDirectory: the story's data folder; read on first use.
    explicit ReadMessages(std::string dataDirectory);

    bool Contains(std::uint64_t digest, std::int32_t line);
    // Notes a read message; false when the file could not be written (the
    // message counts as read for this play all the same).
    bool Mark(std::uint64_t digest, std::int32_t line);

    // Takes in the pairs of another record (a saves file's): those not here
    // yet are appended in one write. False when the file could not be
    // written (they count as read for this play all the same).
    bool Join(std::string_view record);

    std::string Path() const { return directory_ + "/read-messages"; }

private:
    void Load();
    bool Append(const std::string& lines);

    std::string directory_;
    bool loaded_ = false;
    std::set<std::pair<std::uint64_t, std::int32_t>> read_;
};

}  // namespace zantera
