// JSON Lines on standard output: one object per line, UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_string.h"

namespace zantera::run {

// Builds one JSON object. Scenario bytes are decoded from code page 932;
// numbers and lists as given. Keys keep the order they are added in.
class JsonObject {
public:
    explicit JsonObject(std::string_view ev);
    JsonObject& Text(std::string_view key, std::string_view cp932);  // decoded
    JsonObject& Utf8(std::string_view key, std::string_view utf8);   // as is
    JsonObject& Number(std::string_view key, long long value);
    JsonObject& Texts(std::string_view key, const std::vector<std::string>& cp932);
    JsonObject& Numbers(std::string_view key, const std::vector<int>& values);
    JsonObject& TextRows(std::string_view key, const std::vector<std::vector<std::string>>& cp932);
    // Writes the object and a line feed, and flushes: a reader of a pipe
    // sees each event as it happens.
    void WriteTo(std::FILE* out) const;
    std::string Str() const { return body_ + "}"; }

private:
    void Key(std::string_view key);
    std::string body_;
};

using zantera::JsonString;

}  // namespace zantera::run
