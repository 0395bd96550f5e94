"""A tiny painter for the demo's scenes: an RGB canvas with gradients,
shapes and glows, saved as an 8-bit palette BMP with ordered dithering.

Python standard library only, so anyone can repaint the pictures with
nothing but python3.
"""

import math
import random
import struct
import zlib


def mix(a, b, t):
    """Blend colour a towards b by t (0..1)."""
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


class Canvas:
    def __init__(self, width, height, colour=(0, 0, 0)):
        self.w = width
        self.h = height
        self.r = [float(colour[0])] * (width * height)
        self.g = [float(colour[1])] * (width * height)
        self.b = [float(colour[2])] * (width * height)

    # ---- single pixels -------------------------------------------------
    def blend(self, x, y, colour, alpha=1.0):
        if 0 <= x < self.w and 0 <= y < self.h and alpha > 0:
            i = y * self.w + x
            if alpha >= 1:
                self.r[i], self.g[i], self.b[i] = colour
            else:
                self.r[i] += (colour[0] - self.r[i]) * alpha
                self.g[i] += (colour[1] - self.g[i]) * alpha
                self.b[i] += (colour[2] - self.b[i]) * alpha

    def add(self, x, y, colour, amount):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = y * self.w + x
            self.r[i] += colour[0] * amount
            self.g[i] += colour[1] * amount
            self.b[i] += colour[2] * amount

    # ---- areas -----------------------------------------------------------
    def gradient(self, x0, y0, x1, y1, stops):
        """Vertical gradient through [(t, colour), ...] with t from 0 to 1."""
        height = max(1, y1 - y0 - 1)
        for y in range(max(0, y0), min(self.h, y1)):
            t = (y - y0) / height
            for k in range(len(stops) - 1):
                if stops[k][0] <= t <= stops[k + 1][0]:
                    span = stops[k + 1][0] - stops[k][0] or 1
                    c = mix(stops[k][1], stops[k + 1][1], (t - stops[k][0]) / span)
                    break
            else:
                c = stops[-1][1]
            for x in range(max(0, x0), min(self.w, x1)):
                i = y * self.w + x
                self.r[i], self.g[i], self.b[i] = c

    def rect(self, x0, y0, x1, y1, colour, alpha=1.0):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.blend(x, y, colour, alpha)

    def shade_rect(self, x0, y0, x1, y1, top, bottom, alpha=1.0):
        height = max(1, y1 - y0 - 1)
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            c = mix(top, bottom, (y - y0) / height)
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.blend(x, y, c, alpha)

    def polygon(self, points, colour, alpha=1.0):
        ys = [p[1] for p in points]
        n = len(points)
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for k in range(n):
                (xa, ya), (xb, yb) = points[k], points[(k + 1) % n]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(max(0, int(round(xs[k]))), min(self.w, int(round(xs[k + 1])))):
                    self.blend(x, y, colour, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=1.0):
        for y in range(max(0, int(cy - ry)), min(self.h, int(cy + ry) + 1)):
            dy = (y + 0.5 - cy) / ry
            if abs(dy) > 1:
                continue
            half = rx * math.sqrt(1 - dy * dy)
            for x in range(max(0, int(round(cx - half))), min(self.w, int(round(cx + half)))):
                self.blend(x, y, colour, alpha)

    def ring(self, cx, cy, r_outer, r_inner, colour, alpha=1.0):
        for y in range(max(0, int(cy - r_outer)), min(self.h, int(cy + r_outer) + 1)):
            for x in range(max(0, int(cx - r_outer)), min(self.w, int(cx + r_outer) + 1)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r_inner <= d <= r_outer:
                    self.blend(x, y, colour, alpha)

    def glow(self, cx, cy, radius, colour, strength=1.0):
        """Light added around a point, fading with distance."""
        for y in range(max(0, int(cy - radius)), min(self.h, int(cy + radius) + 1)):
            for x in range(max(0, int(cx - radius)), min(self.w, int(cx + radius) + 1)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                if d < 1:
                    self.add(x, y, colour, strength * (1 - d) ** 2)

    def line(self, x0, y0, x1, y1, colour, width=1.0, alpha=1.0):
        length = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
        r = width / 2
        for k in range(length + 1):
            t = k / length
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            if width <= 1.5:
                self.blend(int(x), int(y), colour, alpha)
            else:
                for yy in range(int(y - r), int(y + r) + 1):
                    for xx in range(int(x - r), int(x + r) + 1):
                        if (xx - x) ** 2 + (yy - y) ** 2 <= r * r:
                            self.blend(xx, yy, colour, alpha)

    def texture(self, x0, y0, x1, y1, rng, amount):
        """Grain: every pixel lightened or darkened a little."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                v = (rng.random() - 0.5) * amount
                i = y * self.w + x
                self.r[i] += v
                self.g[i] += v
                self.b[i] += v

    def stars(self, x0, y0, x1, y1, rng, count, colour=(255, 255, 230)):
        for _ in range(count):
            x = rng.randrange(x0, x1)
            y = rng.randrange(y0, y1)
            bright = rng.random()
            self.blend(x, y, colour, 0.4 + 0.6 * bright)
            if bright > 0.85:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    self.blend(x + dx, y + dy, colour, 0.35)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                j = y * other.w + x
                i = (oy + y) * self.w + ox + x
                self.r[i], self.g[i], self.b[i] = other.r[j], other.g[j], other.b[j]

    # ---- output --------------------------------------------------------
    def pixels(self):
        """Rows of clamped (r, g, b) integers, top row first."""
        for y in range(self.h):
            row = []
            for x in range(self.w):
                i = y * self.w + x
                row.append((min(255, max(0, int(self.r[i]))),
                            min(255, max(0, int(self.g[i]))),
                            min(255, max(0, int(self.b[i])))))
            yield row


# A fixed palette: a 6 x 7 x 6 colour cube (252 colours; green gets one step
# more, the eye tells it best) and four warm greys. Ordered dithering over it
# keeps gradients smooth in 8 bits a pixel.
LEVELS_R = [0, 51, 102, 153, 204, 255]
LEVELS_G = [0, 42, 85, 128, 170, 212, 255]
LEVELS_B = [0, 51, 102, 153, 204, 255]
PALETTE = [(r, g, b) for r in LEVELS_R for g in LEVELS_G for b in LEVELS_B]
PALETTE += [(32, 28, 24), (96, 88, 80), (160, 150, 140), (224, 216, 206)]

BAYER = [
    [0, 48, 12, 60, 3, 51, 15, 63],
    [32, 16, 44, 28, 35, 19, 47, 31],
    [8, 56, 4, 52, 11, 59, 7, 55],
    [40, 24, 36, 20, 43, 27, 39, 23],
    [2, 50, 14, 62, 1, 49, 13, 61],
    [34, 18, 46, 30, 33, 17, 45, 29],
    [10, 58, 6, 54, 9, 57, 5, 53],
    [42, 26, 38, 22, 41, 25, 37, 21],
]


def _dither_level(value, levels, threshold):
    # Index of the level just below value, then step up when the fraction
    # beats the threshold.
    for k in range(len(levels) - 1):
        if value <= levels[k + 1]:
            lo, hi = levels[k], levels[k + 1]
            return k + (1 if (value - lo) / (hi - lo) > threshold else 0)
    return len(levels) - 1


def indexed(canvas):
    out = []
    nr, ng, nb = len(LEVELS_R), len(LEVELS_G), len(LEVELS_B)
    for y, row in enumerate(canvas.pixels()):
        line = bytearray()
        brow = BAYER[y % 8]
        for x, (r, g, b) in enumerate(row):
            t = (brow[x % 8] + 0.5) / 64
            ir = _dither_level(r, LEVELS_R, t)
            ig = _dither_level(g, LEVELS_G, t)
            ib = _dither_level(b, LEVELS_B, t)
            line.append((ir * ng + ig) * nb + ib)
        out.append(bytes(line))
    assert nr * ng * nb + 4 == len(PALETTE) <= 256
    return out


def save_bmp8(canvas, path):
    """An uncompressed 8-bit BMP (BITMAPINFOHEADER, 256-colour table)."""
    rows = indexed(canvas)
    stride = (canvas.w + 3) & ~3
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    palette += b"\0\0\0\0" * (256 - len(PALETTE))
    image = b"".join(row + b"\0" * (stride - canvas.w) for row in reversed(rows))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 8, 0, len(image), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + image)


def save_png_preview(canvas, path):
    """A 24-bit PNG of what the BMP will show, for looking at the pictures."""
    rows = indexed(canvas)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for index in row:
            raw.extend(PALETTE[index])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def seeded(name):
    """A random source that gives the same picture on every run."""
    return random.Random(zlib.crc32(name.encode()))
