// The desktop game's keys in the page: a play by the keyboard alone gives
// the native runner's events for the same input, the command list scrolls to
// a row picked by its two-digit number, and skipping passes only messages
// read in an earlier play (the record kept in IndexedDB) up to the choice.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, serve, untilWaits as until, writePage } from "./harness.mjs";

const story = (...lines) => Buffer.from(lines.map((line) => `${line}\r\n`).join(""), "latin1");
// A choice of twenty rows (the list shows twelve at once), each row to a sub
// of its own that says which row was taken, in a message longer than the
// engine keeps (it is cut where the native runner cuts it).
const rows = Array.from({ length: 20 }, (_, i) => `row ${i + 1},s${i + 1}`);
const subs = Array.from({ length: 20 }, (_, i) => [`@SUB s${i + 1}`, "@TXT 0000000", `took ${i + 1} ${"x".repeat(5000)}`,
                                                   "@END", "@ESB"]).flat();
const files = {
  "Sinario00.txt": story("@STE", "@IIZ", "key,Get,None,an old key", "lamp,None,None,", "@END", "@TXT 0000000", "one",
                         "@END", "@TXT 0000001", "two", "@END", "@CMD which way", ...rows, "@END", "@TXT 0000002",
                         "after the choice", "@END", "@IGG lamp", "@IUU key", "@ITM", "@ISS 1", "@TAG stay", "@JMP stay",
                         ...subs),
};
// The same play, as the runner's input, and as keys.
const input = ["click", "click", "pick 16", "click", "click", "item lamp"];

let folder;
let server;
let browser;
before(async () => {
  folder = mkdtempSync(path.join(os.tmpdir(), "zantera-keys-"));
  await writePage(folder, files);
  server = await serve(folder);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(folder, { recursive: true });
});

// What the story did, as the runner reports it (its input echo and its end
// are the runner's own).
const storyEvents = (lines) => lines.filter((line) => line !== "" && !/^\{"ev":"(input|end)"/.test(line));

function nativeEvents() {
  const work = mkdtempSync(path.join(os.tmpdir(), "zantera-keys-native-"));
  try {
    for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(work, name), bytes);
    writeFileSync(path.join(work, "input.txt"), `${input.join("\n")}\n`);
    const run = spawnSync(process.env.ZANTERA_NATIVE_RUNNER, ["--input", "input.txt", "--progress-dir", work, "."], {
      cwd: work,
      encoding: "utf8",
      env: { ...process.env, XDG_DATA_HOME: work },
    });
    assert.equal(run.status, 0, run.stderr);
    return storyEvents(run.stdout.split("\n"));
  } finally {
    rmSync(work, { recursive: true });
  }
}

async function start(context) {
  const page = await context.newPage();
  await page.goto(server.url);
  await page.locator('#menu button[data-entry="start"]').waitFor();
  await page.waitForFunction(() => document.documentElement.dataset.storyId !== undefined);
  await page.locator('#menu button[data-entry="start"]').click();
  await until(page, ["click"]);
  return page;
}

test("a play by keys gives the native runner's events: the list scrolled to row 17, a message line cut as the window cuts it, an item dialog row by its number", async () => {
  const context = await browser.newContext();
  try {
    const page = await start(context);
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes('"\\ntwo\\n"')));
    await until(page, ["click"]);
    await page.keyboard.press(" ");
    await until(page, ["pick"]);
    // Row 17: "1" waits for a second digit, as there are twenty rows.
    await page.keyboard.press("1");
    await page.keyboard.press("7");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes("took ")));
    await until(page, ["click"]);
    // The message area shows its line cut where the window cuts it.
    assert.equal(await page.evaluate(() => window.zantera.message), `\n${`took 17 ${"x".repeat(5000)}`.slice(0, 1024)}\n`);
    // The list is scrolled to the row picked.
    const listTop = Number(await page.evaluate(() => document.documentElement.dataset.listTop));
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes("after the choice")));
    await until(page, ["click"]);
    await page.keyboard.press("Enter");
    // The item dialog: its second row by its number.
    await until(page, ["item"]);
    await page.keyboard.press("2");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes("lamp  ")));
    await until(page, ["click"]);
    const got = storyEvents(await page.evaluate(() => window.zantera.events.slice()));
    assert.deepEqual(got, nativeEvents());
    assert.ok(got.includes('{"ev":"text-cut","bytes":5010}'), got.join("\n"));
    // The row picked was out of sight until its number scrolled it in.
    assert.ok(listTop > 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("Tab skips the messages read in an earlier play up to the choice, stops at one not read, and passes it with skipUnread", async () => {
  const context = await browser.newContext();
  try {
    // Nothing read yet: skipping stops at once, at the first message.
    let page = await start(context);
    await page.keyboard.press("Tab");
    await page.waitForFunction(() => document.documentElement.dataset.notify === "スキップ オフ");
    await until(page, ["click"]);
    const shown = async () =>
      (await page.evaluate(() => window.zantera.events.map((e) => JSON.parse(e))))
        .filter((e) => e.ev === "text" && e.text !== "")
        .map((e) => e.text);
    assert.deepEqual(await shown(), ["\none\n"]);
    // Read both messages, then play again in a new tab.
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes('"\\ntwo\\n"')));
    await until(page, ["click"]);
    await page.keyboard.press("Enter");
    await until(page, ["pick"]);
    await page.waitForFunction(() => document.documentElement.dataset.commits === "0");
    await page.close();

    page = await start(context);
    await page.keyboard.press("Tab");
    await until(page, ["pick"]);
    assert.deepEqual(await shown(), ["\none\n", "\ntwo\n"]);
    await page.waitForFunction(() => document.documentElement.dataset.mode === "");
  } finally {
    await context.close();
  }
  // With "skip unread messages too" set, a first play skips to the choice.
  const fresh = await browser.newContext();
  try {
    const page = await start(fresh);
    await page.locator("#settings-open").click();
    await page.locator('#settings input[name="skipUnread"]').check();
    await page.locator("#settings button.ok").click();
    await page.keyboard.press("Tab");
    await until(page, ["pick"]);
    const texts = (await page.evaluate(() => window.zantera.events.map((e) => JSON.parse(e))))
      .filter((e) => e.ev === "text" && e.text !== "")
      .map((e) => e.text);
    assert.deepEqual(texts, ["\none\n", "\ntwo\n"]);
  } finally {
    await fresh.close();
  }
});

