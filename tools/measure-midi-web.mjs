#!/usr/bin/env node
// What MIDI costs the page: each of the demo's pieces rendered whole by the
// page's synthesiser (FluidSynth for the browser, with the page's sound font
// and the desktop's voice cap) in headless Chromium, on the page's own
// thread in blocks of 128 frames as the AudioWorklet renders them, timed;
// printed as seconds of music against seconds of rendering (best of 3).
//
//   node tools/measure-midi-web.mjs [WASM_BUILD]   (build/wasm)
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const wasmBuild = path.resolve(process.argv[2] ?? path.join(source, "build", "wasm"));
process.env.ZANTERA_SOURCE_DIR = source;
process.env.ZANTERA_WEB_DIR = path.join(wasmBuild, "web");
const { launchChromium, serve } = await import("../tests/web/harness.mjs");

const demo = path.join(source, "examples", "demo");
const pieces = readdirSync(demo).filter((name) => name.endsWith(".mid")).sort();
const server = await serve(process.env.ZANTERA_WEB_DIR);
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(`${server.url}index.html`);
  await page.addScriptTag({ url: "synth/libfluidsynth.js" });
  await page.addScriptTag({ url: "synth/js-synthesizer.min.js" });
  for (const name of pieces) {
    const bytes = [...readFileSync(path.join(demo, name))];
    const result = await page.evaluate(async (smf) => {
      await window.JSSynth.waitForReady();
      const rate = 48000;
      const font = await (await fetch("soundfont.sf2")).arrayBuffer();
      let best = Infinity;
      let seconds = 0;
      for (let round = 0; round < 3; ++round) {
        const synth = new window.JSSynth.Synthesizer();
        synth.init(rate, { polyphony: 128, initialGain: 1.0 });
        await synth.loadSFont(font);
        await synth.addSMFDataToPlayer(new Uint8Array(smf).buffer);
        await synth.playPlayer();
        const left = new Float32Array(128);
        const right = new Float32Array(128);
        let frames = 0;
        const start = performance.now();
        while (synth.isPlayerPlaying() && frames < rate * 600) {
          synth.render([left, right]);
          frames += 128;
        }
        best = Math.min(best, performance.now() - start);
        seconds = frames / rate;
        synth.close();
      }
      return { seconds, milliseconds: best };
    }, bytes);
    console.log(`${name}: ${result.seconds.toFixed(1)} s of music rendered in ${result.milliseconds.toFixed(0)} ms ` +
                `(${(result.seconds * 1000 / result.milliseconds).toFixed(1)}x real time)`);
  }
} finally {
  await browser.close();
  server.stop();
}
