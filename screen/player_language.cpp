#include "screen/player_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/cp932.h"
#include "media/audio_notice.h"

namespace zantera {

namespace {

constexpr const char* kContext = "zantera";

// The English forms of the errors the player may meet, as templates: %1,
// %2, ... stand for the names, numbers and causes filled in. The last
// placeholder of a template that ends in one is itself a cause, and is
// looked up again.
const char* const kErrorTemplates[] = {
    QT_TRANSLATE_NOOP("zantera", "%1, line %2: %3"),
    QT_TRANSLATE_NOOP("zantera", "Cannot open file '%1': %2"),
    QT_TRANSLATE_NOOP("zantera", "Cannot read file '%1': %2"),
    QT_TRANSLATE_NOOP("zantera", "there is no @TAG label '%1' in '%2'"),
    QT_TRANSLATE_NOOP("zantera", "there is no @SUB label '%1' in '%2'"),
    QT_TRANSLATE_NOOP("zantera", "line %1 is past the end of the file (%2 lines)"),
    QT_TRANSLATE_NOOP("zantera", "Cannot open the music file '%1': %2"),
    QT_TRANSLATE_NOOP("zantera", "Cannot open picture file '%1': %2"),
    QT_TRANSLATE_NOOP("zantera", "Cannot read picture file '%1': %2"),
    QT_TRANSLATE_NOOP("zantera", "Picture file '%1' cannot be decoded: %2"),
    QT_TRANSLATE_NOOP("zantera", "flag number %1 is outside 0 to 99"),
    QT_TRANSLATE_NOOP("zantera", "cell number %1 is outside 0 to 8"),
    QT_TRANSLATE_NOOP("zantera", "@ESB or @RTN with no sub call pending"),
    QT_TRANSLATE_NOOP("zantera", "there is no item '%1' in the item table"),
    QT_TRANSLATE_NOOP("zantera", "the command list entry's target '%1' names no @SUB label"),
    QT_TRANSLATE_NOOP("zantera", "Cannot write the progress file '%1' (%2): %3"),
    QT_TRANSLATE_NOOP("zantera", "No such file or directory%1"),
    QT_TRANSLATE_NOOP("zantera", "Permission denied%1"),
    QT_TRANSLATE_NOOP("zantera", "not a standard MIDI file%1"),
    // The tails the core's name search adds to a missing file's cause
    // (core/base/name_resolver.cpp); the longer forms first.
    QT_TRANSLATE_NOOP("zantera", " (no file of that name in %1 in any letter case; near names: %2)"),
    QT_TRANSLATE_NOOP("zantera", " (no file of that name in any letter case; near names: %1)"),
    QT_TRANSLATE_NOOP("zantera", " (no folder %1 in %2 in any letter case)"),
    QT_TRANSLATE_NOOP("zantera", " (no folder %1 in any letter case)"),
    // The command line's errors (screen/command_line.cpp).
    QT_TRANSLATE_NOOP("zantera", "--start-at: '%1' has no code page 932 form"),
    QT_TRANSLATE_NOOP("zantera", "--start-at needs a scenario file, such as Sinario01.txt:label"),
    QT_TRANSLATE_NOOP("zantera", "--start-at: no label after the ':' in '%1'"),
    QT_TRANSLATE_NOOP("zantera", "--scale needs a factor, such as 1.5 or 2"),
    QT_TRANSLATE_NOOP("zantera", "--load-saves needs a saves file, such as tale-0123456789ab-saves.tar"),
    QT_TRANSLATE_NOOP("zantera", "--scale needs a factor from 0.5 to 8, such as 1.5 or 2, not '%1'"),
    QT_TRANSLATE_NOOP("zantera", "unknown option %1"),
    QT_TRANSLATE_NOOP("zantera", "more than one GAME_DIR: '%1' and '%2'"),
    QT_TRANSLATE_NOOP("zantera", "cannot enter the game folder '%1': %2"),
    QT_TRANSLATE_NOOP("zantera", "the current folder holds no story: there is no %1 in it, in any letter case"),
    QT_TRANSLATE_NOOP("zantera", "'%1' holds no story: there is no %2 in it, in any letter case"),
};

// The texts captured for each placeholder of a template, or nothing when
// the text is not of that form. A placeholder takes the shortest text up to
// the literal after it; the last one takes the rest.
std::optional<QStringList> Match(const QString& text, const QString& pattern) {
    // A placeholder after "line " or "number " is a number: a file named
    // "a, line 1: b" is not a place in a story.
    std::vector<bool> numeric;
    QStringList literals;
    QString literal;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            numeric.push_back(literal.endsWith(QStringLiteral("line ")) || literal.endsWith(QStringLiteral("number ")));
            literals.append(literal);
            literal.clear();
            ++i;
        } else {
            literal.append(pattern[i]);
        }
    }
    literals.append(literal);
    if (!text.startsWith(literals.front())) return std::nullopt;
    QStringList captures;
    qsizetype at = literals.front().size();
    for (qsizetype k = 1; k < literals.size(); ++k) {
        const bool last = k + 1 == literals.size();
        if (last) {
            if (!text.endsWith(literals[k]) || text.size() - literals[k].size() < at) return std::nullopt;
            captures.append(text.mid(at, text.size() - literals[k].size() - at));
        } else {
            const qsizetype next = text.indexOf(literals[k], at);
            if (next < 0) return std::nullopt;
            captures.append(text.mid(at, next - at));
            at = next + literals[k].size();
        }
        bool isNumber = false;
        captures.back().toLongLong(&isNumber);
        if (numeric[static_cast<std::size_t>(k - 1)] && !isNumber) return std::nullopt;
    }
    return captures;
}

