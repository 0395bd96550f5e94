// Every save of the story as one file, to keep or to carry to the desktop
// game, and back: a tar file whose one folder is named as the desktop game
// names the story's data folder (the story id, wasm/web_saves.cpp), holding
// the desktop's own files: the progress file Zantel.ini, the slots
// slot-0.zsav to slot-10.zsav and read-messages. Unpacked into
// ~/.local/share/zantera/ it is that data folder (docs/playing.md).
// Loading it back checks every slot with the engine first: a file that is
// not one of this story's saves changes nothing; one that would replace
// saves here asks first, as the desktop game does.

import { layout } from "./layout.js";
import { ask } from "./question.js";

const block = 512;
const progressName = /^zantel\.ini$/i;
const slotName = /^slot-(?:[0-9]|10)\.zsav$/;
const readName = "read-messages";

// The files of the data folder that belong in the saves file.
function isSave(name) {
  return progressName.test(name) || slotName.test(name) || name === readName;
}

function octal(value, width) {
  return value.toString(8).padStart(width - 1, "0");
}

// A ustar header for a plain file, folder/name. The name field holds 99
// bytes: a longer path (a story's name in Japanese takes three bytes a
// character) puts the folder in the header's prefix field, as the desktop
// game writes it; a path that fits neither is refused, never cut.
function header(folder, name, size, mtime) {
  const bytes = new Uint8Array(block);
  const encode = (text) => new TextEncoder().encode(text);
  const put = (text, at) => bytes.set(encode(text), at);
  const path = `${folder}/${name}`;
  if (encode(path).length < 100) {
    put(path, 0);
  } else if (encode(folder).length <= 155 && encode(name).length < 100) {
    put(name, 0);
    put(folder, 345);
  } else {
    throw new Error(`名前「${path}」はセーブファイルには長すぎます`);
  }
  put(`${octal(0o644, 8)}\0`, 100);
  put(`${octal(0, 8)}\0`, 108);
  put(`${octal(0, 8)}\0`, 116);
  put(`${octal(size, 12)}\0`, 124);
  put(`${octal(mtime, 12)}\0`, 136);
  put("        ", 148);
  put("0", 156);
  put("ustar\0", 257);
  put("00", 263);
  const sum = bytes.reduce((total, b) => total + b, 0);
  put(`${octal(sum, 7)}\0 `, 148);
  return bytes;
}

export function makeTar(folderName, files) {
  const parts = [];
  const now = Math.floor(Date.now() / 1000);
  for (const { name, bytes } of files) {
    parts.push(header(folderName, name, bytes.length, now), bytes);
    const pad = (block - (bytes.length % block)) % block;
    if (pad) parts.push(new Uint8Array(pad));
  }
  parts.push(new Uint8Array(block * 2));
  return new Blob(parts, { type: "application/x-tar" });
}

// The plain files of a tar file, by their last name part.
export function readTar(bytes) {
  const files = [];
  const text = (from, length) => {
    const part = bytes.subarray(from, from + length);
    const end = part.indexOf(0);
    return new TextDecoder().decode(end < 0 ? part : part.subarray(0, end));
  };
  for (let at = 0; at + block <= bytes.length; ) {
    if (bytes.subarray(at, at + block).every((b) => b === 0)) break;
    const name = text(at, 100);
    const prefix = text(at + 345, 155);
    const size = parseInt(text(at + 124, 12).trim() || "0", 8);
    const type = String.fromCharCode(bytes[at + 156]);
    if (!Number.isFinite(size) || size < 0 || at + block + size > bytes.length) {
      throw new Error("切れているか壊れています");
    }
    if (type === "0" || type === "\0") {
      const path = prefix ? `${prefix}/${name}` : name;
      files.push({ name: path.replace(/\/+$/, "").split("/").pop(), bytes: bytes.slice(at + block, at + block + size) });
    }
    at += block + Math.ceil(size / block) * block;
  }
  return files;
}

export class SavesFile {
  // game: GameScreen; storage: Storage (its folder and commit); id: the
  // story id; notify: a short notice.
  constructor(game, storage, id, notify) {
    this.game = game;
    this.storage = storage;
    this.id = id;
    this.notify = notify;
  }

  files() {
    const fs = this.game.engine.FS;
    return fs
      .readdir(this.storage.folder)
      .filter((name) => isSave(name) && fs.isFile(fs.stat(`${this.storage.folder}/${name}`).mode))
      .sort()
      .map((name) => ({ name, bytes: fs.readFile(`${this.storage.folder}/${name}`) }));
  }

