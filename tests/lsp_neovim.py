#!/usr/bin/env python3
"""zantera-lsp in a real editor: Debian's Neovim, headless, with its built-in
LSP client (tests/lsp_neovim.lua). The diagnostics must appear in the
buffer where the linter puts them, and go to definition must move the
cursor to the label.

    lsp_neovim.py ZANTERA_LSP
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

LSP = sys.argv[1]
HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    nvim = shutil.which("nvim")
    if nvim is None:
        print("FAIL: Neovim is not installed (tools/install-deps installs it)")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        story = os.path.join(folder, "Sinario00.txt")
        with open(story, "wb") as f:
            f.write(b"@REM neovim\r\n@STE\r\n@JMP strat\r\n@TAG start\r\n@BGM gone.mid\r\n@JMP start\r\n")
        result_file = os.path.join(folder, "result.json")
        env = dict(os.environ, ZANTERA_LSP=LSP, STORY_FILE=story, RESULT_FILE=result_file, JUMP_LINE="6",
                   XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder, XDG_STATE_HOME=folder)
        run = subprocess.run([nvim, "--headless", "-u", "NONE", "-i", "NONE", "-n", "-c",
                              "luafile " + os.path.join(HERE, "lsp_neovim.lua")],
                             cwd=folder, env=env, capture_output=True, timeout=120)
        if not os.path.exists(result_file):
            print(f"FAIL: Neovim wrote no result (status {run.returncode}): {run.stderr.decode()}")
            return 1
        with open(result_file) as f:
            result = json.load(f)
    failures = []
    if not result["diagnostics_arrived"]:
        failures.append("no diagnostics reached the buffer")
    got = sorted((d["line"], d["col"], d["code"], d["severity"]) for d in result["diagnostics"])
    # Lines and columns from 0; severity 1 is an error in Neovim.
    want = [(2, 5, "undefined-label", 1), (4, 5, "file-missing", 1)]
    if got != want:
        failures.append(f"diagnostics in the buffer: {got}, expected {want}")
    if not result["moved"] or result["cursor"] != [4, 0]:
        failures.append(f"go to definition left the cursor at {result['cursor']}, expected line 4, column 0")
    for f in failures:
        print("FAIL: " + f)
    print("Neovim shows the diagnostics and follows the definition" if not failures else "")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
