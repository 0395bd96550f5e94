// The page's player: the game screen on one canvas, laid out from the
// window's own layout (layout.js, generated from screen/game_layout.h).
import { layout } from "./layout.js";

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

function drawRect(rect, source) {
  screen.drawImage(source, rect.x, rect.y, rect.width, rect.height);
}

// The title screen: black, then the built-in title picture over the whole
// client area (Image3), as the window opens.
async function showTitle() {
  screen.fillStyle = "#000";
  screen.fillRect(0, 0, layout.clientWidth, layout.clientHeight);
  const response = await fetch("title.bmp");
  if (!response.ok) throw new Error(`the title picture could not be read (${response.status})`);
  const picture = await createImageBitmap(await response.blob(), { colorSpaceConversion: "none" });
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
  showNotice(`The page could not start: ${error.message}`);
});
