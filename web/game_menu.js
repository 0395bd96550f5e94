// The game menu's entries during play, as the window's game menu holds them
// (screen/game_menu.cpp): save, load, quick save, quick load, the earlier
// messages, skipping, auto mode, the settings, the key list and return to
// title, each with its key (if it has one) and doing what the key does. They
// lie before Exit in the menu ゲーム(G) and show only while a game is on;
// Start and Continue stay the story's. Skipping and auto mode show a tick
// while on.

import { ask } from "./question.js";

// The entries in the window's order, in its words, with the keys its menu
// shows beside them (the key list's, as the Japanese player reads it).
const entries = [
  { action: "saveSlots", text: "セーブ...", keys: "F5、Ctrl+S" },
  { action: "loadSlots", text: "ロード...", keys: "F9、Ctrl+L" },
  { action: "quickSave", text: "クイックセーブ", keys: "F6" },
  { action: "quickLoad", text: "クイックロード", keys: "F7" },
  { action: "historyBack", text: "これまでのメッセージ", keys: "Page Up" },
  { action: "skipToggle", text: "読んだメッセージをスキップ", keys: "Tab", ticked: (keys) => keys.skipping() },
  { action: "auto", text: "オートモード", keys: "A", ticked: (keys) => keys.autoOn },
  { action: "settings", text: "設定...", keys: "F2" },
  { action: "showKeys", text: "キー一覧", keys: "F1" },
  { action: "returnToTitle", text: "タイトルに戻る..." },
];

export class GameMenu {
  // game: GameScreen (its menu, #menu); keys: Keys (what each entry does);
  // history: History.
  constructor(game, keys, history) {
    this.game = game;
    this.keys = keys;
    this.history = history;
    this.buttons = [];
    game.onMenuShown = () => this.refresh();
    keys.onModeChanged = () => this.refresh();
    // Before the game's keys, so that Escape closes an open menu only.
    window.addEventListener("keydown", (event) => this.keyDown(event), true);
    this.refresh();
  }

  // The entries for the game's state now: while a game is on, the menu
  // ゲーム(G) drops down with them and Exit below, as the window's menu bar
  // holds them (Alt+G opens it); otherwise the menu is the game screen's
  // alone. The ticks as the modes are.
  refresh() {
    const exit = this.game.menu.querySelector('[data-entry="exit"]');
    if (exit) this.game.menu.append(exit);
    for (const button of this.buttons) button.remove();
    this.buttons = [];
    if (this.game.call("playing") !== 1) return;
    const toggle = document.createElement("button");
    toggle.type = "button";
    toggle.dataset.entry = "game";
    toggle.textContent = "ゲーム(G)";
    toggle.setAttribute("aria-haspopup", "menu");
    const panel = document.createElement("div");
    panel.id = "game-menu";
    panel.setAttribute("role", "menu");
    panel.hidden = true;
    toggle.setAttribute("aria-expanded", "false");
    toggle.addEventListener("click", () => this.drop(panel.hidden));
    for (const entry of entries) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.entry = entry.action;
      button.setAttribute("role", "menuitem");
      button.textContent = entry.text;
      if (entry.keys) {
        const keys = document.createElement("kbd");
        keys.textContent = entry.keys;
        button.append(" ", keys);
      }
      if (entry.ticked) button.setAttribute("aria-pressed", String(Boolean(entry.ticked(this.keys))));
      button.addEventListener("click", () => {
        this.drop(false);
        this.chosen(entry.action);
      });
      panel.append(button);
    }
    panel.append(document.createElement("hr"));
    if (exit) {
      exit.setAttribute("role", "menuitem");
      exit.addEventListener("click", () => this.drop(false));
      panel.append(exit);
    }
    this.game.menu.append(toggle, panel);
    this.buttons.push(toggle, panel);
  }

  // The drop-down open or closed; the keys are the game's again once it
  // closes, as when the window's menu closes.
  drop(open) {
    const panel = document.getElementById("game-menu");
    const toggle = this.game.menu.querySelector('[data-entry="game"]');
    if (!panel || !toggle) return;
    panel.hidden = !open;
    toggle.setAttribute("aria-expanded", String(open));
    if (open) panel.querySelector("button")?.focus();
    else if (panel.contains(document.activeElement) || document.activeElement === toggle) document.activeElement.blur();
  }

  // Alt+G opens the menu while it shows; Escape closes it.
  keyDown(event) {
    const panel = document.getElementById("game-menu");
    if (!panel || this.game.menu.hidden || document.querySelector("dialog[open]")) return;
    if (event.altKey && !event.ctrlKey && !event.metaKey && event.key.toLowerCase() === "g") {
      event.preventDefault();
      this.drop(panel.hidden);
    } else if (event.key === "Escape" && !panel.hidden) {
      event.preventDefault();
      event.stopImmediatePropagation();
      this.drop(false);
    }
  }

  chosen(action) {
    if (action === "returnToTitle") {
      this.askReturnToTitle();
      return;
    }
    this.keys.run(action, null);
  }

  // Back to the title after asking, as the window asks (No the default);
  // refused while the story holds still for the page (a save going to
  // storage, a box open) or no game is on.
  async askReturnToTitle() {
    const game = this.game;
    if (game.call("playing") !== 1 || game.call("in_step") === 1 || game.saving) return;
    if (document.querySelector("dialog[open]")) return;
    const yes = await ask({ id: "title-box", title: game.layout.gameTitle,
                            text: "タイトルに戻りますか？ セーブしていないところは失われます。",
                            yesByDefault: false });
    if (!yes || game.screen === "closed" || game.call("playing") !== 1) return;
    this.history.leave();
    this.keys.endModes();
    game.hiddenMessage = null;
    game.returnToTitle();
  }
}
