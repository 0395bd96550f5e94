#include "screen/game_fonts.h"

#include <fontconfig/fontconfig.h>

#include <future>

namespace zantera {

namespace {

// Asks fontconfig for the face it would draw Japanese text with when the
// preferred family is asked for: the family itself when installed, else the
// best-matching face that covers Japanese (a "sans-serif" fallback keeps it
// a gothic face rather than a mincho one).
QString MatchJapaneseFamily(const char* preferred, bool fixedPitch) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(preferred));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    if (fixedPitch) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString family = QString::fromLatin1(preferred);
    if (match) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name) {
            family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

struct GothicFamilies {
    QString fixed;
    QString proportional;
};

GothicFamilies FindGothicFamilies() {
    return {MatchJapaneseFamily("IPAGothic", true), MatchJapaneseFamily("IPAPGothic", false)};
}

std::future<GothicFamilies>& FoundAhead() {
    static std::future<GothicFamilies> found;
    return found;
}

}  // namespace

void FindGothicFamiliesAhead() {
    if (!FoundAhead().valid()) FoundAhead() = std::async(std::launch::async, FindGothicFamilies);
}

QString GothicFamily(Pitch pitch) {
    // Asked once: fontconfig's answer does not change while the game runs.
    static const GothicFamilies families = FoundAhead().valid() ? FoundAhead().get() : FindGothicFamilies();
    return pitch == Pitch::Fixed ? families.fixed : families.proportional;
}

QFont GothicFont(Pitch pitch, int pixelHeight, bool bold) {
    QFont font(GothicFamily(pitch));
    // The layout gives a font's size as its character height: the height of
    // the em without the internal leading, which Windows asks for with a
    // negative font height. That is exactly Qt's pixel size, the em square in
    // pixels; a point size would scale with the screen's resolution.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setFixedPitch(pitch == Pitch::Fixed);
    font.setStyleHint(pitch == Pitch::Fixed ? QFont::Monospace : QFont::SansSerif);
    // The stories' line widths were set without kerning between characters.
    font.setKerning(false);
    return font;
}

}  // namespace zantera
