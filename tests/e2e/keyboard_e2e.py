#!/usr/bin/env python3
"""Playing the real zantera from the keyboard in a real X server with no
window manager, and the window kept on the screen.

    keyboard_e2e.py ZANTERA

- Two digits pick the twelfth held item in the item dialog; the keys are the
  game's again once it closes (Enter goes on).
- Two digits pick the eleventh row of a command list; with the highlight
  setting, Down Down Enter picks the second.
- A right click hides the message, a second brings it back.
- The first start shows a hint at F1 over the title; the next does not.
- A wrong command line (a file for the story's folder) is shown in a box when
  standard error is not a terminal, and only printed when it is.
- --scale 2 on a 1024 x 768 screen is lowered to 1.5, with a notice, and the
  window is centred on the screen; the next start keeps both.
- The game menu's Return to title, from the keyboard (Alt+G, Up, Up, Enter,
  then Y at the question), shows the title again, and Start plays anew.
- A story played from an archive keeps its progress in the data folder: the
  first start says where, over the title and on standard error; the next
  start does not.
"""
import configparser
import os
import pty
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, run_main  # noqa: E402
from comforts_e2e import (GAME, bmp, client_origin, launch, near, start_game, stop, story_folder,  # noqa: E402
                          visible_windows, windows_named)
from xsession import Xvfb, wait_for  # noqa: E402

GREEN, RED, BLUE = (20, 200, 60), (220, 30, 30), (30, 40, 220)
FILES = {"green.bmp": bmp(40, 30, GREEN), "red.bmp": bmp(40, 30, RED), "blue.bmp": bmp(40, 30, BLUE)}
SCENE = (8 + 20, 6 + 15)  # inside the 40 x 30 scene picture

ITEM_STORY = (["@STE", "@BGS green.bmp", "@IIZ"] + [f"item{n},Get,None,about {n}" for n in range(1, 13)] +
              ["@END", "@ITM", "@ISJ item12,red", "@TXT 0", "after", "@END", "@BGS blue.bmp", "@TAG w", "@JMP w",
               "@SUB red", "@BGS red.bmp", "@ESB"])
CHOICE_STORY = (["@STE", "@BGS green.bmp", "@CMD title"] + [f"row {n},s{n}" for n in range(1, 13)] +
                ["@END", "@TAG w", "@JMP w"] +
                [line for n in range(1, 13) for line in
                 (f"@SUB s{n}", "@BGS red.bmp" if n == 11 else "@BGS blue.bmp" if n == 2 else "@REM", "@ESB")])
MESSAGE_STORY = ["@STE", "@TXT 0", "a message to hide and show again", "@END", "@TAG w", "@JMP w"]


def scene_is(x, window, rgb, timeout=5):
    left, top, _, _ = client_origin(x, window, 426)
    return wait_for(lambda: near(x.screenshot().pixel(left + SCENE[0], top + SCENE[1]), rgb), timeout, 0.2)


def keys(x, *names):
    x.xdotool("key", "--delay", "120", *names)


def check_item_dialog(x, root, config):
    process, window = launch(x, story_folder(root, ITEM_STORY, FILES), config)
    try:
        start_game(x, window)
        check(wait_for(lambda: windows_named(x, process.pid, "アイテム選択", window), 8, 0.2),
              "the item dialog did not open")
        keys(x, "1", "2")
        check(scene_is(x, window, RED), "1 then 2 did not pick the twelfth item")
        time.sleep(0.5)  # the story's steps up to the message's click wait
        keys(x, "Return")
        check(scene_is(x, window, BLUE), "after the item dialog, Enter did not reach the game")
    finally:
        stop(process)


