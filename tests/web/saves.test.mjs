// Progress in the page: what @SAV writes is in the browser's IndexedDB before
// the story's next step, and Continue finds it after a reload and after the
// tab was closed.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, serve, untilWaits as until, writePage } from "./harness.mjs";

let browser;
let server;
let folder;
const story = (...lines) => Buffer.from(lines.map((line) => `${line}\r\n`).join(""), "latin1");

before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), "zantera-saves-"));
  const files = {
    "Sinario00.txt": story("@STE", "@SAV Sinario01.txt", "@TXT 0000000", "chapter one", "@END", "@NXT Sinario01.txt"),
    "Sinario01.txt": story("@STE", "@TXT 0000000", "chapter two", "@END", "@TXT 0000000", "still two", "@END"),
  };
  await writePage(folder, files);
  server = await serve(folder);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(folder, { recursive: true });
});

const texts = (page) =>
  page.evaluate(() => window.zantera.events.map((e) => JSON.parse(e)).filter((e) => e.ev === "text").map((e) => e.text));

test("a progress save survives a reload and a closed tab, and Continue plays on from it", async () => {
  const context = await browser.newContext();
  try {
    let page = await context.newPage();
    await page.goto(server.url);
    await page.locator('#menu button[data-entry="start"]').click();
    await until(page, ["click"]);
    assert.deepEqual(await texts(page), ["\nchapter one\n"]);

    // A reload: Continue begins the saved chapter.
    await page.reload();
    await page.locator('#menu button[data-entry="continue"]').click();
    await until(page, ["click"]);
    assert.deepEqual(await texts(page), ["\nchapter two\n"]);

    // The tab closed without a word, a new one opened: still there.
    await page.close({ runBeforeUnload: false });
    page = await context.newPage();
    await page.goto(server.url);
    await page.locator('#menu button[data-entry="continue"]').click();
    await until(page, ["click"]);
    assert.deepEqual(await texts(page), ["\nchapter two\n"]);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.storageError), undefined);
  } finally {
    await context.close();
  }
});

test("with nothing saved in this browser, Continue begins the first chapter, as the desktop game does", async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await page.locator('#menu button[data-entry="continue"]').click();
    await until(page, ["click"]);
    assert.deepEqual(await texts(page), ["\nchapter one\n"]);
  } finally {
    await context.close();
  }
});

test("a saves file that would replace the quick slot and where Continue begins asks first, as the desktop game does",
     async () => {
  const work = mkdtempSync(path.join(os.tmpdir(), "zantera-replace-"));
  const context = await browser.newContext({ acceptDownloads: true });
  try {
    const page = await context.newPage();
    await page.goto(server.url);
    await page.locator('#menu button[data-entry="start"]').click();
    await until(page, ["click"]);
    await page.keyboard.press("F6");
    await page.waitForFunction(() => document.documentElement.dataset.notify === "クイックセーブしました");
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#saves-download").click()]);
    const file = path.join(work, "saves.tar");
    await download.saveAs(file);
    await page.locator("#saves-chooser").setInputFiles(file);
    const replace = page.locator("#saves-replace");
    await replace.waitFor();
    assert.equal(await replace.locator("p").textContent(),
                 "セーブファイルを読み込むと、今のセーブが置き換わります: クイックセーブ、「続きから」の始まる場所。置き換えますか？");
    await page.keyboard.press("y");
    await page.waitForFunction(() => document.documentElement.dataset.savesLoaded !== undefined);
  } finally {
    await context.close();
    rmSync(work, { recursive: true });
  }
});

// ---- the player's slots and the saves file, on a page served from a folder
// of its own ("tale/"): the story is known to its saves by that name.

const tale = "tale";
const taleFiles = {
  "Sinario00.txt": story("@STE", "@TXT 0000000", "first words", "@END", "@TXT 0000000", "second words", "@END", "@TXT 0000000",
                         "third words", "@END"),
};
let taleFolder;
let taleServer;

before(async () => {
  taleFolder = mkdtempSync(path.join(os.tmpdir(), "zantera-slots-"));
  const page = path.join(taleFolder, tale);
  await writePage(page, taleFiles);
  taleServer = await serve(taleFolder);
});
after(() => {
  taleServer?.stop();
  if (taleFolder) rmSync(taleFolder, { recursive: true });
});

