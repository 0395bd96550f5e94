// The page in Debian's headless Chromium.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, serve, sourceDir, webDir } from "./harness.mjs";

let server;
let browser;
before(async () => {
  server = await serve(webDir);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// The pixels of an 8-bit bitmap, red, green, blue and alpha, rows from the top.
function bitmapPixels(file) {
  const b = readFileSync(file);
  const pixelsAt = b.readUInt32LE(10);
  const headerSize = b.readUInt32LE(14);
  const width = b.readInt32LE(18);
  const height = b.readInt32LE(22);
  assert.equal(b.readUInt16LE(28), 8, "an 8-bit bitmap");
  const rowBytes = Math.ceil(width / 4) * 4;
  const out = Buffer.alloc(width * Math.abs(height) * 4);
  for (let y = 0; y < Math.abs(height); ++y) {
    const row = pixelsAt + (height > 0 ? Math.abs(height) - 1 - y : y) * rowBytes;
    for (let x = 0; x < width; ++x) {
      const entry = 14 + headerSize + b[row + x] * 4;
      out.set([b[entry + 2], b[entry + 1], b[entry], 255], (y * width + x) * 4);
    }
  }
  return { width, height: Math.abs(height), pixels: out };
}

test("the title screen paints the built-in title picture, pixel for pixel, crisp at twice the size", async () => {
  const page = await browser.newPage({ viewport: { width: 1264, height: 852 } });
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => document.documentElement.dataset.state !== undefined);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.state), "title");
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById("screen");
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      return {
        width: canvas.width,
        height: canvas.height,
        cssWidth: canvas.getBoundingClientRect().width,
        rendering: getComputedStyle(canvas).imageRendering,
        pixels: Array.from({ length: Math.ceil(data.length / 65536) }, (_, k) =>
            btoa(String.fromCharCode(...data.subarray(k * 65536, (k + 1) * 65536)))).join("|"),
      };
    });
    const expected = bitmapPixels(path.join(sourceDir, "resources", "title.bmp"));
    assert.equal(shown.width, expected.width);
    assert.equal(shown.height, expected.height);
    assert.equal(shown.cssWidth, 2 * expected.width);
    assert.equal(shown.rendering, "pixelated");
    const got = Buffer.concat(shown.pixels.split("|").map((part) => Buffer.from(part, "base64")));
    let wrong = 0;
    for (let i = 0; i < got.length; i += 4) {
      if (got[i] !== expected.pixels[i] || got[i + 1] !== expected.pixels[i + 1] || got[i + 2] !== expected.pixels[i + 2]) ++wrong;
    }
    assert.equal(wrong, 0, `${wrong} of ${got.length / 4} pixels differ from the title picture`);
  } finally {
    await page.close();
  }
});

test("an AIFF sound, which Chromium's own decoder refuses, plays through Web Audio by the page's decoder", async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-page-"));
  const file = path.join(folder, "chime.aiff");
  execFileSync("sox", ["-n", "-r", "22050", "-b", "16", "-c", "2", file, "synth", "0.3", "sine", "660", "vol", "0.5"]);
  const bytes = readFileSync(file).toString("base64");
  rmSync(folder, { recursive: true });
  const page = await browser.newPage();
  try {
    await page.goto(server.url);
    const heard = await page.evaluate(async (base64) => {
      const { decodeAiff } = await import("./aiff.js");
      const file = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      let browserDecodes = true;
      try {
        await new OfflineAudioContext(1, 1, 22050).decodeAudioData(file.slice().buffer);
      } catch {
        browserDecodes = false;
      }
      const sound = decodeAiff(file);
      const frames = sound.channels[0].length;
      const context = new OfflineAudioContext(sound.channels.length, frames, sound.sampleRate);
      const buffer = context.createBuffer(sound.channels.length, frames, sound.sampleRate);
      sound.channels.forEach((samples, c) => buffer.copyToChannel(samples, c));
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.start(0);
      const rendered = await context.startRendering();
      let squares = 0;
      let differs = 0;
      for (let c = 0; c < rendered.numberOfChannels; ++c) {
        const out = rendered.getChannelData(c);
        for (let i = 0; i < out.length; ++i) {
          squares += out[i] * out[i];
          differs = Math.max(differs, Math.abs(out[i] - sound.channels[c][i]));
        }
      }
      return { browserDecodes, level: Math.sqrt(squares / (frames * rendered.numberOfChannels)), differs };
    }, bytes);
    assert.equal(heard.browserDecodes, false, "Chromium decodes AIFF itself now: the page's decoder may go");
    assert.ok(heard.level > 0.3, `the level heard is ${heard.level}`);
    assert.ok(heard.differs < 1e-6, `the sound heard differs from the file by ${heard.differs}`);
  } finally {
    await page.close();
  }
});

test("a broken picture is refused by the native build's checks, with its words, before the browser decodes it", async () => {
  // The page as built, but for a title picture cut short.
  const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-broken-"));
  cpSync(webDir, folder, { recursive: true });
  const title = readFileSync(path.join(webDir, "title.bmp"));
  writeFileSync(path.join(folder, "title.bmp"), title.subarray(0, 100000));
  const broken = await serve(folder);
  const page = await browser.newPage();
  try {
    await page.goto(broken.url);
    await page.waitForFunction(() => document.documentElement.dataset.state !== undefined);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.state), "broken");
    // The text CheckBitmapHeader (media/bitmap_header.cpp) gives: 1074 bytes
    // of headers and palette, then 426 rows of 632 bytes.
    assert.equal(await page.evaluate(() => document.getElementById("notice").textContent),
                 "Bitmap file 'the built-in title picture' cannot be drawn: the file ends before its pixels do " +
                 "(it has 100000 bytes, its pixels need 270306)");
  } finally {
    await page.close();
    broken.stop();
    rmSync(folder, { recursive: true });
  }
});

test("the menu as the window's: Start, Continue and Exit on the title, Exit last in the game's menu, which asks first", async () => {
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  try {
    await page.goto(server.url);
    const entries = () => page.locator("#menu button").allTextContents();
    await page.locator('#menu button[data-entry="start"]').waitFor();
    assert.deepEqual(await entries(), ["スタート(S)", "続きから", "終了(X)"]);
    await page.locator('#menu button[data-entry="start"]').click();
    await page.waitForFunction(() => window.zantera.events.includes('{"ev":"screen","to":"game"}'), null,
                               { timeout: 20000 });
    // The game menu's entries (tests/web/menu.test.mjs) above Exit, and
    // no Start or Continue.
    const inGame = await entries();
    assert.equal(inGame[0], "ゲーム(G)");
    assert.equal(inGame.at(-1), "終了(X)");
    assert.ok(!inGame.includes("スタート(S)") && !inGame.includes("続きから"), inGame.join(", "));
    // The window's box, Yes the default: No keeps the game, Enter ends it.
    const box = page.locator("#exit-box");
    // Exit is last in the menu ゲーム(G).
    const exit = async () => {
      await page.locator('#menu button[data-entry="game"]').click();
      await page.locator('#menu button[data-entry="exit"]').click();
    };
    await exit();
    assert.equal(await box.locator("h1").textContent(), "ゲームの終了");
    assert.equal(await box.locator("p").textContent(), "ゲームを終了してもよろしいですか？");
    await box.locator("button.no").click();
    assert.equal(await box.count(), 0);
    assert.notEqual(await page.evaluate(() => document.documentElement.dataset.state), "closed");
    await exit();
    await box.waitFor();
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.documentElement.dataset.state === "closed");
    assert.equal(await page.locator("#menu").isVisible(), false);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