def check_choice(x, root, config, highlight):
    path = os.path.join(config, "zantera", "zantera.ini")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    settings = configparser.ConfigParser()
    settings.optionxform = str
    settings.read(path)
    if not settings.has_section("play"):
        settings.add_section("play")
    settings.set("play", "arrowsHighlight", "true" if highlight else "false")
    with open(path, "w") as f:
        settings.write(f)
    process, window = launch(x, story_folder(root, CHOICE_STORY, FILES), config)
    try:
        start_game(x, window)
        check(scene_is(x, window, GREEN), "the choice story did not begin")
        # The picture shows a few steps before the command list is filled: a
        # key that comes first finds no rows (seen under a loaded machine).
        time.sleep(1.0)
        if highlight:
            keys(x, "Down", "Down")
            time.sleep(0.5)
            check(scene_is(x, window, GREEN, 0.5), "with the highlight setting, an arrow picked a row")
            keys(x, "Return")
            check(scene_is(x, window, BLUE), "Down Down Enter did not pick the second row")
        else:
            keys(x, "1", "1")
            check(scene_is(x, window, RED), "1 then 1 did not pick the eleventh row")
    finally:
        stop(process)


def message_ink(x, window):
    left, top, _, _ = client_origin(x, window, 426)
    shot = x.screenshot()
    return sum(1 for j in range(284, 330, 2) for i in range(180, 500, 2)
               if sum(shot.pixel(left + i, top + j)) < 200)


def check_right_click(x, root, config):
    process, window = launch(x, story_folder(root, MESSAGE_STORY), config)
    try:
        start_game(x, window)
        check(wait_for(lambda: message_ink(x, window) > 20, 5, 0.2), "the message was not shown")
        left, top, _, _ = client_origin(x, window, 426)
        x.xdotool("mousemove", "--sync", left + 200, top + 100)
        x.xdotool("click", "3")
        check(wait_for(lambda: message_ink(x, window) == 0, 3, 0.2), "a right click did not hide the message")
        x.xdotool("click", "3")
        check(wait_for(lambda: message_ink(x, window) > 20, 3, 0.2), "a second right click did not bring it back")
    finally:
        stop(process)


