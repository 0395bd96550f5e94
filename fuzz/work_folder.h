// A folder of the fuzzing process's own, on a memory file system, for targets
// that go through files: the inputs are written there, so nothing the fuzzer
// does lands in the caller's folder, and several processes never meet.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace zantera::fuzz {

// Makes the folder, enters it, and removes it again when the process exits
// normally. Call once, before the first input.
inline void EnterWorkFolder(const char* purpose) {
    static std::string folder = std::string("/dev/shm/zantera-fuzz-") + purpose + "-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

}  // namespace zantera::fuzz
