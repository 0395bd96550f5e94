// The desktop game's keys in the page, with the comforts they reach: going
// on, picking rows by number, the earlier messages, skipping read messages,
// auto mode, the slots, the sound level (handed to the page's sound,
// window.zanteraSound), full screen, a picture of the game and the key list.
// The keys are the window's (screen/game_keys.cpp: KeyCommandFor, KeyList);
// docs/playing.md lists them for both.

import { openSettings } from "./settings.js";

// The window's steps and times (screen/player_settings.h, auto_advance.h,
// row_number_keys.h, notice_overlay.h).
const volumeStep = 10;
const perCharacterMilliseconds = 60;
const nextDigitMilliseconds = 800;
const noticeMilliseconds = 2000;

// The key list of F1, in the window's words (KeyList(), as the Japanese
// player reads it).
const keyList = [
  ["Enter、スペース", "メッセージの先へ進む"],
  ["1〜9（10 からは 2 桁）", "コマンド一覧かアイテム選択のその行を選ぶ"],
  ["F11、Alt+Enter", "全画面の切り替え"],
  ["M", "音を消す・戻す"],
  ["- と +", "音を小さく・大きく"],
  ["F5、Ctrl+S", "スロットにセーブ"],
  ["F9、Ctrl+L", "スロットからロード"],
  ["F6、F7", "クイックセーブとクイックロード"],
  ["Page Up、Page Down、マウスのホイール", "前のメッセージ"],
  ["Escape", "前のメッセージからゲームに戻る"],
  ["Ctrl を押したまま、Tab", "読んだメッセージをスキップ"],
  ["A", "オートモードの切り替え: メッセージが自動で進む"],
  ["F12", "ゲームの画像を保存"],
  ["F2", "設定"],
  ["F1", "この一覧"],
];

// The action of a key press, as KeyCommandFor maps it: Ctrl and Alt belong
// to the browser but for the window's few combinations.
function actionOf(event) {
  const enter = event.key === "Enter";
  if (enter && event.altKey) return "fullScreen";
  if (event.key === "Control") return "skipHeld";
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  if (event.ctrlKey && !event.altKey && !event.metaKey && key === "s") return "saveSlots";
  if (event.ctrlKey && !event.altKey && !event.metaKey && key === "l") return "loadSlots";
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  const table = {
    Enter: "advance",
    " ": "advance",
    F11: "fullScreen",
    m: "mute",
    "-": "volumeDown",
    _: "volumeDown",
    "+": "volumeUp",
    "=": "volumeUp",
    F1: "showKeys",
    F2: "settings",
    F5: "saveSlots",
    F9: "loadSlots",
    F6: "quickSave",
    F7: "quickLoad",
    a: "auto",
    F12: "screenshot",
    PageUp: "historyBack",
    PageDown: "historyForward",
    Escape: "historyLeave",
    Tab: "skipToggle",
  };
  if (table[key]) return table[key];
  if (/^[0-9]$/.test(key)) return "digit";
  if (["ArrowUp", "ArrowDown", "Home", "End"].includes(key)) return "arrow";
  return null;
}

export class Keys {
  // game: GameScreen; storage: Storage (settings); slots: Slots; history:
  // History.
  constructor(game, storage, slots, history) {
    this.game = game;
    this.storage = storage;
    this.slots = slots;
    this.history = history;
    this.skipHeld = false;
    this.skipToggled = false;
    this.autoOn = false;
    this.autoWait = null;
    this.typed = 0;
    this.typedTimer = null;
    this.notice = document.createElement("p");
    this.notice.id = "notify";
    this.notice.hidden = true;
    this.mode = document.createElement("p");
    this.mode.id = "mode";
    this.mode.hidden = true;
    document.getElementById("player").append(this.notice, this.mode);
    window.addEventListener("keydown", (event) => this.keyDown(event));
    window.addEventListener("keyup", (event) => {
      if (event.key === "Control") this.skipHeld = false;
    });
    // A release the page will never hear.
    window.addEventListener("blur", () => {
      this.skipHeld = false;
    });
    game.onPump = () => this.pumpTick();
    game.onWheel = (back) => (back ? this.history.back() : this.history.forward());
    this.applySound();
  }

  notify(text) {
    this.notice.textContent = text;
    this.notice.hidden = false;
    document.documentElement.dataset.notify = text;
    clearTimeout(this.noticeTimer);
    this.noticeTimer = setTimeout(() => {
      this.notice.hidden = true;
    }, noticeMilliseconds);
  }

  // AUTO or SKIP in the scene's corner while on.
  showMode() {
    const text = this.skipping() ? "SKIP" : this.autoOn ? "AUTO" : "";
    this.mode.textContent = text;
    this.mode.hidden = text === "";
    document.documentElement.dataset.mode = text;
    this.onModeChanged?.();
  }

