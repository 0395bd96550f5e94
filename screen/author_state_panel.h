// The author mode's state panel: a small window beside the game's that
// follows the story as it plays: the file and line, the call depth, the
// music, the flags that are set or named (under the names "@REM flag N:
// NAME" lines give them), and the items the story defined with their marks.
// It only reads the story (Story::State() and Shown()).
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QPlainTextEdit;

namespace zantera {

class Story;

class AuthorStatePanel : public QWidget {
public:
    explicit AuthorStatePanel(QWidget* game);

    // Where the flags' names come from: the story's files, read again when
    // the story enters another file and on ReadNamesAgain (a reload).
    using NamesReader = std::function<std::map<int, std::string>()>;
    void SetNamesReader(NamesReader reader);
    void ReadNamesAgain();
    // Shows the story as it is now; nothing is redrawn when nothing changed.
    void Follow(const Story& story);
    // What the panel shows, as plain text.
    QString Text() const;

    // The panel's text for a story, line by line.
    static QString Describe(const Story& story, const std::map<int, std::string>& flagNames);

private:
    QPlainTextEdit* text_ = nullptr;
    NamesReader readNames_;
    std::map<int, std::string> flagNames_;
    std::string namesReadFor_;  // the scenario file in play when they were read
    bool namesRead_ = false;
};

}  // namespace zantera
