// A story that stops on an error, in the page: the error box says what the
// native runner's error event says, with the native build's words for a
// broken picture, for music the browser cannot decode where the desktop's
// mixer refuses it and for an MP3 effect too long to play, and the screen
// stays as the window leaves it (the scene shown before the error, the pump
// off, presses doing nothing). Music the desktop plays but the browser
// cannot decode is silence, as the native runner goes on.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { bitmap, launchChromium, serve, writePage } from "./harness.mjs";

const nativeRunner = process.env.ZANTERA_NATIVE_RUNNER;
if (!nativeRunner) throw new Error("ZANTERA_NATIVE_RUNNER must name the native zantera-run");

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

// A 24-bit bitmap of one colour (red, green, blue).
const plainBitmap = (width, height, colour) => bitmap(width, height, () => colour);

const story = (...lines) => Buffer.from(lines.map((line) => `${line}\r\n`).join(""), "latin1");

// An Ogg Vorbis piece whose first page (the stream's identification) is
// whole and whose other headers are damaged: it passes the header checks,
// and neither the desktop's mixer nor the browser can decode it.
function damagedOgg() {
  const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-ogg-"));
  try {
    const made = spawnSync("sox", ["-q", "-n", "-r", "22050", "-c", "1", path.join(folder, "tone.ogg"), "synth", "1",
                                   "sine", "440"], { encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
    const ogg = readFileSync(path.join(folder, "tone.ogg"));
    const second = ogg.indexOf("OggS", 4);
    assert.ok(second > 0);
    return Buffer.concat([ogg.subarray(0, second), Buffer.alloc(4000, 0x5a)]);
  } finally {
    rmSync(folder, { recursive: true });
  }
}

// The page as built, playing files instead of the demo; the native runner's
// events on the same files.
async function pageFor(files) {
  const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-stops-"));
  await writePage(folder, files);
  const storyDir = path.join(folder, "story");
  const progress = mkdtempSync(path.join(os.tmpdir(), "zantera-stops-progress-"));
  // The runner ends with status 1 after an error box.
  const run = spawnSync(nativeRunner, ["--progress-dir", progress, storyDir], { encoding: "utf8" });
  assert.equal(run.status, 1, run.stderr);
  const native = run.stdout
    .split("\n")
    .filter((line) => line !== "" && !line.startsWith('{"ev":"end"'));
  rmSync(progress, { recursive: true });
  return { folder, native };
}

// Silent MPEG-1 layer III frames (mono, 32 kHz, 32 kbit/s: 1152 samples in
// 144 bytes) for at least seconds.
const silentMp3 = (seconds) =>
  Buffer.concat(Array(Math.ceil((seconds * 32000) / 1152)).fill(Buffer.concat([Buffer.from([0xff, 0xfb, 0x18, 0xc0]),
                                                                               Buffer.alloc(140)])));

const cases = [
  {
    name: "a broken picture stops the story with the native error text; the scene before it stays",
    files: {
      "Sinario00.txt": story("@STE", "@BGS good.bmp", "@BGS broken.bmp"),
      "good.bmp": plainBitmap(440, 280, [48, 32, 16]),
      "broken.bmp": plainBitmap(440, 280, [200, 0, 0]).subarray(0, 3000),
    },
    error: /^Sinario00\.txt, line 3: Bitmap file 'broken\.bmp' cannot be drawn: the file ends before its pixels do/,
    scene: [48, 32, 16],
  },
  {
    name: "a story that runs past its last line stops where the window stops it",
    files: {
      "Sinario00.txt": story("@STE", "@BGS good.bmp", "@REM the end, with nothing after it"),
      "good.bmp": plainBitmap(440, 280, [0, 128, 255]),
    },
    error: /^Sinario00\.txt, line 4: line 4 is past the end of the file \(3 lines\)$/,
    scene: [0, 128, 255],
  },
  {
    name: "music the browser cannot decode stops the story on its line with the desktop's error",
    files: {
      "Sinario00.txt": story("@STE", "@BGS good.bmp", "@BGM damaged.ogg", "@TXT 0000000", "never", "@END"),
      "good.bmp": plainBitmap(440, 280, [16, 96, 32]),
      "damaged.ogg": damagedOgg(),
    },
    error: /^Sinario00\.txt, line 3: Cannot open the music file 'damaged\.ogg': Not an Ogg Vorbis audio stream$/,
    scene: [16, 96, 32],
  },
  {
    name: "a FLAC piece whose metadata is damaged stops the story with the desktop's error",
    files: {
      "Sinario00.txt": story("@STE", "@BGS good.bmp", "@BGM damaged.flac", "@TXT 0000000", "never", "@END"),
      "good.bmp": plainBitmap(440, 280, [120, 40, 80]),
      // Its first block claims more than the stream's information holds.
      "damaged.flac": Buffer.concat([Buffer.from("fLaC"), Buffer.from([0, 1, 2, 3]), Buffer.alloc(3000, 0x33)]),
    },
    error: /^Sinario00\.txt, line 3: Cannot open the music file 'damaged\.flac': FLAC__stream_decoder_process_until_end_of_metadata\(\) failed$/,
    scene: [120, 40, 80],
  },
  {
    name: "an MP3 piece of noise stops the story with the desktop's error",
    files: {
      "Sinario00.txt": story("@STE", "@BGS good.bmp", "@BGM noise.mp3", "@TXT 0000000", "never", "@END"),
      "good.bmp": plainBitmap(440, 280, [60, 60, 0]),
      "noise.mp3": Buffer.concat([Buffer.from([0xff, 0xfb]), Buffer.from(Array.from({ length: 5120 }, (_, i) => i % 256))]),
    },
    error: /^Sinario00\.txt, line 3: Cannot open the music file 'noise\.mp3': mpg123_getformat: Failed to find valid MPEG data within limit on resync\. \(code 28\)$/,
    scene: [60, 60, 0],
  },
  {
    name: "music before a staff-roll page that the browser cannot decode stops the story as the desktop does",
    files: {
      "Sinario00.txt": story("@STE", "@BGS good.bmp", "@STX", "first page", "@END", "@BGM damaged.ogg", "@STX",
                             "second page", "@END", "@STE"),
      "good.bmp": plainBitmap(440, 280, [40, 80, 120]),
      "damaged.ogg": damagedOgg(),
    },
    error: /^Sinario00\.txt, line 3: Cannot open the music file 'damaged\.ogg': Not an Ogg Vorbis audio stream$/,
    scene: [40, 80, 120],
  },
  {
    name: "an MP3 effect longer than three minutes stops the story with the desktop's error before it plays",
    files: {
      "Sinario00.txt": story("@STE", "@BGS good.bmp", "@SEM long.mp3", "@TXT 0000000", "never", "@END"),
      "good.bmp": plainBitmap(440, 280, [96, 16, 32]),
      "long.mp3": silentMp3(181),
    },
    error: /^Sinario00\.txt, line 3: Cannot play the effect file 'long\.mp3': it plays for 181 seconds, longer than an effect may \(180 seconds\)$/,
    scene: [96, 16, 32],
  },
];

for (const { name, files, error, scene } of cases) {
  test(name, async () => {
    const { folder, native } = await pageFor(files);
    const server = await serve(folder);
    const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
    try {
      await page.goto(server.url);
      await page.locator('#menu button[data-entry="start"]').click();
      await page.locator("#error-box").waitFor({ timeout: 20000 });
      const shown = await page.locator("#error-box p").textContent();
      assert.match(shown, error);
      const events = await page.evaluate(() => window.zantera.events.slice());
      assert.deepEqual([...events, JSON.stringify({ ev: "error", text: shown })], native);
      // The scene shown before the error is still on screen.
      const pixel = await page.evaluate(() => Array.from(document.getElementById("screen").getContext("2d")
        .getImageData(100, 100, 1, 1).data.subarray(0, 3)));
      assert.deepEqual(pixel, scene);
      // The box closes; the story stays stopped: a press runs nothing.
      await page.locator("#error-box button").click();
      const box = await page.locator("#screen").boundingBox();
      await page.mouse.click(box.x + 300, box.y + 350);
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => window.zantera.events.length), events.length);
      assert.equal(await page.locator("#error-box").count(), 0);
    } finally {
      await page.close();
      server.stop();
      rmSync(folder, { recursive: true });
    }
  });
}

