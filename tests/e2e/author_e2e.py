#!/usr/bin/env python3
"""The author's loop on the real zantera in a real X server.

    author_e2e.py ZANTERA

- zantera --author --start-at FILE:LABEL GAME_DIR begins the game at the
  label, and the title bar names the file and the line the story is at;
- the author edits the file, presses Ctrl+R, clicks on, and the story goes on
  in the edited lines;
- ZANTERA_AUTHOR=1 in the environment does what --author does; without
  either, the title stays the game's.
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import Xvfb  # noqa: E402

GAME = os.path.abspath(sys.argv[1])
failures = []

CHAPTER = [
    "@REM chapter two",     # 1
    "@STR",                 # 2: never runs, the game begins at the label
    "@TAG 中盤",            # 3
    "@TXT 0000001",         # 4
    "まだ直す前。",          # 5
    "@END",                 # 6
    "@JMP old",             # 7
    "@TAG old",             # 8
    "@TXT 0000002",         # 9
    "前の終わり。",          # 10
    "@END",                 # 11
    "@TAG stay",            # 12
    "@JMP stay",            # 13
]


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def write(folder, name, lines):
    with open(os.path.join(folder, name), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp932"))


def title_of(x, window):
    try:
        return x.xdotool("getwindowname", window).strip()
    except subprocess.CalledProcessError:
        return ""


def launch(x, folder, args, **env):
    environment = x.env(SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder, LANG="C.UTF-8", **env)
    process = subprocess.Popen([GAME, *args, folder], env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and process.poll() is None:
        try:
            windows = x.xdotool("search", "--onlyvisible", "--pid", process.pid).split()
        except subprocess.CalledProcessError:
            windows = []
        if windows:
            return process, int(windows[0])
        time.sleep(0.1)
    raise RuntimeError(f"the game showed no window (status {process.poll()})")


def wait_title(x, window, wanted, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if title_of(x, window) == wanted:
            return True
        time.sleep(0.05)
    return False


def stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()


def check_reload(x, root):
    folder = tempfile.mkdtemp(dir=root)
    write(folder, "Sinario00.txt", ["@STE"])
    write(folder, "Sinario01.txt", CHAPTER)
    process, window = launch(x, folder, ["--author", "--start-at", "Sinario01.txt:中盤"])
    try:
        # Waiting after the first message: the line after its @END.
        if not wait_title(x, window, "ザンテラ  [Sinario01.txt:7]"):
            fail(f"--start-at with --author: the title is {title_of(x, window)!r}")
            return
        edited = list(CHAPTER)
        edited[6] = "@JMP new"
        edited += ["@TAG new", "@TXT 0000003", "直した後。", "@END", "@JMP stay"]  # 14 to 18
        write(folder, "Sinario01.txt", edited)
        x.xdotool("windowfocus", "--sync", window)
        x.xdotool("key", "ctrl+r")
        time.sleep(0.3)
        # A click on the scene goes on: the edited jump leads to the new label.
        values = dict(v.split("=", 1) for v in x.xdotool("getwindowgeometry", "--shell", window).split())
        x.xdotool("mousemove", int(values["X"]) + 200, int(values["Y"]) + int(values["HEIGHT"]) - 426 + 150)
        x.xdotool("click", "1")
        if not wait_title(x, window, "ザンテラ  [Sinario01.txt:18]"):
            fail(f"after Ctrl+R and a click the title is {title_of(x, window)!r}, not at the new message")
    finally:
        stop(process)


def check_environment(x, root):
    for env, wanted in (({"ZANTERA_AUTHOR": "1"}, "ザンテラ  [Sinario01.txt:7]"), ({}, "ザンテラ")):
        folder = tempfile.mkdtemp(dir=root)
        write(folder, "Sinario00.txt", ["@STE"])
        write(folder, "Sinario01.txt", CHAPTER)
        process, window = launch(x, folder, ["--start-at", "Sinario01.txt:中盤"], **env)
        try:
            # Give the story time to reach its wait, whatever the title says.
            time.sleep(1.0)
            if not wait_title(x, window, wanted):
                fail(f"with {env or 'no ZANTERA_AUTHOR'}: the title is {title_of(x, window)!r}, not {wanted!r}")
        finally:
            stop(process)


def main():
    with tempfile.TemporaryDirectory() as root, Xvfb() as x:
        check_reload(x, root)
        check_environment(x, root)
    print(f"{len(failures)} failures" if failures else "author's loop: all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
