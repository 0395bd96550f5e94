// The snapshot slots in the page, as the window has them: F5 (Ctrl+S) opens
// the save screen at a message or a choice, F9 (Ctrl+L) the load screen at
// any time but during a dialog, F6/F7 quick save and quick load into a slot
// of their own. The engine writes and reads the desktop game's slot files
// (wasm/web_saves.cpp); each save is in IndexedDB before the story's next
// step.
//
// The save and load screen is the window's (screen/slot_screen.cpp): the ten
// slots as a grid of tiles, each with a small picture of the scene, the
// time it was saved, its caption and the chapter's scenario file. The arrows
// (and Home, End) move the current tile, Enter or Space picks it, 1 to 9 and
// 0 pick slots 1 to 10 at once, Escape closes the screen without a pick, a
// click picks a tile. To load, only a slot that would load can be picked.
// Two buttons below the grid load and write the saves file.

import { layout } from "./layout.js";
import { ask } from "./question.js";

const slotCount = 10;
const quickSlot = 0;
const { columns, pictureWidth, pictureHeight, tileWidth, padding } = layout.slotScreen;
// The scene area a thumbnail stands for, and how many of its pixels make one
// of the thumbnail's each way.
const sceneWidth = layout.sceneWidth;
const sceneHeight = layout.sceneHeight;
const shrink = sceneWidth / pictureWidth;

function two(n) {
  return String(n).padStart(2, "0");
}

// The tile's lines, as the window words them (TileLines).
export function tileLines(slot, summary) {
  if (!summary.present) return [String(slot), "（空き）"];
  if (!summary.readable) return [String(slot), "（読めません）"];
  const at = new Date(summary.savedAt * 1000);
  const when = `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${two(at.getHours())}:${two(at.getMinutes())}`;
  return [`${slot}   ${when}`, summary.caption, summary.scenarioName];
}

// The scene area as the window showed it, shrunk to the tile's picture: a
// smaller scene lies at the top left of a black area, as the picture area
// draws it, and each pixel of the picture is the mean of the block of the
// area it stands for (the window's smooth scaling). rgb: 3 bytes a pixel.
export function thumbnail(rgb, width, height) {
  const image = new ImageData(pictureWidth, pictureHeight);
  const block = shrink * shrink;
  for (let ty = 0; ty < pictureHeight; ++ty) {
    for (let tx = 0; tx < pictureWidth; ++tx) {
      const sum = [0, 0, 0];
      for (let y = ty * shrink; y < (ty + 1) * shrink; ++y) {
        if (y >= height) break;
        for (let x = tx * shrink; x < Math.min((tx + 1) * shrink, width); ++x) {
          const at = (y * width + x) * 3;
          sum[0] += rgb[at];
          sum[1] += rgb[at + 1];
          sum[2] += rgb[at + 2];
        }
      }
      const out = (ty * pictureWidth + tx) * 4;
      for (let c = 0; c < 3; ++c) image.data[out + c] = Math.round(sum[c] / block);
      image.data[out + 3] = 255;
    }
  }
  return image;
}

export class Slots {
  constructor(game, notify) {
    this.game = game;
    this.notify = notify;
    // The saves file's doings (web/player.js): load(then) asks for a file
    // and calls then once it is loaded; write() downloads one.
    this.fileActions = null;
  }

  engineText(name, ...args) {
    return this.game.engine.UTF8ToString(this.game.call(name, ...args));
  }

  summaries() {
    return JSON.parse(this.engineText("slots"));
  }

  canSave() {
    return this.game.screen !== "title" && this.game.call("at_player_wait") === 1;
  }

