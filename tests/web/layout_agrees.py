#!/usr/bin/env python3
"""The page's layout, generated from the window's layout files by
web/make_layout.py, against the layout the window is compiled with.

    layout_agrees.py LAYOUT_DUMP SOURCE_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

DUMP, SOURCE = sys.argv[1], sys.argv[2]
compiled = json.loads(subprocess.run([DUMP], capture_output=True, check=True, text=True).stdout)
with tempfile.TemporaryDirectory() as folder:
    out = os.path.join(folder, "layout.js")
    subprocess.run([sys.executable, os.path.join(SOURCE, "web", "make_layout.py"), SOURCE, out], check=True)
    with open(out, encoding="utf-8") as f:
        text = f.read()
generated = json.loads(text.split("export const layout = ", 1)[1].rstrip().rstrip(";"))
if generated != compiled:
    for key in sorted(set(generated) | set(compiled)):
        if generated.get(key) != compiled.get(key):
            print(f"FAIL: {key}: generated {generated.get(key)}, compiled {compiled.get(key)}")
    sys.exit(1)
print(f"the page's layout is the window's: {len(compiled['rects'])} rectangles, {len(compiled['fonts'])} fonts")
print("1 passed, 0 failed")
