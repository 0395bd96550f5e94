/*
 * Turns what the screen shows into text for a SpeechOutput. Message and ChoiceRows only store
 * their text and start a zero-interval single-shot timer, so Flush reads what changed in one
 * event-loop turn as one. Choice, RowFocused and Say flush what waits, then speak at once. The
 * output is opened the first time SetOn turns voicing on, and its problem reports are posted back
 * through the timer.
 */
#include "screen/self_voicing.h"

namespace zantera {

SelfVoicing::SelfVoicing(Opener open, std::function<void(const QString&)> problem)
    : open_(std::move(open)), problem_(std::move(problem)) {
    flush_.setSingleShot(true);
    flush_.setInterval(0);
    QObject::connect(&flush_, &QTimer::timeout, [this] { Flush(); });
}

SelfVoicing::~SelfVoicing() {
    // The output's thread stops before what it posts to goes away.
    output_.reset();
}

void SelfVoicing::SetOn(bool on) {
    // A repeated call returns here, so text that is waiting is not dropped.
    if (on == on_) return;
    on_ = on;
    message_.reset();
    rows_.reset();
    flush_.stop();
    if (on && !output_ && open_) {
        // The output may call this from its own thread; the queued call on flush_ runs the report
        // on the timer's thread, and only while voicing is still on.
        output_ = open_([this](const QString& problem) {
            QMetaObject::invokeMethod(
                &flush_,
                [this, problem] {
                    if (!problem.isEmpty() && on_ && problem_) problem_(problem);
                },
                Qt::QueuedConnection);
        });
    }
    // Off silences the current speech but keeps the output for the next time.
    if (!on && output_) output_->Silence();
}

void SelfVoicing::SetOutput(std::unique_ptr<SpeechOutput> output) { output_ = std::move(output); }

void SelfVoicing::Message(const QString& text) {
    if (!on_) return;
    message_ = text;
    flush_.start();
}

void SelfVoicing::ChoiceTitle(const QString& title) { title_ = title; }

void SelfVoicing::ChoiceRows(const QStringList& rows) {
    if (!on_) return;
    // Empty rows drop a waiting choice without starting the timer; a waiting message is still
    // read.
    if (rows.isEmpty()) {
        rows_.reset();
        return;
    }
    rows_ = rows;
    flush_.start();
}

void SelfVoicing::Choice(const QString& title, const QStringList& rows) {
    if (!on_) return;
    Flush();  // the message before the dialog stays first
    Speak(ChoiceText(title, rows));
}

void SelfVoicing::RowFocused(int row, const QString& text) {
    if (!on_) return;
    Flush();
    Speak(RowText(row, text));
}

void SelfVoicing::Say(const QString& text) {
    if (!on_) return;
    Flush();
    Speak(text);
}

QString SelfVoicing::ChoiceText(const QString& title, const QStringList& rows) {
    QStringList parts;
    if (!title.trimmed().isEmpty()) parts << title.trimmed();
    for (int row = 0; row < rows.size(); ++row) parts << RowText(row, rows[row]);
    return parts.join(QLatin1Char('\n'));
}

QString SelfVoicing::RowText(int row, const QString& text) {
    // Row 0 with "  Go north " reads "1 Go north".
    return QStringLiteral("%1 %2").arg(row + 1).arg(text.trimmed());
}

void SelfVoicing::Flush() {
    flush_.stop();
    QStringList parts;
    if (message_ && !message_->trimmed().isEmpty()) parts << message_->trimmed();
    // title_ is never cleared here, so rows are read under the last title set.
    if (rows_) parts << ChoiceText(title_, *rows_);
    message_.reset();
    rows_.reset();
    if (!parts.isEmpty()) Speak(parts.join(QLatin1Char('\n')));
}

void SelfVoicing::Speak(const QString& text) {
    if (!output_) return;
    output_->Say(text);
}

}  // namespace zantera
