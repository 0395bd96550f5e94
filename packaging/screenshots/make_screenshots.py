#!/usr/bin/env python3
"""Takes the screenshots that the AppStream metadata names: the demo story
played by the real game in a headless Weston (the Wayland test's session and
input probe), cut to the game's window.

    python3 packaging/screenshots/make_screenshots.py [BUILD_DIR]

BUILD_DIR (default build/dev) must hold a built game and the tests' input
probe. Writes message.png (a message with the speaker's portrait) and
choice.png (the command list) beside this script; publish them at the
address ZANTERA_SCREENSHOT_URL names.
"""

import os
import struct
import subprocess
import sys
import time
import zlib

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.normpath(os.path.join(here, "..", ".."))
sys.path.insert(0, os.path.join(source, "tests", "wayland"))
from weston_session import Probe, Weston, read_bmp, wait_for  # noqa: E402

CLIENT_W, CLIENT_H = 632, 426


def write_png(path, image, left, top, width, height):
    rows = b"".join(b"\0" + bytes(image.rows[y][3 * left:3 * (left + width)]) for y in range(top, top + height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(source, "build", "dev"))
    exe = os.path.join(build, "screen", "zantera")
    demo = os.path.join(source, "examples", "demo")
    _, _, title = read_bmp(os.path.join(source, "resources", "title.bmp"))
    _, _, sheet = read_bmp(os.path.join(demo, "sheet.bmp"))
    probe = Probe(os.path.join(build, "tests", "qt-plugins"))
    with Weston(800, 600) as weston:
        env = weston.env(SDL_AUDIODRIVER="dummy", **probe.env())
        game = subprocess.Popen([exe], cwd=demo, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            probe.ask("platform", timeout=30)
            menu_h = int(probe.ask("window").split()[2]) - CLIENT_H
            pattern = b"".join(bytes(title(x, 300)) for x in range(200, 260))
            found = []
            if not wait_for(lambda: found.extend(weston.screenshot().find(pattern)) or found, 20, step=0.5):
                sys.exit("the title picture did not show")
            cx, cy = found[0][0] - 200, found[0][1] - 300

            def shows_cell(cell):
                shot = weston.screenshot()
                ox, oy = (cell % 3) * 440, (cell // 3) * 280
                return all(shot.pixel(cx + 8 + x, cy + 6 + y) == sheet(ox + x, oy + y)
                           for y in range(0, 250, 25) for x in range(0, 440, 20))

            probe.ask("menu ゲーム(&G)")
            time.sleep(1)
            probe.ask("item スタート(&S)")
            if not wait_for(lambda: shows_cell(0), 40, step=1):
                sys.exit("the first scene did not show")
            for _ in range(3):
                probe.ask(f"click 200 {menu_h + 100}")
                time.sleep(1)
            time.sleep(1)
            write_png(os.path.join(here, "message.png"), weston.screenshot(), cx, cy - menu_h, CLIENT_W,
                      CLIENT_H + menu_h)
            probe.ask(f"click 200 {menu_h + 100}")
            time.sleep(2)
            write_png(os.path.join(here, "choice.png"), weston.screenshot(), cx, cy - menu_h, CLIENT_W,
                      CLIENT_H + menu_h)
        finally:
            game.kill()
            game.wait()
            probe.close()
    print("wrote message.png and choice.png in " + here)


if __name__ == "__main__":
    main()
