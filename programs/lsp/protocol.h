// JSON-RPC messages on a byte stream, framed as the Language Server Protocol
// frames them: "Content-Length: N" headers, an empty line, N bytes of JSON.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace zantera::lsp {

// A message larger than this is read and dropped: no editor sends a story
// file this large (a scenario file may hold 256 MiB; UTF-8 takes up to 1.5x).
inline constexpr std::size_t kMaxMessageBytes = std::size_t{400} << 20;

struct Incoming {
    std::string body;
    bool tooLarge = false;  // the body was dropped
    bool badHeader = false;
};

// The next message, or nothing at the end of the input.
std::optional<Incoming> ReadMessage(std::FILE* in);
void WriteMessage(std::FILE* out, const std::string& body);

}  // namespace zantera::lsp
