// The save and load screen of the page, as the window's: the ten slots as a
// grid of tiles with a small picture of the scene, the window's texts, its
// keys and clicks, its empty-slot look, its question before saving over a
// slot; and the same slot files as the desktop game, pictures and all, both
// ways.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { bitmap, launchChromium, serve, untilWaits as until, writePage } from "./harness.mjs";

const nativeRunner = process.env.ZANTERA_NATIVE_RUNNER;
if (!nativeRunner) throw new Error("ZANTERA_NATIVE_RUNNER must name the native zantera-run");

const story = (...lines) => Buffer.from(lines.map((line) => `${line}\r\n`).join(""), "latin1");

const red = [255, 0, 0];
const blue = [0, 0, 255];
const green = [0, 160, 0];
const black = [0, 0, 0];

// The first scene is smaller than the scene area and two colours wide: its
// picture on a tile is the area shrunk by four, so the scene fills its top
// left 50.5 x 30 pixels, a column mixing the two colours and one mixing
// blue with the black beyond the scene.
const album = "album";
const files = {
  "Sinario00.txt": story("@STE", "@BGS two.bmp", "@TXT 0000000", "first words", "@END", "@BGS green.bmp",
                         "@TXT 0000000", "second words", "@END", "@TXT 0000000", "third words", "@END"),
  "two.bmp": bitmap(202, 120, (x) => (x < 101 ? red : blue)),
  "green.bmp": bitmap(440, 280, () => green),
};
// Points of a tile's picture and their colours, for each scene.
const twoColours = [
  [[10, 10], red], [[40, 29], blue], [[25, 10], [64, 0, 191]], [[50, 10], [0, 0, 128]], [[51, 10], black],
  [[10, 30], black], [[100, 60], black],
];
const allGreen = [[[0, 0], green], [[109, 69], green], [[60, 40], green]];

let folder;
let server;
let browser;
before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), "zantera-slot-screen-"));
  await writePage(path.join(folder, album), files);
  server = await serve(folder);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
  if (folder) rmSync(folder, { recursive: true });
});

async function openAlbum(context) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${server.url}${album}/`);
  await page.locator('#menu button[data-entry="start"]').waitFor();
  await page.waitForFunction(() => document.documentElement.dataset.storyId !== undefined);
  return { page, errors };
}

async function shownText(page, text) {
  await page.waitForFunction((wanted) => window.zantera.message === wanted, text, { timeout: 20000 });
  await until(page, ["click"]);
}

async function notified(page, text) {
  await page.waitForFunction((wanted) => document.documentElement.dataset.notify === wanted, text, { timeout: 20000 });
}

const screen = (page) => page.locator("#slot-screen");
const tile = (page, slot) => page.locator(`#slot-screen button.slot[data-slot="${slot}"]`);
const current = (page) => page.evaluate(() => Number(document.querySelector("#slot-screen").dataset.current));
const lines = (page, slot) => tile(page, slot).locator(".lines span").allTextContents();

// The colours of a tile's picture at points [x, y].
function tileColours(page, slot, points) {
  return page.evaluate(([slot, points]) => {
    const picture = document.querySelector(`#slot-screen button.slot[data-slot="${slot}"] canvas`);
    const c = picture.getContext("2d");
    return points.map(([x, y]) => Array.from(c.getImageData(x, y, 1, 1).data.subarray(0, 3)));
  }, [slot, points]);
}

async function assertPicture(page, slot, expected) {
  const seen = await tileColours(page, slot, expected.map(([point]) => point));
  expected.forEach(([point, colour], i) => {
    for (let c = 0; c < 3; ++c) {
      assert.ok(Math.abs(seen[i][c] - colour[c]) <= 2, `slot ${slot} at ${point}: ${seen[i]}, wanted ${colour}`);
    }
  });
}

const when = /^\d{4}-\d\d-\d\d \d\d:\d\d$/;

