// The page's player: the game screen on one canvas, laid out from the
// window's own layout (layout.js, generated from screen/game_layout.h).
import { layout } from "./layout.js";
import ZanteraEngine from "./zantera-engine.js";
import { GameMenu } from "./game_menu.js";
import { GameScreen } from "./game_screen.js";
import { crc32 } from "./crc32.js";
import { History } from "./history.js";
import { decodeStoryPictures } from "./pictures.js";
import { Keys } from "./keys.js";
import { openSettings } from "./settings.js";
import { SavesFile } from "./saves_file.js";
import { Slots } from "./slots.js";
import { Storage } from "./storage.js";
import { Sound } from "./sound.js";

const canvas = document.getElementById("screen");
const notice = document.getElementById("notice");
canvas.width = layout.clientWidth;
canvas.height = layout.clientHeight;

// The largest size that fits the window with the screen's shape; whole
// multiples where they fit, so that every pixel of the game is as wide as
// its neighbours.
function fitToWindow() {
  const scale = Math.min(window.innerWidth / layout.clientWidth, window.innerHeight / layout.clientHeight);
  const shown = scale >= 1 ? Math.floor(scale) : scale;
  canvas.style.width = `${layout.clientWidth * shown}px`;
  canvas.style.height = `${layout.clientHeight * shown}px`;
}
window.addEventListener("resize", fitToWindow);
fitToWindow();

export function showNotice(text) {
  notice.textContent = text;
  notice.hidden = false;
}

// The engine and the title picture load side by side: the title waits only
// for the slower of the two.
const titleFile = fetch("title.bmp");
const engine = await ZanteraEngine();
// The story's sound, heard once the player has clicked; the page's keys and
// settings set its level (window.zanteraSound.setLevel, setMuted).
// A browser without Web Audio plays the story silently, as the desktop
// game does without a sound device.
try {
  window.zanteraSound = engine.zanteraSound = new Sound(engine, engine._zantera_web_synth_voices());
} catch (error) {
  console.warn(`no sound in this browser: ${error.message ?? error}`);
}
const encoder = new TextEncoder();

// The native build's checks on a picture's bytes before the browser decodes
// them: nothing when they pass, else the error the desktop game would show.
// bitmap: the picture is a bitmap whatever its name (sheets, built-in ones).
function refusal(name, bytes, bitmap) {
  const nameBytes = typeof name === "string" ? encoder.encode(name) : name;
  const at = engine._malloc(nameBytes.length + bytes.length + 1);
  try {
    engine.HEAPU8.set(nameBytes, at);
    engine.HEAPU8.set(bytes, at + nameBytes.length);
    const check = bitmap ? engine._zantera_check_bitmap : engine._zantera_check_picture;
    const answer = engine.UTF8ToString(check(at, nameBytes.length, at + nameBytes.length, bytes.length));
    return answer === "" ? null : answer;
  } finally {
    engine._free(at);
  }
}

// The picture's bytes checked, then decoded by the browser; throws the
// native error text for a file the desktop game refuses.
export async function decodePicture(name, bytes, bitmap) {
  const refused = refusal(name, bytes, bitmap);
  if (refused) throw new Error(refused);
  return createImageBitmap(new Blob([bytes]), { colorSpaceConversion: "none" });
}

// The title screen: black, then the built-in title picture over the whole
// client area (Image3), as the window opens.
async function loadTitle() {
  const response = await titleFile;
  if (!response.ok) throw new Error(`the title picture could not be read (${response.status})`);
  // Named in errors as the window names it.
  const bytes = new Uint8Array(await response.arrayBuffer());
  return decodePicture("the built-in title picture", bytes, true);
}

async function loadPortraits() {
  const response = await fetch("portraits.bmp");
  if (!response.ok) throw new Error(`the built-in portraits could not be read (${response.status})`);
  return decodePicture("the built-in portraits", new Uint8Array(await response.arrayBuffer()), true);
}

// The story's files (story/files.json lists each one's name, size and
// CRC-32, as web/pack_story.py wrote them) into the engine's files. A
// listing or a file that is missing or not what was listed stops the page
// with a message saying which.
async function loadStory() {
  const missing = (what, status) => `このページのストーリーのデータがありません: ${what} (${status})`;
  const damaged = (what, why) => `このページのストーリーのデータが壊れています: ${what} (${why})`;
  const listing = await fetch("story/files.json");
  if (!listing.ok) throw new Error(missing("story/files.json", listing.status));
  let files;
  try {
    files = await listing.json();
  } catch (error) {
    throw new Error(damaged("story/files.json", error.message));
  }
  const wellFormed = (file) => typeof file?.name === "string" && file.name !== "" && Number.isInteger(file.size) &&
    Number.isInteger(file.crc32) && !file.name.split("/").some((part) => part === "" || part === "." || part === "..");
  if (!Array.isArray(files) || !files.every(wellFormed)) {
    throw new Error(damaged("story/files.json", "not the list of the story's files"));
  }
  engine.FS.mkdir("/story");
  await Promise.all(files.map(async ({ name, size, crc32: listed }) => {
    const response = await fetch(`story/${name.split("/").map(encodeURIComponent).join("/")}`);
    if (!response.ok) throw new Error(missing(name, response.status));
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (bytes.length !== size) throw new Error(damaged(name, `${bytes.length} bytes, listed as ${size}`));
    if (crc32(bytes) !== listed) throw new Error(damaged(name, "its bytes are not the ones listed"));
    const folder = name.includes("/") ? `/story/${name.slice(0, name.lastIndexOf("/"))}` : "/story";
    engine.FS.mkdirTree(folder);
    engine.FS.writeFile(`/story/${name}`, bytes);
  }));
  await decodeStoryPictures(engine, "/story", files);
}

