// The page's player: the game screen on one canvas, laid out from the
// window's own layout (layout.js, generated from screen/game_layout.h).
import { layout } from "./layout.js";
import ZanteraEngine from "./zantera-engine.js";

const canvas = document.getElementById("screen");
const notice = document.getElementById("notice");
const screen = canvas.getContext("2d", { alpha: false });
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

function drawRect(rect, source) {
  screen.drawImage(source, rect.x, rect.y, rect.width, rect.height);
}

// The title screen: black, then the built-in title picture over the whole
// client area (Image3), as the window opens.
async function showTitle() {
  screen.fillStyle = "#000";
  screen.fillRect(0, 0, layout.clientWidth, layout.clientHeight);
  const response = await titleFile;
  if (!response.ok) throw new Error(`the title picture could not be read (${response.status})`);
  // Named in errors as the window names it.
  const bytes = new Uint8Array(await response.arrayBuffer());
  const picture = await decodePicture("the built-in title picture", bytes, true);
  drawRect(layout.rects.Image3, picture);
  document.documentElement.dataset.state = "title";
  // When the title reached the screen, from the navigation's start: the
  // frame after the drawing is the one that shows it.
  requestAnimationFrame(() => {
    document.documentElement.dataset.titleShownAt = String(Math.round(performance.now()));
  });
}

showTitle().catch((error) => {
  document.documentElement.dataset.state = "broken";
  showNotice(error.message);
});
