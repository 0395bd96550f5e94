// The page's ADPCM WAV decoder on files sox writes (MS ADPCM and IMA ADPCM,
// mono and stereo), held against the desktop's mixer (SDL's WAV loader,
// through tests/web/mixer_wav_samples.py) sample for sample, and against
// sox's own decoding: IMA ADPCM sample for sample; MS ADPCM only up to the
// first block whose prediction needs rounding, since sox rounds a negative
// prediction down where the mixer rounds it toward zero, and one step's
// difference carries into the samples after it (by up to about 70 here).
// The page plays what the desktop plays. Then damaged files: refused where
// the mixer refuses them, played as far as they go where it plays them.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

const source = process.env.ZANTERA_SOURCE_DIR;
const { decodeAdpcmWav, isAdpcmWav } = await import(pathToFileURL(path.join(source, "web", "adpcm.js")).href);
const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-adpcm-"));
process.on("exit", () => rmSync(folder, { recursive: true, force: true }));

// A tone and a sweep through sox, in the given coding and channels.
function soxFile(name, coding, channels) {
  const file = path.join(folder, name);
  execFileSync("sox", ["-n", "-r", "22050", "-c", String(channels), "-e", coding, file, "synth", "0.5", "sine", "440",
                       "sine", "300-900", "vol", "0.9"]);
  return file;
}

function int16s(raw) {
  return Array.from({ length: raw.length / 2 }, (_, i) => raw.readInt16LE(2 * i));
}

