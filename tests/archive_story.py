#!/usr/bin/env python3
"""The demo story played by zantera-run from a ZIP as Windows archivers make
it (its folder named in code page 932, without the UTF-8 mark): every event
must be the ones the unpacked folder gives. Its progress goes to the data
folder, keyed by the story, so the same story in a renamed archive continues
where it was saved; an archive of two stories names both and how to choose.

usage: archive_story.py ZANTERA_RUN DEMO_FOLDER
"""
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

RUNNER, DEMO = sys.argv[1], sys.argv[2]
FOLDER = "灯籠の町".encode("cp932")
failures = []


def check(ok, what):
    print(("ok:   " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def cp932_zip(members):
    """Names as code page 932 bytes, no UTF-8 mark: written under
    placeholder names of the same length, then patched in."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for i, (name, data) in enumerate(members):
            z.writestr(f"{i:0{len(name)}d}"[-len(name):], data)
    data = out.getvalue()
    for i, (name, _) in enumerate(members):
        placeholder = f"{i:0{len(name)}d}"[-len(name):].encode()
        data = data.replace(placeholder, name, 2)
    return data


def run(args, env):
    p = subprocess.run([RUNNER] + args, capture_output=True, env=env, timeout=300)
    return p.returncode, [json.loads(line) for line in p.stdout.decode().splitlines()], p.stderr.decode()


def main():
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "data"))
        files = sorted(f for f in os.listdir(DEMO) if os.path.isfile(os.path.join(DEMO, f))
                       and not f.endswith(".py"))
        members = [(FOLDER + b"/" + f.encode(), open(os.path.join(DEMO, f), "rb").read()) for f in files]
        archive = os.path.join(tmp, "demo.zip")
        with open(archive, "wb") as f:
            f.write(cp932_zip(members))
        unpacked = os.path.join(tmp, "unpacked")
        shutil.copytree(DEMO, unpacked)
        script = os.path.join(DEMO, "playthrough.input")

        status, from_zip, err = run(["--input", script, archive], env)
        check(status == 0, f"the demo plays from the ZIP (status {status}) {err.strip()[:200]}")
        os.mkdir(os.path.join(tmp, "p"))
        status, from_folder, _ = run(["--progress-dir", os.path.join(tmp, "p"), "--input", script, unpacked], env)
        drop = lambda events: [e for e in events if e.get("ev") != "save"]  # noqa: E731
        check(drop(from_zip) == drop(from_folder) and len(from_zip) > 400,
              f"every event from the ZIP is the folder's ({len(from_zip)} and {len(from_folder)})")
        saves = [e for e in from_zip if e.get("ev") == "save"]
        check(bool(saves), "@SAV saved from the ZIP")

        renamed = os.path.join(tmp, "renamed story.zip")
        os.rename(archive, renamed)
        nothing = os.path.join(tmp, "nothing.txt")
        open(nothing, "w").close()
        status, continued, _ = run(["--continue", "--input", nothing, renamed], env)
        lines = [e for e in continued if e.get("ev") == "end"]
        check(status == 0 and lines and lines[0].get("at", "").startswith(saves[-1]["next"]),
              f"Continue from the renamed ZIP begins at {saves[-1]['next']}: {lines}")

        two = os.path.join(tmp, "two.zip")
        with zipfile.ZipFile(two, "w") as z:
            z.writestr("a/Sinario00.txt", b"@REM\r\n@TXT 0\r\na\r\n@END\r\n")
            z.writestr("b/Sinario00.txt", b"@REM\r\n@TXT 0\r\nb\r\n@END\r\n")
        status, _, err = run([two], env)
        check(status == 2 and "it holds 2 stories ('a', 'b'): choose one as '" in err, f"two stories: {err.strip()}")
        status, events, err = run(["--input", nothing, two + ":b"], env)
        check(status == 0 and {"ev": "text", "text": "\nb\n"} in events, f"one of two chosen: {events} {err.strip()}")
    if failures:
        sys.exit(f"{len(failures)} archive checks failed")


main()