  // Skipping and auto mode off, silently (back to the title).
  endModes() {
    this.skipHeld = false;
    this.skipToggled = false;
    this.autoOn = false;
    this.autoWait = null;
    this.showMode();
  }

  skipping() {
    return this.skipHeld || this.skipToggled;
  }

  // A dialog of the page (slots, keys, item dialog, end box) has the keys.
  dialogOpen() {
    return document.querySelector("dialog[open]") !== null;
  }

  keyDown(event) {
    const action = actionOf(event);
    if (this.skipHeld && event.key !== "Control") this.skipHeld = false;  // Ctrl was for a combination
    if (action === null) return;
    const item = document.querySelector("#item-dialog[open]");
    if (item) {
      if (action === "digit") this.itemDigit(item, Number(event.key), event);
      if (action === "advance" && this.commitTyped()) event.preventDefault();
      return;
    }
    if (this.dialogOpen()) return;
    if (this.game.numbered === false && !["skipHeld", "fullScreen"].includes(action)) {
      this.game.numbered = true;
      this.game.paint();
    }
    const held = ["advance", "digit"].includes(action) && event.repeat;
    event.preventDefault();
    if (held) return;
    this.run(action, event);
  }

  run(action, event) {
    const settings = this.storage.settings;
    switch (action) {
      case "advance":
        return this.advance();
      case "digit":
        return this.digit(Number(event.key));
      case "arrow":
        return this.arrow(event.key);
      case "fullScreen":
        return this.fullScreen();
      case "mute":
        settings.muted = !settings.muted;
        return this.soundChanged();
      case "volumeDown":
        // The keys turn music and effects down and up together.
        settings.volume = Math.max(0, settings.volume - volumeStep);
        settings.effectVolume = Math.max(0, settings.effectVolume - volumeStep);
        settings.muted = false;
        return this.soundChanged();
      case "volumeUp":
        settings.volume = Math.min(100, settings.volume + volumeStep);
        settings.effectVolume = Math.min(100, settings.effectVolume + volumeStep);
        settings.muted = false;
        return this.soundChanged();
      case "showKeys":
        return this.showKeys();
      case "settings":
        return openSettings(this.storage, this);
      case "saveSlots":
      case "loadSlots": {
        const saving = action === "saveSlots";
        this.history.leave();
        if (!this.game.busy && (!saving || this.slots.canSave())) this.slots.openScreen(saving);
        return;
      }
      case "quickSave":
        if (!this.game.busy && this.slots.canSave()) this.slots.quickSave();
        return;
      case "quickLoad":
        if (!this.game.busy) this.slots.quickLoad();
        return;
      case "historyBack":
        return this.history.back();
      case "historyForward":
        return this.history.forward();
      case "historyLeave":
        return this.history.leave();
      case "skipHeld":
        this.skipHeld = true;
        return this.showMode();
      case "skipToggle":
        if (this.skipToggled) return this.stopSkipping();
        this.skipToggled = true;
        this.notify("スキップ オン");
        return this.showMode();
      case "auto":
        if (this.game.screen !== "game" && this.game.screen !== "staffroll") return;
        this.autoOn = !this.autoOn;
        this.autoWait = null;
        this.notify(this.autoOn ? "オートモード オン" : "オートモード オフ");
        return this.showMode();
      case "screenshot":
        return this.screenshot();
      default:
        return undefined;
    }
  }

  // ---- going on and picking
  waits() {
    return document.documentElement.dataset.waits;
  }

  // The press the scene's centre gets, where the story would hear it.
  pressScene() {
    const scene = this.game.layout.rects.Image1;
    this.game.pressAt(scene.x + scene.width / 2, scene.y + scene.height / 2, 0);
  }

  advance() {
    if (this.commitTyped()) return;
    if (this.game.highlight >= 0 && this.game.takesPick()) {
      const row = this.game.highlight;
      this.game.highlight = -1;
      this.game.pickRow(row);
      return;
    }
    if (this.waits() !== "click" || this.game.busy || this.game.screen === "title") return;
    if (this.history.open) {
      this.history.leave();
      return;
    }
    this.pressScene();
  }

  // A row's number: with ten rows or more a digit that may begin a longer
  // number waits a moment for the next (row_number_keys.h).
  digit(digit) {
    if (!this.game.takesPick()) return;
    this.history.leave();
    this.typedDigit(digit, this.game.rows.length, (row) => this.pick(row));
  }

  typedDigit(digit, count, pick) {
    const number = this.typed * 10 + digit;
    clearTimeout(this.typedTimer);
    if (number < 1 || number > count) {
      this.typed = 0;
      return;
    }
    if (number * 10 > count) {
      this.typed = 0;
      pick(number - 1);
      return;
    }
    this.typed = number;
    this.typedPick = pick;
    this.typedTimer = setTimeout(() => this.commitTyped(), nextDigitMilliseconds);
  }