// A FLAC piece whose metadata is whole (the stream's information of a real
// one, marked as the last block) and whose frames are noise.
function noisyFlac() {
  const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-flac-"));
  try {
    const made = spawnSync("sox", ["-q", "-n", "-r", "22050", "-c", "1", path.join(folder, "tone.flac"), "synth", "1",
                                   "sine", "440"], { encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
    const info = Buffer.from(readFileSync(path.join(folder, "tone.flac")).subarray(0, 4 + 4 + 34));
    info[4] |= 0x80;
    return Buffer.concat([info, Buffer.from(Array.from({ length: 5120 }, (_, i) => i % 256))]);
  } finally {
    rmSync(folder, { recursive: true });
  }
}

test("music the browser cannot decode but the desktop's mixer plays is silence, and the story goes on as the native runner's",
     async () => {
  // The desktop's mixer opens a FLAC piece by its metadata and plays what
  // it can decode; the browser refuses the whole.
  const files = {
    "Sinario00.txt": story("@STE", "@BGM noise.flac", "@TXT 0000000", "after", "@END"),
    "noise.flac": noisyFlac(),
  };
  const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-stops-"));
  const progress = mkdtempSync(path.join(os.tmpdir(), "zantera-stops-progress-"));
  await writePage(folder, files);
  const run = spawnSync(nativeRunner, ["--progress-dir", progress, path.join(folder, "story")], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  const native = run.stdout.split("\n").filter((line) => line !== "" && !line.startsWith('{"ev":"end"'));
  assert.ok(native.includes('{"ev":"music","file":"noise.flac"}'));
  const server = await serve(folder);
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  try {
    await page.goto(server.url);
    await page.locator('#menu button[data-entry="start"]').click();
    await page.waitForFunction(() => document.documentElement.dataset.waits === "click", null, { timeout: 20000 });
    assert.deepEqual(await page.evaluate(() => window.zantera.events.slice()), native);
    assert.equal(await page.locator("#error-box").count(), 0);
    assert.equal(await page.evaluate(() => window.zanteraSound.musicPlaying()), false);
  } finally {
    await page.close();
    server.stop();
    rmSync(folder, { recursive: true });
    rmSync(progress, { recursive: true });
  }
});
