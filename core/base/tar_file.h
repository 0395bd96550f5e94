// The plain tar format (POSIX ustar) as far as a saves file needs it: plain
// files in one folder, written so that `tar -xf` unpacks them, and read back
// from any tar that holds plain files (written by us, by the browser page or
// by the tar program), with every header checked before a byte is trusted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zantera {

struct TarEntry {
    // Written as "folder/name"; read back as the last part of the path.
    std::string name;
    std::string bytes;
};

// A folder of up to 155 bytes and names of up to 99 are written; longer
// ones are refused (a ScenarioError).
std::string WriteTar(std::string_view folder, const std::vector<TarEntry>& entries, long long modifiedAt);

// The plain files, in their order; folders and other kinds of entries are
// passed over. Throws ScenarioError when a header's sum does not hold or an
// entry runs past the end: a cut or damaged file is never half-read.
std::vector<TarEntry> ReadTar(std::string_view bytes);

}  // namespace zantera
