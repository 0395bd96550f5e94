// The page's AIFF decoder against sox, on files sox writes: every sample
// the same as sox's own reading, at every sample size, mono and stereo,
// AIFF and AIFF-C with little-endian samples; broken files refused with a
// reason.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

const source = process.env.ZANTERA_SOURCE_DIR;
const { decodeAiff, isAiff } = await import(pathToFileURL(path.join(source, "web", "aiff.js")).href);
const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-aiff-"));
process.on("exit", () => rmSync(folder, { recursive: true, force: true }));

// A chord that sweeps, with a little noise, through sox, in the given form.
function soxFile(name, args) {
  const file = path.join(folder, name);
  execFileSync("sox", ["-n", "-r", "22050", ...args, file, "synth", "0.25", "sine", "300-900", "sine", "440",
                       "whitenoise", "vol", "0.7"]);
  return file;
}

// What sox reads from the file: 32-bit integers, interleaved.
function soxSamples(file) {
  const raw = execFileSync("sox", [file, "-t", "raw", "-e", "signed-integer", "-b", "32", "-L", "-"]);
  const out = new Int32Array(raw.length / 4);
  for (let i = 0; i < out.length; ++i) out[i] = raw.readInt32LE(i * 4);
  return out;
}

const forms = [
  ["8-bit mono", "a8.aiff", ["-b", "8", "-c", "1"]],
  ["16-bit stereo", "a16.aiff", ["-b", "16", "-c", "2"]],
  ["24-bit stereo", "a24.aiff", ["-b", "24", "-c", "2"]],
  ["32-bit mono", "a32.aiff", ["-b", "32", "-c", "1"]],
  ["AIFF-C, 16-bit stereo", "c16.aifc", ["-b", "16", "-c", "2", "-t", "aifc"]],
];

for (const [name, file, args] of forms) {
  test(`${name}: every sample as sox reads it`, () => {
    const made = soxFile(file, args);
    const bytes = readFileSync(made);
    assert.ok(isAiff(bytes));
    const decoded = decodeAiff(bytes);
    const expected = soxSamples(made);
    const channels = decoded.channels.length;
    assert.equal(decoded.sampleRate, 22050);
    assert.equal(channels, args[args.indexOf("-c") + 1] === "2" ? 2 : 1);
    assert.equal(decoded.channels[0].length * channels, expected.length);
    let wrong = 0;
    for (let i = 0; i < expected.length; ++i) {
      // Both as fractions of full scale; a float keeps 24 bits of them.
      const want = expected[i] / 2 ** 31;
      if (Math.abs(decoded.channels[i % channels][Math.floor(i / channels)] - want) > 2 ** -24) ++wrong;
    }
    assert.equal(wrong, 0);
  });
}

// sox writes no 'sowt' AIFF-C: one is made from its big-endian AIFF-C by
// naming the coding 'sowt' and swapping each sample's bytes.
test("AIFF-C with little-endian samples ('sowt'): the same samples", () => {
  const made = soxFile("c16s.aifc", ["-b", "16", "-c", "2", "-t", "aifc"]);
  const bytes = Buffer.from(readFileSync(made));
  const comm = bytes.indexOf("COMM");
  assert.equal(bytes.toString("latin1", comm + 8 + 18, comm + 8 + 22), "NONE");
  bytes.write("sowt", comm + 8 + 18, "latin1");
  const ssnd = bytes.indexOf("SSND");
  const start = ssnd + 16 + bytes.readUInt32BE(ssnd + 8);
  const end = ssnd + 8 + bytes.readUInt32BE(ssnd + 4);
  for (let at = start; at + 1 < end; at += 2) bytes.writeUInt16LE(bytes.readUInt16BE(at), at);
  const expected = soxSamples(made);
  const decoded = decodeAiff(bytes);
  assert.equal(decoded.channels[0].length * 2, expected.length);
  for (let i = 0; i < expected.length; ++i) {
    assert.equal(decoded.channels[i % 2][Math.floor(i / 2)], expected[i] / 2 ** 31, `sample ${i}`);
  }
});

test("broken AIFF files are refused with a reason", () => {
  const good = readFileSync(soxFile("b.aiff", ["-b", "16", "-c", "1"]));
  const cut = good.subarray(0, 40);
  assert.throws(() => decodeAiff(cut), /runs past the end|has no (COMM|SSND)/);
  assert.throws(() => decodeAiff(Buffer.from("RIFF\0\0\0\0WAVEfmt ")), /not an AIFF file/);
  const strange = Buffer.from(good);
  strange.write("AIFC", 8);
  const comm = strange.indexOf("COMM");
  assert.ok(comm > 0);
  assert.equal(decodeAiff(strange).channels.length, 1, "an AIFF-C COMM of 18 bytes is uncompressed");
});