QString Translate(const QString& text, int depth) {
    if (depth > 4) return text;
    for (const char* pattern : kErrorTemplates) {
        // Where an error arose stands only at the start of the whole text.
        if (depth > 0 && pattern == kErrorTemplates[0]) continue;
        const QString english = QString::fromUtf8(pattern);
        const std::optional<QStringList> captures = Match(text, english);
        if (!captures) continue;
        // PlayerText: the command line's errors come before the application.
        const QString translated = PlayerText(pattern);
        if (translated == english) return text;  // English: nothing to do
        QString out = translated;
        for (qsizetype k = 0; k < captures->size(); ++k) {
            QString value = (*captures)[k];
            // The cause at the end is looked up in its turn.
            if (k + 1 == captures->size() && english.endsWith(QStringLiteral("%%1").arg(k + 1))) {
                value = Translate(value, depth + 1);
            }
            out = out.arg(value);
        }
        return out;
    }
    return text;
}

std::optional<QTranslator>& Translator() {
    static std::optional<QTranslator> translator;
    return translator;
}

// Qt's own texts (the standard buttons of the boxes, the dialogs' words) in
// the player's language, from Debian's qt6-translations-l10n.
std::optional<QTranslator>& ToolkitTranslator() {
    static std::optional<QTranslator> translator;
    return translator;
}

// The player's locale: the system's, or the language chosen in the
// settings (main sets it as the default locale).
bool LoadTranslator(const QLocale& locale = QLocale()) {
    if (Translator()) return true;
    Translator().emplace();
    if (!Translator()->load(locale, QStringLiteral("zantera"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        Translator().reset();
        return false;
    }
    return true;
}

}  // namespace

void InstallPlayerLanguage(QCoreApplication& app) { InstallPlayerLanguage(app, QLocale()); }

void InstallPlayerLanguage(QCoreApplication& app, const QLocale& locale) {
    if (Translator()) {
        app.removeTranslator(&*Translator());
        Translator().reset();
    }
    if (LoadTranslator(locale)) app.installTranslator(&*Translator());
    if (ToolkitTranslator()) {
        app.removeTranslator(&*ToolkitTranslator());
        ToolkitTranslator().reset();
    }
    // Only with the program's own texts in that language: the boxes speak
    // one language, never Japanese buttons under English words.
    if (Translator()) {
        ToolkitTranslator().emplace();
        if (ToolkitTranslator()->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            app.installTranslator(&*ToolkitTranslator());
        } else {
            ToolkitTranslator().reset();
        }
    }
    SetAudioNoticeWriter([](AudioNotice notice, const std::string& detail) {
        const QString value = QString::fromLocal8Bit(detail);
        QString line;
        switch (notice) {
        case AudioNotice::NoDevice:
            line =
                PlayerText(QT_TRANSLATE_NOOP("zantera", "zantera: no sound device (%1); playing silently")).arg(value);
            break;
        case AudioNotice::NoSoundFont:
            line = PlayerText(
                QT_TRANSLATE_NOOP("zantera", "zantera: no General MIDI sound font found; MIDI music plays silently"));
            break;
        case AudioNotice::SoundFontUnreadable:
            line = PlayerText(QT_TRANSLATE_NOOP("zantera",
                                                "zantera: cannot load the sound font %1; MIDI music plays silently"))
                       .arg(value);
            break;
        }
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    });
}

QString PlayerErrorText(const std::string& error) { return Translate(QString::fromStdString(Cp932ToUtf8(error)), 0); }

QString PlayerCommandLineText(const std::string& error) { return Translate(QString::fromLocal8Bit(error), 0); }

QString PlayerText(const char* english) {
    if (!QCoreApplication::instance() && LoadTranslator()) {
        const QString translated = Translator()->translate(kContext, english);
        if (!translated.isEmpty()) return translated;
    }
    const QString translated = QCoreApplication::translate(kContext, english);
    return translated;
}

}  // namespace zantera
