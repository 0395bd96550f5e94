#!/usr/bin/env python3
"""Writes the page's layout (layout.js) from the window's own layout files.

    make_layout.py SOURCE_DIR OUTPUT.js

The window lays its elements out from screen/game_layout.h (rectangles and
row height), its fonts from screen/game_layout.cpp, the save and load
screen's grid from screen/slot_screen.h and .cpp, the boxes' title from
screen/error_box.h, and the sizes all use
from core/base/game_sizes.h. The page reads the same numbers from this generated
file, so a change there moves both; tests/web_layout_test.cpp holds the
generated file against the compiled values.
"""
import json
import re
import sys

SOURCE, OUTPUT = sys.argv[1], sys.argv[2]


def read(relative):
    with open(f"{SOURCE}/{relative}", encoding="utf-8") as f:
        return f.read()


names = {}


def value(expression):
    """An integer expression of numbers, known names, +, * and / (C++'s
    division of whole numbers)."""
    expression = re.sub(r"\bzantera::", "", expression)
    tokens = re.findall(r"\d+|k\w+|[+*/()]", expression)
    if "".join(tokens) != re.sub(r"\s", "", expression):
        sys.exit(f"make_layout.py: cannot read {expression!r}")
    python = {"/": "//"}
    return eval(" ".join(str(names[t]) if t.startswith("k") else python.get(t, t) for t in tokens),
                {"__builtins__": {}})


for name, expression in re.findall(r"inline constexpr (?:int|std::size_t) (k\w+) = ([^;]+);", read("core/base/game_sizes.h")):
    names[name] = value(expression.split("//")[0])

layout_h = read("screen/game_layout.h")
for name, expression in re.findall(r"inline constexpr int (k\w+) = ([^;]+);", layout_h):
    names[name] = value(expression)
rects = {}
for name, fields in re.findall(r"inline constexpr QRect (k\w+)\{([^}]*)\};", layout_h):
    x, y, w, h = (value(f) for f in fields.split(","))
    rects[name[1:]] = {"x": x, "y": y, "width": w, "height": h}

fonts = {}
for name, pitch, size, bold in re.findall(
        r"QFont (\w+)Font\(\) \{ return GothicFont\(Pitch::(\w+), (\d+), (true|false)\); \}", read("screen/game_layout.cpp")):
    fonts[name] = {"pitch": pitch.lower(), "pixelSize": int(size), "bold": bold == "true"}

expected_fonts = set(re.findall(r"QFont (\w+)Font\(\);", layout_h))
if set(fonts) != expected_fonts or not rects:
    sys.exit(f"make_layout.py: the layout files changed shape: fonts {sorted(fonts)}, expected {sorted(expected_fonts)}")

# The save and load screen: its tiles' numbers, public in the header or the
# file's own constants.
slot_screen = {}
for name, expression in re.findall(r"constexpr int (k\w+) = ([^;]+);",
                                   read("screen/slot_screen.h") + read("screen/slot_screen.cpp")):
    slot_screen[name] = value(expression)
wanted = {"kColumns": "columns", "kPictureWidth": "pictureWidth", "kPictureHeight": "pictureHeight",
          "kTileWidth": "tileWidth", "kPadding": "padding"}
if not set(wanted) <= set(slot_screen):
    sys.exit(f"make_layout.py: the slot screen's files changed shape: found {sorted(slot_screen)}")

# The title of the game's boxes (the error box, the questions).
titles = re.findall(r'inline constexpr char16_t kGameTitle\[\] = u"([^"]+)";', read("screen/error_box.h"))
if len(titles) != 1:
    sys.exit("make_layout.py: screen/error_box.h changed shape: no kGameTitle")

layout = {
    "clientWidth": names["kClientWidth"],
    "clientHeight": names["kClientHeight"],
    "commandRowHeight": names["kCommandRowHeight"],
    "portraitCount": names["kPortraitCount"],
    "portraitWidth": names["kPortraitWidth"],
    "portraitHeight": names["kPortraitHeight"],
    "gameTitle": titles[0],
    "sceneWidth": names["kSceneWidth"],
    "sceneHeight": names["kSceneHeight"],
    "slotScreen": {key: slot_screen[name] for name, key in wanted.items()},
    "rects": rects,
    "fonts": fonts,
}
with open(OUTPUT, "w", encoding="utf-8") as f:
    f.write("// Written by web/make_layout.py from the window's layout files: do not edit.\n")
    f.write("export const layout = " + json.dumps(layout, indent=2, ensure_ascii=False) + ";\n")
