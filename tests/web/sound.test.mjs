// The story's sound in the page, heard through an AnalyserNode on the
// page's sound output (after the player's level): the click that unlocks
// sound and the notice before it, an effect (AIFF, which the page decodes
// itself), a MIDI effect that cuts it off, a WAV piece that the loop plays
// again after its end, mute and the level, a MIDI piece that silences the
// piece before it, and a WAV whose header the desktop refuses, with the
// desktop's error and the native runner's events; then Ogg Vorbis and FLAC,
// which the browser decodes, and ADPCM WAV effects, which the page decodes
// itself. The story is written by
// tests/web/make_sound_story.py (the second by the test, with sox); each
// sampled sound is one tone, told apart by pitch.
//
// Chromium runs with its default autoplay policy (no --autoplay-policy
// flag): sound stays locked until a real click, as for a player, and the
// test's clicks are real input events. Headless, its AudioContext runs on
// its own clock with no sound device.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { copyPage, launchChromium, serve, sourceDir, writePage } from "./harness.mjs";

const nativeRunner = process.env.ZANTERA_NATIVE_RUNNER;
if (!nativeRunner) throw new Error("ZANTERA_NATIVE_RUNNER must name the native zantera-run");

// The tones of make_sound_story.py.
const effectHz = 1000;
const loopHz = 3000;

