/*
 * Builds the command that opens the author's editor at a file and line, from the environment, and
 * starts it without waiting; AddOpenInEditor only adds and names the button, and the caller
 * decides what a click does.
 */
#include "screen/editor_command.h"

#include <QMessageBox>
#include <QPushButton>

#include <QProcess>

namespace zantera {

std::optional<EditorCommand> EditorCommandFor(const QString& file, int line, const QProcessEnvironment& environment) {
    const QString lineText = QString::number(line);
    QStringList words;
    bool placed = false;
    const QString configured = environment.value(QStringLiteral("ZANTERA_EDITOR")).trimmed();
    if (!configured.isEmpty()) {
        for (QString word : QProcess::splitCommand(configured)) {
            placed = placed || word.contains(QStringLiteral("{file}")) || word.contains(QStringLiteral("{line}"));
            word.replace(QStringLiteral("{file}"), file);
            word.replace(QStringLiteral("{line}"), lineText);
            words << word;
        }
    } else {
        // VISUAL is used before EDITOR; a blank value is skipped.
        for (const char* variable : {"VISUAL", "EDITOR"}) {
            const QString named = environment.value(QString::fromLatin1(variable)).trimmed();
            if (named.isEmpty()) continue;
            words = QProcess::splitCommand(named);
            break;
        }
    }
    if (words.isEmpty()) return std::nullopt;
    if (!placed) words << QStringLiteral("+") + lineText << file;
    // The first word is the program, and the rest are its arguments.
    EditorCommand command{words.takeFirst(), words};
    return command;
}

bool OpenInEditor(const QString& file, int line) {
    const std::optional<EditorCommand> command = EditorCommandFor(file, line, QProcessEnvironment::systemEnvironment());
    return command && QProcess::startDetached(command->program, command->arguments);
}

QPushButton* AddOpenInEditor(QMessageBox& box) {
    QPushButton* edit = box.addButton(QStringLiteral("Open in editor"), QMessageBox::ActionRole);
    edit->setObjectName(QStringLiteral("openInEditor"));
    return edit;
}

}  // namespace zantera
