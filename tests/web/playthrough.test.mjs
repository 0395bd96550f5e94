// The demo played whole in the page, from its playthrough input, with real
// presses on the canvas and on the page's dialogs: the page's events must be
// the native runner's (examples/demo/playthrough.expected, which
// tests/demo_playthrough.py holds the native runner to), one for one.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, serve, sourceDir, untilWaits, webDir } from "./harness.mjs";

let server;
let browser;
before(async () => {
  server = await serve(webDir);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

const demo = path.join(sourceDir, "examples", "demo");

// The actions of the input, as the runner reads them: one a line, "#" lines
// and blank ones left out.
function actions() {
  return readFileSync(path.join(demo, "playthrough.input"), "utf8")
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "" && !line.startsWith("#"));
}

// What the story did, as the runner reports it: its own lines (the input
// echoed and the run's end are the runner's).
function storyEvents(lines) {
  return lines.filter((line) => line !== "" && !/^\{"ev":"(input|end)"/.test(line));
}

const until = (page, states) => untilWaits(page, states, 30000);

// The centre of a rectangle of the game screen, in the page's pixels.
async function pointAt(page, rect) {
  const box = await page.locator("#screen").boundingBox();
  const scale = box.width / 632;
  return { x: box.x + (rect.x + rect.width / 2) * scale, y: box.y + (rect.y + rect.height / 2) * scale };
}

test("the demo's playthrough, clicked through in the page, gives the native runner's events", { timeout: 600000 }, async () => {
  const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  try {
    await page.goto(server.url);
    const layout = await page.evaluate(async () => (await import("./layout.js")).layout);
    await page.locator('#menu button[data-entry="start"]').waitFor();
    // The text is drawn in the story's own subsets of the IPA faces, loaded
    // as web fonts (the system's fallback is IPA too: a screenshot would not
    // tell them apart).
    const fonts = await page.evaluate(() => ({
      faces: [...document.fonts].map((face) => `${face.family.replaceAll('"', "")}:${face.status}`).sort(),
      covers: document.fonts.check("bold 19px ZanteraGothic", "灯籠の町に着いた。") &&
              document.fonts.check("bold 19px ZanteraPGothic", "ミナと話す"),
    }));
    assert.deepEqual(fonts, { faces: ["ZanteraGothic:loaded", "ZanteraPGothic:loaded"], covers: true });
    await page.locator('#menu button[data-entry="start"]').click();
    const message = await pointAt(page, layout.rects.Label1);
    for (const action of actions()) {
      const [word, ...rest] = action.split(" ");
      const argument = rest.join(" ");
      if (word === "click") {
        await until(page, ["click", "pick"]);
        await page.mouse.click(message.x, message.y);
      } else if (word === "pick") {
        await until(page, ["pick"]);
        const row = Number(argument);
        const list = layout.rects.ListBox1;
        const at = await pointAt(page, { x: list.x, y: list.y + row * layout.commandRowHeight, width: list.width,
                                         height: layout.commandRowHeight });
        await page.mouse.click(at.x, at.y);
      } else if (word === "item") {
        await until(page, ["item"]);
        await page.locator("#item-dialog button.item").getByText(argument, { exact: true }).click();
      } else if (word === "item-close") {
        await until(page, ["item"]);
        await page.locator("#item-dialog button.close").click();
      } else if (word === "ok") {
        await until(page, ["finish"]);
        await page.locator("#finish-box button").click();
      } else {
        assert.fail(`the demo's input has an action this test does not take: ${action}`);
      }
    }
    // The runner ends where the input does: with the story waiting again.
    await until(page, ["click", "pick"]);
    const got = await page.evaluate(() => window.zantera.events.slice());
    const expected = storyEvents(readFileSync(path.join(demo, "playthrough.expected"), "utf8").split("\n"));
    assert.deepEqual(storyEvents(got), expected);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