// The story's progress in the browser's IndexedDB, one database for each
// page address, read back before the menu offers Continue.
async function openProgress() {
  const place = `/progress${decodeURIComponent(location.pathname).replace(/\/[^/]*$/, "")}`;
  engine.FS.mkdirTree(place);
  engine.FS.mount(engine.FS.filesystems.IDBFS, {}, place);
  await new Promise((resolve) => {
    engine.FS.syncfs(true, (error) => {
      // Without storage the story still plays; the player is told that
      // nothing will be kept.
      if (error) showNotice(`進行状況を読み込めませんでした（${error.message ?? error}）。保存はされません。`);
      resolve();
    });
  });
  return place;
}

async function begin() {
  const title = await loadTitle();
  const game = new GameScreen(canvas, layout, engine, title);
  game.paint();
  // The game screen, for the console and the page's tests.
  window.zanteraGame = game;
  document.documentElement.dataset.state = "title";
  // When the title reached the screen, from the navigation's start: the
  // frame after the drawing is the one that shows it.
  requestAnimationFrame(() => {
    document.documentElement.dataset.titleShownAt = String(Math.round(performance.now()));
  });
  // The story's own faces (fonts/fonts.css, subsets for its characters),
  // loaded before its first text is drawn.
  const [portraits] = await Promise.all([loadPortraits(), loadStory(), document.fonts.load("16px ZanteraGothic"),
                                         document.fonts.load("16px ZanteraPGothic")]);
  game.setPortraits(portraits);
  const place = await openProgress();
  const storage = new Storage(engine, place, showNotice);
  storage.loadSettings();
  game.storage = storage;
  game.open("/story", place);
  startComforts(game, storage, place);
}

// The player's comforts and saves (web/keys.js, web/slots.js,
// web/history.js, web/saves_file.js). The story is known to its saves by
// the page's folder name, as the desktop game knows a story played from an
// archive of that name.
function startComforts(game, storage, place) {
  const folderName = decodeURIComponent(location.pathname).replace(/\/[^/]*$/, "").split("/").pop() || "story";
  const nameBytes = encoder.encode(`${place}\0${folderName}\0`);
  const at = engine._malloc(nameBytes.length);
  engine.HEAPU8.set(nameBytes, at);
  const id = engine.UTF8ToString(engine._zantera_web_saves_open(at, at + encoder.encode(place).length + 1));
  engine._free(at);
  const history = new History(game);
  let keys = null;
  const notify = (text) => keys.notify(text);
  const slots = new Slots(game, notify);
  keys = new Keys(game, storage, slots, history);
  // Skipping shows each message whole at once.
  game.textSpeed = () => (keys.skipping() ? 0 : storage.settings.textSpeed);
  new GameMenu(game, keys, history);
  const savesFile = new SavesFile(game, storage, id, notify);
  document.documentElement.dataset.storyId = id;
  const chooser = document.getElementById("saves-chooser");
  // What to do once a chosen file is loaded (the slot screen opens again).
  let afterLoad = null;
  document.getElementById("saves-download").addEventListener("click", () => savesFile.download());
  document.getElementById("saves-load").addEventListener("click", () => {
    afterLoad = null;
    chooser.click();
  });
  chooser.addEventListener("change", async () => {
    const [file] = chooser.files;
    chooser.value = "";
    if (file) await savesFile.load(file);
    const then = afterLoad;
    afterLoad = null;
    then?.();
  });
  slots.fileActions = {
    load: (then) => {
      afterLoad = then;
      chooser.click();
    },
    write: () => savesFile.download(),
  };
  document.getElementById("settings-open").addEventListener("click", () => openSettings(storage, keys));
  const saves = document.getElementById("saves");
  saves.hidden = false;
  // The AUTO/SKIP mark and the notices go below the saves buttons
  // (web/comforts.css), whose height depends on the font and on how they
  // wrap in a narrow window.
  new ResizeObserver(() => {
    const style = document.documentElement.style;
    if (saves.hidden) style.removeProperty("--saves-bottom");
    else style.setProperty("--saves-bottom", `${Math.ceil(saves.getBoundingClientRect().bottom)}px`);
  }).observe(saves);
}

begin().catch((error) => {
  document.documentElement.dataset.state = "broken";
  showNotice(error.message);
});
