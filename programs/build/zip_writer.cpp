/*
 * Writes a ZIP archive in one pass. Add compresses a member, writes its local header and data at
 * once, and remembers an Entry holding the CRC, sizes, method and offset. Finish then writes the
 * central directory from those entries, followed by the end record, and closes the stream. Write
 * is the one path to the file, and its running written_ total gives each member's offset and the
 * directory's position. Add may be called any number of times before one Finish; members appear in
 * the order added, and every size and offset must fit in 32 bits.
 */
#include "programs/build/zip_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace zantera::build {

namespace {

void Put16(std::string& out, std::uint32_t v) {
    // Little-endian, low byte first, as ZIP requires: 0x0403 is written as 0x03, 0x04.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Raw deflate, as ZIP's method 8 holds it.
std::string Deflated(const std::string& bytes) {
    z_stream z{};
    // A negative window size of -15 makes raw deflate with no zlib header or Adler-32 trailer;
    // level 9 is maximum compression.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
    // deflateBound sizes the buffer so that a single deflate call with Z_FINISH can complete the
    // stream; anything other than Z_STREAM_END is then an error.
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    // The buffer is cut to total_out before deflateEnd frees the stream's state.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib could not compress a member");
    return out;
}

// The general purpose flag bit that says the name is UTF-8.
constexpr std::uint32_t kUtf8Names = 1u << 11;
// A fixed time (1 January 1980): the archive of the same story is the same bytes.
constexpr std::uint32_t kDosDate = (0u << 9) | (1u << 5) | 1u;

}  // namespace

ZipWriter::ZipWriter(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc), path_(path) {
    if (!out_) throw std::runtime_error("cannot create the archive '" + path + "'");
}

void ZipWriter::Write(const std::string& bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written_ += bytes.size();
    // Offsets and the directory position are stored as 32-bit values, so the running total must
    // stay below this bound.
    if (written_ > 0xFFFFFFF0u) throw std::runtime_error("the archive would be larger than 4 GiB");
}

void ZipWriter::Add(const std::string& name, const std::string& bytes) {
    if (bytes.size() > 0xFFFFFFF0u) throw std::runtime_error("'" + name + "' is too large for the archive");
    Entry e;
    e.name = name;
    e.size = static_cast<std::uint32_t>(bytes.size());
    // The CRC is taken over the uncompressed bytes, which is what readers check after inflating.
    e.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    std::string data = Deflated(bytes);
    e.method = 8;
    // A member is stored whenever deflate does not shrink it, for example an empty member, whose
    // deflated stream takes a few bytes.
    if (data.size() >= bytes.size()) {
        data = bytes;
        e.method = 0;
    }
    e.compressed = static_cast<std::uint32_t>(data.size());
    // The offset is taken before the local header is written, because the directory points at the
    // header, not at the data.
    e.offset = static_cast<std::uint32_t>(written_);
    std::string header;
    Put32(header, 0x04034b50);
    Put16(header, 20);
    Put16(header, kUtf8Names);
    Put16(header, e.method);
    // A modification time of 0 is midnight; with kDosDate this pins every timestamp.
    Put16(header, 0);
    Put16(header, kDosDate);
    Put32(header, e.crc);
    Put32(header, e.compressed);
    Put32(header, e.size);
    Put16(header, static_cast<std::uint32_t>(name.size()));
    // There is no extra field, so the name follows immediately.
    Put16(header, 0);
    header += name;
    Write(header);
    Write(data);
    entries_.push_back(std::move(e));
}

void ZipWriter::Finish() {
    // The entry counts in the end record are 16-bit.
    if (entries_.size() > 0xFFFF) throw std::runtime_error("the archive would hold more than 65535 files");
    const std::uint32_t directoryAt = static_cast<std::uint32_t>(written_);
    std::string directory;
    for (const Entry& e : entries_) {
        Put32(directory, 0x02014b50);
        // High byte 3 marks Unix, so readers take the external attributes' upper 16 bits as a file
        // mode.
        Put16(directory, (3u << 8) | 20);  // made on Unix
        Put16(directory, 20);
        Put16(directory, kUtf8Names);
        Put16(directory, e.method);
        Put16(directory, 0);
        Put16(directory, kDosDate);
        Put32(directory, e.crc);
        Put32(directory, e.compressed);
        Put32(directory, e.size);
        Put16(directory, static_cast<std::uint32_t>(e.name.size()));
        // These are the extra field length, comment length, starting disk and internal attributes,
        // all zero.
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, (0100644u) << 16);  // a plain file, rw-r--r--
        Put32(directory, e.offset);
        directory += e.name;
    }
    Write(directory);
    std::string end;
    Put32(end, 0x06054b50);
    // Both disk numbers are zero for a single-file archive.
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint32_t>(entries_.size()));
    Put16(end, static_cast<std::uint32_t>(entries_.size()));
    Put32(end, static_cast<std::uint32_t>(directory.size()));
    Put32(end, directoryAt);
    Put16(end, 0);
    Write(end);
    // Closing flushes buffered bytes, so a failed write may only show up in the stream state after
    // close.
    out_.close();
    if (!out_) throw std::runtime_error("cannot write the archive '" + path_ + "'");
}

}  // namespace zantera::build
