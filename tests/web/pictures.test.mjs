// PNG, JPEG and GIF pictures in the page: the pictures are made here (PNG
// and GIF written byte by byte, JPEG by Chromium's own encoder), the page
// shows each with its pixels laid over black as the desktop game lays them,
// and a picture whose header claims more than the game draws is refused by
// the engine before the browser decodes it, with the native runner's words;
// the page's events are the native runner's.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import zlib from "node:zlib";

import { launchChromium, serve, writePage } from "./harness.mjs";

const nativeRunner = process.env.ZANTERA_NATIVE_RUNNER;

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

const story = (...lines) => Buffer.from(lines.map((line) => `${line}\r\n`).join(""), "latin1");

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
// An RGBA PNG; pixel(x, y) gives [r, g, b, a]. claimed: the size its header
// says, when it lies.
function png(width, height, pixel, claimed = [width, height]) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(claimed[0], 0);
  ihdr.writeUInt32BE(claimed[1], 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  const rows = [];
  for (let y = 0; y < height; ++y) {
    rows.push(0);
    for (let x = 0; x < width; ++x) rows.push(...pixel(x, y));
  }
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", ihdr),
                        chunk("IDAT", zlib.deflateSync(Buffer.from(rows))), chunk("IEND", Buffer.alloc(0))]);
}
// A GIF of two colours, its codes three bits wide: a clear code before every
// second pixel keeps the code table from growing.
function gif(width, height, colours, index) {
  const codes = [];
  for (let i = 0; i < width * height; ++i) {
    if (i % 2 === 0) codes.push(4);
    codes.push(index(i % width, Math.floor(i / width)));
  }
  codes.push(5);
  const data = [];
  let bits = 0;
  let count = 0;
  for (const code of codes) {
    bits |= code << count;
    count += 3;
    while (count >= 8) {
      data.push(bits & 0xff);
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data.push(bits & 0xff);
  const blocks = [];
  for (let at = 0; at < data.length; at += 255) {
    const part = data.slice(at, at + 255);
    blocks.push(part.length, ...part);
  }
  const size = (n) => [n & 0xff, n >> 8];
  return Buffer.from([..."GIF89a"].map((c) => c.charCodeAt(0)).concat(
    size(width), size(height), [0x80, 0, 0], colours.flat(),
    [0x2c, 0, 0, 0, 0], size(width), size(height), [0], [2], blocks, [0], [0x3b]));
}

const red = [220, 20, 30];
const green = [0, 128, 0];
const blue = [10, 40, 250];

test("PNG, JPEG and GIF pictures show in the page; one too large is refused before the browser decodes it", async () => {
  const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-pictures-"));
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  try {
    // The JPEG from Chromium's encoder, at its best quality.
    const jpeg = Buffer.from(await page.evaluate(async (colour) => {
      const canvas = new OffscreenCanvas(32, 24);
      const c = canvas.getContext("2d");
      c.fillStyle = `rgb(${colour.join(",")})`;
      c.fillRect(0, 0, 32, 24);
      const blob = await canvas.convertToBlob({ type: "image/jpeg", quality: 1 });
      return Array.from(new Uint8Array(await blob.arrayBuffer()));
    }, blue));
    const files = {
      "Sinario00.txt": story("@STE", "@BGS red.png", "@TXT 0000000", "png", "@END", "@BGS BLUE.jpg", "@TXT 0000000",
                             "jpeg", "@END", "@BGS green.gif", "@TXT 0000000", "gif", "@END", "@BGS huge.png"),
      // Its second pixel is clear: black shows through, as on the desktop.
      "red.png": png(6, 4, (x, y) => (x === 1 && y === 0 ? [...red, 0] : [...red, 255])),
      "blue.jpg": jpeg,
      "green.gif": gif(5, 3, [green, [255, 255, 255]], () => 0),
      "huge.png": png(2, 2, () => [0, 0, 0, 255], [20000, 20000]),
    };
    const storyDir = path.join(folder, "story");
    await writePage(folder, files);
    writeFileSync(path.join(folder, "input.txt"), "click\nclick\nclick\n");
    const run = spawnSync(nativeRunner, ["--input", path.join(folder, "input.txt"), "--progress-dir", folder, storyDir],
                          { encoding: "utf8" });
    assert.equal(run.status, 1, run.stderr);
    const native = run.stdout.split("\n").filter((line) => line !== "" && !/^\{"ev":"(input|end)"/.test(line));

    const server = await serve(folder);
    try {
      await page.goto(server.url);
      const layout = await page.evaluate(async () => (await import("./layout.js")).layout);
      const scene = layout.rects.Image1;
      const pixelAt = (x, y) => page.evaluate(([px, py]) => Array.from(document.getElementById("screen")
        .getContext("2d").getImageData(px, py, 1, 1).data.subarray(0, 3)), [scene.x + x, scene.y + y]);
      // Until the story showed text; a timeout says what it did instead.
      const shows = async (text) => {
        try {
          await page.waitForFunction((t) => window.zantera.events.some((e) => e.includes(t)), text, { timeout: 10000 });
        } catch (error) {
          const seen = await page.evaluate(() => [...window.zantera.events, document.documentElement.dataset.error]);
          throw new Error(`the page never showed ${text}: ${seen.join("\n")}`);
        }
      };
      const until = (wanted) => page.waitForFunction((w) => document.documentElement.dataset.waits === w, wanted);
      await page.locator('#menu button[data-entry="start"]').click();
      await until("click");
      assert.deepEqual(await pixelAt(0, 0), red);
      assert.deepEqual(await pixelAt(1, 0), [0, 0, 0]);
      await page.keyboard.press("Enter");
      await shows('"\\njpeg');
      const jpegPixel = await pixelAt(10, 10);
      jpegPixel.forEach((value, i) => assert.ok(Math.abs(value - blue[i]) <= 6, `JPEG ${jpegPixel} against ${blue}`));
      await page.keyboard.press("Enter");
      await shows('"\\ngif');
      assert.deepEqual(await pixelAt(4, 2), green);
      await page.keyboard.press("Enter");
      await page.locator("#error-box").waitFor();
      const shown = await page.locator("#error-box p").textContent();
      assert.match(shown, /Picture file 'huge\.png' cannot be decoded: its size 20000 x 20000 is larger than this program draws/);
      const events = await page.evaluate(() => window.zantera.events.slice());
      assert.deepEqual([...events, JSON.stringify({ ev: "error", text: shown })], native);
    } finally {
      server.stop();
    }
  } finally {
    await page.close();
    rmSync(folder, { recursive: true });
  }
});
