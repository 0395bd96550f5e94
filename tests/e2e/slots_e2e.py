#!/usr/bin/env python3
"""The save and load screen and the settings dialog on the real zantera in a
real X server with no window manager, from the keyboard alone.

    slots_e2e.py ZANTERA

- F5 opens the save screen; Right then Enter saves into slot 2 (the first
  empty slot is current at first); the slot's file is there, and Enter goes
  on in the game afterwards.
- F9 opens the load screen, whose tile for slot 2 shows the saved scene's
  picture; Escape closes it and nothing is loaded; the digit 2 loads slot 2,
  and the game goes on from there with Enter.
- F5 and the digit 2 ask before saving over slot 2: Enter (No, the default)
  goes back to the save screen and keeps the old save, Escape leaves it; F5,
  2 and Y save over it.
- --load-saves FILE, given a tar file holding slot 2's file as slot-5.zsav,
  puts slot 5 in place as the game starts (an empty slot: nothing to ask);
  F9 and 5 load it.
- F2 opens the settings: Left lowers the music volume a step, Tab goes to
  the effects' volume, Left lowers it, Enter keeps both in the settings
  file; Enter goes on in the game afterwards.
"""
import configparser
import io
import os
import sys
import tarfile
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, run_main  # noqa: E402
from comforts_e2e import bmp, client_origin, launch, near, start_game, stop, story_folder, windows_named  # noqa: E402
from xsession import Xvfb, wait_for  # noqa: E402

GREEN, RED = (20, 200, 60), (220, 30, 30)
FILES = {"green.bmp": bmp(40, 30, GREEN), "red.bmp": bmp(40, 30, RED)}
SCENE = (8 + 20, 6 + 15)  # inside the 40 x 30 scene picture
STORY = ["@STE", "@BGS green.bmp", "@TXT 0", "the green room", "@END", "@BGS red.bmp", "@TXT 0", "the red room",
         "@END", "@TAG w", "@JMP w"]


def scene_is(x, window, rgb, timeout=5):
    left, top, _, _ = client_origin(x, window, 426)
    return wait_for(lambda: near(x.screenshot().pixel(left + SCENE[0], top + SCENE[1]), rgb), timeout, 0.2)


def keys(x, *names):
    x.xdotool("key", "--delay", "150", *names)


def screen_window(x, process, window, title):
    if not wait_for(lambda: windows_named(x, process.pid, title, window), 8, 0.2):
        return None
    time.sleep(0.3)  # the dialog takes the keyboard as it comes up: no window manager gives it
    return windows_named(x, process.pid, title, window)[0]


def pixels_near(x, window, rgb):
    values = dict(v.split("=", 1) for v in x.xdotool("getwindowgeometry", "--shell", window).split())
    left, top, width, height = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    shot = x.screenshot()
    return sum(1 for j in range(top, top + height) for i in range(left, left + width)
               if 0 <= i < x.size[0] and 0 <= j < x.size[1] and near(shot.pixel(i, j), rgb))


def slot_files(config):
    return sorted(name for _, _, names in os.walk(config) for name in names if name.endswith(".zsav"))


def slot_bytes(config, name):
    for folder, _, names in os.walk(config):
        if name in names:
            with open(os.path.join(folder, name), "rb") as f:
                return f.read()
    return None


def check_saving_over(x, process, window, config):
    title = "\u30b6\u30f3\u30c6\u30e9"  # the game's title, on its boxes
    before = slot_bytes(config, "slot-2.zsav")
    keys(x, "F5")
    check(screen_window(x, process, window, "Save"), "F5 opened no save screen over a filled slot")
    keys(x, "2")
    check(screen_window(x, process, window, title), "saving into the filled slot 2 asked nothing")
    keys(x, "Return")
    check(screen_window(x, process, window, "Save"), "Enter (No) did not go back to the save screen")
    check(not windows_named(x, process.pid, title, window), "Enter did not answer the question")
    keys(x, "Escape")
    check(wait_for(lambda: not windows_named(x, process.pid, "Save", window), 5, 0.2),
          "Escape did not close the save screen")
    check(slot_bytes(config, "slot-2.zsav") == before, "No saved over slot 2")
    keys(x, "F5")
    check(screen_window(x, process, window, "Save"), "F5 opened no save screen the third time")
    keys(x, "2")
    check(screen_window(x, process, window, title), "saving into slot 2 again asked nothing")
    keys(x, "y")
    check(wait_for(lambda: slot_bytes(config, "slot-2.zsav") != before, 5, 0.2), "Y did not save over slot 2")
    check(wait_for(lambda: not windows_named(x, process.pid, title, window) and
                   not windows_named(x, process.pid, "Save", window), 5, 0.2), "the question or screen stayed open")


