#!/usr/bin/env python3
"""The player's comforts on the real zantera in a real X server.

    comforts_e2e.py ZANTERA

- The close request a window manager sends (WM_DELETE_WINDOW) ends the game
  at once, with exit status 0, while the item dialog, the end-of-game box, an
  error box or a staff-roll page is open.
- --scale 1.5 draws the game at one and a half times its size, and a press
  lands on the element under the pointer; F11 fills the screen, scaled to fit,
  and is remembered for the next start.

Needs python3-xlib (Debian's), for the close request.
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import Xvfb  # noqa: E402

GAME = os.path.abspath(sys.argv[1])
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def bmp(width, height, rgb):
    row = (bytes((rgb[2], rgb[1], rgb[0])) * width).ljust((width * 3 + 3) // 4 * 4, b"\0")
    pixels = row * height
    return (struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0) + pixels)


def story_folder(root, lines, files=None):
    folder = tempfile.mkdtemp(dir=root)
    with open(os.path.join(folder, "Sinario00.txt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))
    for name, data in (files or {}).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return folder


def launch(x, folder, config, *args, **extra_env):
    env = x.env(SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=config, XDG_DATA_HOME=config, LANG="C.UTF-8", **extra_env)
    log = open(os.path.join(folder, "..", os.path.basename(folder) + ".log"), "wb")
    process = subprocess.Popen([GAME, *args, folder], env=env, stdout=log, stderr=subprocess.STDOUT)
    process.log_path = log.name
    # A search fails outright when a window of a game just killed goes away
    # under it; try again until the new game's window is there.
    deadline = time.monotonic() + 20
    while True:
        windows = visible_windows(x, process.pid)
        if windows:
            return process, int(windows[0])
        if time.monotonic() > deadline or process.poll() is not None:
            with open(process.log_path, "rb") as said:
                output = said.read().decode(errors="replace")
            raise RuntimeError(f"the game showed no window (status {process.poll()}); it said:\n{output}")
        time.sleep(0.1)


def stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()


def start_game(x, window):
    x.xdotool("windowfocus", "--sync", window)
    x.xdotool("key", "--delay", "150", "alt+g", "s")


def close_request(x, window):
    """What a window manager sends when the player clicks the close box."""
    d = display.Display(x.display)
    target = d.create_resource_object("window", window)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=target, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    target.send_event(event, event_mask=X.NoEventMask)
    # A round trip, not a flush: a connection closed straight after a flush
    # was seen to lose the request on a loaded machine, and the game never
    # heard it.
    d.sync()
    d.close()


def visible_windows(x, pid):
    try:
        return x.xdotool("search", "--onlyvisible", "--pid", pid).split()
    except subprocess.CalledProcessError:
        return []


def windows_named(x, pid, name, besides):
    """The visible windows of the game with that title, other than besides."""
    found = []
    for wid in visible_windows(x, pid):
        try:
            if int(wid) != besides and x.xdotool("getwindowname", wid).strip() == name:
                found.append(int(wid))
        except subprocess.CalledProcessError:
            pass  # gone meanwhile
    return found


def check_close_requests(x, root, config):
    # Each state, and the title of the window it opens (none for a page).
    states = [
        ("the item dialog", ["@STE", "@IIZ", "鍵,Get,None,古い鍵", "@END", "@ITM", "@TXT 0", "never", "@END"],
         "アイテム選択"),
        ("the end-of-game box", ["@STE", "@LST"], "ゲームオーバー"),
        ("an error box", ["@STE", "@JMP nowhere"], "ザンテラ"),
        ("a staff-roll page", ["@STE", "@STR", "@STX", "page", "@END", "@STE"], None),
    ]
    for name, lines, title in states:
        folder = story_folder(root, lines)
        process, window = launch(x, folder, config)
        try:
            opened = False
            # The keys that choose Start may be lost while the window comes
            # up: choose it again until the state shows.
            for _ in range(3):
                start_game(x, window)
                deadline = time.monotonic() + 5
                while time.monotonic() < deadline and not opened:
                    opened = bool(windows_named(x, process.pid, title, window)) if title else \
                        len(visible_windows(x, process.pid)) == 1
                    time.sleep(0.1)
                if opened:
                    break
            if not opened:
                fail(f"{name}: it never opened")
                continue
            # The step that opened it is now inside its wait.
            time.sleep(1.0)
            close_request(x, window)
            try:
                # Generous: under the sanitizers the leak check at exit is slow.
                status = process.wait(timeout=20)
                if status != 0:
                    fail(f"{name}: the game ended with status {status}")
                elif os.path.exists(os.path.join(folder, "Zantel.ini")):
                    fail(f"{name}: closing saved progress the story did not save")
            except subprocess.TimeoutExpired:
                shown = [x.xdotool("getwindowname", wid).strip() for wid in visible_windows(x, process.pid)]
                fail(f"{name}: the close request was not obeyed (windows shown: {shown})")
        finally:
            stop(process)


def client_origin(x, window, height):
    values = dict(v.split("=", 1) for v in x.xdotool("getwindowgeometry", "--shell", window).split())
    return int(values["X"]), int(values["Y"]) + int(values["HEIGHT"]) - height, int(values["WIDTH"]), \
        int(values["HEIGHT"])


GREEN, RED = (20, 200, 60), (220, 30, 30)
CHOICE_STORY = ["@STE", "@BGS green.bmp", "@CMD title", "one,a", "two,b", "@END", "@TAG wait", "@JMP wait",
                "@SUB a", "@ESB", "@SUB b", "@BGS red.bmp", "@TXT 0", "picked two", "@END", "@ESB"]
CHOICE_FILES = {"green.bmp": bmp(40, 30, GREEN), "red.bmp": bmp(40, 30, RED)}


def near(pixel, rgb, slack=24):
    return all(abs(a - b) <= slack for a, b in zip(pixel, rgb))


def check_scale(x, root, config):
    folder = story_folder(root, CHOICE_STORY, CHOICE_FILES)
    process, window = launch(x, folder, config, "--scale", "1.5")
    try:
        start_game(x, window)
        time.sleep(1.0)
        left, top, width, height = client_origin(x, window, 639)
        if width != 948:
            fail(f"--scale 1.5: the window is {width} wide, not 948")
        shot = x.screenshot()
        # The 40 x 30 scene picture at (8, 6) becomes 60 x 45 at (12, 9).
        if not near(shot.pixel(left + 12 + 58, top + 9 + 43), GREEN):
            fail(f"--scale 1.5: the scene picture is not at its scaled place ({shot.pixel(left + 70, top + 52)})")
        if not near(shot.pixel(left + 12 + 62, top + 9 + 20), (0, 0, 0)):
            fail("--scale 1.5: the scene picture is larger than its scaled size")
        # A press on the second row, at its scaled place.
        x.xdotool("mousemove", "--sync", left + int((456 + 40) * 1.5), top + int((40 + 19 + 9) * 1.5))
        x.xdotool("click", "1")
        time.sleep(1.0)
        if not near(x.screenshot().pixel(left + 12 + 30, top + 9 + 20), RED):
            fail("--scale 1.5: the press did not pick the second row")
    finally:
        stop(process)
    # The scale is remembered; put it back for the next checks.
    process, window = launch(x, folder, config, "--scale", "1")
    stop(process)


def check_full_screen(x, root, config):
    folder = story_folder(root, CHOICE_STORY, CHOICE_FILES)
    process, window = launch(x, folder, config)
    try:
        start_game(x, window)
        time.sleep(0.8)
        x.xdotool("key", "F11")
        time.sleep(1.0)
        _, _, width, height = client_origin(x, window, 426)
        if (width, height) != x.size:
            fail(f"full screen: the window is {width} x {height}, not the screen's {x.size}")
        # The area below the menu bar is scaled to fit and centred.
        values = dict(v.split("=", 1) for v in x.xdotool("getwindowgeometry", "--shell", window).split())
        menu = 0
        shot = x.screenshot()
        while menu < 60 and not near(shot.pixel(5, menu + 1), (0, 0, 0), 4):
            menu += 1
        area_h = x.size[1] - menu
        scale = min(x.size[0] / 632, area_h / 426)
        ox = (x.size[0] - 632 * scale) / 2
        oy = menu + (area_h - 426 * scale) / 2
        at = lambda px, py: (int(ox + px * scale), int(oy + py * scale))  # noqa: E731
        if not near(shot.pixel(*at(8 + 20, 6 + 15)), GREEN):
            fail(f"full screen: the scene picture is not at its scaled place ({shot.pixel(*at(28, 21))})")
        x.xdotool("mousemove", "--sync", *at(456 + 40, 40 + 19 + 9))
        x.xdotool("click", "1")
        time.sleep(1.0)
        if not near(x.screenshot().pixel(*at(8 + 20, 6 + 15)), RED):
            fail("full screen: the press did not pick the second row")
        del values
    finally:
        stop(process)
    # Remembered: the next start is full screen at once.
    process, window = launch(x, folder, config)
    try:
        time.sleep(1.0)
        _, _, width, height = client_origin(x, window, 426)
        if (width, height) != x.size:
            fail("full screen was not remembered for the next start")
        x.xdotool("windowfocus", "--sync", window)
        x.xdotool("key", "F11")
        time.sleep(0.5)
    finally:
        stop(process)


TEXT_STORY = ["@STE", "@TXT 0", "灯籠の町へようこそ。Every letter sharp", "@END", "@TAG wait", "@JMP wait"]
LABEL1 = (175, 280, 450, 139)  # the message area, in the window's own units


def edge_share(shot, left, top, scale):
    """Of the message area's text pixels, the share that are edge pixels (part
    ink, part background). Text drawn at the screen's resolution has half the
    share at twice the size; a picture of the text blown up keeps or grows it."""
    x0, y0, w, h = (round(v * scale) for v in LABEL1)
    pixels = [shot.pixel(left + x0 + i, top + y0 + j) for j in range(h) for i in range(w)]
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    distance = [sum(abs(a - b) for a, b in zip(p, background)) for p in pixels]
    ink = max(distance)
    if ink < 120:
        return None
    edge = sum(1 for d in distance if ink * 0.2 < d < ink * 0.8)
    full = sum(1 for d in distance if d >= ink * 0.8)
    return edge / max(1, edge + full)


def check_screen_ratio(x, root, config):
    """A screen of twice the usual pixel density: the window is twice the size
    in pixels and its text is drawn at that resolution, with no option."""
    folder = story_folder(root, TEXT_STORY)
    shares = {}
    for ratio in (1, 2):
        process, window = launch(x, folder, config, QT_SCREEN_SCALE_FACTORS=str(ratio))
        try:
            start_game(x, window)
            time.sleep(1.5)
            left, top, width, _ = client_origin(x, window, 426 * ratio)
            if width != 632 * ratio:
                fail(f"pixel ratio {ratio}: the window is {width} wide, not {632 * ratio}")
                return
            shares[ratio] = edge_share(x.screenshot(), left, top, ratio)
        finally:
            stop(process)
    print(f"pixel ratio: edge share {shares}")
    if shares[1] is None or shares[2] is None:
        fail(f"pixel ratio: no text found in the message area ({shares})")
    elif not shares[2] < shares[1] * 0.8:
        fail(f"pixel ratio 2: the text is not drawn at the screen's resolution (edge share {shares[2]:.3f} "
             f"against {shares[1]:.3f} at 1)")


def main():
    with tempfile.TemporaryDirectory() as root, Xvfb() as x:
        config = os.path.join(root, "config")
        os.mkdir(config)
        check_close_requests(x, root, config)
        check_scale(x, root, config)
        check_full_screen(x, root, config)
    # A screen large enough for the window at twice the size.
    with tempfile.TemporaryDirectory() as root, Xvfb(1600, 1200) as x:
        config = os.path.join(root, "config")
        os.mkdir(config)
        check_screen_ratio(x, root, config)
    print(f"{len(failures)} failures" if failures else "comforts: all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
