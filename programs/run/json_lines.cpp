/*
 * Builds a JSON object as a growing string. The constructor opens it with the "ev" member, each
 * adder appends a comma, the quoted key and a value, and Str closes the brace. Keys therefore
 * appear in call order after "ev". Text, Texts and TextRows decode code page 932 to UTF-8 before
 * quoting, while WriteTo puts the finished object on its own line.
 */
#include "programs/run/json_lines.h"

#include "base/cp932.h"

namespace zantera::run {

JsonObject::JsonObject(std::string_view ev) : body_("{\"ev\":" + JsonString(ev)) {}

// The leading comma is always right because the constructor has already written "ev".
void JsonObject::Key(std::string_view key) {
    body_ += ',';
    body_ += JsonString(key);
    body_ += ':';
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view cp932) { return Utf8(key, Cp932ToUtf8(cp932)); }

JsonObject& JsonObject::Utf8(std::string_view key, std::string_view utf8) {
    Key(key);
    body_ += JsonString(utf8);
    return *this;
}

JsonObject& JsonObject::Number(std::string_view key, long long value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Texts(std::string_view key, const std::vector<std::string>& cp932) {
    Key(key);
    body_ += '[';
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        if (i) body_ += ',';
        body_ += JsonString(Cp932ToUtf8(cp932[i]));
    }
    body_ += ']';
    return *this;
}

JsonObject& JsonObject::Numbers(std::string_view key, const std::vector<int>& values) {
    Key(key);
    body_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) body_ += ',';
        body_ += std::to_string(values[i]);
    }
    body_ += ']';
    return *this;
}

// Rows {{"a","b"},{}} give [["a","b"],[]]: an empty row stays an empty array.
JsonObject& JsonObject::TextRows(std::string_view key, const std::vector<std::vector<std::string>>& cp932) {
    Key(key);
    body_ += '[';
    for (std::size_t r = 0; r < cp932.size(); ++r) {
        if (r) body_ += ',';
        body_ += '[';
        for (std::size_t i = 0; i < cp932[r].size(); ++i) {
            if (i) body_ += ',';
            body_ += JsonString(Cp932ToUtf8(cp932[r][i]));
        }
        body_ += ']';
    }
    body_ += ']';
    return *this;
}

// Str adds the closing brace to a copy, so body_ is unchanged and the object could still take keys
// after a write.
void JsonObject::WriteTo(std::FILE* out) const {
    const std::string line = Str() + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

}  // namespace zantera::run