let folder;
let server;
let browser;
let native;
before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), "zantera-sound-"));
  copyPage(folder);
  const storyDir = path.join(folder, "source");
  for (const [script, ...args] of [["tests/web/make_sound_story.py", storyDir],
                                   ["web/pack_story.py", storyDir, folder]]) {
    const made = spawnSync("python3", [path.join(sourceDir, script), ...args], { encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
  }
  // The native runner on the same story, clicked through to its error.
  const input = path.join(folder, "input");
  writeFileSync(input, "click\nclick\nclick\nclick\nclick\n");
  const progress = mkdtempSync(path.join(os.tmpdir(), "zantera-sound-progress-"));
  const run = spawnSync(nativeRunner, ["--progress-dir", progress, "--input", input, storyDir], { encoding: "utf8" });
  rmSync(progress, { recursive: true });
  assert.equal(run.status, 1, run.stderr);
  native = run.stdout.split("\n").filter((line) => line !== "" && !/^\{"ev":"(input|end)"/.test(line));
  server = await serve(folder);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
  if (folder) rmSync(folder, { recursive: true });
});

// An analyser on what the page sends to the speakers, and how loud a pitch
// (or everything) is there now: the highest level in dB of the bins within
// 100 Hz of hz, or the RMS of the last 2048 samples when hz is null.
function listen(page) {
  return page.evaluate(() => {
    const sound = window.zanteraSound;
    const analyser = new AnalyserNode(sound.context, { fftSize: 2048, smoothingTimeConstant: 0 });
    sound.master.connect(analyser);
    sound.effectGain.connect(analyser);
    const bins = new Float32Array(analyser.frequencyBinCount);
    const samples = new Float32Array(analyser.fftSize);
    window.level = (hz) => {
      if (hz === null) {
        analyser.getFloatTimeDomainData(samples);
        return Math.sqrt(samples.reduce((sum, s) => sum + s * s, 0) / samples.length);
      }
      analyser.getFloatFrequencyData(bins);
      const width = sound.context.sampleRate / analyser.fftSize;
      let loudest = -Infinity;
      for (let i = Math.floor((hz - 100) / width); i <= Math.ceil((hz + 100) / width); ++i) {
        loudest = Math.max(loudest, bins[i]);
      }
      return loudest;
    };
  });
}

// The levels of hz every 50 ms for ms milliseconds.
function levels(page, hz, ms) {
  return page.evaluate(async ([hz, ms]) => {
    const seen = [];
    for (const end = performance.now() + ms; performance.now() < end;) {
      seen.push(window.level(hz));
      await new Promise((r) => setTimeout(r, 50));
    }
    return seen;
  }, [hz, ms]);
}

// Heard: a tone well above the analyser's floor (a full-scale tone shows
// near -10 dB, silence below -100 dB); any sound above this RMS.
const heardDb = -50;
const silentDb = -90;
const heardRms = 0.01;

// Once the story has reported event: the tone at hz (sounding before) is
// silent at once, and then MIDI is heard within the time the synthesiser
// and its sound font take to load. (The piano's overtones reach the tones'
// pitches at about -65 dB; the tones themselves show near -10 dB.)
async function playedAndHeard(page, event, hz) {
  await page.waitForFunction((wanted) => window.zantera.events.includes(wanted), event, { polling: 10 });
  const { cut, heard } = await page.evaluate(async ([hz, rms]) => {
    const seen = { cut: [], heard: 0 };
    // The analyser's window still holds the 43 ms before the event.
    await new Promise((r) => setTimeout(r, 60));
    for (const start = performance.now(); performance.now() < start + 20000;) {
      const now = performance.now() - start;
      if (now < 500) seen.cut.push(window.level(hz));
      seen.heard = Math.max(seen.heard, window.level(null));
      if (now >= 500 && seen.heard > rms) break;
      await new Promise((r) => setTimeout(r, 20));
    }
    return seen;
  }, [hz, heardRms]);
  assert.ok(Math.max(...cut) < heardDb, `${event}: the sound before it plays on: ${cut}`);
  assert.ok(heard > heardRms, `${event}: the MIDI is not heard (${heard})`);
}

async function clickMessage(page) {
  await page.waitForFunction(() => document.documentElement.dataset.waits === "click", null, { timeout: 20000 });
  const layout = await page.evaluate(async () => (await import("./layout.js")).layout);
  const box = await page.locator("#screen").boundingBox();
  const rect = layout.rects.Label1;
  const scale = box.width / layout.clientWidth;
  await page.mouse.click(box.x + (rect.x + rect.width / 2) * scale, box.y + (rect.y + rect.height / 2) * scale);
}

test("sound waits for a click, then effects, a looping WAV, mute, the level and MIDI are heard; a refused WAV stops the story",
     { timeout: 120000 }, async () => {
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  try {
    await page.goto(server.url);
    const start = page.locator('#menu button[data-entry="start"]');
    await start.waitFor();

    // Before any click: sound is locked, and the player is told so.
    await page.locator("#sound-waiting").waitFor();
    assert.equal(await page.evaluate(() => window.zanteraSound.context.state), "suspended");
    await start.click();
    await page.waitForFunction(() => window.zanteraSound.context.state === "running", null, { timeout: 5000 });
    await page.locator("#sound-waiting").waitFor({ state: "detached", timeout: 5000 });
    await listen(page);

    // @SEM effect.aiff: the page's own AIFF decoder, heard.
    await clickMessage(page);
    const effect = await levels(page, effectHz, 800);
    assert.ok(Math.max(...effect) > heardDb, `the effect is not heard: ${effect}`);

    // @SEM bell.mid: the AIFF effect stops at once, and the MIDI effect is
    // heard once the synthesiser and its font have loaded.
    await clickMessage(page);
    await playedAndHeard(page, '{"ev":"effect","file":"bell.mid"}', effectHz);
    // It plays once: silence after its note has died away.
    await page.waitForFunction(() => window.level(null) < 1e-4, null, { timeout: 10000, polling: 50 });

    // @BGM loop.wav (0.6 s): heard, then silent after its end, then heard
    // again when the loop plays it once more.
    await clickMessage(page);
    const loop = await levels(page, loopHz, 3500);
    const first = loop.findIndex((db) => db > heardDb);
    const gap = loop.findIndex((db, i) => i > first && db < silentDb);
    const again = loop.findIndex((db, i) => i > gap && db > heardDb);
    assert.ok(first >= 0 && gap > first && again > gap, `the piece does not end and play again: ${loop}`);

    // Mute: silence while the loop goes on; the level back: heard again.
    await page.evaluate(() => window.zanteraSound.setMuted(true));
    // (The analyser's window still holds the 43 ms before.)
    await page.waitForTimeout(100);
    const muted = await levels(page, null, 2000);
    assert.ok(Math.max(...muted) === 0, `muted, yet heard: ${muted}`);
    await page.evaluate(() => window.zanteraSound.setMuted(false));
    const unmuted = await levels(page, loopHz, 2000);
    assert.ok(Math.max(...unmuted) > heardDb, `not heard again after mute: ${unmuted}`);
    // A level of 30 %: the desktop's mixer level 38 of 128, -10.6 dB.
    await page.evaluate(() => window.zanteraSound.setLevel(0.3));
    await page.waitForTimeout(100);
    const lowered = Math.max(...await levels(page, loopHz, 2000)) - Math.max(...unmuted);
    assert.ok(Math.abs(lowered - 20 * Math.log10(38 / 128)) < 0.5, `30 % is ${lowered} dB`);
    await page.evaluate(() => window.zanteraSound.setLevel(1));

    // @BGM tune.mid: the WAV piece stops at once, and the MIDI piece is
    // heard.
    await clickMessage(page);
    await playedAndHeard(page, '{"ev":"music","file":"tune.mid"}', loopHz);

    // @BGM broken.wav: the desktop's error, with the native runner's events.
    await clickMessage(page);
    await page.locator("#error-box").waitFor({ timeout: 10000 });
    const shown = await page.locator("#error-box p").textContent();
    assert.match(shown, /Cannot open the music file 'broken\.wav': its header says it has 0 channels/);
    const events = await page.evaluate(() => window.zantera.events.slice());
    assert.deepEqual([...events, JSON.stringify({ ev: "error", text: shown })], native);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test("without Web Audio the story plays on silently, as the desktop game does without a sound device", async () => {
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.addInitScript(() => {
    delete window.AudioContext;
  });
  try {
    await page.goto(server.url);
    await page.locator('#menu button[data-entry="start"]').click();
    for (let i = 0; i < 3; ++i) await clickMessage(page);
    await page.waitForFunction(() => window.zantera.events.includes('{"ev":"music","file":"loop.wav"}'));
    assert.equal(await page.evaluate(() => window.zanteraSound), undefined);
    assert.equal(await page.locator("#sound-waiting").count(), 0);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

test("AIFF is decoded on the page's own thread where its worker cannot be loaded", async () => {
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.route("**/sound_decode_worker.js", (route) => route.fulfill({ status: 404, body: "" }));
  try {
    await page.goto(server.url);
    await page.locator('#menu button[data-entry="start"]').click();
    await page.waitForFunction(() => window.zanteraSound.context.state === "running", null, { timeout: 5000 });
    await listen(page);
    await clickMessage(page);
    const effect = await levels(page, effectHz, 800);
    assert.ok(Math.max(...effect) > heardDb, `the effect is not heard: ${effect}`);
    assert.equal(await page.evaluate(() => window.zanteraSound.decoder.broken), true);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// A story of the kinds the browser decodes itself: an Ogg Vorbis effect, a
// FLAC effect that cuts it off, and Ogg Vorbis music, each a tone of its
// own made by sox.
test("Ogg Vorbis and FLAC effects and Ogg Vorbis music are heard", async () => {
  const kinds = mkdtempSync(path.join(os.tmpdir(), "zantera-sound-kinds-"));
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  const kindsServer = { stop: () => {} };
  try {
    const tone = (name, hz, seconds) => {
      const made = spawnSync("sox", ["-q", "-n", "-r", "44100", "-c", "1", path.join(kinds, name), "synth",
                                     String(seconds), "sine", String(hz), "vol", "0.5"], { encoding: "utf8" });
      assert.equal(made.status, 0, made.stderr);
      return readFileSync(path.join(kinds, name));
    };
    const line = (...lines) => Buffer.from(lines.map((l) => `${l}\r\n`).join(""), "latin1");
    await writePage(path.join(kinds, "page"), {
      "Sinario00.txt": line("@STE", "@TXT 0000000", "ogg", "@END", "@SEM effect.ogg", "@TXT 0000000", "flac", "@END",
                            "@SEM effect.flac", "@TXT 0000000", "music", "@END", "@BGM music.ogg", "@TXT 0000000", "end",
                            "@END"),
      "effect.ogg": tone("effect.ogg", 1000, 3),
      "effect.flac": tone("effect.flac", 2000, 3),
      "music.ogg": tone("music.ogg", 3000, 3),
    });
    Object.assign(kindsServer, await serve(path.join(kinds, "page")));
    await page.goto(kindsServer.url);
    await page.locator('#menu button[data-entry="start"]').click();
    await page.waitForFunction(() => window.zanteraSound.context.state === "running", null, { timeout: 5000 });
    await listen(page);
    for (const [hz, before] of [[1000, null], [2000, 1000], [3000, null]]) {
      await clickMessage(page);
      const heard = await levels(page, hz, 1000);
      assert.ok(Math.max(...heard) > heardDb, `${hz} Hz is not heard: ${heard}`);
      if (before) assert.ok((await levels(page, before, 300)).every((db) => db < heardDb), `${before} Hz plays on`);
    }
    assert.ok((await page.evaluate(() => window.zantera.events)).includes('{"ev":"music","file":"music.ogg"}'));
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    kindsServer.stop();
    rmSync(kinds, { recursive: true });
  }
});

// ADPCM WAV effects, which the desktop's mixer plays and Chromium refuses:
// IMA ADPCM mono, MS ADPCM stereo that cuts it off, an MS ADPCM file whose
// coefficient table lies (silence, as on the desktop, and the effect before
// it cut off all the same), then IMA ADPCM stereo; each a tone of its own
// made by sox. The page's samples of the MS ADPCM effect are the mixer's
// (tests/web/mixer_wav_samples.py).
test("MS ADPCM and IMA ADPCM WAV effects are heard, decoded as the desktop decodes them; a lying one is silence",
     async () => {
  const kinds = mkdtempSync(path.join(os.tmpdir(), "zantera-sound-adpcm-"));
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  const warnings = [];
  page.on("console", (message) => message.type() === "warning" && warnings.push(message.text()));
  const adpcmServer = { stop: () => {} };
  try {
    const tone = (name, coding, channels, hz) => {
      const made = spawnSync("sox", ["-q", "-n", "-r", "22050", "-c", String(channels), "-e", coding,
                                     path.join(kinds, name), "synth", "3", "sine", String(hz), "vol", "0.5"],
                             { encoding: "utf8" });
      assert.equal(made.status, 0, made.stderr);
      return readFileSync(path.join(kinds, name));
    };
    const ms = tone("ms.wav", "ms-adpcm", 2, 2000);
    // The fifth of the fixed coefficient pairs, changed.
    const lies = Buffer.from(ms);
    lies.writeInt16LE(400, lies.indexOf("fmt ") + 8 + 22 + 4 * 5);
    const line = (...lines) => Buffer.from(lines.map((l) => `${l}\r\n`).join(""), "latin1");
    await writePage(path.join(kinds, "page"), {
      "Sinario00.txt": line("@STE", "@TXT 0000000", "ima", "@END", "@SEM ima.wav", "@TXT 0000000", "ms", "@END",
                            "@SEM ms.wav", "@TXT 0000000", "lies", "@END", "@SEM lies.wav", "@TXT 0000000",
                            "stereo", "@END", "@SEM stereo.wav", "@TXT 0000000", "end", "@END"),
      "ima.wav": tone("ima.wav", "ima-adpcm", 1, 1000),
      "ms.wav": ms,
      "lies.wav": lies,
      "stereo.wav": tone("stereo.wav", "ima-adpcm", 2, 3000),
    });
    Object.assign(adpcmServer, await serve(path.join(kinds, "page")));
    await page.goto(adpcmServer.url);
    await page.locator('#menu button[data-entry="start"]').click();
    await page.waitForFunction(() => window.zanteraSound.context.state === "running", null, { timeout: 5000 });
    await listen(page);
    for (const [hz, before] of [[1000, null], [2000, 1000], [null, 2000], [3000, null]]) {
      await clickMessage(page);
      if (hz) {
        const heard = await levels(page, hz, 1000);
        assert.ok(Math.max(...heard) > heardDb, `${hz} Hz is not heard: ${heard}`);
      } else {
        await page.waitForFunction(() => window.zantera.events.includes('{"ev":"effect","file":"lies.wav"}'));
        await page.waitForTimeout(100);
      }
      // Cut off: below a tone's level beside another ADPCM tone (whose
      // coding noise spreads over every pitch), in silence after the
      // lying file.
      const cut = hz ? heardDb : silentDb;
      if (before) assert.ok((await levels(page, before, 300)).every((db) => db < cut), `${before} Hz plays on`);
    }
    assert.ok(warnings.some((text) => /lies\.wav cannot be decoded: its coefficient pair 5 is not the fixed one/
      .test(text)), `no word of lies.wav: ${warnings}`);

    // What the page decoded for ms.wav, sample for sample.
    const decoded = await page.evaluate(async () => {
      const sound = window.zanteraSound;
      const [, decoding] = [...sound.effects].find(([name]) => /(^|\/)ms\.wav$/.test(name)) ?? [null, null];
      if (!decoding) return [...sound.effects.keys()];
      const buffer = await decoding;
      const channels = [0, 1].map((c) => Array.from(buffer.getChannelData(c), (s) => Math.round(s * 32768)));
      return channels[0].flatMap((s, i) => [s, channels[1][i]]);
    });
    const mixerRaw = path.join(kinds, "ms.raw");
    const said = spawnSync("python3", [path.join(sourceDir, "tests/web/mixer_wav_samples.py"),
                                       path.join(kinds, "ms.wav"), mixerRaw], { encoding: "utf8" });
    assert.equal(said.stdout.trim(), "2 22050", said.stderr);
    const raw = readFileSync(mixerRaw);
    assert.equal(decoded.length, raw.length / 2);
    assert.ok(decoded.every((s, i) => s === raw.readInt16LE(2 * i)), "the page's samples are not the mixer's");

    // Where the sound worker cannot be loaded, the page's own thread
    // decodes the first effect.
    const alone = await browser.newPage({ viewport: { width: 700, height: 500 } });
    try {
      alone.on("pageerror", (error) => errors.push(error.message));
      await alone.route("**/sound_decode_worker.js", (route) => route.fulfill({ status: 404, body: "" }));
      await alone.goto(adpcmServer.url);
      await alone.locator('#menu button[data-entry="start"]').click();
      await alone.waitForFunction(() => window.zanteraSound.context.state === "running", null, { timeout: 5000 });
      await listen(alone);
      await clickMessage(alone);
      const heard = await levels(alone, 1000, 1000);
      assert.ok(Math.max(...heard) > heardDb, `without the worker, 1000 Hz is not heard: ${heard}`);
      assert.equal(await alone.evaluate(() => window.zanteraSound.decoder.broken), true);
    } finally {
      await alone.close();
    }
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    adpcmServer.stop();
    rmSync(kinds, { recursive: true });
  }
});
