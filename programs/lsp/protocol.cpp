/*
 * Reads and writes LSP-framed messages on C streams. ReadMessage pulls header lines through
 * HeaderLine until the blank line that follows a Content-Length, then reads that many body bytes.
 * Other headers are read and ignored. Any short read returns nothing, which ends the server's read
 * loop.
 */
#include "programs/lsp/protocol.h"

#include <cstdlib>
#include <cstring>

namespace zantera::lsp {

namespace {

// One header line without its CR LF; nothing at the end of the input.
std::optional<std::string> HeaderLine(std::FILE* in) {
    std::string line;
    for (;;) {
        const int c = std::fgetc(in);
        // A last line without an LF still counts; only an EOF with nothing read ends the input.
        if (c == EOF) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (c == '\n') break;
        // Bytes past 1024 are read but not kept, so an endless header line cannot grow the string.
        if (line.size() < 1024) line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

std::optional<Incoming> ReadMessage(std::FILE* in) {
    Incoming message;
    std::optional<std::size_t> length;
    for (;;) {
        const std::optional<std::string> line = HeaderLine(in);
        if (!line) return std::nullopt;
        if (line->empty()) {
            if (length) break;
            continue;  // blank lines before a header are tolerated
        }
        constexpr std::string_view kLength = "Content-Length:";
        if (line->compare(0, kLength.size(), kLength) == 0) {
            const char* digits = line->c_str() + kLength.size();
            char* end = nullptr;
            const unsigned long long n = std::strtoull(digits, &end, 10);
            // With no digits after the colon, the message is marked bad and its body is taken as
            // empty.
            if (end == digits) {
                message.badHeader = true;
                length = 0;
            } else {
                length = static_cast<std::size_t>(n);
            }
        }
    }
    // The header loop only breaks once a length is set, so it holds a value here.
    if (*length > kMaxMessageBytes) {
        message.tooLarge = true;
        // An oversized body is read off in 64 KiB chunks so the stream stays framed for the next
        // message.
        char chunk[65536];
        std::size_t left = *length;
        while (left > 0) {
            const std::size_t got = std::fread(chunk, 1, std::min(left, sizeof chunk), in);
            if (got == 0) return std::nullopt;
            left -= got;
        }
        return message;
    }
    message.body.resize(*length);
    if (*length > 0 && std::fread(message.body.data(), 1, *length, in) != *length) return std::nullopt;
    return message;
}

void WriteMessage(std::FILE* out, const std::string& body) {
    std::fprintf(out, "Content-Length: %zu\r\n\r\n", body.size());
    std::fwrite(body.data(), 1, body.size(), out);
    // Each message is flushed at once, so the editor sees a reply without waiting for a buffer to
    // fill.
    std::fflush(out);
}

}  // namespace zantera::lsp
