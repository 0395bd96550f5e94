// Self-voicing: for a player who cannot read the screen, the game reads
// aloud each new message, each choice (its title and numbered rows, at the
// command list or in the item dialog) and each row the highlight moves to;
// the window also has it read the game menu's entries and its boxes.
// Off by default; the V key and the settings turn it on.
//
// What it reads is what the screen shows: the texts the window decoded from
// the story's bytes. A message and the choice shown with it in one story step
// are read as one, and each new reading cuts off the one before, so skipping
// or moving quickly never leaves a queue of stale speech behind.
#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "screen/speech_output.h"

namespace zantera {

class SelfVoicing {
public:
    using Opener = std::function<std::unique_ptr<SpeechOutput>(SpeechProblem)>;
    // open: the speech output, made the first time self-voicing is on.
    // problem: told on this thread each time the output says it cannot be
    // heard.
    SelfVoicing(Opener open, std::function<void(const QString&)> problem);
    ~SelfVoicing();

    void SetOn(bool on);
    bool On() const { return on_; }
    // Another output from now on (the tests' recorder).
    void SetOutput(std::unique_ptr<SpeechOutput> output);

    // What the screen shows now.
    void Message(const QString& text);
    void ChoiceTitle(const QString& title);
    void ChoiceRows(const QStringList& rows);
    // A dialog's choice, read at once with its title.
    void Choice(const QString& title, const QStringList& rows);
    // row: from 0.
    void RowFocused(int row, const QString& text);
    // The window's own words (a notice), read at once.
    void Say(const QString& text);

    // The reading of a choice: its title, then each row after its number.
    static QString ChoiceText(const QString& title, const QStringList& rows);
    static QString RowText(int row, const QString& text);

private:
    void Flush();
    void Speak(const QString& text);

    Opener open_;
    std::function<void(const QString&)> problem_;
    // What changed in this turn of the event loop, read at its end; also
    // where the output's problems arrive on this thread.
    QTimer flush_;
    std::unique_ptr<SpeechOutput> output_;
    bool on_ = false;
    std::optional<QString> message_;
    QString title_;
    std::optional<QStringList> rows_;
};

}  // namespace zantera
