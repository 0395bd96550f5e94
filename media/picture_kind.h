// The kinds of picture the game draws, told by the extension of their names.
// Header only and free of Qt, so the linter judges names as the game does.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace zantera {

enum class PictureKind { Bitmap, Png, Jpeg, Gif };

// What a refusal tells the author to write.
inline constexpr std::string_view kPictureExtensions = ".bmp, .dib, .png, .jpg, .jpeg or .gif";

// The kind of picture its name promises. Blanks after the extension are
// still part of the name that is opened, but they do not change what kind
// of file it is: "a.bmp " is a bitmap.
inline std::optional<PictureKind> PictureKindFromName(std::string_view name) {
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 0x20) name.remove_suffix(1);
    const std::size_t dot = name.find_last_of("./");
    if (dot == std::string_view::npos || name[dot] != '.') return std::nullopt;
    const std::string_view extension = name.substr(dot + 1);
    static constexpr std::array<std::pair<std::string_view, PictureKind>, 6> kKinds{{
        {"bmp", PictureKind::Bitmap},
        {"dib", PictureKind::Bitmap},
        {"png", PictureKind::Png},
        {"jpg", PictureKind::Jpeg},
        {"jpeg", PictureKind::Jpeg},
        {"gif", PictureKind::Gif},
    }};
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const auto& [text, kind] : kKinds) {
        if (extension.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < text.size(); ++i) same = same && lower(extension[i]) == text[i];
        if (same) return kind;
    }
    return std::nullopt;
}

}  // namespace zantera
