#!/usr/bin/env python3
"""Where the progress file of a story lives, and the game's command line.

    story_folders.py ZANTERA_RUN ZANTERA

- A story folder the player cannot write keeps its progress in the player's
  data folder ($XDG_DATA_HOME/zantera/<folder name>-<hash>/Zantel.ini), and
  Continue reads it back; a progress file that came with the story is read
  until then, and its other keys are kept.
- zantera --help and --version answer without a display; a GAME_DIR that does
  not exist or holds no story is a message and exit status 2.

As root, a folder's permissions do not stop a write, so the runs that need a
read-only folder are made as the user "nobody".
"""
import contextlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

RUNNER = os.path.abspath(sys.argv[1])
GAME = os.path.abspath(sys.argv[2])
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def story(*lines):
    return "".join(line + "\r\n" for line in lines).encode("cp932")


def as_player():
    """The command prefix and ids that make a folder's permissions count."""
    if os.getuid() != 0:
        return [], None
    nobody = 65534
    return ["setpriv", f"--reuid={nobody}", f"--regid={nobody}", "--clear-groups"], nobody


def run(folder, data_home, *args):
    prefix, _ = as_player()
    env = dict(os.environ, XDG_DATA_HOME=data_home)
    result = subprocess.run(prefix + [RUNNER, *args, folder], capture_output=True, env=env, timeout=60)
    events = [json.loads(line) for line in result.stdout.decode().splitlines()]
    return result.returncode, events


def texts(events):
    return [e["text"] for e in events if e["ev"] in ("text", "error")]


def make_story(root, files):
    """A read-only story folder; file names are bytes, as they lie on disk."""
    folder = os.path.join(root, "Read Only Story")
    os.mkdir(folder)
    for name, data in files.items():
        with open(os.path.join(folder.encode(), name), "wb") as f:
            f.write(data)
    os.chmod(folder, 0o555)
    return folder


def data_file(data_home, folder):
    stories = os.listdir(os.path.join(data_home, "zantera")) if os.path.isdir(os.path.join(data_home, "zantera")) else []
    want = re.compile(re.escape(os.path.basename(folder)) + r"-[0-9a-f]{12}$")
    if len(stories) != 1 or not want.match(stories[0]):
        fail(f"the data folder holds {stories}, expected one folder named after the story")
        return None
    return os.path.join(data_home, "zantera", stories[0], "Zantel.ini")


@contextlib.contextmanager
def player_space():
    """A folder for a story and a data home that the player may write."""
    root = tempfile.mkdtemp(prefix="zantera-places-")
    os.chmod(root, 0o755)
    data_home = os.path.join(root, "data")
    os.mkdir(data_home)
    os.chmod(data_home, 0o777)
    try:
        yield root, data_home
    finally:
        for path, _, _ in os.walk(root):
            os.chmod(path, 0o755)
        shutil.rmtree(root)


def check_read_only_story():
    with player_space() as (root, data_home):
        folder = make_story(root, {
            b"Sinario00.txt": story("@STE", "@SAV ch1.txt", "@NXT ch1.txt"),
            b"ch1.txt": story("@REM one", "@TXT 0", "chapter one", "@END"),
        })
        status, events = run(folder, data_home)
        if status != 0 or texts(events) != ["\nchapter one\n"]:
            fail(f"playing a read-only story: status {status}, {texts(events)}")
        if sorted(os.listdir(folder)) != ["Sinario00.txt", "ch1.txt"]:
            fail(f"the story's folder changed: {os.listdir(folder)}")
        path = data_file(data_home, folder)
        if path:
            with open(path, "rb") as f:
                if f.read() != b"[Game]\r\nNext=ch1.txt\r\n":
                    fail("the data folder's progress file does not name ch1.txt")
        status, events = run(folder, data_home, "--continue")
        if status != 0 or texts(events) != ["\nchapter one\n"]:
            fail(f"Continue of a read-only story: status {status}, {texts(events)}")


