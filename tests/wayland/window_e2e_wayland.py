#!/usr/bin/env python3
"""The real zantera as a native Wayland client of a headless Weston, with
no X server in reach: Qt must choose its Wayland platform by itself. The
demo story is started from the menu and its first message clicked through
with Qt's own input (the input probe), and the compositor's screenshots are
compared with what the story draws: the title picture, the scene cells of
the picture sheet, the portraits and the message area, each where the
window's layout puts it. Exit from the menu, answered with Return, ends the
program with 0. Last, with no Wayland compositor but an X server, the game
falls back to X11.

usage: window_e2e_wayland.py ZANTERA PROBE_PLUGIN_ROOT DEMO_DIR RESOURCES_DIR DESKTOP_ENTRY
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
from checks import Failure, check, run_main  # noqa: E402
from weston_session import Probe, Weston, read_bmp, wait_for  # noqa: E402
from xsession import Xvfb  # noqa: E402

CLIENT_W, CLIENT_H = 632, 426
GAME_MENU, START, EXIT = "ゲーム(&G)", "スタート(&S)", "終了(&X)"


def main():
    exe, plugins, demo, resources, desktop_entry = sys.argv[1:6]
    exe = os.path.abspath(exe)
    _, _, title = read_bmp(os.path.join(resources, "title.bmp"))
    _, _, portraits = read_bmp(os.path.join(resources, "portraits.bmp"))
    _, _, sheet = read_bmp(os.path.join(demo, "sheet.bmp"))
    # The entry's file name is the application id the compositor matches
    # the window with, for its icon and its name.
    app_id = re.sub(r"\.desktop(\.in)?$", "", os.path.basename(desktop_entry))

    work = tempfile.mkdtemp(prefix="zantera-wayland-")
    try:
        # A copy of the demo, so the story's folder is a scratch one.
        story = os.path.join(work, "demo")
        shutil.copytree(demo, story)
        with Weston(800, 600) as weston:
            play_on_wayland(weston, exe, plugins, story, title, portraits, sheet, app_id, work)
        fall_back_to_x11(exe, plugins, story)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("window e2e on Wayland: passed")


def play_on_wayland(weston, exe, plugins, story, title, portraits, sheet, app_id, work):
    probe = Probe(plugins)
    log_path = os.path.join(work, "zantera.log")
    # WAYLAND_DEBUG shows the requests the game sends the compositor.
    env = weston.env(SDL_AUDIODRIVER="dummy", WAYLAND_DEBUG="client", **probe.env())
    if "ASAN_OPTIONS" in env:
        # What Qt's Wayland platform keeps until the end is allocated in
        # system libraries built without frame pointers: only a full unwind
        # reaches the frames the leak suppressions name.
        env["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
    with open(log_path, "wb") as log:
        game = subprocess.Popen([exe, story], cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        platform = first_answer(probe, game).split()[1]
        check(platform == "wayland", f"Qt chose the {platform} platform, not wayland")
        width, height = map(int, probe.ask("window").split()[1:])
        check(width == CLIENT_W and height > CLIENT_H, f"window {width}x{height}")
        menu_h = height - CLIENT_H
        play_first_message(weston, probe, title, portraits, sheet, menu_h)

        # Exit from the menu; the question's default answer is Yes.
        probe.ask("menu " + GAME_MENU)
        probe.ask("item " + EXIT)
        time.sleep(0.5)
        probe.ask("key Return")
        try:
            code = game.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("Exit answered Yes did not end the program")
        check(code == 0, f"the program ended with {code}")
    finally:
        if game.poll() is None:
            game.kill()
        game.wait(timeout=10)
        probe.close()
        with open(log_path, "rb") as said:
            output = said.read().decode(errors="replace")
    requests = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', output)
    check(requests and set(requests) == {app_id},
          f"the windows' application ids are {requests}, not the desktop entry's {app_id!r}")
    titles = re.findall(r'xdg_toplevel@\d+\.set_title\("([^"]*)"\)', output)
    check("ザンテラ" in titles, f"the window's titles are {titles}")
    complaints = [line for line in output.splitlines() if not line.startswith("[") and line.strip()]
    if complaints:
        print("zantera said:\n" + "\n".join(complaints[:40]))
    # Qt's Wayland platform says when it cannot do what the game asks (a
    # pointer it cannot show, a buffer it cannot map).
    wayland = [line for line in complaints if re.match(r"(QWayland|qt\.qpa\.wayland|Wayland)", line)]
    check(not wayland, f"Qt's Wayland platform complained: {wayland[:5]}")


def first_answer(probe, game):
    """The platform, once the game has started and loaded the probe."""
    try:
        return probe.ask("platform", timeout=30)
    except RuntimeError:
        raise Failure(f"the game did not load the input probe (it ended with {game.poll()})")


def play_first_message(weston, probe, title, portraits, sheet, menu_h):
    # The title picture: where it lies on the screen is the compositor's
    # choice; everything else is found from there.
    row = 300
    pattern = b"".join(bytes(title(x, row)) for x in range(200, 260))
    origin = []

    def title_shown():
        origin[:] = [(x - 200, y - row) for x, y in weston.screenshot().find(pattern)]
        return len(origin) == 1
    check(wait_for(title_shown, 20, step=0.5), f"the title picture is not on the screen once: {origin}")
    cx, cy = origin[0]
    shot = weston.screenshot()
    bad = [(x, y) for y in range(0, CLIENT_H, 7) for x in range(0, CLIENT_W, 3)
           if shot.pixel(cx + x, cy + y) != title(x, y)]
    check(not bad, f"{len(bad)} title pixels differ, first at {bad[:3]}")

    def client(image, x, y):
        return image.pixel(cx + x, cy + y)

    # The menu opens over the title picture. Where is the compositor's
    # choice: a compositor without a seat, as here, gets it as a window of
    # its own rather than as a popup under the menu bar.
    def covered():
        image = weston.screenshot()
        return sum(client(image, x, y) != title(x, y) for y in range(0, CLIENT_H, 4) for x in range(0, CLIENT_W, 4))
    probe.ask("menu " + GAME_MENU)
    check(wait_for(lambda: covered() > 200, 10, step=0.5), "the game menu does not show on the screen")
    probe.ask("item " + START)

    # After the opening staff roll, the first message: scene 0 of the sheet,
    # portrait 0, and the message's text on white.
    def scene_matches(cell, image=None):
        image = image or weston.screenshot()
        ox, oy = (cell % 3) * 440, (cell // 3) * 280
        return all(client(image, 8 + x, 6 + y) == sheet(ox + x, oy + y)
                   for y in range(0, 250, 10) for x in range(0, 440, 5))
    check(wait_for(lambda: scene_matches(0), 40, step=1.0), "Start did not bring the first scene")
    time.sleep(0.5)
    check_message(weston.screenshot(), client, sheet, portraits, cell=0, portrait=0)

    # A click on the scene ends the message's wait: the next message has
    # scene 1 and portrait 6.
    probe.ask(f"click 200 {menu_h + 100}")
    check(wait_for(lambda: scene_matches(1), 10, step=0.5), "the click did not bring the next scene")
    time.sleep(0.5)
    check_message(weston.screenshot(), client, sheet, portraits, cell=1, portrait=6)


def check_message(shot, client, sheet, portraits, cell, portrait):
    ox, oy = (cell % 3) * 440, (cell // 3) * 280
    bad = [(x, y) for y in range(0, 250, 2) for x in range(0, 440)
           if client(shot, 8 + x, 6 + y) != sheet(ox + x, oy + y)]
    check(not bad, f"scene {cell}: {len(bad)} pixels differ, first at {bad[:3]}")
    px, py = (portrait % 4) * 160, (portrait // 4) * 170
    bad = [(x, y) for y in range(170) for x in range(160)
           if client(shot, 8 + x, 256 + y) != portraits(px + x, py + y)]
    check(not bad, f"portrait {portrait}: {len(bad)} pixels differ, first at {bad[:3]}")
    # The message area: white, with the message's dark characters in it.
    area = [client(shot, x, y) for y in range(282, 418, 2) for x in range(176, 624, 2)]
    white = sum(p == (255, 255, 255) for p in area)
    dark = sum(sum(p) < 300 for p in area)
    check(white > len(area) // 2 and dark > 50, f"message area: {white} white and {dark} dark of {len(area)}")


def fall_back_to_x11(exe, plugins, story):
    """No Wayland compositor, an X server: Qt falls back to X11 by itself."""
    probe = Probe(plugins)
    with Xvfb() as x:
        env = {k: v for k, v in x.env(SDL_AUDIODRIVER="dummy", **probe.env()).items()
               if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="zantera-runtime-")
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        game = subprocess.Popen([exe], cwd=story, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            platform = first_answer(probe, game).split()[1]
            check(platform == "xcb", f"without Wayland Qt chose {platform}, not xcb")
            width, height = map(int, probe.ask("window").split()[1:])
            check(width == CLIENT_W and height > CLIENT_H, f"window on X11 {width}x{height}")
        finally:
            if game.poll() is None:
                game.kill()
            game.wait(timeout=10)
            probe.close()
            shutil.rmtree(env["XDG_RUNTIME_DIR"], ignore_errors=True)


if __name__ == "__main__":
    run_main(main, "window e2e on Wayland")
