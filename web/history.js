// The earlier messages, as the window shows them: a list over the game of
// the last messages the story showed (the engine keeps them: Shown().history),
// opened at the newest by Page Up or the wheel at a message or a choice;
// scrolling down past the newest, Escape, a click or a right click go back to
// the game exactly as it was. Looking back changes nothing in the story.

export class History {
  constructor(game) {
    this.game = game;
    this.open = false;
    this.view = document.createElement("section");
    this.view.id = "history";
    this.view.hidden = true;
    this.view.addEventListener("mousedown", (event) => {
      event.preventDefault();
      this.leave();
    });
    this.view.addEventListener("contextmenu", (event) => event.preventDefault());
    this.view.addEventListener(
      "wheel",
      (event) => {
        event.preventDefault();
        if (event.deltaY < 0) this.back();
        else if (event.deltaY > 0) this.forward();
      },
      { passive: false },
    );
    document.getElementById("player").append(this.view);
  }

  // At a message or a choice, with nothing else holding the player.
  allowed() {
    const waits = document.documentElement.dataset.waits;
    return this.game.screen === "game" && !this.game.busy && (waits === "click" || waits === "pick");
  }

  back() {
    if (!this.open) {
      if (!this.allowed()) return;
      this.show();
      return;
    }
    this.scrollBy(-1);
  }

  forward() {
    if (!this.open) return;
    // Down past the newest: back to the game.
    if (this.at >= this.entries.length - 1) {
      this.leave();
      return;
    }
    this.scrollBy(1);
  }

  show() {
    this.entries = JSON.parse(this.game.engine.UTF8ToString(this.game.call("history")));
    if (this.entries.length === 0) return;
    this.open = true;
    this.game.busy = true;  // the story holds still while the player looks back
    this.view.replaceChildren();
    const heading = document.createElement("h1");
    heading.textContent = "履歴: これまでのメッセージ";
    const hint = document.createElement("p");
    hint.className = "hint";
    hint.textContent = "Escape か右クリック: ゲームに戻る";
    this.list = document.createElement("ol");
    for (const entry of this.entries) {
      const row = document.createElement("li");
      row.textContent = entry.text.replace(/^\n+|\n+$/g, "");
      row.dataset.portrait = String(entry.portrait);
      this.list.append(row);
    }
    this.view.append(heading, this.list, hint);
    this.place();
    this.view.hidden = false;
    document.documentElement.dataset.history = "open";
    this.at = this.entries.length - 1;
    this.scrollBy(0);
  }

  // Over the game screen, at its size.
  place() {
    const box = this.game.canvas.getBoundingClientRect();
    Object.assign(this.view.style, {
      left: `${box.left}px`,
      top: `${box.top}px`,
      width: `${box.width}px`,
      height: `${box.height}px`,
    });
  }

  scrollBy(by) {
    this.at = Math.max(0, Math.min(this.entries.length - 1, this.at + by));
    this.list.children[this.at]?.scrollIntoView({ block: "end" });
  }

  leave() {
    if (!this.open) return;
    this.open = false;
    this.view.hidden = true;
    delete document.documentElement.dataset.history;
    this.game.busy = false;
    this.game.setWaiting();
  }
}
