// The texts the program itself shows the player (error boxes, the key list,
// the no-sound notice, --help), in Japanese when the player's locale is
// Japanese, else in English. A story's own texts and the window's fixed
// captions never change.
#pragma once

#include <QLocale>
#include <QString>
#include <string>

class QCoreApplication;

namespace zantera {

// Loads the player's language into the application and has the sound
// layer's notices written in it.
void InstallPlayerLanguage(QCoreApplication& app);
// The same for a given locale (the tests); English removes the translation.
void InstallPlayerLanguage(QCoreApplication& app, const QLocale& locale);

// An error's text (scenario bytes, in English) as the error box shows it:
// where and what went wrong in the player's language, the file names, lines
// and the system's own words kept.
QString PlayerErrorText(const std::string& error);
// A command-line error (in the system's encoding, as file names come) the
// same way; works before the application object exists.
QString PlayerCommandLineText(const std::string& error);

// Any of the program's own English texts in the player's language; works
// before the application object exists (--help).
QString PlayerText(const char* english);

}  // namespace zantera