def check_load_saves_option(x, root, folder, config):
    saves = os.path.join(root, "mine-saves.tar")
    with tarfile.open(saves, "w", format=tarfile.USTAR_FORMAT) as tar:
        data = slot_bytes(config, "slot-2.zsav")
        entry = tarfile.TarInfo("mine/slot-5.zsav")
        entry.size = len(data)
        tar.addfile(entry, io.BytesIO(data))
    process, window = launch(x, folder, config, "--load-saves", saves)
    try:
        check(wait_for(lambda: slot_bytes(config, "slot-5.zsav") == slot_bytes(config, "slot-2.zsav"), 8, 0.2),
              f"--load-saves did not put slot 5 in place: {slot_files(config)}")
        start_game(x, window)
        check(scene_is(x, window, GREEN), "the story did not begin after --load-saves")
        keys(x, "F9")
        check(screen_window(x, process, window, "Load"), "F9 opened no load screen after --load-saves")
        keys(x, "5")
        check(scene_is(x, window, RED), "the digit 5 did not load the slot --load-saves put in place")
    finally:
        stop(process)


def check_settings(x, root, config):
    process, window = launch(x, story_folder(root, STORY, FILES), config)
    try:
        start_game(x, window)
        check(scene_is(x, window, GREEN), "the story did not begin")
        keys(x, "F2")
        dialog = screen_window(x, process, window, "Settings")
        check(dialog, "F2 opened no settings dialog")
        keys(x, "Left", "Left", "Tab", "Left", "Return")
        check(wait_for(lambda: not windows_named(x, process.pid, "Settings", window), 5, 0.2),
              "Enter did not close the settings dialog")
        settings = configparser.ConfigParser()
        settings.read(os.path.join(config, "zantera", "zantera.ini"))
        volumes = (settings.get("sound", "volume", fallback=None), settings.get("sound", "effectVolume", fallback=None))
        check(volumes == ("80", "90"), f"the settings file holds the volumes {volumes}, not 80 and 90")
        time.sleep(0.3)
        keys(x, "Return")
        check(scene_is(x, window, RED), "after the settings dialog, Enter did not reach the game")
    finally:
        stop(process)


def main():
    with tempfile.TemporaryDirectory() as root, Xvfb() as x:
        config = os.path.join(root, "config")
        os.makedirs(os.path.join(config, "zantera"))
        with open(os.path.join(config, "zantera", "zantera.ini"), "w") as f:
            f.write("[play]\narrowsHighlight=false\n")  # not a first start: no hint over the scene
        folder = story_folder(root, STORY, FILES)
        process, window = launch(x, folder, config)
        try:
            start_game(x, window)
            check(scene_is(x, window, GREEN), "the story did not begin")
            keys(x, "F5")
            saving = screen_window(x, process, window, "Save")
            check(saving, "F5 opened no save screen")
            keys(x, "Right", "Return")
            check(wait_for(lambda: not windows_named(x, process.pid, "Save", window), 5, 0.2),
                  "Enter did not close the save screen")
            check(wait_for(lambda: slot_files(config) == ["slot-2.zsav"], 5, 0.2),
                  f"Right, Enter did not save into slot 2: {slot_files(config)}")
            time.sleep(0.3)
            keys(x, "Return")
            check(scene_is(x, window, RED), "after the save screen, Enter did not reach the game")

            keys(x, "F9")
            loading = screen_window(x, process, window, "Load")
            check(loading, "F9 opened no load screen")
            time.sleep(0.5)
            # The 40 x 30 picture at a quarter of its size: about 10 x 7.
            green = pixels_near(x, loading, GREEN)
            check(40 <= green <= 120, f"the tile of slot 2 shows no quarter-size picture of the green scene ({green})")
            keys(x, "Escape")
            check(wait_for(lambda: not windows_named(x, process.pid, "Load", window), 5, 0.2),
                  "Escape did not close the load screen")
            check(scene_is(x, window, RED, 1), "Escape loaded something")

            keys(x, "F9")
            loading = screen_window(x, process, window, "Load")
            check(loading, "F9 opened no load screen the second time")
            keys(x, "2")
            check(scene_is(x, window, GREEN), "the digit 2 did not load slot 2")
            time.sleep(0.3)
            keys(x, "Return")
            check(scene_is(x, window, RED), "after loading, Enter did not go on from the loaded message")
            check_saving_over(x, process, window, config)
        finally:
            stop(process)
        check_load_saves_option(x, root, folder, config)
        check_settings(x, root, config)
    print("slots: all passed")


if __name__ == "__main__":
    run_main(main, "slots")