def check_scale_fits(x, root, config):
    folder = story_folder(root, MESSAGE_STORY)
    for args, said in ((["--scale", "2"], True), ([], False)):
        process, window = launch(x, folder, config, *args)
        try:
            time.sleep(1.0)
            values = dict(v.split("=", 1) for v in x.xdotool("getwindowgeometry", "--shell", window).split())
            wx, wy, width, height = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
            check(width == 948, f"{args}: the window is {width} wide, not 948 (scale 1.5)")
            check(0 <= wx and 0 <= wy and wx + width <= x.size[0] and wy + height <= x.size[1],
                  f"{args}: the window at {wx},{wy} {width}x{height} is not whole on the screen")
            check(abs(wx - (x.size[0] - width) // 2) <= 2, f"{args}: the window at x {wx} is not centred")
        finally:
            stop(process)
        with open(process.log_path, "rb") as log:
            text = log.read().decode(errors="replace")
        check(("does not fit the screen" in text) == said, f"{args}: the scale notice was {'not ' if said else ''}"
              f"given: {text!r}")


def title_corner(x, window):
    left, top, _, _ = client_origin(x, window, 426)
    shot = x.screenshot()
    return [shot.pixel(left + i, top + j) for j in range(16, 34, 2) for i in range(16, 160, 4)]


def check_first_start_hint(x, root):
    config = os.path.join(root, "fresh-config")
    os.mkdir(config)
    folder = story_folder(root, MESSAGE_STORY)
    corners = []
    for _ in range(2):
        process, window = launch(x, folder, config)
        try:
            time.sleep(1.0)
            corners.append(title_corner(x, window))
        finally:
            stop(process)
    check(corners[0] != corners[1], "the first start showed no hint over the title")


def check_error_box(x, root, config):
    not_a_folder = os.path.join(root, "Sinario00.txt")
    with open(not_a_folder, "wb") as f:
        f.write(b"@STE\r\n")
    env = x.env(XDG_CONFIG_HOME=config, LANG="C.UTF-8")
    with tempfile.TemporaryFile() as said:
        process = subprocess.Popen([GAME, not_a_folder], env=env, stdout=said, stderr=said)
        try:
            check(wait_for(lambda: windows_named(x, process.pid, "ザンテラ", 0), 10, 0.2),
                  "started away from a terminal, the error showed no box")
            boxes = windows_named(x, process.pid, "ザンテラ", 0)
            x.xdotool("windowfocus", "--sync", boxes[0])
            x.xdotool("key", "Return")
            check(process.wait(timeout=10) == 2, f"the error ended with status {process.returncode}, not 2")
        finally:
            stop(process)
    controller, terminal = pty.openpty()
    try:
        process = subprocess.Popen([GAME, not_a_folder], env=env, stdout=terminal, stderr=terminal)
        check(process.wait(timeout=10) == 2, "from a terminal the error did not end the program with status 2")
    finally:
        os.close(terminal)
        os.close(controller)


def check_return_to_title(x, root, config):
    process, window = launch(x, story_folder(root, MESSAGE_STORY), config)
    try:
        time.sleep(1.0)
        title = title_corner(x, window)
        start_game(x, window)
        check(wait_for(lambda: message_ink(x, window) > 20, 5, 0.2), "the message was not shown")
        check(title_corner(x, window) != title, "the game screen looks like the title")
        # From the first entry, Up wraps to Exit, and Up again is the entry above it.
        keys(x, "alt+g", "Up", "Up", "Return")
        check(wait_for(lambda: windows_named(x, process.pid, "ザンテラ", window), 5, 0.2),
              "Return to title asked nothing")
        keys(x, "y")
        check(wait_for(lambda: title_corner(x, window) == title, 5, 0.2), "Yes did not show the title again")
        start_game(x, window)
        check(wait_for(lambda: message_ink(x, window) > 20, 5, 0.2), "Start after the title did not play anew")
    finally:
        stop(process)


def check_data_folder_notice(x, root):
    # A settings file of its own: not a first start, and at scale 1.
    config = os.path.join(root, "archive-config")
    os.makedirs(os.path.join(config, "zantera"))
    with open(os.path.join(config, "zantera", "zantera.ini"), "w") as f:
        f.write("[play]\narrowsHighlight=false\n")
    archive = os.path.join(root, "story.zip")
    with zipfile.ZipFile(archive, "w") as z:
        z.writestr("Sinario00.txt", "".join(line + "\r\n" for line in MESSAGE_STORY).encode("cp932"))
    said, corners = [], []
    for start in range(2):
        log_path = os.path.join(root, f"archive-{start}.log")
        with open(log_path, "wb") as log:
            process = subprocess.Popen([GAME, archive], stdout=log, stderr=subprocess.STDOUT,
                                       env=x.env(SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=config,
                                                 XDG_DATA_HOME=config, LANG="C.UTF-8"))
        try:
            check(wait_for(lambda: visible_windows(x, process.pid), 20, 0.1), "the archived story showed no window")
            time.sleep(1.0)
            corners.append(title_corner(x, int(visible_windows(x, process.pid)[0])))
        finally:
            stop(process)
        with open(log_path, "rb") as log:
            said.append(log.read().decode(errors="replace"))
    where = os.path.join(config, "zantera", "story-")
    check("progress is kept in " + where in said[0], f"the first start did not say where progress goes: {said[0]!r}")
    check("progress is kept in" not in said[1], f"the second start said it again: {said[1]!r}")
    check(corners[0] != corners[1], "the first start showed no notice over the title")


def main():
    with tempfile.TemporaryDirectory() as root, Xvfb() as x:
        config = os.path.join(root, "config")
        os.mkdir(config)
        check_first_start_hint(x, root)
        check_error_box(x, root, config)
        # Not a first start: no hint over the scene the checks look at.
        os.mkdir(os.path.join(config, "zantera"))
        with open(os.path.join(config, "zantera", "zantera.ini"), "w") as f:
            f.write("[play]\narrowsHighlight=false\n")
        check_item_dialog(x, root, config)
        check_choice(x, root, config, highlight=False)
        check_choice(x, root, config, highlight=True)
        check_right_click(x, root, config)
        check_return_to_title(x, root, config)
        check_scale_fits(x, root, config)
        check_data_folder_notice(x, root)
    print("keyboard: all passed")


if __name__ == "__main__":
    run_main(main, "keyboard")