test("the save screen is the window's grid: empty tiles, the arrows, Home, End, digits, Enter, clicks, and a question before saving over a slot",
     async () => {
  const context = await browser.newContext();
  try {
    const { page, errors } = await openAlbum(context);
    await page.locator('#menu button[data-entry="start"]').click();
    await shownText(page, "\nfirst words\n");
    await page.keyboard.press("F5");
    await screen(page).waitFor();
    assert.equal(await screen(page).getAttribute("data-purpose"), "save");
    assert.equal(await screen(page).locator("h1").textContent(), "セーブ");
    assert.equal(await screen(page).locator(".prompt").textContent(), "どのスロットにセーブしますか？");
    assert.equal(await screen(page).locator("button.slot").count(), 10);
    for (let slot = 1; slot <= 10; ++slot) {
      assert.deepEqual(await lines(page, slot), [String(slot), "（空き）"]);
      assert.equal(await tile(page, slot).isDisabled(), false);
    }
    // An empty slot's picture is black; two tiles a row.
    await assertPicture(page, 4, [[[55, 35], black]]);
    const [one, two, three] = await Promise.all([1, 2, 3].map((slot) => tile(page, slot).boundingBox()));
    assert.equal(one.y, two.y);
    assert.ok(three.y > one.y && three.x === one.x);
    assert.equal(one.width, 330);
    // Saving begins at the first empty slot; the arrows move as in the grid.
    assert.equal(await current(page), 1);
    const moves = [["ArrowRight", 2], ["ArrowDown", 4], ["ArrowUp", 2], ["ArrowUp", 2], ["ArrowLeft", 1],
                   ["ArrowLeft", 1], ["End", 10], ["ArrowDown", 10], ["ArrowRight", 10], ["Home", 1], ["ArrowDown", 3]];
    for (const [key, slot] of moves) {
      await page.keyboard.press(key);
      assert.equal(await current(page), slot, `after ${key}`);
    }
    await page.keyboard.press("Enter");
    await notified(page, "スロット 3 にセーブしました");
    assert.equal(await screen(page).count(), 0);

    // The next message, a scene all green, a second later (a newer time).
    await page.keyboard.press("Enter");
    await shownText(page, "\nsecond words\n");
    await page.waitForTimeout(1100);
    await page.keyboard.press("F5");
    await screen(page).waitFor();
    assert.equal(await current(page), 1);
    const filled = await lines(page, 3);
    assert.equal(filled.length, 3);
    assert.match(filled[0], /^3 {3}/);
    assert.match(filled[0].slice(4), when);
    assert.deepEqual(filled.slice(1), ["first words", "Sinario00.txt"]);
    await assertPicture(page, 3, twoColours);
    // Escape closes the screen with nothing saved.
    await page.keyboard.press("Escape");
    assert.equal(await screen(page).count(), 0);

    // Saving over a filled slot asks first, No the default: Enter, Escape
    // and a click on No keep the old save and go back to the screen at that
    // slot; Y saves over it.
    const question = page.locator("#save-over");
    const keepsTheOldSave = async () => {
      await screen(page).waitFor();
      assert.equal(await question.count(), 0);
      assert.equal(await current(page), 3);
      assert.deepEqual((await lines(page, 3)).slice(1), ["first words", "Sinario00.txt"]);
    };
    await page.keyboard.press("F5");
    await page.keyboard.press("3");
    await question.waitFor();
    assert.equal(await question.locator("h1").textContent(), "ザンテラ");
    assert.equal(await question.locator("p").textContent(), "スロット 3 にはセーブがあります。上書きしますか？");
    assert.deepEqual(await question.locator("button").allTextContents(), ["はい(Y)", "いいえ(N)"]);
    await page.keyboard.press("Enter");
    await keepsTheOldSave();
    await tile(page, 3).click();
    await page.keyboard.press("Escape");
    await keepsTheOldSave();
    await tile(page, 3).click();
    await question.locator("button.no").click();
    await keepsTheOldSave();
    await page.keyboard.press("Enter");
    await page.keyboard.press("y");
    await page.waitForFunction(() => document.documentElement.dataset.waits === "click" && !document.querySelector("dialog"));
    await page.keyboard.press("F5");
    assert.deepEqual((await lines(page, 3)).slice(1), ["second words", "Sinario00.txt"]);
    await assertPicture(page, 3, allGreen);
    await page.keyboard.press("Escape");

    await page.keyboard.press("F5");
    await tile(page, 6).click();
    await notified(page, "スロット 6 にセーブしました");
    await page.keyboard.press("F5");
    await page.keyboard.press("0");
    await notified(page, "スロット 10 にセーブしました");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the load screen offers only slots that load, begins at the newest, shows a damaged one as the window does, and loads with a digit",
     async () => {
  const context = await browser.newContext();
  try {
    const { page, errors } = await openAlbum(context);
    await page.locator('#menu button[data-entry="start"]').click();
    await shownText(page, "\nfirst words\n");
    await page.keyboard.press("F5");
    await page.keyboard.press("3");
    await notified(page, "スロット 3 にセーブしました");
    await page.keyboard.press("Enter");
    await shownText(page, "\nsecond words\n");
    await page.waitForTimeout(1100);
    await page.keyboard.press("F5");
    await page.keyboard.press("6");
    await notified(page, "スロット 6 にセーブしました");
    await page.keyboard.press("Enter");
    await shownText(page, "\nthird words\n");
    // Slot 5's file is damaged in the browser's storage: its tile says so,
    // and why in its tip.
    await page.evaluate(() => window.zanteraSound.engine.FS.writeFile("/progress/album/slot-5.zsav", "ZSAV damaged"));

    await page.keyboard.press("F9");
    await screen(page).waitFor();
    assert.equal(await screen(page).getAttribute("data-purpose"), "load");
    assert.equal(await screen(page).locator("h1").textContent(), "ロード");
    assert.equal(await screen(page).locator(".prompt").textContent(), "どのスロットからロードしますか？");
    for (let slot = 1; slot <= 10; ++slot) assert.equal(await tile(page, slot).isDisabled(), ![3, 6].includes(slot));
    assert.equal(await current(page), 6);
    assert.deepEqual(await lines(page, 5), ["5", "（読めません）"]);
    assert.match(await tile(page, 5).getAttribute("title"), /slot-5\.zsav/);
    await assertPicture(page, 5, [[[55, 35], black]]);
    await assertPicture(page, 6, allGreen);
    await assertPicture(page, 3, twoColours);
    // An empty slot cannot be picked, by a click or its digit.
    await tile(page, 4).click({ force: true });
    await page.keyboard.press("4");
    assert.equal(await screen(page).count(), 1);
    await page.keyboard.press("3");
    await notified(page, "スロット 3 をロードしました");
    await shownText(page, "\nfirst words\n");
    // The scene is the slot's, on the game screen too.
    const pixel = await page.evaluate(() => Array.from(document.getElementById("screen").getContext("2d")
      .getImageData(20, 20, 1, 1).data.subarray(0, 3)));
    assert.deepEqual(pixel, red);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("below the grid the saves file is written and loaded, by click and by Alt+L, asking before it replaces a save, and the screen opens again",
     async () => {
  const work = mkdtempSync(path.join(os.tmpdir(), "zantera-slot-files-"));
  const first = await browser.newContext({ acceptDownloads: true });
  const second = await browser.newContext();
  try {
    const { page, errors } = await openAlbum(first);
    await page.locator('#menu button[data-entry="start"]').click();
    await shownText(page, "\nfirst words\n");
    await page.keyboard.press("F5");
    await page.keyboard.press("2");
    await notified(page, "スロット 2 にセーブしました");
    await page.keyboard.press("F9");
    await page.keyboard.press("ArrowDown");
    assert.deepEqual(await screen(page).locator(".saves-file button").allTextContents(),
                     ["セーブファイルを読み込む(L)...", "セーブファイルを書き出す(W)..."]);
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          screen(page).locator("button.write-file").click()]);
    const file = path.join(work, "saves.tar");
    await download.saveAs(file);
    // The screen again, where it was.
    await screen(page).waitFor();
    assert.equal(await screen(page).getAttribute("data-purpose"), "load");
    assert.equal(await current(page), 4);
    const id = await page.evaluate(() => document.documentElement.dataset.storyId);
    await notified(page, `セーブファイル「${id}-saves.tar」を書き出しました`);

    // The file back into this browser, where slot 2 holds a save: the
    // desktop's question first, No the default; No changes nothing.
    const replace = page.locator("#saves-replace");
    const takeFile = async () => {
      const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.keyboard.press("Alt+L")]);
      await chooser.setFiles(file);
      await replace.waitFor();
      assert.equal(await replace.locator("h1").textContent(), "ザンテラ");
      assert.equal(await replace.locator("p").textContent(),
                   "セーブファイルを読み込むと、今のセーブが置き換わります: スロット 2。置き換えますか？");
    };
    await takeFile();
    await page.keyboard.press("Enter");
    assert.equal(await replace.count(), 0);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.savesLoaded), undefined);
    // The screen again after the file, as the window's.
    await screen(page).waitFor();
    await takeFile();
    await replace.locator("button.yes").click();
    await page.waitForFunction(() => document.documentElement.dataset.savesLoaded !== undefined);
    await screen(page).waitFor();

    // A browser with nothing saved: Alt+L on the load screen takes the file.
    const other = await openAlbum(second);
    await other.page.keyboard.press("F9");
    await screen(other.page).waitFor();
    assert.equal(await tile(other.page, 2).isDisabled(), true);
    const [chooser] = await Promise.all([other.page.waitForEvent("filechooser"), other.page.keyboard.press("Alt+L")]);
    await chooser.setFiles(file);
    await other.page.waitForFunction(() => document.documentElement.dataset.savesLoaded !== undefined);
    await screen(other.page).waitFor();
    assert.equal(await tile(other.page, 2).isDisabled(), false);
    await assertPicture(other.page, 2, twoColours);
    assert.deepEqual([...errors, ...other.errors], []);
  } finally {
    await first.close();
    await second.close();
    rmSync(work, { recursive: true });
  }
});

