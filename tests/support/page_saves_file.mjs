// The browser page's own saves-file code (web/saves_file.js) run under node,
// so the desktop game's tests meet the very files the page writes and reads:
//
//   node page_saves_file.mjs write OUT.tar FOLDER FILE...  (the page's download)
//   node page_saves_file.mjs read IN.tar                   (what the page finds in a file)
//
// read prints one line of JSON: [{name, size}], in the file's order. The
// page's modules are put together as the browser build does: web/*.js
// beside the layout.js that web/make_layout.py writes.
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const page = mkdtempSync(path.join(os.tmpdir(), "zantera-page-"));
try {
  for (const name of readdirSync(path.join(source, "web")).filter((n) => n.endsWith(".js"))) {
    copyFileSync(path.join(source, "web", name), path.join(page, name));
  }
  const layout = spawnSync("python3", [path.join(source, "web", "make_layout.py"), source, path.join(page, "layout.js")], {
    encoding: "utf8",
  });
  if (layout.status !== 0) throw new Error(`make_layout.py: ${layout.stderr}`);
  const { makeTar, readTar } = await import(pathToFileURL(path.join(page, "saves_file.js")).href);

  const [mode, file, folder, ...inputs] = process.argv.slice(2);
  if (mode === "write") {
    const files = inputs.map((name) => ({ name: path.basename(name), bytes: new Uint8Array(readFileSync(name)) }));
    writeFileSync(file, Buffer.from(await makeTar(folder, files).arrayBuffer()));
  } else if (mode === "read") {
    const files = readTar(new Uint8Array(readFileSync(file)));
    console.log(JSON.stringify(files.map((f) => ({ name: f.name, size: f.bytes.length }))));
  } else {
    console.error("usage: page_saves_file.mjs write OUT.tar FOLDER FILE... | read IN.tar");
    process.exitCode = 2;
  }
} finally {
  rmSync(page, { recursive: true, force: true });
}
