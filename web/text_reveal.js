// The text speed: a message appears a few characters at a time instead of
// whole, as the window's TextReveal (screen/text_reveal.h) shows it: after
// t milliseconds the first t * speed / 1000 UTF-16 units, never half of a
// surrogate pair, looked at every 25 ms. The story hands over the whole text
// at once; the game screen draws what has appeared. A press while it appears
// shows it whole and goes no further. At speed 0, the default, the whole
// text shows at once.

const tickMilliseconds = 25;

export class TextReveal {
  // shown(text): draws the part of the message that has appeared.
  constructor(shown) {
    this.shown = shown;
    this.whole = "";
    this.timer = null;
  }

  // Shows text, charactersPerSecond at a time (0: at once).
  show(text, charactersPerSecond) {
    this.whole = text;
    this.speed = charactersPerSecond;
    if (!(charactersPerSecond > 0) || text === "") {
      this.finish();
      return;
    }
    this.since = performance.now();
    this.current = "";
    this.shown("");
    clearInterval(this.timer);
    this.timer = setInterval(() => this.tick(), tickMilliseconds);
  }

  // Whether part of the text is still to appear.
  revealing() {
    return this.timer !== null;
  }

  // The whole text now.
  finish() {
    clearInterval(this.timer);
    this.timer = null;
    if (this.current !== this.whole) {
      this.current = this.whole;
      this.shown(this.whole);
    }
  }

  tick() {
    let count = Math.floor(((performance.now() - this.since) * this.speed) / 1000);
    if (count >= this.whole.length) {
      this.finish();
      return;
    }
    const code = count > 0 ? this.whole.charCodeAt(count - 1) : 0;
    if (code >= 0xd800 && code <= 0xdbff) ++count;
    if (count !== this.current.length) {
      this.current = this.whole.slice(0, count);
      this.shown(this.current);
    }
  }
}