// The scene a slot file holds, as the desktop reads it: the file ends with
// u8 1, u32 width, u32 height, the pixels and an 8-byte digest.
function slotScene(bytes, width, height) {
  const pixels = width * height * 3;
  const at = bytes.length - 8 - pixels - 9;
  assert.equal(bytes[at], 1);
  assert.equal(bytes.readUInt32LE(at + 1), width);
  assert.equal(bytes.readUInt32LE(at + 5), height);
  return (x, y) => Array.from(bytes.subarray(at + 9 + (y * width + x) * 3, at + 12 + (y * width + x) * 3));
}

test("a slot the desktop's runner saved shows its picture in the page's grid, and the page's slot holds its scene for the desktop",
     async () => {
  const work = mkdtempSync(path.join(os.tmpdir(), "zantera-slot-pictures-"));
  const context = await browser.newContext({ acceptDownloads: true });
  try {
    // The desktop's runner plays the story from an archive of the page's
    // name and saves slot 2 at the first message (its own picture area
    // captures the scene).
    const storyDir = path.join(work, album);
    mkdirSync(storyDir);
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(storyDir, name), bytes);
    assert.equal(spawnSync("zip", ["-q", "-r", `${album}.zip`, album], { cwd: work }).status, 0);
    const home = path.join(work, "data-home");
    writeFileSync(path.join(work, "input.txt"), "save-slot 2\n");
    const run = spawnSync(nativeRunner, ["--input", "input.txt", `${album}.zip`], {
      cwd: work,
      encoding: "utf8",
      env: { ...process.env, XDG_DATA_HOME: home },
    });
    assert.equal(run.status, 0, run.stdout + run.stderr);
    assert.match(run.stdout, /"ev":"slot-saved","slot":2/);

    const { page, errors } = await openAlbum(context);
    const id = await page.evaluate(() => document.documentElement.dataset.storyId);
    const saves = path.join(work, "desktop-saves.tar");
    assert.equal(spawnSync("tar", ["-cf", saves, "-C", path.join(home, "zantera"), id]).status, 0);
    await page.locator("#saves-chooser").setInputFiles(saves);
    await page.waitForFunction(() => document.documentElement.dataset.savesLoaded !== undefined);
    await page.keyboard.press("F9");
    await screen(page).waitFor();
    assert.deepEqual((await lines(page, 2)).slice(1), ["first words", "Sinario00.txt"]);
    await assertPicture(page, 2, twoColours);
    await page.keyboard.press("Escape");

    // The page saves slot 7 at the green scene; its file, downloaded, holds
    // the scene the desktop's screen reads, and the runner loads it.
    await page.locator('#menu button[data-entry="start"]').click();
    await shownText(page, "\nfirst words\n");
    await page.keyboard.press("Enter");
    await shownText(page, "\nsecond words\n");
    await page.keyboard.press("F5");
    await page.keyboard.press("7");
    await notified(page, "スロット 7 にセーブしました");
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#saves-download").click()]);
    const file = path.join(work, "page-saves.tar");
    await download.saveAs(file);
    const unpacked = path.join(work, "unpacked");
    mkdirSync(unpacked);
    assert.equal(spawnSync("tar", ["-xf", file, "-C", unpacked]).status, 0);
    const scene = slotScene(readFileSync(path.join(unpacked, id, "slot-7.zsav")), 440, 280);
    assert.deepEqual(scene(0, 0), green);
    assert.deepEqual(scene(439, 279), green);
    rmSync(path.join(home, "zantera", id), { recursive: true });
    assert.equal(spawnSync("tar", ["-xf", file, "-C", path.join(home, "zantera")]).status, 0);
    writeFileSync(path.join(work, "input.txt"), "load-slot 7\nclick\n");
    const loaded = spawnSync(nativeRunner, ["--input", "input.txt", `${album}.zip`], {
      cwd: work,
      encoding: "utf8",
      env: { ...process.env, XDG_DATA_HOME: home },
    });
    assert.equal(loaded.status, 0, loaded.stdout + loaded.stderr);
    const shown = loaded.stdout.split("\n").filter((l) => l !== "").map((l) => JSON.parse(l))
      .filter((e) => e.ev === "text" && e.text !== "").map((e) => e.text);
    assert.deepEqual(shown, ["\nfirst words\n", "\nsecond words\n", "\nthird words\n"]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    rmSync(work, { recursive: true });
  }
});