def check_progress_file_that_came_with_the_story():
    with player_space() as (root, data_home):
        shipped = "[Keep]\r\nA=1\r\n[Game]\r\nNext=第二章.txt\r\n".encode("cp932")
        folder = make_story(root, {
            b"SINARIO00.TXT": story("@STE", "@TXT 0", "new game", "@END"),
            b"ZANTEL.INI": shipped,
            "第二章.txt".encode("cp932"): story("@REM two", "@TXT 0", "two", "@END", "@SAV ch3.txt",
                                               "@TXT 0", "saved", "@END"),
        })
        input_file = os.path.join(root, "input.txt")
        with open(input_file, "w") as f:
            f.write("click\n")
        os.chmod(input_file, 0o644)
        status, events = run(folder, data_home, "--continue", "--input", input_file)
        if status != 0 or texts(events) != ["\ntwo\n", "", "\nsaved\n"]:
            fail(f"Continue from the story's own progress file: status {status}, {texts(events)}")
        with open(os.path.join(folder, "ZANTEL.INI"), "rb") as f:
            if f.read() != shipped:
                fail("the story's own progress file was changed")
        path = data_file(data_home, folder)
        if path:
            with open(path, "rb") as f:
                if f.read() != b"[Keep]\r\nA=1\r\n[Game]\r\nNext=ch3.txt\r\n":
                    fail("the first save in the data folder lost the story file's other keys")


def check_command_line():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    with tempfile.TemporaryDirectory() as root:
        empty = os.path.join(root, "empty")
        os.mkdir(empty)
        cases = [
            (["--help"], 0, "usage: zantera [GAME_DIR]", "stdout"),
            (["--help", "LANG=ja_JP.UTF-8"], 0, "使い方: zantera [GAME_DIR]", "stdout"),
            (["--scale", "0"], 2, "--scale needs a factor from 0.5 to 8", "stderr"),
            (["--version"], 0, "zantera ", "stdout"),
            ([os.path.join(root, "nowhere")], 2, "cannot enter the game folder", "stderr"),
            ([empty], 2, "holds no story: there is no Sinario00.txt in it, in any letter case", "stderr"),
            (["--bogus"], 2, "unknown option --bogus", "stderr"),
            ([empty, empty], 2, "more than one GAME_DIR", "stderr"),
            (["--start-at"], 2, "--start-at needs a scenario file", "stderr"),
            (["--start-at", "Sinario01.txt:"], 2, "--start-at: no label after the ':'", "stderr"),
            # Under a Japanese locale the command line's errors are Japanese.
            (["--bogus", "LANG=ja_JP.UTF-8"], 2, "知らないオプション --bogus", "stderr"),
            ([empty, "LANG=ja_JP.UTF-8"], 2, "には物語がありません: 大文字・小文字を問わず Sinario00.txt がありません",
             "stderr"),
            ([os.path.join(root, "nowhere"), "LANG=ja_JP.UTF-8"], 2, "そのようなファイルやフォルダはありません",
             "stderr"),
            # The language chosen in the settings goes before the locale.
            (["--bogus", "LANG=C.UTF-8", "SETTING=ja"], 2, "知らないオプション --bogus", "stderr"),
            (["--bogus", "LANG=ja_JP.UTF-8", "SETTING=en"], 2, "unknown option --bogus", "stderr"),
        ]
        for args, status, text, stream in cases:
            run_env = dict(env, LANG="C.UTF-8", XDG_CONFIG_HOME=root)
            for setting in [a for a in args if a.startswith("LANG=")]:
                run_env["LANG"] = setting[5:]
                args = [a for a in args if a != setting]
            os.makedirs(os.path.join(root, "zantera"), exist_ok=True)
            with open(os.path.join(root, "zantera", "zantera.ini"), "w") as ini:
                for setting in [a for a in args if a.startswith("SETTING=")]:
                    ini.write(f"[window]\nlanguage={setting[8:]}\n")
                    args = [a for a in args if a != setting]
            result = subprocess.run([GAME, *args], capture_output=True, text=True, env=run_env, cwd=root, timeout=30)
            said = result.stdout if stream == "stdout" else result.stderr
            if result.returncode != status or text not in said:
                fail(f"zantera {args}: status {result.returncode}, said {result.stdout!r} {result.stderr!r}")
        # A folder with its first file in upper case is a story: the game
        # starts (here on the offscreen platform) and keeps running.
        story_dir = os.path.join(root, "story")
        os.mkdir(story_dir)
        with open(os.path.join(story_dir, "SINARIO00.TXT"), "wb") as f:
            f.write(story("@STE"))
        game = subprocess.Popen([GAME, story_dir], env=dict(env, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy"),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=root)
        try:
            game.wait(timeout=2)
            fail(f"zantera on a story folder ended at once with status {game.returncode}: {game.stderr.read()!r}")
        except subprocess.TimeoutExpired:
            if os.readlink(f"/proc/{game.pid}/cwd") != story_dir:
                fail("zantera did not enter the story's folder")
        finally:
            game.kill()
            game.wait()


def main():
    check_read_only_story()
    check_progress_file_that_came_with_the_story()
    check_command_line()
    print(f"{len(failures)} failures" if failures else "story folders: all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
