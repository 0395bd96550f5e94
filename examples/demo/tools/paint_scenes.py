#!/usr/bin/env python3
"""Paints the demo's pictures: the sheet of nine scenes (sheet.bmp, 1320 x 840,
three rows of three 440 x 280 cells) and the background pictures (440 x 280).

    python3 examples/demo/tools/paint_scenes.py [--preview DIR]

Writes the BMP files into examples/demo/; with --preview also PNG copies
into DIR for a quick look.
"""

import math
import os
import sys

from canvas import Canvas, mix, save_bmp8, save_png_preview, seeded

W, H = 440, 280
HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)

DUSK = [(0.0, (38, 40, 92)), (0.45, (150, 84, 120)), (0.75, (240, 140, 90)), (1.0, (255, 200, 120))]
NIGHT = [(0.0, (6, 8, 28)), (0.6, (22, 30, 72)), (1.0, (48, 52, 96))]
DAWN = [(0.0, (70, 90, 160)), (0.4, (200, 150, 170)), (0.7, (255, 190, 120)), (1.0, (255, 236, 170))]

PAPER_RED = (214, 60, 44)
PAPER_GOLD = (240, 180, 70)
WOOD = (120, 76, 44)
DARK_WOOD = (70, 42, 26)
STONE = (128, 124, 118)
ROOF = (60, 62, 78)


# ---- things that appear in several scenes ------------------------------------

