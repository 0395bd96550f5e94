// The application's error box: every error that escapes a handler is shown
// here, with the game's title as caption, the critical icon and OK.
#pragma once

#include <QString>
#include <exception>

class QWidget;
class QMessageBox;

namespace zantera {

inline constexpr char16_t kGameTitle[] = u"ザンテラ";

// The text an error shows: the story's errors carry code page 932 bytes.
QString ErrorText(const std::exception& error);

// Builds the box; the caller shows it (modally) and frees it.
QMessageBox* MakeErrorBox(QWidget* parent, const QString& text);

}  // namespace zantera
