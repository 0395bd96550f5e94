#!/usr/bin/env python3
"""The real zantera in a real X server: a small story is played with real
input events (the menu's Start by keyboard, a click through a message, a
click on a command), then a screenshot is compared, pixel for pixel, with
what the story drew: the scene picture, the portrait and the message.
Last, Exit from the menu, answered with Return, ends the program with 0.

usage: window_e2e.py ZANTERA_EXECUTABLE PORTRAITS_BMP
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import Failure, check, run_main  # noqa: E402
from xsession import Xvfb, read_bmp16, wait_for, write_bmp24  # noqa: E402

CLIENT_W, CLIENT_H = 632, 426
PORTRAIT = 5


def first_scene(x, y):
    return (200, 40, 40) if x < 220 else (40, 40, 200)


def second_scene(x, y):
    return (x % 256, y % 256, 77 + (x // 256) * 60)


STORY = [
    "@BGS first.bmp",
    "@STE",
    "@TXT 0000002",
    "はじめまして。",
    "@END",
    "@CMD どうする？",
    "見る,LOOK",
    "帰る,BACK",
    "@END",
    "@TAG end",
    "@JMP end",
    "@SUB LOOK",
    "@BGS second.bmp",
    f"@TXT {PORTRAIT:07d}",
    "見た。",
    "@END",
    "@ESB",
    "@SUB BACK",
    "@ESB",
]


def main():
    exe, portraits_bmp = os.path.abspath(sys.argv[1]), sys.argv[2]
    _, _, portrait_pixel = read_bmp16(portraits_bmp)
    game = tempfile.mkdtemp(prefix="zantera-e2e-")
    write_bmp24(os.path.join(game, "first.bmp"), 440, 280, first_scene)
    write_bmp24(os.path.join(game, "second.bmp"), 440, 280, second_scene)
    with open(os.path.join(game, "Sinario00.txt"), "wb") as f:
        f.write("\r\n".join(STORY + [""]).encode("cp932"))

    with Xvfb() as x:
        log_path = os.path.join(game, "zantera.log")
        with open(log_path, "wb") as log:
            # The player's settings of its own, with no remembered place (but
            # not a first start, whose hint over the title the picture
            # comparison would meet).
            os.makedirs(os.path.join(game, "config", "zantera"))
            with open(os.path.join(game, "config", "zantera", "zantera.ini"), "w") as settings:
                settings.write("[window]\nscale=1\n")
            env = x.env(XDG_CONFIG_HOME=os.path.join(game, "config"))
            game_process = subprocess.Popen([exe], cwd=game, env=env, stdout=log, stderr=subprocess.STDOUT)
            try:
                run(x, game_process, portrait_pixel)
            finally:
                if game_process.poll() is None:
                    game_process.kill()
                game_process.wait(timeout=10)
                with open(log_path, "rb") as said:
                    output = said.read().decode(errors="replace")
                if output.strip():
                    print("zantera said:\n" + output)
    shutil.rmtree(game, ignore_errors=True)
    print("window e2e: passed")


def run(x, game_process, portrait_pixel):
    window = x.xdotool("search", "--sync", "--onlyvisible", "--pid", game_process.pid).split()[0]
    geometry = x.xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in geometry.split())
    wx, wy, ww, wh = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    centred = ((x.size[0] - ww) // 2, (x.size[1] - wh) // 2)
    check((wx, wy) == centred, f"window at {wx},{wy}, not centred at {centred[0]},{centred[1]} with no place remembered")
    check(ww == CLIENT_W and wh > CLIENT_H, f"window {ww}x{wh}")
    cx, cy = wx, wy + (wh - CLIENT_H)  # the client area lies below the menu bar

    def client(shot, px, py):
        return shot.pixel(cx + px, cy + py)

    # The title picture is up once the client area is no longer all black.
    check(wait_for(lambda: client(x.screenshot(), 316, 213) != (0, 0, 0), 10), "no title picture")

    # Start, by the menu's access keys, as a player would type them.
    x.xdotool("windowfocus", "--sync", window)
    x.xdotool("key", "--delay", "150", "alt+g", "s")
    check(wait_for(lambda: client(x.screenshot(), 50, 50) == first_scene(42, 44), 10),
          "Start did not show the first scene")

    # A click on the scene ends the message's click wait; the command list
    # comes up with its title.
    x.xdotool("mousemove", "--sync", cx + 200, cy + 100)
    x.xdotool("click", "1")
    navy = (0, 0, 128)

    def title_shown():
        shot = x.screenshot()
        return any(client(shot, px, py) == navy for px in range(470, 610, 2) for py in range(12, 30))
    check(wait_for(title_shown, 10), "the command list's title did not appear")

    # The first row of the list: 456 + frame, 40 + frame + half a 19-pixel row.
    x.xdotool("mousemove", "--sync", cx + 500, cy + 51)
    x.xdotool("click", "1")
    check(wait_for(lambda: client(x.screenshot(), 100, 100) == second_scene(92, 94), 10),
          "the pick did not run its sub")
    time.sleep(0.5)
    shot = x.screenshot()

    # The picture area, above the portrait and the message: every pixel.
    bad = [(px, py) for py in range(0, 250, 3) for px in range(0, 440)
           if client(shot, 8 + px, 6 + py) != second_scene(px, py)]
    check(not bad, f"{len(bad)} picture pixels differ, first at {bad[:3]}")

    # The portrait area: portrait 5 of the built-in strip, every pixel.
    ox, oy = (PORTRAIT % 4) * 160, (PORTRAIT // 4) * 170
    bad = [(px, py) for py in range(170) for px in range(160)
           if client(shot, 8 + px, 256 + py) != portrait_pixel(ox + px, oy + py)]
    check(not bad, f"{len(bad)} portrait pixels differ, first at {bad[:3]}")

    # The message area: white, with the message's characters on its second
    # line (the text begins with a line feed) and nothing below it.
    def dark(p):
        return sum(p) < 300
    first_line = [client(shot, px, py) for py in range(280, 298) for px in range(176, 620)]
    second_line = [client(shot, px, py) for py in range(300, 319) for px in range(176, 240)]
    lower = [client(shot, px, py) for py in range(345, 418) for px in range(176, 624)]
    check(not any(dark(p) for p in first_line), "the message's first line is not empty")
    check(sum(dark(p) for p in second_line) > 30, "the message text is not drawn")
    check(all(p == (255, 255, 255) for p in lower), "the message area is not white below the text")
    check(all(client(shot, px, py) == (255, 255, 255) for px in range(457, 624, 2) for py in range(9, 32)),
          "the command title is not empty after the pick")

    # Exit from the menu; the question's default answer is Yes.
    x.xdotool("windowfocus", "--sync", window)
    x.xdotool("key", "--delay", "150", "alt+g", "x")
    question = x.xdotool("search", "--sync", "--onlyvisible", "--name", "ゲームの終了").split()[0]
    x.xdotool("windowfocus", "--sync", question)
    x.xdotool("key", "Return")
    try:
        code = game_process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("Exit answered Yes did not end the program")
    check(code == 0, f"the program ended with {code}")


if __name__ == "__main__":
    run_main(main, "window e2e")