// The dark pixels of the message area: text drawn there or not.
const inkInMessage = (page) =>
  page.evaluate(async () => {
    const { rects } = (await import("./layout.js")).layout;
    const r = rects.Label1;
    const data = document.getElementById("screen").getContext("2d").getImageData(r.x, r.y, r.width, r.height).data;
    let ink = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] < 128) ++ink;
    return ink;
  });

test("Page Up looks back and Escape returns; right clicks empty the message and bring it back; F11 is full screen; the sound keys are kept; A plays on by itself", async () => {
  const context = await browser.newContext();
  try {
    let page = await start(context);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => window.zantera.events.some((e) => e.includes('"\\ntwo\\n"')));
    await until(page, ["click"]);

    await page.keyboard.press("PageUp");
    await page.locator("#history").waitFor();
    assert.deepEqual(await page.locator("#history li").allTextContents(), ["one", "two"]);
    const before = (await page.evaluate(() => window.zantera.events.length));
    await page.keyboard.press("Escape");
    await page.locator("#history").waitFor({ state: "hidden" });
    assert.equal(await page.evaluate(() => window.zantera.events.length), before);

    const box = await page.locator("#screen").boundingBox();
    assert.ok((await inkInMessage(page)) > 0);
    await page.mouse.click(box.x + 100, box.y + 100, { button: "right" });
    await page.waitForFunction(() => window.zantera.events.at(-1) === '{"ev":"text","text":""}');
    assert.equal(await inkInMessage(page), 0);
    await page.mouse.click(box.x + 100, box.y + 100, { button: "right" });
    await page.waitForTimeout(100);
    assert.ok((await inkInMessage(page)) > 0);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.waits), "click");

    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement === null);

    await page.keyboard.press("-");
    await page.keyboard.press("-");
    await page.waitForFunction(() => document.documentElement.dataset.notify === "音量 80%");
    await page.keyboard.press("m");
    await page.waitForFunction(() => document.documentElement.dataset.notify === "消音");
    await page.waitForFunction(() => document.documentElement.dataset.commits === "0");
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.storyId !== undefined);
    assert.deepEqual(await page.evaluate(() => [document.documentElement.dataset.volume, document.documentElement.dataset.muted]),
                     ["80", "true"]);
    // The page's sound (web/sound.js) got the kept level at start.
    assert.deepEqual(await page.evaluate(() => [window.zanteraSound.volume, window.zanteraSound.muted]), [80, true]);

    // Auto mode: each message goes on by itself, up to the choice.
    await page.locator('#menu button[data-entry="start"]').click();
    await until(page, ["click"]);
    await page.keyboard.press("a");
    await page.waitForFunction(() => document.documentElement.dataset.mode === "AUTO");
    await until(page, ["pick"]);
    assert.equal((await page.evaluate(() => window.zantera.events.filter((e) => e.includes('"\\ntwo\\n"')))).length, 1);
  } finally {
    await context.close();
  }
});

// The AUTO mark and a notice at the top of the page, in a wide window and in
// one so narrow that the saves buttons wrap: neither covers the saves
// buttons nor the other, and the game's canvas keeps its size.
test("the AUTO mark and the notice sit clear of the saves buttons, and the canvas keeps its size", async () => {
  for (const viewport of [{ width: 700, height: 500 }, { width: 360, height: 500 }]) {
    const context = await browser.newContext({ viewport });
    try {
      const page = await start(context);
      await page.keyboard.press("a");
      await page.waitForFunction(() => document.documentElement.dataset.mode === "AUTO");
      const boxes = await page.evaluate(() => ["saves", "mode", "notify", "sound-waiting"].map((id) => {
        const element = document.getElementById(id);
        if (!element || element.hidden) return { id, box: null };
        const { left, top, right, bottom } = element.getBoundingClientRect();
        return { id, box: { left, top, right, bottom } };
      }));
      const shown = boxes.filter(({ box }) => box);
      assert.deepEqual(shown.map(({ id }) => id).slice(0, 3), ["saves", "mode", "notify"], JSON.stringify(boxes));
      for (const [i, a] of shown.entries()) {
        for (const b of shown.slice(i + 1)) {
          const apart = a.box.right <= b.box.left || b.box.right <= a.box.left || a.box.bottom <= b.box.top ||
                        b.box.bottom <= a.box.top;
          assert.ok(apart, `${viewport.width} px: #${a.id} and #${b.id} overlap: ${JSON.stringify(boxes)}`);
        }
      }
      assert.deepEqual(await page.evaluate(() => [document.getElementById("screen").width,
                                                  document.getElementById("screen").height]), [632, 426]);
    } finally {
      await context.close();
    }
  }
});