test("a slot whose music the browser cannot decode loads with the desktop's warning, as the desktop's runner gives it",
     async () => {
  const work = mkdtempSync(path.join(os.tmpdir(), "zantera-slot-music-"));
  const context = await browser.newContext({ acceptDownloads: true });
  try {
    const made = spawnSync("sox", ["-q", "-n", "-r", "22050", "-c", "1", path.join(work, "tune.ogg"), "synth", "2",
                                   "sine", "440"], { encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
    const tune = readFileSync(path.join(work, "tune.ogg"));
    // Its first page whole, the headers after it damaged.
    const damaged = Buffer.concat([tune.subarray(0, tune.indexOf("OggS", 4)), Buffer.alloc(4000, 0x5a)]);
    const tuneFiles = (music) => ({
      "Sinario00.txt": story("@STE", "@TXT 0000000", "silence", "@END", "@BGM music.ogg", "@TXT 0000000", "playing",
                             "@END"),
      "music.ogg": music,
    });
    const served = path.join(folder, "tune");
    await writePage(served, tuneFiles(tune));
    let page = await context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(`${server.url}tune/`);
    await page.locator('#menu button[data-entry="start"]').click();
    await shownText(page, "\nsilence\n");
    await page.keyboard.press("Enter");
    await shownText(page, "\nplaying\n");
    await page.keyboard.press("F5");
    await page.keyboard.press("1");
    await notified(page, "スロット 1 にセーブしました");
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#saves-download").click()]);
    const saves = path.join(work, "saves.tar");
    await download.saveAs(saves);
    const id = await page.evaluate(() => document.documentElement.dataset.storyId);
    await page.close();

    // The story's music is damaged now; the slot loads, with the warning.
    await writePage(served, tuneFiles(damaged));
    page = await context.newPage();
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(`${server.url}tune/`);
    await page.waitForFunction(() => document.documentElement.dataset.storyId !== undefined);
    await page.keyboard.press("F9");
    await page.keyboard.press("1");
    await page.locator("#error-box").waitFor({ timeout: 20000 });
    const warning = await page.locator("#error-box p").textContent();
    assert.equal(warning, "the music does not play: Cannot open the music file 'music.ogg': Not an Ogg Vorbis audio stream");
    assert.equal(await page.evaluate(() => window.zantera.message), "\nplaying\n");

    // The desktop's runner, on the same slot and the same damaged story,
    // loading it at the first message.
    const storyDir = path.join(work, "tune");
    mkdirSync(storyDir);
    for (const [name, bytes] of Object.entries(tuneFiles(damaged))) writeFileSync(path.join(storyDir, name), bytes);
    assert.equal(spawnSync("zip", ["-q", "-r", "tune.zip", "tune"], { cwd: work }).status, 0);
    const home = path.join(work, "data-home");
    mkdirSync(path.join(home, "zantera"), { recursive: true });
    assert.equal(spawnSync("tar", ["-xf", saves, "-C", path.join(home, "zantera")]).status, 0);
    writeFileSync(path.join(work, "input.txt"), "load-slot 1\n");
    const run = spawnSync(nativeRunner, ["--input", "input.txt", "tune.zip"], {
      cwd: work,
      encoding: "utf8",
      env: { ...process.env, XDG_DATA_HOME: home },
    });
    assert.match(run.stdout, new RegExp(`"ev":"slot-loaded"`));
    const warnings = run.stdout.split("\n").filter((l) => l !== "").map((l) => JSON.parse(l))
      .filter((e) => e.ev === "warning").map((e) => e.text);
    assert.deepEqual(warnings, [warning], run.stdout + run.stderr);
    assert.ok(id.startsWith("tune-"));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    rmSync(work, { recursive: true });
  }
});