async function openTale(context) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${taleServer.url}${tale}/`);
  await page.locator('#menu button[data-entry="start"]').waitFor();
  await page.waitForFunction(() => document.documentElement.dataset.storyId !== undefined);
  return { page, errors };
}

async function notified(page, text) {
  await page.waitForFunction((wanted) => document.documentElement.dataset.notify === wanted, text, { timeout: 20000 });
}

// The texts shown since the page opened, without the emptied ones.
const shownTexts = async (page) => (await texts(page)).filter((text) => text !== "");

test("a slot saved with F5 survives a reload and F9 loads it back, also from the title", async () => {
  const context = await browser.newContext();
  try {
    let { page, errors } = await openTale(context);
    await page.locator('#menu button[data-entry="start"]').click();
    await until(page, ["click"]);
    await page.keyboard.press("F5");
    await page.locator('#slot-screen[data-purpose="save"] button[data-slot="3"]').click();
    await notified(page, "スロット 3 にセーブしました");
    // The page asked the browser to keep its storage (whatever it answered).
    await page.waitForFunction(() => ["true", "false"].includes(document.documentElement.dataset.persisted));
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes("second words")));
    assert.deepEqual(errors, []);

    await page.reload();
    await page.locator('#menu button[data-entry="start"]').waitFor();
    await page.keyboard.press("F9");
    const tile = page.locator('#slot-screen[data-purpose="load"] button[data-slot="3"]');
    assert.deepEqual((await tile.locator(".lines span").allTextContents()).slice(1), ["first words", "Sinario00.txt"]);
    assert.equal(await page.locator('#slot-screen button[data-slot="4"]').isDisabled(), true);
    await tile.click();
    await notified(page, "スロット 3 をロードしました");
    await until(page, ["click"]);
    assert.deepEqual(await shownTexts(page), ["\nfirst words\n"]);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes("second words")));
    assert.equal(await page.evaluate(() => document.documentElement.dataset.storageError), undefined);
  } finally {
    await context.close();
  }
});

// The tar's entries, by name, with their bytes (tar lists, then extracts).
function tarEntries(file) {
  const list = spawnSync("tar", ["-tf", file], { encoding: "utf8" });
  assert.equal(list.status, 0, list.stderr);
  return list.stdout.split("\n").filter((line) => line !== "").sort();
}

test("every save downloads as one file that loads back into an empty browser and into the desktop's runner", async () => {
  const work = mkdtempSync(path.join(os.tmpdir(), "zantera-savesfile-"));
  const first = await browser.newContext({ acceptDownloads: true });
  const second = await browser.newContext();
  try {
    const { page } = await openTale(first);
    const id = await page.evaluate(() => document.documentElement.dataset.storyId);
    assert.match(id, /^tale-[0-9a-f]{12}$/);
    await page.locator('#menu button[data-entry="start"]').click();
    await until(page, ["click"]);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes("second words")));
    await until(page, ["click"]);
    await page.keyboard.press("F6");
    await notified(page, "クイックセーブしました");
    await page.keyboard.press("F5");
    await page.locator('#slot-screen button[data-slot="2"]').click();
    await notified(page, "スロット 2 にセーブしました");
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#saves-download").click()]);
    assert.equal(download.suggestedFilename(), `${id}-saves.tar`);
    const file = path.join(work, download.suggestedFilename());
    await download.saveAs(file);
    assert.deepEqual(tarEntries(file), [`${id}/read-messages`, `${id}/slot-0.zsav`, `${id}/slot-2.zsav`]);

    // Into a browser that has nothing: slot 2 loads there.
    const other = await openTale(second);
    await other.page.locator("#saves-chooser").setInputFiles(file);
    await other.page.waitForFunction(() => document.documentElement.dataset.savesLoaded === "3");
    await other.page.keyboard.press("F9");
    await other.page.locator('#slot-screen button[data-slot="2"]').click();
    await until(other.page, ["click"]);
    assert.deepEqual(await shownTexts(other.page), ["\nsecond words\n"]);
    // A file of another story is refused whole, naming the slot.
    const stranger = path.join(work, "stranger.tar");
    spawnSync("sh", ["-c", `mkdir -p x && cp '${file}' x.tar && tar -xf x.tar -C x && printf 'ZSAV junk' > x/${id}/slot-5.zsav && tar -cf '${stranger}' -C x ${id}`], { cwd: work });
    await other.page.locator("#saves-chooser").setInputFiles(stranger);
    await other.page.locator("#error-box").waitFor();
    assert.match(await other.page.locator("#error-box p").textContent(), /stranger\.tar.*slot-5\.zsav/);

    // The desktop's runner plays the story from an archive of the page's
    // name, with the file unpacked into its data folder: slot 2 loads there.
    const runner = process.env.ZANTERA_NATIVE_RUNNER;
    const home = path.join(work, "data-home");
    mkdirSync(path.join(home, "zantera"), { recursive: true });
    assert.equal(spawnSync("tar", ["-xf", file, "-C", path.join(home, "zantera")]).status, 0);
    const storyDir = path.join(work, tale);
    mkdirSync(storyDir);
    for (const [name, bytes] of Object.entries(taleFiles)) writeFileSync(path.join(storyDir, name), bytes);
    assert.equal(spawnSync("zip", ["-q", "-r", `${tale}.zip`, tale], { cwd: work }).status, 0);
    writeFileSync(path.join(work, "input.txt"), "load-slot 2\nclick\n");
    const run = spawnSync(runner, ["--input", "input.txt", `${tale}.zip`], {
      cwd: work,
      encoding: "utf8",
      env: { ...process.env, XDG_DATA_HOME: home },
    });
    assert.equal(run.status, 0, run.stdout + run.stderr);
    const events = run.stdout.split("\n").filter((l) => l !== "").map((l) => JSON.parse(l));
    const shown = events.filter((e) => e.ev === "text" && e.text !== "").map((e) => e.text);
    // The story begins, the slot puts it at the second message, a click goes on.
    assert.deepEqual(shown, ["\nfirst words\n", "\nsecond words\n", "\nthird words\n"], run.stdout);
    assert.deepEqual(events.filter((e) => e.ev === "error"), []);
  } finally {
    await first.close();
    await second.close();
    rmSync(work, { recursive: true });
  }
});

test("a save the browser refuses is a clear message, and the save before it stays", async () => {
  const context = await browser.newContext();
  try {
    let { page } = await openTale(context);
    await page.locator('#menu button[data-entry="start"]').click();
    await until(page, ["click"]);
    await page.keyboard.press("F6");
    await notified(page, "クイックセーブしました");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes("second words")));
    await until(page, ["click"]);
    // The browser's storage is full from now on.
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function put() {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    });
    await page.keyboard.press("F6");
    await page.waitForFunction(() => document.documentElement.dataset.storageError !== undefined);
    assert.match(await page.locator("#notice").textContent(), /保存領域がいっぱいです.*前回までの保存はそのままです/);
    assert.equal(await page.locator("#notice").isVisible(), true);
    // The story goes on after the refusal.
    await until(page, ["click"]);

    await page.reload();
    await page.locator('#menu button[data-entry="start"]').waitFor();
    await page.waitForFunction(() => document.documentElement.dataset.storyId !== undefined);
    await page.keyboard.press("F7");
    await notified(page, "クイックロードしました");
    await until(page, ["click"]);
    assert.deepEqual(await shownTexts(page), ["\nfirst words\n"]);
  } finally {
    await context.close();
  }
});

test("a browser that refuses storage altogether (private mode, denied) is told at once, and the story plays", async () => {
  const context = await browser.newContext();
  try {
    await context.addInitScript(() => {
      IDBFactory.prototype.open = function open() {
        throw new DOMException("Storage is not allowed here.", "SecurityError");
      };
    });
    const { page } = await openTale(context);
    assert.match(await page.locator("#notice").textContent(), /進行状況を読み込めませんでした（.*not allowed.*）。保存はされません。/);
    await page.locator('#menu button[data-entry="start"]').click();
    await until(page, ["click"]);
    await page.keyboard.press("F6");
    await page.waitForFunction(() => document.documentElement.dataset.storageError !== undefined);
    assert.match(await page.locator("#notice").textContent(), /プライベートモードなど.*前回までの保存はそのままです/);
    await until(page, ["click"]);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes("second words")));
  } finally {
    await context.close();
  }
});