  // The tile of slot: a button that takes no focus of its own (the screen
  // moves the current tile); its picture from the slot's scene.
  tile(slot, summary, saving) {
    const tile = document.createElement("button");
    tile.type = "button";
    tile.className = "slot";
    tile.tabIndex = -1;
    tile.dataset.slot = String(slot);
    Object.assign(tile.style, {
      width: `${tileWidth}px`,
      height: `${pictureHeight + 2 * padding}px`,
      padding: `${padding - 1}px`,
      gap: `${2 * padding}px`,
    });
    const picture = document.createElement("canvas");
    picture.width = pictureWidth;
    picture.height = pictureHeight;
    const c = picture.getContext("2d", { alpha: false });
    c.fillStyle = "#000";
    c.fillRect(0, 0, pictureWidth, pictureHeight);
    const engine = this.game.engine;
    const pixels = summary.sceneWidth > 0 ? this.game.call("slot_scene", slot) : 0;
    if (pixels !== 0) {
      const bytes = engine.HEAPU8.subarray(pixels, pixels + summary.sceneWidth * summary.sceneHeight * 3);
      c.putImageData(thumbnail(bytes, summary.sceneWidth, summary.sceneHeight), 0, 0);
      tile.dataset.picture = "";
    }
    const lines = document.createElement("span");
    lines.className = "lines";
    const texts = tileLines(slot, summary);
    for (const text of texts) {
      const line = document.createElement("span");
      line.textContent = text;
      lines.append(line);
    }
    tile.append(picture, lines);
    tile.setAttribute("aria-label", texts.join("\n"));
    if (summary.present && !summary.readable) tile.title = summary.problem;
    // Only a slot that holds a snapshot this story can go on from loads.
    tile.disabled = !saving && !(summary.present && summary.readable);
    return tile;
  }

