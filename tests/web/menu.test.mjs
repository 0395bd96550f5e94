// The page's game menu and settings, as the window has them: the game
// menu's entries show only while a game is on and do what their keys do,
// Return to title asks first; the settings dialog keeps text speed and the
// two volumes across a reload, and the text speed reveals a message by the
// window's rule.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, serve, writePage } from "./harness.mjs";

const story = (...lines) => Buffer.from(lines.map((line) => `${line}\r\n`).join(""), "latin1");
const long = "a message long enough to appear over two seconds at the slow speed.";
const files = {
  "Sinario00.txt": story("@STE", "@TXT 0000000", "first", "@END", "@TXT 0000001", long, "@END", "@TXT 0000002",
                         "third", "@END", "@TAG stay", "@JMP stay"),
};

let folder;
let server;
let browser;
before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), "zantera-menu-"));
  await writePage(folder, files);
  server = await serve(folder);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(folder, { recursive: true });
});

const entries = (page) => page.evaluate(() => [...document.querySelectorAll("#menu button")].map((b) => b.dataset.entry));
const entry = (page, name) => page.locator(`#menu button[data-entry="${name}"]`);
// An entry of the game menu, chosen as a player does: ゲーム(G), then the entry.
async function choose(page, name) {
  await entry(page, "game").click();
  await entry(page, name).click();
}
const shows = (page, text) => page.waitForFunction((t) => window.zantera.message?.includes(t), text, { polling: 20 });

async function open(context) {
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => document.documentElement.dataset.storyId !== undefined);
  return page;
}

async function clickWait(page) {
  await page.waitForFunction(() => document.documentElement.dataset.waits === "click", null, { polling: 20 });
}

test("the game menu's entries show during play, do what their keys do, and Return to title asks first", async () => {
  const context = await browser.newContext();
  try {
    const page = await open(context);
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    assert.deepEqual(await entries(page), ["start", "continue", "exit"]);
    await entry(page, "start").click();
    await shows(page, "first");
    await clickWait(page);
    assert.deepEqual(await entries(page), ["game", "saveSlots", "loadSlots", "quickSave", "quickLoad", "historyBack",
                                           "skipToggle", "auto", "settings", "showKeys", "returnToTitle", "exit"]);
    // The menu drops down under ゲーム(G) (Alt+G too) and closes with Escape.
    assert.equal(await entry(page, "saveSlots").isVisible(), false);
    await page.keyboard.press("Alt+g");
    assert.equal(await entry(page, "saveSlots").isVisible(), true);
    await page.keyboard.press("Escape");
    assert.equal(await entry(page, "saveSlots").isVisible(), false);
    assert.equal((await entry(page, "saveSlots").textContent()).trim(), "セーブ... F5、Ctrl+S");
    assert.equal((await entry(page, "returnToTitle").textContent()).trim(), "タイトルに戻る...");

    // A mode's entry turns it on and shows its tick; again, off.
    await choose(page, "auto");
    assert.equal(await page.evaluate(() => document.documentElement.dataset.mode), "AUTO");
    assert.equal(await entry(page, "auto").getAttribute("aria-pressed"), "true");
    await choose(page, "auto");
    assert.equal(await page.evaluate(() => document.documentElement.dataset.mode), "");
    assert.equal(await entry(page, "auto").getAttribute("aria-pressed"), "false");

    // The boxes their keys open.
    for (const [name, box] of [["saveSlots", "#slot-screen"], ["settings", "#settings"], ["showKeys", "dialog"]]) {
      await choose(page, name);
      await page.locator(`${box}[open]`).waitFor();
      await page.keyboard.press("Escape");
      await page.locator("dialog[open]").waitFor({ state: "detached" });
    }

    // Return to title: the window's question, No the default (Enter keeps
    // the game as it is).
    await choose(page, "returnToTitle");
    const box = page.locator("#title-box[open]");
    await box.waitFor();
    assert.equal(await box.locator("p").textContent(), "タイトルに戻りますか？ セーブしていないところは失われます。");
    await page.keyboard.press("Enter");
    await box.waitFor({ state: "detached" });
    assert.equal(await page.evaluate(() => window.zantera.message.trim()), "first");
    assert.ok((await entries(page)).includes("returnToTitle"));

    // Yes: the title with Start and Continue, and no game entries; Start
    // plays the story from its beginning again.
    await choose(page, "auto");
    await choose(page, "returnToTitle");
    await box.locator("button.yes").click();
    await page.waitForFunction(() => document.documentElement.dataset.waits === "nothing");
    assert.deepEqual(await entries(page), ["start", "continue", "exit"]);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.mode), "");
    await entry(page, "start").click();
    await shows(page, "first");
    await clickWait(page);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.mode), "");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the settings keep text speed and both volumes; a slow message appears by the window's rule, a click shows it whole", async () => {
  const context = await browser.newContext();
  try {
    let page = await open(context);
    await page.locator('#menu button[data-entry="start"]').click();
    await shows(page, "first");
    await clickWait(page);

    // F2: 遅い (20 characters a second) and the effects at 30 % by the
    // arrows on the slider; Enter keeps them.
    await page.keyboard.press("F2");
    const settings = page.locator("#settings[open]");
    await settings.waitFor();
    await settings.locator('select[name="textSpeed"]').selectOption({ label: "遅い" });
    await settings.locator('input[name="effectVolume"]').focus();
    for (let i = 0; i < 7; ++i) await page.keyboard.press("ArrowLeft");
    assert.equal(await settings.locator("output").nth(1).textContent(), "30%");
    await page.keyboard.press("Enter");
    await settings.waitFor({ state: "detached" });
    // The desktop mixer's level for 30 %: 38 of 128; the music stays whole.
    assert.deepEqual(await page.evaluate(() => [window.zanteraSound.master.gain.value,
                                                window.zanteraSound.effectGain.gain.value]), [1, Math.fround(38 / 128)]);

    // The next message appears a little at a time: every part shown is the
    // beginning of the message, never longer than the time allows.
    await page.evaluate(() => {
      window.seen = [];
      const game = window.zanteraGame;
      const watch = () => {
        const shown = game.message;
        if (game.reveal.revealing()) window.seen.push([shown, performance.now() - game.reveal.since]);
        requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.seen.some(([shown]) => shown.length > 10), null, { polling: 20 });
    const seen = await page.evaluate(() => window.seen);
    const whole = `\n${long}\n`;
    for (const [shown, elapsed] of seen) {
      assert.ok(whole.startsWith(shown), `not the message's beginning: ${JSON.stringify(shown)}`);
      assert.ok(shown.length <= Math.floor((elapsed * 20) / 1000), `${shown.length} characters after ${elapsed} ms`);
    }
    assert.ok(seen.some(([shown]) => shown.length > 0 && shown.length < whole.length));
    // A click while it appears shows it whole, and the story goes no further.
    const box = await page.locator("#screen").boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 3);
    assert.equal(await page.evaluate(() => window.zanteraGame.message), whole);
    assert.equal(await page.evaluate(() => window.zanteraGame.reveal.revealing()), false);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.zantera.message), whole);

    // After a reload the dialog shows what was kept.
    await page.close();
    page = await open(context);
    await page.keyboard.press("F2");
    await page.locator("#settings[open]").waitFor();
    assert.deepEqual(await page.evaluate(() => ["volume", "effectVolume", "textSpeed"].map(
                       (name) => document.querySelector(`#settings [name="${name}"]`).value)), ["100", "30", "20"]);
  } finally {
    await context.close();
  }
});