def house(c, x, base, w, h, wall, roof=ROOF, lit=False, rng=None):
    c.shade_rect(x, base - h, x + w, base, mix(wall, (255, 255, 255), 0.08), mix(wall, (0, 0, 0), 0.25))
    # A tiled roof with a slight overhang and a ridge.
    c.polygon([(x - 6, base - h), (x + w + 6, base - h), (x + w - 8, base - h - h * 0.45), (x + 8, base - h - h * 0.45)], roof)
    c.line(x + 8, base - h - h * 0.45, x + w - 8, base - h - h * 0.45, mix(roof, (0, 0, 0), 0.4), 2)
    for k in range(3):
        yy = base - h - h * 0.45 * (k + 1) / 4
        c.line(x - 4 + k * 3, yy, x + w + 4 - k * 3, yy, mix(roof, (255, 255, 255), 0.12), 1)
    # Windows with lattices, lit or dark.
    win = (255, 214, 120) if lit else mix(wall, (20, 20, 30), 0.6)
    nx = max(1, int(w // 34))
    for k in range(nx):
        wx = x + (w / nx) * (k + 0.5) - 8
        wy = base - h * 0.7
        c.rect(wx, wy, wx + 16, wy + 14, win)
        c.line(wx + 8, wy, wx + 8, wy + 14, DARK_WOOD, 1)
        c.line(wx, wy + 7, wx + 16, wy + 7, DARK_WOOD, 1)
        if lit:
            c.glow(wx + 8, wy + 7, 22, (90, 60, 10), 0.6)
    # A door.
    c.rect(x + w / 2 - 7, base - 22, x + w / 2 + 7, base, mix(wall, (0, 0, 0), 0.55))


def tree(c, x, base, size, leaf=(52, 96, 52), rng=None):
    c.polygon([(x - size * 0.08, base), (x + size * 0.08, base), (x + size * 0.05, base - size * 0.7), (x - size * 0.05, base - size * 0.7)], DARK_WOOD)
    for dx, dy, r, shade in ((0, -0.9, 0.45, 0.0), (-0.35, -0.7, 0.35, -0.1), (0.35, -0.72, 0.36, 0.08), (0.0, -1.2, 0.32, 0.12)):
        col = mix(leaf, (255, 255, 200) if shade > 0 else (0, 0, 0), abs(shade))
        c.ellipse(x + dx * size, base + dy * size, r * size, r * size * 0.85, col)
    if rng:
        for _ in range(int(size * 2)):
            ang = rng.random() * math.tau
            rad = rng.random() * size * 0.5
            c.blend(int(x + math.cos(ang) * rad), int(base - size * 0.95 + math.sin(ang) * rad * 0.8), mix(leaf, (200, 230, 150), 0.4), 0.8)


def lantern(c, x, y, size, lit, paper=PAPER_RED):
    """A round paper lantern hanging from (x, y - size)."""
    c.line(x, y - size * 1.6, x, y - size * 0.9, DARK_WOOD, 1)
    if lit:
        c.glow(x, y, size * 4.5, (120, 70, 10), 0.9)
        body = mix(paper, (255, 230, 150), 0.45)
    else:
        body = mix(paper, (60, 40, 40), 0.35)
    c.ellipse(x, y, size * 0.75, size, body)
    for k in (-0.5, 0, 0.5):
        c.line(x - size * 0.72 * math.sqrt(1 - k * k), y + k * size, x + size * 0.72 * math.sqrt(1 - k * k), y + k * size,
               mix(body, (0, 0, 0), 0.3), 1)
    c.rect(x - size * 0.35, y - size * 1.05, x + size * 0.35, y - size * 0.85, (30, 24, 20))
    c.rect(x - size * 0.35, y + size * 0.85, x + size * 0.35, y + size * 1.05, (30, 24, 20))


def moon(c, cx, cy, r, crescent=False):
    c.glow(cx, cy, r * 4, (40, 40, 60), 0.8)
    # A crescent is the disc less a second, offset disc: the sky stays.
    sx, sy, sr = cx + r * 0.45, cy - r * 0.2, r * 0.9
    for y in range(int(cy - r), int(cy + r) + 2):
        for x in range(int(cx - r), int(cx + r) + 2):
            inside = math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r
            shadow = crescent and math.hypot(x + 0.5 - sx, y + 0.5 - sy) <= sr
            if inside and not shadow:
                c.blend(x, y, (250, 244, 210))


def cobbles(c, y0, y1, base, rng):
    c.shade_rect(0, y0, W, y1, mix(base, (255, 255, 255), 0.1), mix(base, (0, 0, 0), 0.3))
    for row in range(int((y1 - y0) / 8) + 1):
        yy = y0 + row * 8 + row * row * 0.3
        if yy > y1:
            break
        c.line(0, yy, W, yy, mix(base, (0, 0, 0), 0.35), 1)
        off = (row % 2) * 10
        for xx in range(-20 + off, W, 20 + row):
            c.line(xx, yy, xx + 2, yy + 8, mix(base, (0, 0, 0), 0.3), 1)
    c.texture(0, y0, W, y1, rng, 14)


def gear(c, cx, cy, r, teeth, colour, angle=0.0):
    pts = []
    for k in range(teeth * 4):
        a = angle + k * math.tau / (teeth * 4)
        rr = r if (k % 4) in (1, 2) else r * 0.84
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    c.polygon(pts, colour)
    c.ring(cx, cy, r * 0.72, r * 0.62, mix(colour, (0, 0, 0), 0.35))
    for k in range(5):
        a = angle + k * math.tau / 5
        c.line(cx, cy, cx + math.cos(a) * r * 0.64, cy + math.sin(a) * r * 0.64, mix(colour, (0, 0, 0), 0.3), 3)
    c.ellipse(cx, cy, r * 0.18, r * 0.18, mix(colour, (255, 255, 255), 0.3))
    c.ellipse(cx - r * 0.05, cy - r * 0.05, r * 0.06, r * 0.06, (255, 250, 220))


def bell(c, cx, top, size, colour):
    body = []
    for k in range(21):
        t = k / 20
        half = size * (0.28 + 0.22 * t * t + 0.08 * t)
        body.append((cx - half, top + t * size * 1.1))
    for k in range(20, -1, -1):
        t = k / 20
        half = size * (0.28 + 0.22 * t * t + 0.08 * t)
        body.append((cx + half, top + t * size * 1.1))
    c.polygon(body, colour)
    c.ellipse(cx, top, size * 0.28, size * 0.12, mix(colour, (0, 0, 0), 0.3))
    c.rect(cx - size * 0.08, top - size * 0.22, cx + size * 0.08, top, DARK_WOOD)
    c.ellipse(cx, top + size * 1.1, size * 0.58, size * 0.1, mix(colour, (0, 0, 0), 0.45))
    c.polygon([(cx - size * 0.14, top + size * 0.2), (cx - size * 0.06, top + size * 0.2), (cx - size * 0.2, top + size),
               (cx - size * 0.32, top + size)], mix(colour, (255, 255, 230), 0.35), 0.7)


def cat(c, x, base, s, colour=(24, 22, 28)):
    c.ellipse(x, base - s * 0.45, s * 0.42, s * 0.45, colour)                    # body
    c.ellipse(x + s * 0.05, base - s * 1.05, s * 0.3, s * 0.27, colour)          # head
    c.polygon([(x - s * 0.2, base - s * 1.18), (x - s * 0.1, base - s * 1.5), (x - s * 0.0, base - s * 1.22)], colour)
    c.polygon([(x + s * 0.1, base - s * 1.22), (x + s * 0.22, base - s * 1.5), (x + s * 0.3, base - s * 1.15)], colour)
    for k in range(30):
        t = k / 29
        c.ellipse(x + s * 0.4 + t * s * 0.5, base - s * 0.1 - math.sin(t * 2.6) * s * 0.6, s * 0.07, s * 0.07, colour)
    c.ellipse(x - s * 0.06, base - s * 1.08, s * 0.06, s * 0.04, (230, 210, 60))
    c.ellipse(x + s * 0.16, base - s * 1.08, s * 0.06, s * 0.04, (230, 210, 60))


def barrel(c, x, base, w, h):
    c.shade_rect(x, base - h, x + w, base, (150, 96, 56), (90, 56, 32))
    c.ellipse(x + w / 2, base - h, w / 2, 6, (110, 70, 40))
    for k in (0.2, 0.8):
        c.rect(x, base - h * k - 2, x + w, base - h * k + 2, (60, 56, 54))
    for k in range(1, 5):
        c.line(x + w * k / 5, base - h + 4, x + w * k / 5, base, (90, 56, 32), 1)


def rope_coil(c, x, y, r):
    for k in range(4):
        c.ring(x, y - k * 3, r - k * 1.5, r - k * 1.5 - 3, (196, 168, 110))
        c.ring(x, y - k * 3, r - k * 1.5 - 3, r - k * 1.5 - 4, (120, 96, 60))


def mountains(c, base, colour, rng, peaks=6, height=60):
    pts = [(0, base)]
    for k in range(peaks + 1):
        pts.append((k * W / peaks, base - height * (0.4 + 0.6 * rng.random())))
    pts.append((W, base))
    c.polygon(pts, colour)


# ---- the nine scenes of the sheet -------------------------------------------

def scene_gate(c):
    rng = seeded("gate")
    c.gradient(0, 0, W, 200, DUSK)
    c.glow(330, 190, 160, (120, 60, 10), 0.6)
    mountains(c, 190, (92, 70, 110), rng, 7, 70)
    mountains(c, 200, (70, 52, 84), rng, 5, 40)
    c.shade_rect(0, 200, W, H, (110, 96, 80), (60, 50, 44))
    c.texture(0, 200, W, H, rng, 12)
    c.polygon([(190, 200), (250, 200), (330, H), (110, H)], (150, 126, 96))
    c.texture(110, 200, 330, H, rng, 10)
    # The stone wall and the wooden gate with a tiled roof.
    c.shade_rect(0, 160, 160, 205, (140, 134, 126), (96, 90, 86))
    c.shade_rect(280, 160, W, 205, (140, 134, 126), (96, 90, 86))
    for yy in range(165, 205, 10):
        c.line(0, yy, 160, yy, (80, 76, 72), 1)
        c.line(280, yy, W, yy, (80, 76, 72), 1)
    c.rect(160, 90, 176, 210, DARK_WOOD)
    c.rect(264, 90, 280, 210, DARK_WOOD)
    c.rect(150, 100, 290, 112, WOOD)
    c.polygon([(130, 92), (310, 92), (290, 62), (150, 62)], ROOF)
    c.line(150, 62, 290, 62, (30, 30, 40), 3)
    lantern(c, 186, 132, 10, False)
    lantern(c, 254, 132, 10, False)
    tree(c, 60, 205, 70, (48, 70, 52), rng)
    tree(c, 395, 205, 60, (44, 66, 50), rng)
    for k in range(5):
        c.ellipse(40 + k * 90, 40 + (k % 2) * 18, 40, 8, (250, 190, 170), 0.35)


def scene_market(c):
    rng = seeded("market")
    c.gradient(0, 0, W, 150, DUSK)
    cobbles(c, 200, H, (120, 104, 90), rng)
    colours = [(196, 168, 130), (170, 140, 112), (210, 190, 150), (150, 126, 104)]
    for k, x in enumerate(range(-20, W, 88)):
        house(c, x, 205, 80, 70 + (k * 23) % 40, colours[k % 4], lit=False, rng=rng)
    # Stalls with striped awnings.
    for k, x in enumerate((20, 160, 300)):
        c.rect(x, 190, x + 110, 232, (110, 70, 40))
        for s in range(6):
            col = (220, 60, 50) if (s + k) % 2 == 0 else (246, 236, 220)
            c.polygon([(x - 6 + s * 20, 170), (x + 14 + s * 20, 170), (x + 14 + s * 20, 190), (x - 6 + s * 20, 190)], col)
        for f in range(5):
            fruit = [(240, 150, 40), (200, 40, 40), (120, 170, 60)][(f + k) % 3]
            c.ellipse(x + 14 + f * 20, 196, 8, 6, fruit)
    # A string of unlit lanterns across the street.
    for k in range(9):
        x = 20 + k * 50
        y = 60 + 14 * math.sin(k / 8 * math.pi)
        lantern(c, x, y + 14, 7, False, PAPER_GOLD if k % 2 else PAPER_RED)
    c.line(0, 52, W, 52, (40, 30, 30), 1)


def scene_shop(c):
    rng = seeded("shop")
    c.shade_rect(0, 0, W, 210, (110, 70, 40), (74, 46, 28))
    for x in range(0, W, 22):
        c.line(x, 0, x, 210, (64, 38, 22), 1)
    c.texture(0, 0, W, 210, rng, 16)
    c.shade_rect(0, 210, W, H, (92, 60, 36), (52, 34, 22))
    for k, yy in enumerate((60, 130)):
        c.rect(20, yy, 300, yy + 8, (150, 100, 60))
        for j in range(7):
            paper = [PAPER_RED, PAPER_GOLD, (90, 140, 200), (230, 230, 210)][(j + k) % 4]
            lantern(c, 45 + j * 38, yy - 14, 11, False, paper)
    # The workbench, a candle and a lantern being mended.
    c.rect(300, 180, 430, 196, (160, 110, 64))
    c.rect(310, 196, 322, 250, (100, 64, 38))
    c.rect(410, 196, 422, 250, (100, 64, 38))
    c.glow(360, 150, 150, (110, 70, 20), 0.9)
    c.rect(356, 158, 364, 180, (240, 230, 200))
    c.ellipse(360, 152, 3, 6, (255, 220, 90))
    lantern(c, 400, 160, 14, True)
    c.line(320, 176, 340, 168, (200, 200, 200), 2)
    c.texture(0, 210, W, H, rng, 10)


def scene_well(c):
    rng = seeded("well")
    c.gradient(0, 0, W, 170, DUSK)
    for k, x in enumerate((-10, 80, 250, 350)):
        house(c, x, 170, 86, 60 + k * 9, [(200, 180, 150), (170, 150, 130)][k % 2])
    cobbles(c, 170, H, (130, 116, 100), rng)
    tree(c, 380, 220, 90, (50, 90, 56), rng)
    # The well: stone ring, dark mouth, a wooden frame with a roof and bucket.
    c.shade_rect(160, 170, 280, 236, (150, 146, 140), (96, 92, 88))
    for yy in range(178, 236, 12):
        for xx in range(160 + (yy // 12 % 2) * 12, 280, 24):
            c.rect(xx, yy, xx + 1, yy + 12, (80, 76, 72))
        c.line(160, yy, 280, yy, (80, 76, 72), 1)
    c.ellipse(220, 236, 60, 10, (96, 92, 88))
    c.ellipse(220, 170, 60, 14, (160, 156, 150))
    c.ellipse(220, 170, 50, 10, (14, 14, 22))
    c.rect(168, 100, 176, 172, WOOD)
    c.rect(264, 100, 272, 172, WOOD)
    c.polygon([(150, 106), (290, 106), (260, 80), (180, 80)], ROOF)
    c.rect(176, 118, 264, 122, (150, 110, 70))
    c.line(220, 122, 220, 146, (196, 168, 110), 2)
    c.shade_rect(210, 146, 230, 162, (140, 96, 56), (100, 66, 40))


def scene_alley(c):
    rng = seeded("alley")
    sky = (12, 16, 44)
    c.gradient(0, 0, W, H, [(0.0, sky), (1.0, (40, 36, 60))])
    c.stars(150, 0, 290, 90, rng, 30)
    moon(c, 245, 40, 14, True)
    # Walls closing in from both sides.
    c.polygon([(0, 0), (150, 0), (170, 230), (0, H)], (74, 64, 70))
    c.polygon([(W, 0), (290, 0), (270, 230), (W, H)], (66, 58, 66))
    for yy in range(10, 260, 18):
        c.line(0, yy + yy * 0.12, 150 + yy * 0.08, yy, (54, 46, 52), 1)
        c.line(W, yy + yy * 0.12, 290 - yy * 0.08, yy, (48, 42, 50), 1)
    c.texture(0, 0, W, H, rng, 10)
    c.polygon([(170, 230), (270, 230), (W, H), (0, H)], (58, 52, 56))
    c.rect(40, 60, 70, 100, (255, 210, 120))
    c.glow(55, 80, 60, (80, 50, 10), 0.6)
    barrel(c, 200, 250, 50, 60)
    barrel(c, 255, 262, 44, 52)
    rope_coil(c, 277, 208, 20)
    cat(c, 222, 190, 34)


def scene_well_down(c):
    rng = seeded("down")
    c.rect(0, 0, W, H, (20, 18, 24))
    for k in range(14):
        r = 300 - k * 20
        shade = 110 - k * 7
        c.ellipse(220, 140, r, r * 0.7, (shade, shade - 4, shade - 8))
        c.ring(220, 140, r, r - 2, (shade - 30, shade - 34, shade - 38))
    c.texture(0, 0, W, H, rng, 18)
    c.ellipse(220, 140, 30, 21, (10, 24, 40))
    c.ellipse(214, 136, 10, 4, (60, 90, 120), 0.7)
    # The glint of something small and metal at the bottom.
    c.glow(228, 146, 26, (150, 130, 60), 1.0)
    c.line(228, 136, 228, 156, (255, 250, 210), 1)
    c.line(218, 146, 238, 146, (255, 250, 210), 1)


def scene_tower(c):
    rng = seeded("tower")
    c.gradient(0, 0, W, H, NIGHT)
    c.stars(0, 0, W, 180, rng, 140)
    moon(c, 360, 50, 18, False)
    c.rect(180, 60, 260, 240, (44, 40, 56))
    c.polygon([(170, 62), (270, 62), (220, 10)], (30, 28, 40))
    c.ellipse(220, 100, 26, 26, (236, 226, 190))
    c.glow(220, 100, 60, (60, 50, 20), 0.6)
    c.ring(220, 100, 26, 23, (60, 50, 40))
    c.line(220, 100, 220, 82, (30, 26, 24), 2)
    c.line(220, 100, 232, 108, (30, 26, 24), 2)
    c.rect(206, 190, 234, 240, (24, 20, 30))
    for k, x in enumerate((-10, 70, 270, 350)):
        house(c, x, 250, 86, 50 + (k % 2) * 16, (52, 48, 66), (30, 30, 40), lit=k % 2 == 1)
    c.rect(0, 250, W, H, (30, 28, 36))


def scene_gears(c):
    rng = seeded("gears")
    c.shade_rect(0, 0, W, H, (60, 44, 34), (24, 18, 16))
    c.polygon([(300, 0), (360, 0), (260, H), (170, H)], (120, 110, 90), 0.25)
    gear(c, 130, 120, 80, 14, (150, 116, 62), 0.1)
    gear(c, 262, 80, 52, 10, (170, 140, 80), 0.3)
    gear(c, 300, 200, 64, 12, (130, 100, 56), 0.0)
    gear(c, 60, 240, 40, 8, (160, 126, 70), 0.2)
    c.rect(0, 30, W, 40, (70, 46, 30))
    c.rect(390, 0, 404, H, (70, 46, 30))
    c.texture(0, 0, W, H, rng, 10)


def scene_festival(c):
    rng = seeded("festival")
    c.gradient(0, 0, W, 190, DAWN)
    c.glow(220, 190, 200, (140, 90, 20), 0.7)
    c.ellipse(220, 196, 34, 34, (255, 236, 180))
    c.rect(196, 60, 244, 190, (90, 70, 80))
    c.polygon([(190, 62), (250, 62), (220, 26)], (70, 56, 66))
    c.ellipse(220, 90, 14, 14, (240, 226, 190))
    for k, x in enumerate((-20, 60, 270, 350)):
        house(c, x, 200, 86, 56 + (k % 3) * 10, [(160, 120, 110), (140, 110, 100)][k % 2], (70, 60, 70), lit=True)
    c.shade_rect(0, 200, W, H, (110, 80, 70), (60, 44, 44))
    c.texture(0, 200, W, H, rng, 10)
    for row, base in enumerate((40, 120)):
        c.line(0, base - 8, W, base - 8, (40, 30, 30), 1)
        for k in range(11):
            x = 10 + k * 42 + row * 20
            lantern(c, x, base + 10 * math.sin(k / 10 * math.pi), 8, True, PAPER_RED if (k + row) % 2 else PAPER_GOLD)


SHEET = [scene_gate, scene_market, scene_shop,
         scene_well, scene_alley, scene_well_down,
         scene_tower, scene_gears, scene_festival]


# ---- background pictures -------------------------------------------------------

def bg_night(c):
    rng = seeded("night")
    c.gradient(0, 0, W, H, NIGHT)
    c.stars(0, 0, W, 160, rng, 160)
    moon(c, 80, 50, 16, True)
    c.rect(300, 40, 340, 170, (30, 28, 44))
    c.polygon([(294, 42), (346, 42), (320, 12)], (24, 22, 36))
    c.ellipse(320, 70, 12, 12, (150, 146, 130))
    for k, x in enumerate(range(-30, W, 92)):
        house(c, x, 200, 84, 60 + (k * 17) % 30, (60, 56, 76), (34, 34, 46), lit=(k % 3 == 0))
    cobbles(c, 200, H, (60, 56, 66), rng)
    for k in range(6):
        lantern(c, 30 + k * 80, 110, 8, False)
    c.line(0, 94, W, 94, (20, 18, 24), 1)


def bg_bells(c):
    rng = seeded("bells")
    c.shade_rect(0, 0, W, H, (70, 56, 48), (34, 26, 24))
    for x in (40, 170, 300):
        c.ellipse(x + 50, 80, 44, 44, (20, 26, 60))
        c.rect(x + 6, 80, x + 94, 200, (20, 26, 60))
        c.stars(x + 8, 40, x + 92, 190, rng, 12)
    c.texture(0, 0, W, H, rng, 12)
    c.rect(0, 40, W, 56, (100, 66, 40))
    c.line(0, 56, W, 56, (50, 32, 20), 2)
    bell(c, 90, 70, 54, (150, 116, 60))     # the big bell
    bell(c, 230, 70, 40, (170, 136, 72))    # the middle bell
    bell(c, 350, 70, 28, (190, 156, 86))    # the small bell
    c.shade_rect(0, 230, W, H, (80, 56, 40), (40, 28, 22))
    for x in range(0, W, 30):
        c.line(x, 230, x - 20, H, (50, 34, 26), 1)


BACKGROUNDS = {"night.bmp": bg_night, "bells.bmp": bg_bells}


def main():
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    sheet = Canvas(3 * W, 3 * H)
    for n, paint in enumerate(SHEET):
        cell = Canvas(W, H)
        paint(cell)
        sheet.paste(cell, (n % 3) * W, (n // 3) * H)
    save_bmp8(sheet, os.path.join(DEMO, "sheet.bmp"))
    if preview:
        save_png_preview(sheet, os.path.join(preview, "sheet.png"))
    for name, paint in BACKGROUNDS.items():
        c = Canvas(W, H)
        paint(c)
        save_bmp8(c, os.path.join(DEMO, name))
        if preview:
            save_png_preview(c, os.path.join(preview, name.replace(".bmp", ".png")))


if __name__ == "__main__":
    main()