function soxSamples(file) {
  return int16s(execFileSync("sox", [file, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", "-"]));
}

// The mixer's samples, or its reason for refusing the file.
function mixerSamples(file) {
  const out = path.join(folder, "mixer.raw");
  const said = execFileSync("python3", [path.join(source, "tests", "web", "mixer_wav_samples.py"), file, out],
                            { encoding: "utf8" }).trim();
  if (said.startsWith("refused: ")) return { refused: said.slice(9) };
  const [channels, rate] = said.split(" ").map(Number);
  return { channels, rate, samples: int16s(readFileSync(out)) };
}

// The page's samples, interleaved, as 16-bit integers.
function pageSamples(bytes) {
  const { sampleRate, channels } = decodeAdpcmWav(bytes);
  const out = [];
  for (let i = 0; i < channels[0].length; ++i) {
    for (const samples of channels) out.push(Math.round(samples[i] * 32768));
  }
  return { rate: sampleRate, channels: channels.length, samples: out };
}

// The first index where two runs of samples differ (-1: none).
function firstDifference(a, b) {
  for (let i = 0; i < Math.min(a.length, b.length); ++i) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : Math.min(a.length, b.length);
}

const forms = [
  ["IMA ADPCM mono", "ima-adpcm", 1],
  ["IMA ADPCM stereo", "ima-adpcm", 2],
  ["MS ADPCM mono", "ms-adpcm", 1],
  ["MS ADPCM stereo", "ms-adpcm", 2],
];

for (const [name, coding, channels] of forms) {
  test(`${name}: every sample as the desktop's mixer decodes it, and as sox does where it rounds alike`, () => {
    const file = soxFile(`${coding}-${channels}.wav`, coding, channels);
    const bytes = readFileSync(file);
    assert.ok(isAdpcmWav(bytes));
    const page = pageSamples(bytes);
    const mixer = mixerSamples(file);
    assert.equal(page.rate, 22050);
    assert.equal(page.channels, channels);
    assert.equal(mixer.channels, channels);
    assert.equal(firstDifference(page.samples, mixer.samples), -1);
    const sox = soxSamples(file);
    assert.equal(page.samples.length, sox.length);
    if (coding === "ima-adpcm") {
      assert.equal(firstDifference(page.samples, sox), -1);
    } else {
      // sox's file uses the first two coefficient pairs (multiples of 256,
      // no rounding) for its first blocks.
      assert.ok(firstDifference(page.samples, sox) === -1 || firstDifference(page.samples, sox) > 2000 * channels);
    }
  });
}

// A copy of a sox file with the given changes: fmt and data are the offsets
// of the two chunks' bodies.
function damaged(file, change) {
  const bytes = Buffer.from(readFileSync(file));
  const fmt = bytes.indexOf("fmt ") + 8;
  const data = bytes.indexOf("data") + 8;
  const out = change(bytes, fmt, data);
  const name = path.join(folder, "damaged.wav");
  writeFileSync(name, out);
  return name;
}

// A last block shorter than the rest, with the data chunk's size saying so.
function shortLastBlock(bytes, fmt, data) {
  const out = bytes.subarray(0, bytes.length - 700);
  out.writeUInt32LE(out.length - data, data - 4);
  out.writeUInt32LE(out.length - 8, 4);
  return out;
}

test("a last block cut short plays as far as it goes, as sox reads it", () => {
  for (const [coding, channels] of [["ima-adpcm", 1], ["ima-adpcm", 2], ["ms-adpcm", 1]]) {
    const file = damaged(soxFile(`short-${coding}-${channels}.wav`, coding, channels), shortLastBlock);
    const page = pageSamples(readFileSync(file));
    const sox = soxSamples(file);
    assert.equal(firstDifference(page.samples, sox), -1, `${coding}, ${channels} channels`);
  }
});

test("damaged files are refused where the desktop's mixer refuses them, decoded alike where it plays them", () => {
  const ms = soxFile("damage-ms.wav", "ms-adpcm", 2);
  const ima = soxFile("damage-ima.wav", "ima-adpcm", 2);
  const damages = [
    ["MS: 5 coefficient pairs", ms, (b, f) => (b.writeUInt16LE(5, f + 20), b)],
    ["MS: 200 coefficient pairs in a chunk of 7", ms, (b, f) => (b.writeUInt16LE(200, f + 20), b)],
    ["MS: a fixed coefficient changed", ms, (b, f) => (b.writeInt16LE(400, f + 22 + 4 * 5), b)],
    ["MS: a block names pair 9 of 7", ms, (b, f, d) => ((b[d + 1024 * 3] = 9), b)],
    ["MS: blocks shorter than their header", ms, (b, f) => (b.writeUInt16LE(10, f + 12), b)],
    ["MS: 8 bits a sample", ms, (b, f) => (b.writeUInt16LE(8, f + 14), b)],
    ["MS: more samples a block than it holds", ms, (b, f) => (b.writeUInt16LE(5000, f + 18), b)],
    ["MS: fewer samples a block than it holds", ms, (b, f) => (b.writeUInt16LE(100, f + 18), b)],
    ["MS: the format chunk cut in its table", ms, (b, f) => b.subarray(0, f + 30)],
    ["MS: the file cut in a block's header", ms, (b, f, d) => b.subarray(0, d + 10)],
    ["IMA: blocks of 7 bytes", ima, (b, f) => (b.writeUInt16LE(7, f + 12), b)],
    ["IMA: blocks of 1001 bytes", ima, (b, f) => (b.writeUInt16LE(1001, f + 12), b)],
    ["IMA: 3 bits a sample", ima, (b, f) => (b.writeUInt16LE(3, f + 14), b)],
    ["IMA: more samples a block than it holds", ima, (b, f) => (b.writeUInt16LE(5000, f + 18), b)],
    // (The mixer reads the last part-run of a block that stops within one
    // differently: the same number of samples, not the same values.)
    ["IMA: fewer samples a block than it holds", ima, (b, f) => (b.writeUInt16LE(100, f + 18), b), "count"],
    ["IMA: a step index past the table", ima, (b, f, d) => ((b[d + 2] = 120), b)],
  ];
  for (const [name, file, change, compare] of damages) {
    const bytes = readFileSync(damaged(file, change));
    const mixer = mixerSamples(path.join(folder, "damaged.wav"));
    let page;
    try {
      page = pageSamples(bytes);
    } catch (error) {
      assert.ok(mixer.refused, `${name}: the page refuses it (${error.message}), the mixer plays it`);
      assert.match(error.message, /^its |^a block |^it has no data/, name);
      continue;
    }
    assert.ok(!mixer.refused, `${name}: the page plays it, the mixer refuses it (${mixer.refused})`);
    if (compare === "count") assert.equal(page.samples.length, mixer.samples.length, name);
    else assert.equal(firstDifference(page.samples, mixer.samples), -1, name);
  }
});

test("other files are not taken for ADPCM", () => {
  const pcm = path.join(folder, "pcm.wav");
  execFileSync("sox", ["-n", "-r", "8000", "-c", "1", "-b", "16", pcm, "synth", "0.1", "sine", "440"]);
  assert.equal(isAdpcmWav(readFileSync(pcm)), false);
  assert.equal(isAdpcmWav(Buffer.from("FORM\0\0\0\x04AIFF")), false);
  assert.throws(() => decodeAdpcmWav(readFileSync(pcm)), /not a WAV file in MS ADPCM or IMA ADPCM/);
});
