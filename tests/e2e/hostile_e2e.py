#!/usr/bin/env python3
"""The real zantera in a real X server, given files that used to hang it:
a progress file that is a named pipe, a jump to a label of 50 MB, a
scenario file and an effect too large to load, a message line of 50 MB.
Each time the window must stay usable: the error box comes up within the
screen, and a real close request (WM_DELETE_WINDOW, as a window manager's
close box sends it) to the box and then to the window ends the program
with 0.

The executable is copied into each game folder, so the progress file it
keeps beside itself lies there too.

usage: hostile_e2e.py ZANTERA_EXECUTABLE
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import Failure, check  # noqa: E402
from xsession import Xvfb, wait_for  # noqa: E402

SCREEN = (1024, 768)
# Long enough for a slow, shared machine; far shorter than the hangs were.
BOX_SECONDS = 30
EXIT_SECONDS = 15


def write_story(folder, lines):
    with open(os.path.join(folder, "Sinario00.txt"), "wb") as f:
        for line in lines:
            f.write(line + b"\r\n")


def progress_pipe(folder):
    write_story(folder, [b"@REM", b"@TXT 0000000", b"never shown", b"@END"])
    os.mkfifo(os.path.join(folder, "Zantel.ini"))


def long_label(size):
    # Words that wrap: quoted whole, such a label made a box taller than the
    # screen, its OK button out of reach.
    word = "名前 ".encode("cp932")
    def make(folder):
        write_story(folder, [b"@JMP " + word * (size // len(word))])
    return make


def huge_scenario(folder):
    path = os.path.join(folder, "Sinario00.txt")
    with open(path, "wb") as f:
        f.write(b"@REM")
    os.truncate(path, 300_000_000)  # sparse: the size is there, the bytes are not


def huge_effect(folder):
    write_story(folder, [b"@SEM huge.wav", b"@TAG wait", b"@JMP wait"])
    with open(os.path.join(folder, "huge.wav"), "wb") as f:
        f.truncate(1 << 30)


def long_message(folder):
    text = "あいうえお、かきくけこ。".encode("cp932")
    write_story(folder, [b"@TXT 0000000", text * (50_000_000 // len(text)), b"@END", b"@TAG wait", b"@JMP wait"])


# name, how the folder is made, the menu keys, whether an error box comes
CASES = [
    ("Continue with a named pipe as the progress file", progress_pipe, ["alt+g", "Down", "Return"], True),
    ("a jump to a label of 50 MB", long_label(50_000_000), ["alt+g", "s"], True),
    ("a jump to a label of 10 KB", long_label(10_000), ["alt+g", "s"], True),
    ("a scenario file of 300 MB", huge_scenario, ["alt+g", "s"], True),
    ("an effect of 1 GB", huge_effect, ["alt+g", "s"], True),
    ("a message line of 50 MB", long_message, ["alt+g", "s"], False),
]


def windows_of(x, pid):
    try:
        return x.xdotool("search", "--onlyvisible", "--pid", pid).split()
    except subprocess.CalledProcessError:
        return []  # none (yet, or any more)


def geometry(x, window):
    values = dict(v.split("=", 1) for v in x.xdotool("getwindowgeometry", "--shell", window).split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def run_case(x, exe, name, make, keys, box_expected):
    folder = tempfile.mkdtemp(prefix="zantera-hostile-")
    try:
        game = os.path.join(folder, "zantera")
        shutil.copy2(exe, game)
        make(folder)
        process = subprocess.Popen([game], cwd=folder, env=x.env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            main = x.xdotool("search", "--sync", "--onlyvisible", "--pid", process.pid).split()[0]
            x.xdotool("windowfocus", "--sync", main)
            x.xdotool("key", "--delay", "200", *keys)
            if box_expected:
                boxes = []
                check(wait_for(lambda: boxes.extend(w for w in windows_of(x, process.pid) if w != main) or boxes,
                               BOX_SECONDS, step=0.2),
                      "no error box: the window hangs")
                bx, by, bw, bh = geometry(x, boxes[0])
                check(bx >= 0 and by >= 0 and bx + bw <= SCREEN[0] and by + bh <= SCREEN[1],
                      f"the error box at {bx},{by} of {bw} x {bh} is not within the {SCREEN[0]} x {SCREEN[1]} screen")
                x.close_window(boxes[0])
                check(wait_for(lambda: boxes[0] not in windows_of(x, process.pid), EXIT_SECONDS),
                      "the error box did not close on a close request")
            else:
                time.sleep(2)  # the story is under way, or stuck laying out its text
            x.close_window(main)
            try:
                code = process.wait(timeout=EXIT_SECONDS)
            except subprocess.TimeoutExpired:
                raise Failure("a close request to the window did not end the program: it hangs")
            check(code == 0, f"the program ended with {code}")
        finally:
            if process.poll() is None:
                process.kill()
            process.wait(timeout=10)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    exe = os.path.abspath(sys.argv[1])
    failures = 0
    with Xvfb(*SCREEN) as x:
        for name, make, keys, box_expected in CASES:
            try:
                run_case(x, exe, name, make, keys, box_expected)
                print(f"ok:   {name}")
            except Failure as failure:
                print(f"FAIL: {name}: {failure}")
                failures += 1
    print(f"{failures} of the hostile-input window cases failed" if failures else "all hostile-input window cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