  // The save or load screen; a pick saves into or loads the slot. Saving
  // over a slot that holds a save asks first; "No" goes back to the screen
  // at that slot. at: the slot the screen begins at, when not its own rule.
  openScreen(saving, at = null) {
    if (document.querySelector("dialog[open]")) return;
    if (saving && !this.canSave()) return;
    const summaries = this.summaries().slice(1, slotCount + 1);
    const dialog = document.createElement("dialog");
    dialog.id = "slot-screen";
    dialog.dataset.purpose = saving ? "save" : "load";
    dialog.tabIndex = -1;
    const heading = document.createElement("h1");
    heading.textContent = saving ? "セーブ" : "ロード";
    const prompt = document.createElement("p");
    prompt.className = "prompt";
    prompt.textContent = saving ? "どのスロットにセーブしますか？" : "どのスロットからロードしますか？";
    const grid = document.createElement("div");
    grid.className = "slot-grid";
    grid.style.gridTemplateColumns = `repeat(${columns}, auto)`;
    const tiles = summaries.map((summary, i) => this.tile(i + 1, summary, saving));
    grid.append(...tiles);
    // Below the grid, the saves file (web/saves_file.js): loading one or
    // writing one closes the screen, which opens again with what it
    // changed. The buttons take no focus, so the keys stay the grid's;
    // Alt+L and Alt+W reach them.
    const files = document.createElement("div");
    files.className = "saves-file";
    const fileButton = (text, name, act) => {
      const button = document.createElement("button");
      button.type = "button";
      button.className = name;
      button.tabIndex = -1;
      button.textContent = text;
      button.addEventListener("click", () => {
        dialog.remove();
        this.game.busy = false;
        act(() => this.openScreen(saving, current + 1));
      });
      return button;
    };
    const loadFile = fileButton("セーブファイルを読み込む(L)...", "load-file", (then) => this.fileActions?.load(then));
    const writeFile = fileButton("セーブファイルを書き出す(W)...", "write-file", (then) => {
      this.fileActions?.write();
      then();
    });
    files.append(loadFile, writeFile);
    dialog.append(heading, prompt, grid, files);

    let current = 0;
    const setCurrent = (index) => {
      current = Math.max(0, Math.min(index, tiles.length - 1));
      tiles.forEach((tile, i) => {
        if (i === current) tile.dataset.current = "";
        else delete tile.dataset.current;
      });
      dialog.dataset.current = String(current + 1);
    };
    const done = async (slot) => {
      dialog.remove();
      if (saving && slot !== null && summaries[slot - 1].present && !(await this.askSaveOver(slot))) {
        this.game.busy = false;
        this.openScreen(saving, slot);
        return;
      }
      this.game.busy = false;
      if (slot === null) return;
      if (saving) this.save(slot);
      else this.load(slot);
    };
    // As a click on the tile: nothing for a tile that cannot be picked.
    const pick = (slot) => {
      const tile = tiles[slot - 1];
      if (!tile || tile.disabled) return;
      setCurrent(slot - 1);
      done(slot);
    };
    tiles.forEach((tile, i) => tile.addEventListener("click", () => pick(i + 1)));
    dialog.addEventListener("keydown", (event) => {
      if (event.altKey && !event.ctrlKey && !event.metaKey && ["l", "w"].includes(event.key.toLowerCase())) {
        event.preventDefault();
        event.stopPropagation();
        (event.key.toLowerCase() === "l" ? loadFile : writeFile).click();
        return;
      }
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      const moves = {
        ArrowLeft: () => setCurrent(current - 1),
        ArrowRight: () => setCurrent(current + 1),
        ArrowUp: () => current >= columns && setCurrent(current - columns),
        ArrowDown: () => current + columns < tiles.length && setCurrent(current + columns),
        Home: () => setCurrent(0),
        End: () => setCurrent(tiles.length - 1),
        Enter: () => pick(current + 1),
        " ": () => pick(current + 1),
      };
      // The screen's keys are its own: the game's (web/keys.js) would go on
      // from the message once the screen has closed.
      if (moves[event.key]) {
        event.preventDefault();
        event.stopPropagation();
        moves[event.key]();
      } else if (/^[0-9]$/.test(event.key)) {
        // 1 to 9, and 0 for the tenth.
        event.preventDefault();
        event.stopPropagation();
        const slot = event.key === "0" ? 10 : Number(event.key);
        if (slot <= tiles.length) {
          setCurrent(slot - 1);
          pick(slot);
        }
      }
    });
    dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      done(null);
    });
    // Loading starts at the newest snapshot; saving at the first empty slot.
    let start = 0;
    if (saving) {
      start = Math.max(0, summaries.findIndex((s) => !s.present));
    } else {
      let newest = -1;
      summaries.forEach((s, i) => {
        if (s.readable && (newest < 0 || s.savedAt > summaries[newest].savedAt)) newest = i;
      });
      start = Math.max(0, newest);
    }
    setCurrent(at === null ? start : at - 1);
    // The story holds still while the screen is open.
    this.game.busy = true;
    document.body.append(dialog);
    dialog.showModal();
    dialog.focus();
  }

  // The window's question before saving over a slot, No the default (a
  // second Enter by mistake keeps the old save).
  askSaveOver(slot) {
    return ask({
      id: "save-over",
      title: layout.gameTitle,
      text: `スロット ${slot} にはセーブがあります。上書きしますか？`,
      yesByDefault: false,
    });
  }

  quickSave() {
    this.save(quickSlot);
  }

  quickLoad() {
    if (!this.summaries()[quickSlot].present) {
      this.notify("クイックセーブはまだありません");
      return;
    }
    this.load(quickSlot);
  }

  // Written whole by the engine, then committed before the next step.
  async save(slot) {
    if (!this.canSave()) return false;
    const error = this.engineText("save_slot", slot);
    if (error !== "") {
      this.game.showError(error);
      return false;
    }
    const kept = await this.game.commitBeforeNextStep();
    if (kept) this.notify(slot === quickSlot ? "クイックセーブしました" : `スロット ${slot} にセーブしました`);
    return kept;
  }

  // Read and checked whole first: a refused file changes nothing. The
  // slot's sampled music is decoded first, the story held meanwhile, so that
  // music the browser cannot decode is the desktop's warning.
  async load(slot) {
    const music = this.engineText("slot_music", slot);
    const sound = this.game.engine.zanteraSound;
    if (music !== "" && sound && !sound.knows(music)) {
      const held = this.game.busy;
      this.game.busy = true;
      await sound.decodeAhead(music);
      this.game.busy = held;
    }
    const answer = JSON.parse(this.engineText("load_slot", slot));
    if (answer.error !== null) {
      this.game.showError(answer.error);
      return false;
    }
    this.game.restored();
    for (const warning of answer.warnings) this.game.showError(warning);
    this.notify(slot === quickSlot ? "クイックロードしました" : `スロット ${slot} をロードしました`);
    return true;
  }
}
