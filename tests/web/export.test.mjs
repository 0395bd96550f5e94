// zantera-web-export as an author runs it: the demo exported, served by a
// plain static server and played in Chromium; refusals with their exit
// statuses; the sound font only for a story with MIDI; code page 932 names;
// an archive exported as its folder is; and a page whose story data is
// missing or damaged saying so.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync }
  from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, serve, sourceDir, untilWaits } from "./harness.mjs";

const exporter = process.env.ZANTERA_WEB_EXPORT;
if (!exporter) throw new Error("ZANTERA_WEB_EXPORT must name the built zantera-web-export");
const demo = path.join(sourceDir, "examples", "demo");

let browser;
let scratch;
before(async () => {
  scratch = mkdtempSync(path.join(os.tmpdir(), "zantera-export-"));
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

function exportStory(story, out) {
  return spawnSync(exporter, [story, out], { encoding: "utf8" });
}

const line = (text) => `${text}\r\n`;
// A story folder of files ([name, bytes or latin1 text] pairs; a name of
// bytes is written as those bytes), under scratch.
function storyOf(name, files) {
  const folder = path.join(scratch, name);
  mkdirSync(folder);
  for (const [file, bytes] of files) {
    const at = Buffer.concat([Buffer.from(folder + "/"), Buffer.isBuffer(file) ? file : Buffer.from(file, "latin1")]);
    writeFileSync(at, typeof bytes === "string" ? Buffer.from(bytes, "latin1") : bytes);
  }
  return folder;
}

// Every file under folder, by its path, with its bytes' digest.
function tree(folder) {
  const out = {};
  for (const entry of readdirSync(folder, { recursive: true })) {
    const at = path.join(folder, entry);
    if (statSync(at).isFile()) out[entry] = createHash("sha256").update(readFileSync(at)).digest("hex");
  }
  return out;
}

const until = (page, states) => untilWaits(page, states, 30000);

test("the exported demo, served by a static server, plays in Chromium as the native runner does", { timeout: 300000 },
  async () => {
    const out = path.join(scratch, "demo-page");
    const done = exportStory(demo, out);
    assert.equal(done.status, 0, done.stderr);
    // The demo has MIDI music: the sound font and the synthesiser go along.
    for (const file of ["soundfont.sf2", "soundfont-copyright.txt", "synth/libfluidsynth.js"]) {
      assert.ok(existsSync(path.join(out, file)), file);
    }
    const server = await serve(out);
    const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    try {
      await page.goto(`${server.url}index.html`);
      await page.locator('#menu button[data-entry="start"]').waitFor();
      const faces = await page.evaluate(() => [...document.fonts].map((f) => `${f.family.replaceAll('"', "")}:${f.status}`));
      assert.deepEqual(faces.sort(), ["ZanteraGothic:loaded", "ZanteraPGothic:loaded"]);
      await page.locator('#menu button[data-entry="start"]').click();
      const box = await page.locator("#screen").boundingBox();
      for (let step = 0; step < 4; ++step) {
        await until(page, ["click"]);
        await page.mouse.click(box.x + box.width / 2, box.y + box.height * 0.85);
      }
      await until(page, ["click", "pick"]);
      const got = (await page.evaluate(() => window.zantera.events.slice())).filter((e) => !e.includes('"ev":"input"'));
      const expected = readFileSync(path.join(demo, "playthrough.expected"), "utf8").split("\n")
        .filter((e) => e !== "" && !e.includes('"ev":"input"'));
      assert.ok(got.length >= 8, `only ${got.length} events`);
      assert.deepEqual(got, expected.slice(0, got.length));
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
      server.stop();
    }
  });

test("refusals: a lint error (1, the linter's message), no story or a full OUTDIR (2), a name no page can hold (1)",
  () => {
    const broken = storyOf("broken", [["Sinario00.txt", line("@STE") + line("@NXT Nowhere.txt")]]);
    const plain = storyOf("plain", [["readme.txt", "no story here"]]);
    const full = path.join(scratch, "full");
    mkdirSync(full);
    writeFileSync(path.join(full, "keep.txt"), "mine");
    const hello = line("@STE") + line("@TXT 0000000") + line("hello") + line("@END");
    const good = storyOf("good", [["Sinario00.txt", hello]]);
    const badName = storyOf("bad-name", [
      ["Sinario00.txt", hello],
      [Buffer.from([0x61, 0xa0, 0x2e, 0x62, 0x6d, 0x70]), "BM"],
    ]);
    const cases = [
      { story: broken, status: 1, message: /Sinario00\.txt:2:.*Nowhere\.txt/ },
      { story: plain, status: 2, message: /is no story: it holds no Sinario00\.txt/ },
      { story: path.join(scratch, "nowhere"), status: 2, message: /is no story/ },
      { story: good, out: full, status: 2, message: /is not empty/ },
      { story: badName, status: 1, message: /'a\\xa0\.bmp' is neither UTF-8 nor code page 932/ },
    ];
    for (const { story, out, status, message } of cases) {
      const target = out ?? path.join(scratch, `out-${path.basename(story)}`);
      const done = exportStory(story, target);
      assert.equal(done.status, status, `${story}: ${done.stdout}${done.stderr}`);
      assert.match(done.stderr, message);
      if (out) assert.deepEqual(readdirSync(out), ["keep.txt"]);
      else assert.ok(!existsSync(target), `${target} was left behind`);
    }
  });

test("a story without MIDI gets no sound font; code page 932 names become the names the page asks for", () => {
  const night = Buffer.from([0x96, 0xe9, 0x2e, 0x62, 0x6d, 0x70]); // 夜.bmp in code page 932
  const bitmap = readFileSync(path.join(demo, "night.bmp"));
  const story = storyOf("cp932", [
    ["Sinario00.txt", Buffer.concat([Buffer.from(line("@STE") + "@BGS ", "latin1"), night, Buffer.from("\r\n")])],
    [night, bitmap],
    ["Zantel.ini", "[Game]\r\n"],
  ]);
  const out = path.join(scratch, "cp932-page");
  const done = exportStory(story, out);
  assert.equal(done.status, 0, done.stderr);
  assert.ok(!existsSync(path.join(out, "soundfont.sf2")) && !existsSync(path.join(out, "synth")));
  const listing = JSON.parse(readFileSync(path.join(out, "story", "files.json"), "utf8"));
  assert.deepEqual(listing.map((f) => f.name), ["Sinario00.txt", "夜.bmp"]);
  assert.deepEqual(readFileSync(path.join(out, "story", "夜.bmp")), bitmap);
});

test("an archive exports as its folder does", () => {
  const folderPage = path.join(scratch, "from-folder");
  const zipPage = path.join(scratch, "from-zip");
  const archive = path.join(scratch, "demo.zip");
  // The demo inside one top folder, as stories are handed around; its
  // sources (src/) hold a first scenario file too, so the archive holds two
  // stories and the export names the one.
  const zipped = spawnSync("python3", ["-c", `
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    for root, _, files in os.walk(sys.argv[1]):
        for name in files:
            path = os.path.join(root, name)
            z.write(path, os.path.join("demo", os.path.relpath(path, sys.argv[1])))
`, demo, archive], { encoding: "utf8" });
  assert.equal(zipped.status, 0, zipped.stderr);
  for (const [story, out] of [[demo, folderPage], [`${archive}:demo`, zipPage]]) {
    const done = exportStory(story, out);
    assert.equal(done.status, 0, done.stderr);
  }
  const fromFolder = tree(folderPage);
  assert.ok(Object.keys(fromFolder).length > 20);
  assert.deepEqual(tree(zipPage), fromFolder);
});

test("a page whose story data is missing or damaged says so in the page", { timeout: 120000 }, async () => {
  const story = storyOf("small", [
    ["Sinario00.txt", line("@STE") + line("@TXT 0000000") + line("hello") + line("@END")],
    ["a.bmp", readFileSync(path.join(demo, "night.bmp"))],
  ]);
  const out = path.join(scratch, "small-page");
  assert.equal(exportStory(story, out).status, 0);
  const damages = [
    { name: "a damaged file", harm: (at) => {
      const bytes = readFileSync(path.join(at, "story", "a.bmp"));
      bytes[100] ^= 0xff;
      writeFileSync(path.join(at, "story", "a.bmp"), bytes);
    }, says: "このページのストーリーのデータが壊れています: a.bmp (its bytes are not the ones listed)" },
    { name: "a cut file", harm: (at) => {
      const bytes = readFileSync(path.join(at, "story", "a.bmp"));
      writeFileSync(path.join(at, "story", "a.bmp"), bytes.subarray(0, 1000));
    }, says: /このページのストーリーのデータが壊れています: a\.bmp \(1000 bytes, listed as \d+\)/ },
    { name: "a missing file", harm: (at) => rmSync(path.join(at, "story", "Sinario00.txt")),
      says: "このページのストーリーのデータがありません: Sinario00.txt (404)" },
    { name: "a missing listing", harm: (at) => rmSync(path.join(at, "story", "files.json")),
      says: "このページのストーリーのデータがありません: story/files.json (404)" },
    { name: "a damaged listing", harm: (at) => writeFileSync(path.join(at, "story", "files.json"), '[{"name": "Sin'),
      says: /このページのストーリーのデータが壊れています: story\/files\.json \(.+\)/ },
  ];
  for (const { name, harm, says } of damages) {
    const copy = path.join(scratch, `damaged-${name.replaceAll(" ", "-")}`);
    cpSync(out, copy, { recursive: true });
    harm(copy);
    const server = await serve(copy);
    const page = await browser.newPage();
    try {
      await page.goto(server.url);
      await page.waitForFunction(() => document.documentElement.dataset.state === "broken", null, { timeout: 30000 });
      const shown = await page.locator("#notice").textContent();
      if (typeof says === "string") assert.equal(shown, says, name);
      else assert.match(shown, says, name);
      assert.ok(await page.locator("#notice").isVisible(), name);
    } finally {
      await page.close();
      server.stop();
    }
  }
});