  // The download: <story id>-saves.tar.
  download() {
    const files = this.files();
    if (files.length === 0) {
      this.notify("まだセーブがありません");
      return null;
    }
    const link = document.createElement("a");
    let tar;
    try {
      tar = makeTar(this.id, files);
    } catch (error) {
      this.game.showError(`セーブファイルを書き出せません: ${error.message}`);
      return null;
    }
    link.download = `${this.id}-saves.tar`;
    link.href = URL.createObjectURL(tar);
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    this.notify(`セーブファイル「${link.download}」を書き出しました`);
    return link.download;
  }

  // A saves file back: its progress file and slots replace the page's, the
  // read messages join the page's. Refused whole when any slot is not of
  // this story or the file is no tar; then nothing has changed.
  async load(file) {
    let files;
    try {
      files = readTar(new Uint8Array(await file.arrayBuffer())).filter((f) => isSave(f.name));
      if (files.length === 0) throw new Error("セーブのファイルがありません");
      for (const f of files.filter((g) => slotName.test(g.name))) {
        const refused = this.checkSlot(f);
        if (refused) throw new Error(refused);
      }
    } catch (error) {
      this.game.showError(`セーブファイル「${file.name}」は読み込めません: ${error.message}`);
      return false;
    }
    const fs = this.game.engine.FS;
    const folder = this.storage.folder;
    if (!(await this.askReplace(files))) return false;
    for (const f of files) {
      if (f.name === readName) {
        const old = fs.analyzePath(`${folder}/${readName}`).exists ? fs.readFile(`${folder}/${readName}`) : new Uint8Array();
        const gap = old.length > 0 && old[old.length - 1] !== 10 ? 1 : 0;
        const joined = new Uint8Array(old.length + gap + f.bytes.length);
        joined.set(old);
        if (gap) joined[old.length] = 10;
        joined.set(f.bytes, old.length + gap);
        fs.writeFile(`${folder}/${readName}`, joined);
        continue;
      }
      if (progressName.test(f.name)) {
        // One progress file, whatever its letter case.
        for (const name of fs.readdir(folder)) if (progressName.test(name)) fs.unlink(`${folder}/${name}`);
      }
      fs.writeFile(`${folder}/${f.name}`, f.bytes);
    }
    const kept = await this.game.commitBeforeNextStep();
    if (kept) this.notify(`セーブファイル「${file.name}」を読み込みました`);
    document.documentElement.dataset.savesLoaded = String(files.length);
    return kept;
  }

  // As the desktop game asks before a saves file replaces what is saved
  // here: the slots it holds that hold a save here (also one that no longer
  // loads), and where Continue begins when it holds that and the page has
  // it. No the default; No changes nothing.
  askReplace(files) {
    const fs = this.game.engine.FS;
    const here = (name) => fs.analyzePath(`${this.storage.folder}/${name}`).exists;
    const filled = files.filter((f) => slotName.test(f.name) && here(f.name))
      .map((f) => Number(/\d+/.exec(f.name)[0])).sort((a, b) => a - b);
    const progressHere = fs.readdir(this.storage.folder).some((name) => progressName.test(name));
    const progress = progressHere && files.some((f) => progressName.test(f.name));
    if (filled.length === 0 && !progress) return Promise.resolve(true);
    const what = filled.map((slot) => (slot === 0 ? "クイックセーブ" : `スロット ${slot}`));
    if (progress) what.push("「続きから」の始まる場所");
    return ask({
      id: "saves-replace",
      title: layout.gameTitle,
      text: `セーブファイルを読み込むと、今のセーブが置き換わります: ${what.join("、")}。置き換えますか？`,
      yesByDefault: false,
    });
  }

  checkSlot(f) {
    const engine = this.game.engine;
    const nameBytes = new TextEncoder().encode(`${f.name}\0`);
    const at = engine._malloc(nameBytes.length + f.bytes.length + 1);
    try {
      engine.HEAPU8.set(nameBytes, at);
      engine.HEAPU8.set(f.bytes, at + nameBytes.length);
      const answer = engine.UTF8ToString(
        engine._zantera_web_check_slot(at, at + nameBytes.length, f.bytes.length),
      );
      return answer === "" ? null : answer;
    } finally {
      engine._free(at);
    }
  }
}
