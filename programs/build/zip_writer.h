// A ZIP archive written in one pass: each member deflated (or stored when
// that is smaller), names flagged as UTF-8, so that unpackers on every system
// agree on them.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace zantera::build {

class ZipWriter {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit ZipWriter(const std::string& path);
    // name: '/' between folders, UTF-8.
    void Add(const std::string& name, const std::string& bytes);
    // Writes the central directory; throws std::runtime_error on a failed write.
    void Finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint32_t compressed = 0;
        std::uint32_t size = 0;
        std::uint16_t method = 0;
        std::uint32_t offset = 0;
    };
    std::ofstream out_;
    std::string path_;
    std::vector<Entry> entries_;
    std::uint64_t written_ = 0;
    void Write(const std::string& bytes);
};

}  // namespace zantera::build
