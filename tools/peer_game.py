"""A 640 x 480 test game for Debian's onscripter, the engine the window's
first paint is timed against: a script that shows one picture and waits for
a click, and the picture, drawn here.

    tools/peer_game.py FOLDER      # writes 0.txt, title.bmp and default.ttf

The picture is twelve flat tiles of different colours, so the pixels read
back from the X server match exactly wherever they are sampled. The engine
will not start without a TrueType font named default.ttf in the game's
folder; a link to the system's IPA Gothic face (the game's own Japanese
face) stands in, and the script shows no text.
"""

import os
import struct
import sys

WIDTH, HEIGHT = 640, 480
COLUMNS, ROWS = 4, 3
FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
# Where the timer samples the window: one point in three different tiles.
SAMPLES = [(100, 100), (316, 213), (520, 380)]

SCRIPT = ["*define", "game", "*start", 'bg "title.bmp",1', "click", "end"]


def colour(x, y):
    """The tile colour at (x, y), as (r, g, b)."""
    column, row = x * COLUMNS // WIDTH, y * ROWS // HEIGHT
    return (60 + 60 * column, 40 + 80 * row, 200 - 40 * column)


def bitmap():
    """The picture as a bottom-up 24-bit BMP file."""
    rows = []
    for y in reversed(range(HEIGHT)):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = colour(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row))  # 640 * 3 is a multiple of 4: no padding
    pixels = b"".join(rows)
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def write(folder):
    """Writes the game into folder; returns the sample points and the colours
    the window shows there once the picture is up."""
    with open(os.path.join(folder, "0.txt"), "wb") as f:
        f.write("\r\n".join(SCRIPT + [""]).encode("ascii"))
    with open(os.path.join(folder, "title.bmp"), "wb") as f:
        f.write(bitmap())
    font = os.path.join(folder, "default.ttf")
    if not os.path.lexists(font):
        os.symlink(FONT, font)
    return SAMPLES, [colour(x, y) for x, y in SAMPLES]


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    write(sys.argv[1])
