#!/usr/bin/env python3
"""zantera-lint on a story inside an archive, never unpacked: the findings
are those of the same story in a folder, each naming the archive and its
entry (STORY.zip:FOLDER/FILE:LINE); an archive of several stories is
linted by STORY.zip:FOLDER, and without it the linter says which there are.

    lint_archive.py ZANTERA_LINT
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

LINT = sys.argv[1]
FAILURES = []


def expect(what, got, want):
    if got != want:
        FAILURES.append(f"{what}: got {got!r}, expected {want!r}")


def lines(*texts):
    return "".join(t + "\r\n" for t in texts).encode("cp932")


# Findings in both chapters: a label that is not there, a missing picture,
# a misspelt command, a flag tested that the chapter never sets.
STORY = {
    "Sinario00.txt": lines("@STE", "@JMP strat", "@TAG start", "@BGS nothere.bmp", "@TXX 0000001",
                           "@BGM 曲.mid", "@NXT 第二章.txt"),
    "第二章.txt": lines("@REM", "@FJP 04 there", "@TXT 0000001", "hello", "@END", "@JMP gone", "@TAG there", "@LST"),
    "曲.mid": b"MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xff\x2f\0",
}


def lint(target, *options, cwd=None):
    run = subprocess.run([LINT, *options, target], cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         timeout=120)
    return run.returncode, run.stdout.decode("utf-8", "replace"), run.stderr.decode("utf-8", "replace")


class Cp932Name(zipfile.ZipInfo):
    """zipfile stores a name that is not ASCII in UTF-8 with the flag set;
    this one stores its code page 932 bytes without it."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("cp932"), self.flag_bits & ~0x800


def write_zip(path, stories):
    """stories: {folder in the archive: files}; names stored in code page
    932 without the UTF-8 flag, as a Windows archiver writes them."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for folder, files in stories.items():
            for name, data in files.items():
                info = Cp932Name(folder + name)
                info.compress_type = zipfile.ZIP_DEFLATED
                z.writestr(info, data)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "story")
        os.mkdir(folder)
        # Named in code page 932 on the disk, as in the archive.
        for name, data in STORY.items():
            with open(os.path.join(folder.encode(), name.encode("cp932")), "wb") as f:
                f.write(data)
        status_folder, plain_folder, _ = lint("story", cwd=tmp)
        _, json_folder, _ = lint("story", "--format=json", cwd=tmp)

        # One story in a folder of the archive, beside a second story.
        write_zip(os.path.join(tmp, "two.zip"),
                  {"赤い門/": {k: v for k, v in STORY.items()},
                   "other/": {"Sinario00.txt": lines("@TAG a", "@JMP a")}})
        status_zip, plain_zip, err_zip = lint("two.zip:赤い門", cwd=tmp)
        expect("exit status of the archive's story", status_zip, status_folder)
        expect("plain findings, named in the archive",
               plain_zip, plain_folder.replace("story/", "two.zip:赤い門/"))
        if "two.zip:赤い門/Sinario00.txt:2: error:" not in plain_zip:
            FAILURES.append(f"no finding names the archive's entry with its line:\n{plain_zip}{err_zip}")
        if "two.zip:赤い門/第二章.txt:6: error:" not in plain_zip:
            FAILURES.append(f"the second chapter's finding is not named in the archive:\n{plain_zip}")

        _, json_zip, _ = lint("two.zip:赤い門", "--format=json", cwd=tmp)
        folder_findings = json.loads(json_folder)
        zip_findings = json.loads(json_zip.replace("two.zip:赤い門/", "story/"))
        expect("JSON findings", zip_findings, folder_findings)

        # The story at the archive's top, by an absolute path.
        write_zip(os.path.join(tmp, "top.zip"), {"": STORY})
        status_top, plain_top, _ = lint(os.path.join(tmp, "top.zip"))
        expect("exit status at the archive's top", status_top, status_folder)
        expect("plain findings at the archive's top",
               plain_top, plain_folder.replace("story/", os.path.join(tmp, "top.zip") + ":"))

        # Several stories and none named: a usage error that lists them.
        status, out, err = lint("two.zip", cwd=tmp)
        expect("exit status with no story named", status, 2)
        for name in ("赤い門", "other"):
            if name not in err:
                FAILURES.append(f"the stories are not listed ({name!r} missing): {err!r}")
        # Not an archive at all, or a damaged one.
        with open(os.path.join(tmp, "bad.zip"), "wb") as f:
            f.write(b"PK\x03\x04 this is no archive")
        status, out, err = lint("bad.zip", cwd=tmp)
        expect("exit status on a damaged archive", status, 2)
        if "bad.zip" not in err:
            FAILURES.append(f"the damaged archive is not named: {err!r}")

        if status_folder != 1 or plain_folder.count("error:") < 3:
            FAILURES.append(f"the story was meant to hold errors in both chapters:\n{plain_folder}")

    for failure in FAILURES:
        print("FAIL:", failure)
    print(f"{len(FAILURES)} failure(s)")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
