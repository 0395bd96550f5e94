// The message area in the page breaks its lines where the window does (the
// engine's zantera_message_lines, core/base/message_lines.h, which
// tests/message_lines_test.cpp holds against the window's own layout), and
// draws each line's characters at the window's places. Both messages here
// broke elsewhere when the page broke lines itself with measureText.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { launchChromium, serve, writePage } from "./harness.mjs";

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

const cp932 = new TextDecoder("shift_jis");
const sjis = (text) => {
  // Every character of these messages is ASCII or kana with a fixed code.
  const codes = { "あ": [0x82, 0xa0], "。": [0x81, 0x42] };
  return Buffer.from([...text].flatMap((c) => codes[c] ?? [c.charCodeAt(0)]));
};
const story = (message) => Buffer.concat([
  Buffer.from("@STE\r\n@TXT 0000000\r\n", "latin1"), sjis(message), Buffer.from("\r\n@END\r\n", "latin1"),
]);

const cases = [
  {
    name: "a full stop never begins a line: the character before it goes down with it",
    message: `${"あ".repeat(23)}。`,
    lines: ["", "あ".repeat(22), "あ。"],
    // Where the page used to draw the 23rd あ (line 1, x 418 to 437 of the
    // area) the window draws nothing; the full stop stands second on line 2.
    blank: { x: 421, y: 22, width: 14, height: 18 },
    inked: { x: 19, y: 43, width: 19, height: 19 },
  },
  {
    name: "a line breaks at a space, not inside a word, and && draws one &",
    message: `${"a".repeat(40)} &&${"b".repeat(9)}`,
    lines: ["", `${"a".repeat(40)} `, `&${"b".repeat(9)}`],
    blank: { x: 392, y: 22, width: 50, height: 18 },
    inked: { x: 0, y: 43, width: 95, height: 19 },
  },
];

// The old breaking, one character at a time by canvas measureText at the
// area's width, to show these messages tell the two apart.
function measureTextLines(text) {
  const context = document.createElement("canvas").getContext("2d");
  context.font = "bold 19px ZanteraGothic, IPAGothic, monospace";
  const lines = [];
  for (const line of text.split("\n")) {
    let current = "";
    for (const character of line) {
      if (current !== "" && context.measureText(current + character).width > 450) {
        lines.push(current);
        current = "";
      }
      current += character;
    }
    lines.push(current);
  }
  return lines;
}

for (const { name, message, lines, blank, inked } of cases) {
  test(name, async () => {
    const folder = mkdtempSync(path.join(os.tmpdir(), "zantera-lines-"));
    await writePage(folder, { "Sinario00.txt": story(message) });
    const server = await serve(folder);
    const page = await browser.newPage({ viewport: { width: 700, height: 500 } });
    try {
      await page.goto(server.url);
      await page.locator('#menu button[data-entry="start"]').click();
      await page.waitForFunction(() => window.zantera.messageLines?.lines.length > 1, null, { timeout: 20000 });
      const shown = await page.evaluate(() => window.zantera.messageLines);
      assert.equal(shown.exact, true);
      assert.deepEqual(shown.lines.map((line) => line.chars.map(([c]) => c).join("")), lines);
      // Each character at the window's advance: 9.5 px for a half-width
      // one, 19 for a full-width one; lines 21 px apart.
      const last = shown.lines[2];
      assert.deepEqual(last.chars.map(([, x]) => x), [...last.chars.keys()].map((i) => i * (message.startsWith("a") ? 9.5 : 19)));
      assert.deepEqual(shown.lines.map((line) => line.y), [0, 21, 42]);
      const old = await page.evaluate(measureTextLines, cp932.decode(Buffer.concat([Buffer.from("\n"), sjis(message)])));
      assert.notDeepEqual(old, lines);

      // The canvas: nothing where the old breaking drew, ink where the
      // window draws.
      const origin = await page.evaluate(async () => (await import("./layout.js")).layout.rects.Label1);
      const darkIn = async (r) => page.evaluate(([x, y, w, h]) => {
        const data = document.getElementById("screen").getContext("2d").getImageData(x, y, w, h).data;
        let dark = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] < 384) ++dark;
        return dark;
      }, [origin.x + r.x, origin.y + r.y, r.width, r.height]);
      assert.equal(await darkIn(blank), 0);
      assert.ok((await darkIn(inked)) > 10);
    } finally {
      await page.close();
      server.stop();
      rmSync(folder, { recursive: true });
    }
  });
}
