/*
 * Reveals a label's text over time. Show keeps the whole text and starts a repeating timer, each
 * Tick sets the label to the prefix the elapsed time allows, and Finish stops the timer and shows
 * the text whole. Revealing only reports whether the timer is running.
 */
#include "screen/text_reveal.h"

#include <QTimer>

#include "screen/access_key_label.h"

namespace zantera {

TextReveal::TextReveal(AccessKeyLabel* label) : QObject(label), label_(label), timer_(new QTimer(this)) {
    timer_->setInterval(kTickMilliseconds);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TextReveal::Show(const QString& text, int charactersPerSecond) {
    whole_ = text;
    speed_ = charactersPerSecond;
    if (speed_ <= 0 || text.isEmpty()) {
        Finish();
        return;
    }
    since_.start();
    label_->setText(QString());
    timer_->start();
}

bool TextReveal::Revealing() const { return timer_->isActive(); }

void TextReveal::Finish() {
    timer_->stop();
    if (label_->text() != whole_) label_->setText(whole_);
}

void TextReveal::Tick() {
    // The count comes from the clock rather than from the ticks, so late ticks do not slow the
    // text: 300 ms at 20 characters per second gives 6.
    qsizetype shown = static_cast<qsizetype>(since_.elapsed() * speed_ / 1000);
    if (shown >= whole_.size()) {
        Finish();
        return;
    }
    // Never half a character: a pair of surrogates appears together.
    if (shown > 0 && whole_[shown - 1].isHighSurrogate()) ++shown;
    // The label is set only when the count has changed, so ticks that add nothing leave it alone.
    if (shown != label_->text().size()) label_->setText(whole_.left(shown));
}

}  // namespace zantera
