// Progress in the page: what @SAV writes is in the browser's IndexedDB before
// the story's next step, and Continue finds it after a reload and after the
// tab was closed.
import assert from "node:assert/strict";
import { cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, serve, storyListing, webDir } from "./harness.mjs";

let browser;
let server;
let folder;
const story = (...lines) => Buffer.from(lines.map((line) => `${line}\r\n`).join(""), "latin1");

before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), "zantera-saves-"));
  cpSync(webDir, folder, { recursive: true, filter: (from) => !from.startsWith(path.join(webDir, "story")) });
  const files = {
    "Sinario00.txt": story("@STE", "@SAV Sinario01.txt", "@TXT 0000000", "chapter one", "@END", "@NXT Sinario01.txt"),
    "Sinario01.txt": story("@STE", "@TXT 0000000", "chapter two", "@END", "@TXT 0000000", "still two", "@END"),
  };
  mkdirSync(path.join(folder, "story"));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(folder, "story", name), bytes);
  writeFileSync(path.join(folder, "story", "files.json"), await storyListing(files));
  server = await serve(folder);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(folder, { recursive: true });
});

async function until(page, states) {
  await page.waitForFunction((wanted) => wanted.includes(document.documentElement.dataset.waits), states, {
    timeout: 20000,
    polling: 20,
  });
}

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
