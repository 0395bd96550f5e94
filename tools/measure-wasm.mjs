#!/usr/bin/env node
// The browser build's figures: its sizes gzipped (the demo as exported
// too), the wasm runner's steps a second under node against the native
// runner's (the same loop, runs taken in turn, best of 5, start-up
// subtracted), and the time from navigation to the title shown in headless
// Chromium (median of 10, a fresh browser context each, the page served on
// 127.0.0.1).
//
//   node tools/measure-wasm.mjs [NATIVE_BUILD [WASM_BUILD]]   (build/dev, build/wasm)
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const nativeBuild = path.resolve(process.argv[2] ?? path.join(source, "build", "dev"));
const wasmBuild = path.resolve(process.argv[3] ?? path.join(source, "build", "wasm"));
process.env.ZANTERA_SOURCE_DIR = source;
process.env.ZANTERA_WEB_DIR = path.join(wasmBuild, "web");
const { launchChromium, serve } = await import("../tests/web/harness.mjs");

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
function gzipped(file) {
  return zlib.gzipSync(readFileSync(file), { level: 9 }).length;
}

console.log("== sizes (gzip -9)");
for (const file of [path.join(wasmBuild, "wasm", "zantera-run.wasm"), path.join(wasmBuild, "wasm", "zantera-run.js")]) {
  console.log(`${path.relative(wasmBuild, file)}: ${kib(statSync(file).size)}, gzipped ${kib(gzipped(file))}`);
}
// The page's files, each gzipped, in its parts: the page and its engine, the
// story's fonts, the story itself (the demo), and what only a story with
// MIDI ships (the synthesiser and the sound font).
const parts = { page: 0, fonts: 0, story: 0, midi: 0 };
const midiFiles = ["synth", "soundfont.sf2", "soundfont-copyright.txt"];
for (const entry of readdirSync(process.env.ZANTERA_WEB_DIR, { recursive: true, withFileTypes: true })) {
  if (!entry.isFile()) continue;
  const file = path.join(entry.path ?? entry.parentPath, entry.name);
  const part = path.relative(process.env.ZANTERA_WEB_DIR, file).split(path.sep)[0];
  parts[midiFiles.includes(part) ? "midi" : part in parts ? part : "page"] += gzipped(file);
}
const engine = path.join(process.env.ZANTERA_WEB_DIR, "zantera-engine.wasm");
console.log(`web/zantera-engine.wasm: ${kib(statSync(engine).size)}, gzipped ${kib(gzipped(engine))}`);
console.log(`web/ (the page as built, gzipped): page and engine ${kib(parts.page)}, fonts ${kib(parts.fonts)}, ` +
            `the demo ${kib(parts.story)}, in all ${kib(parts.page + parts.fonts + parts.story)}; ` +
            `for MIDI the synthesiser and the sound font ${kib(parts.midi)} more`);

// The demo as zantera-web-export publishes it: all of it but the sound
// font (which only a story with MIDI gets, and which the aim leaves out).
const exported = mkdtempSync(path.join(os.tmpdir(), "zantera-exported-"));
execFileSync(path.join(wasmBuild, "zantera-web-export"), [path.join(source, "examples", "demo"), path.join(exported, "demo")],
             { stdio: "ignore" });
let published = 0;
let soundFont = 0;
for (const entry of readdirSync(path.join(exported, "demo"), { recursive: true, withFileTypes: true })) {
  if (!entry.isFile()) continue;
  const size = gzipped(path.join(entry.path ?? entry.parentPath, entry.name));
  if (entry.name === "soundfont.sf2") soundFont += size;
  else published += size;
}
rmSync(exported, { recursive: true });
console.log(`the exported demo (gzipped): ${kib(published)} without the sound font (${published} bytes), ` +
            `the sound font ${kib(soundFont)}`);

console.log("== steps a second (a loop of two flag lines and a jump)");
const story = mkdtempSync(path.join(os.tmpdir(), "zantera-steps-"));
writeFileSync(path.join(story, "Sinario00.txt"), "@TAG loop\r\n@FON 01\r\n@FON 02\r\n@JMP loop\r\n");
const runners = { native: path.join(nativeBuild, "programs", "zantera-run"), wasm: path.join(wasmBuild, "zantera-run-wasm") };
// Enough steps that the start-up (node compiling the runner, 0.3 to 0.8 s
// under load) is a small part of the run it is subtracted from.
const steps = 100_000_000;
function seconds(runner, n) {
  const start = process.hrtime.bigint();
  execFileSync(runner, ["--max-steps", String(n), story], { stdio: "ignore" });
  return Number(process.hrtime.bigint() - start) / 1e9;
}
const best = { native: { start: Infinity, run: Infinity }, wasm: { start: Infinity, run: Infinity } };
for (let round = 0; round < 5; ++round) {
  for (const [name, runner] of Object.entries(runners)) {
    best[name].start = Math.min(best[name].start, seconds(runner, 0));
    best[name].run = Math.min(best[name].run, seconds(runner, steps));
  }
}
rmSync(story, { recursive: true });
const rate = {};
for (const name of Object.keys(runners)) {
  rate[name] = steps / (best[name].run - best[name].start);
  console.log(`${name}: ${(rate[name] / 1e6).toFixed(2)} million steps/s (start-up ${best[name].start.toFixed(3)} s, ` +
              `${steps} steps ${best[name].run.toFixed(3)} s)`);
}
console.log(`wasm / native: ${(rate.wasm / rate.native).toFixed(2)}`);

console.log("== navigation to the title shown, headless Chromium on 127.0.0.1");
const server = await serve(process.env.ZANTERA_WEB_DIR);
const browser = await launchChromium();
const times = [];
try {
  for (let k = 0; k < 10; ++k) {
    const context = await browser.newContext();
    const tab = await context.newPage();
    await tab.goto(server.url);
    await tab.waitForFunction(() => document.documentElement.dataset.titleShownAt !== undefined);
    times.push(Number(await tab.evaluate(() => document.documentElement.dataset.titleShownAt)));
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
times.sort((a, b) => a - b);
console.log(`median ${(times[4] + times[5]) / 2} ms over 10 (${times.join(", ")} ms)`);