  commitTyped() {
    if (this.typed === 0) return false;
    clearTimeout(this.typedTimer);
    const row = this.typed - 1;
    this.typed = 0;
    this.typedPick(row);
    return true;
  }

  pick(row) {
    const visible = this.game.visibleRows();
    if (row < this.game.listTop || row >= this.game.listTop + visible) this.game.scrollList(row - this.game.listTop);
    this.game.pickRow(row);
  }

  // The arrows: with arrowsHighlight they move a highlight that Enter picks;
  // otherwise the row the keyboard moves onto is picked, as the list does.
  arrow(key) {
    if (this.history.open) {
      if (key === "ArrowUp") this.history.back();
      if (key === "ArrowDown") this.history.forward();
      return;
    }
    if (!this.game.takesPick()) return;
    const last = this.game.rows.length - 1;
    const from = this.game.highlight;
    const to =
      key === "Home" ? 0 : key === "End" ? last : key === "ArrowUp" ? Math.max(0, from - 1) : Math.min(last, from + 1);
    if (!this.storage.settings.arrowsHighlight) {
      this.pick(to);
      return;
    }
    this.game.highlight = to;
    this.game.paint();
  }

  // The item dialog's rows by number, as the command list's.
  itemDigit(dialog, digit, event) {
    event.preventDefault();
    const rows = dialog.querySelectorAll("button.item");
    this.typedDigit(digit, rows.length, (row) => rows[row].click());
  }

  // ---- skipping and auto mode, at each pump tick before the step
  pumpTick() {
    const waits = this.waits();
    if (this.skipping()) {
      this.autoWait = null;
      if (waits === "pick" || waits === "item" || waits === "finish") {
        this.stopSkipping();  // every choice is the player's
        return;
      }
      if (waits !== "click" || this.history.open || this.game.screen !== "game") return;
      if (!this.storage.settings.skipUnread && this.game.call("read_now") !== 1) {
        this.stopSkipping();  // a message not read before stops skipping
        return;
      }
      this.game.reveal.finish();
      this.pressScene();
      return;
    }
    if (!this.autoOn || waits !== "click" || this.history.open || this.dialogOpen() || this.game.screen !== "game") {
      this.autoWait = null;
      return;
    }
    const message = this.game.message;
    if (this.autoWait === null || this.autoWait.message !== message) {
      this.autoWait = { message, since: performance.now() };
      return;
    }
    const characters = [...message].filter((c) => !/\s/.test(c)).length;
    const delay = this.storage.settings.autoDelay + characters * perCharacterMilliseconds;
    if (performance.now() - this.autoWait.since < delay) return;
    this.autoWait = null;
    this.pressScene();
  }

  stopSkipping() {
    if (!this.skipToggled) return;
    this.skipToggled = false;
    this.notify("スキップ オフ");
    this.showMode();
  }

  // ---- sound, full screen, pictures, the list of keys
  applySound() {
    const { volume, effectVolume, muted } = this.storage.settings;
    window.zanteraSound?.setLevel?.(volume / 100);
    window.zanteraSound?.setEffectLevel?.(effectVolume / 100);
    window.zanteraSound?.setMuted?.(muted);
    document.documentElement.dataset.volume = String(volume);
    document.documentElement.dataset.effectVolume = String(effectVolume);
    document.documentElement.dataset.muted = String(muted);
  }

  soundChanged() {
    this.applySound();
    const { volume, muted } = this.storage.settings;
    this.notify(muted ? "消音" : `音量 ${volume}%`);
    this.storage.saveSettings();
  }

  fullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen?.().catch(() => {});
    } else {
      document.documentElement.requestFullscreen?.().catch((error) => this.notify(`全画面にできません（${error.message}）`));
    }
  }

  screenshot() {
    this.game.canvas.toBlob((blob) => {
      const link = document.createElement("a");
      const stamp = new Date().toISOString().replace(/[:.]/g, "-");
      link.download = `zantera-${stamp}.png`;
      link.href = URL.createObjectURL(blob);
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
      this.notify(`画像を保存しました: ${link.download}`);
    }, "image/png");
  }

  showKeys() {
    const dialog = document.createElement("dialog");
    dialog.id = "keys-box";
    const table = document.createElement("dl");
    for (const [keys, what] of keyList) {
      const term = document.createElement("dt");
      term.textContent = keys;
      const detail = document.createElement("dd");
      detail.textContent = what;
      table.append(term, detail);
    }
    const ok = document.createElement("button");
    ok.textContent = "OK";
    ok.addEventListener("click", () => dialog.remove());
    dialog.addEventListener("close", () => dialog.remove());
    dialog.append(table, ok);
    document.body.append(dialog);
    dialog.showModal();
  }
}
