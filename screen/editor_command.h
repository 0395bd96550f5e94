// The author's editor, opened at a line of a story's file from the author
// mode's boxes. The command is ZANTERA_EDITOR when set (a command line in
// which {file} and {line} stand for the place; without them, +LINE FILE is
// added), else $VISUAL, else $EDITOR, each given +LINE FILE as editors from
// vi to Emacs, nano and Kate take it.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

class QMessageBox;
class QPushButton;

namespace zantera {

struct EditorCommand {
    QString program;
    QStringList arguments;
};

// Nothing when no editor is named (or the command is blank).
std::optional<EditorCommand> EditorCommandFor(const QString& file, int line, const QProcessEnvironment& environment);

// Starts the editor on its own (the game does not wait for it); false when
// no editor is named or it cannot be started.
bool OpenInEditor(const QString& file, int line);

// The author mode's "Open in editor" button (named "openInEditor"), added
// to a box; the box says what it does when clicked.
QPushButton* AddOpenInEditor(QMessageBox& box);

}  // namespace zantera
