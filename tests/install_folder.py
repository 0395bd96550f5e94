#!/usr/bin/env python3
"""Installs the game into a folder and checks that the folder is a complete,
portable game folder.

    install_folder.py CMAKE BUILD_DIR DEMO_SOURCE_DIR

- `cmake --install` puts exactly the programs, the launcher, the icon, the
  desktop entry and the demo story's scenario files and media there;
- the desktop entry starts the launcher of that very folder;
- after the folder is moved, its own zantera-lint finds the story clean, its
  own zantera-run plays it to the committed events, and its launcher starts
  the game with the folder as the current directory.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CMAKE, BUILD, DEMO = sys.argv[1:4]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def desktop_exec_argv(value):
    """The Exec value of a desktop entry as an argument list: the file's
    string escapes first, then the quoting of Exec itself."""
    escapes = {"\\": "\\", "s": " ", "n": "\n", "t": "\t", "r": "\r"}
    text, k = "", 0
    while k < len(value):
        if value[k] == "\\" and k + 1 < len(value) and value[k + 1] in escapes:
            text += escapes[value[k + 1]]
            k += 2
        else:
            text += value[k]
            k += 1
    argv, word, quoted, started, k = [], "", False, False, 0
    while k < len(text):
        c = text[k]
        if quoted and c == "\\" and k + 1 < len(text) and text[k + 1] in '"`$\\':
            word += text[k + 1]
            k += 2
            continue
        if c == '"':
            quoted, started = not quoted, True
        elif (quoted and c in "`$\\") or (not quoted and c in "\t\n'\\><~|&;$*?#()`"):
            raise ValueError(f"{c!r} must be escaped or quoted in Exec: {value}")
        elif c == " " and not quoted:
            if started:
                argv.append(word)
            word, started = "", False
        else:
            word, started = word + c, True
        k += 1
    if started:
        argv.append(word)
    return [a.replace("%%", "%") for a in argv]


def main():
    demo_files = sorted(f for f in os.listdir(DEMO)
                        if f.startswith("Sinario") and f.endswith(".txt")
                        or os.path.splitext(f)[1] in (".bmp", ".mid", ".ogg", ".wav"))
    programs = ["zantera", "zantera-run", "zantera-lint", "zantera-lsp", "zantera-build", "zantera-play"]
    expected = sorted(demo_files + programs + ["zantera.desktop", "zantera.png"])
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "game folder $1")  # blanks and a dollar: the desktop entry must quote them
        done = subprocess.run([CMAKE, "--install", BUILD, "--prefix", folder], capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit("cmake --install failed:\n" + done.stdout + done.stderr)
        listed = sorted(os.listdir(folder))
        if listed != expected:
            fail(f"the folder holds {listed}, expected {expected}")
        for program in programs + ["zantera.desktop"]:
            if not os.access(os.path.join(folder, program), os.X_OK):
                fail(program + " may not be run")

        with open(os.path.join(folder, "zantera.desktop"), encoding="utf-8") as f:
            entry = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        try:
            argv = desktop_exec_argv(entry.get("Exec", ""))
        except ValueError as e:
            argv = [str(e)]
        if argv != [os.path.join(folder, "zantera-play")]:
            fail(f"the desktop entry's Exec {entry.get('Exec')!r} does not start this folder's launcher")
        if entry.get("Path") != folder or entry.get("Icon") != os.path.join(folder, "zantera.png"):
            fail(f"the desktop entry's Path or Icon does not name this folder: {entry}")
        if entry.get("Type") != "Application" or not entry.get("Name"):
            fail("the desktop entry lacks its type or its name")

        # The folder works wherever it is moved.
        moved = os.path.join(tmp, "moved")
        shutil.move(folder, moved)
        lint = subprocess.run([os.path.join(moved, "zantera-lint")], cwd=moved, capture_output=True, text=True)
        if lint.returncode != 0 or lint.stdout:
            fail(f"the installed story does not lint clean: {lint.returncode}\n{lint.stdout}")
        progress = os.path.join(tmp, "progress")
        os.mkdir(progress)
        play = subprocess.run([os.path.join(moved, "zantera-run"), "--progress-dir", progress, "--input",
                               os.path.join(DEMO, "playthrough.input"), moved], capture_output=True, timeout=300)
        with open(os.path.join(DEMO, "playthrough.expected"), "rb") as f:
            if play.returncode != 0 or play.stdout != f.read():
                fail("the installed story does not play to the committed events")

        # The launcher enters its own folder from anywhere, here from /.
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
        game = subprocess.Popen([os.path.join(moved, "zantera-play")], cwd="/", env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            cwd = None
            for _ in range(100):
                time.sleep(0.1)
                if game.poll() is not None:
                    break
                try:
                    # The game enters the story's folder itself, just after it starts.
                    if os.path.basename(os.readlink(f"/proc/{game.pid}/exe")) == "zantera":
                        cwd = os.readlink(f"/proc/{game.pid}/cwd")
                        if cwd == moved:
                            break
                except OSError:
                    pass
            if cwd != moved:
                fail(f"the launcher started the game in {cwd}, not in its folder {moved}")
        finally:
            if game.poll() is None:
                game.send_signal(signal.SIGTERM)
                try:
                    game.wait(10)
                except subprocess.TimeoutExpired:
                    game.kill()
                    game.wait()
        if any(name.lower() == "zantel.ini" for name in os.listdir(moved)):
            fail("starting the game wrote a progress file before any @SAV")

    if failures:
        sys.exit(f"{len(failures)} problem(s)")
    print("the installed folder is a complete game folder, and works after a move")


if __name__ == "__main__":
    main()
