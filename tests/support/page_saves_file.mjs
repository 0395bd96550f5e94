// The browser page's own saves-file code (web/saves_file.js) run under node,
// so the desktop game's tests meet the very files the page writes and reads:
//
//   node page_saves_file.mjs write OUT.tar FOLDER FILE...  (the page's download)
//   node page_saves_file.mjs read IN.tar                   (what the page finds in a file)
//
// read prints one line of JSON: [{name, size}], in the file's order.
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { makeTar, readTar } from "../../web/saves_file.js";

const [mode, file, folder, ...inputs] = process.argv.slice(2);
if (mode === "write") {
  const files = inputs.map((name) => ({ name: path.basename(name), bytes: new Uint8Array(readFileSync(name)) }));
  writeFileSync(file, Buffer.from(await makeTar(folder, files).arrayBuffer()));
} else if (mode === "read") {
  const files = readTar(new Uint8Array(readFileSync(file)));
  console.log(JSON.stringify(files.map((f) => ({ name: f.name, size: f.bytes.length }))));
} else {
  console.error("usage: page_saves_file.mjs write OUT.tar FOLDER FILE... | read IN.tar");
  process.exit(2);
}
