// What the page's tests share: a static server on 127.0.0.1 for a folder,
// stopped by its process id, and Debian's Chromium driven by playwright-core
// from web/'s packages (no browser is ever downloaded).
import { spawn } from "node:child_process";
import { cpSync, mkdirSync, writeFileSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { pathToFileURL } from "node:url";

export const sourceDir = process.env.ZANTERA_SOURCE_DIR;
export const webDir = process.env.ZANTERA_WEB_DIR;
if (!sourceDir || !webDir) throw new Error("ZANTERA_SOURCE_DIR and ZANTERA_WEB_DIR must name the sources and the built page");

const chromiumBinary = "/usr/lib/chromium/chromium";

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function answers(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1", () => {
      socket.end();
      resolve(true);
    });
    socket.once("error", () => resolve(false));
  });
}

// Serves folder on 127.0.0.1; stop() ends that server by its process id.
export async function serve(folder) {
  const port = await freePort();
  const server = spawn("python3", ["-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, String(port)], {
    stdio: ["ignore", "ignore", "ignore"],
  });
  for (let tries = 0; !(await answers(port)); ++tries) {
    if (tries > 100 || server.exitCode !== null) {
      process.kill(server.pid);
      throw new Error(`the page's server did not start on port ${port}`);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => {
      if (server.exitCode === null) process.kill(server.pid);
    },
  };
}

// The listing the page reads (story/files.json) for files, a map of a
// name to its bytes, as web/pack_story.py writes it.
export async function storyListing(files) {
  const { crc32 } = await import(pathToFileURL(path.join(sourceDir, "web", "crc32.js")).href);
  // A text is written as UTF-8, as writeFileSync writes it.
  const asBytes = (data) => (typeof data === "string" ? Buffer.from(data) : data);
  return JSON.stringify(Object.entries(files).map(([name, data]) => {
    const bytes = asBytes(data);
    return { name, size: bytes.length, crc32: crc32(bytes) };
  }));
}

// The built page without its story, copied into folder.
export function copyPage(folder) {
  cpSync(webDir, folder, { recursive: true, filter: (from) => !from.startsWith(path.join(webDir, "story")) });
}

// The built page in folder with files (a map of a name to its bytes or
// text) as its story, listed as web/pack_story.py lists one.
export async function writePage(folder, files) {
  copyPage(folder);
  const storyDir = path.join(folder, "story");
  mkdirSync(storyDir, { recursive: true });
  for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(storyDir, name), bytes);
  writeFileSync(path.join(storyDir, "files.json"), await storyListing(files));
}

export async function launchChromium() {
  const playwright = path.join(sourceDir, "web", "node_modules", "playwright-core", "index.mjs");
  const { chromium } = await import(pathToFileURL(playwright).href);
  return chromium.launch({
    executablePath: chromiumBinary,
    // As root Chromium needs --no-sandbox; the rest keep it from reaching
    // for the network, which this machine does not have.
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// Waits until the page's story waits in one of states (the page's
// data-waits: "click", "pick" and the like).
export async function untilWaits(page, states, timeout = 20000) {
  await page.waitForFunction((wanted) => wanted.includes(document.documentElement.dataset.waits), states, {
    timeout,
    polling: 20,
  });
}

// A 24-bit bitmap, each pixel's colour (red, green, blue) from colourAt(x, y),
// y counted from the top.
export function bitmap(width, height, colourAt) {
  const rowBytes = Math.ceil((width * 3) / 4) * 4;
  const pixels = Buffer.alloc(rowBytes * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const [red, green, blue] = colourAt(x, height - 1 - y);
      pixels.set([blue, green, red], y * rowBytes + x * 3);
    }
  }
  const header = Buffer.alloc(54);
  header.write("BM", 0, "latin1");
  header.writeUInt32LE(54 + pixels.length, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(width, 18);
  header.writeInt32LE(height, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(24, 28);
  header.writeUInt32LE(pixels.length, 34);
  return Buffer.concat([header, pixels]);
}
