#!/usr/bin/env python3
"""zantera-build on small stories written in UTF-8: the scenario files come
out in code page 932 with CR LF line ends, pictures and sounds as they were,
and no progress file, slot or editor's litter; a character code page 932
cannot hold is refused with file, line and column and nothing is written;
--zip writes one archive that unpackers read with UTF-8 names; --check lints
what was made. zantera-lint --utf8 reads the same sources the same way.

    build_story.py ZANTERA_BUILD ZANTERA_LINT
"""
import os
import subprocess
import sys
import tempfile
import zipfile

BUILD, LINT = sys.argv[1], sys.argv[2]
FAILURES = []
BITMAP = (b"BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
          b"\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\0\0\xff\0")


def expect(what, got, want):
    if got != want:
        FAILURES.append(f"{what}: got {got!r}, expected {want!r}")


def write(folder, name, data):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def source(folder):
    # UTF-8 with a byte-order mark and LF line ends; another file with CR
    # line ends and no mark; one already in code page 932.
    write(folder, "Sinario00.txt", "\ufeff@REM 始まり\n@STE\n@BGS pics/絵.bmp\n@TXT 0\nこんにちは\n@END\n"
                                   "@NXT Sinario01.txt\n".encode("utf-8"))
    write(folder, "Sinario01.txt", "@REM 二\r@TAG 終わり\r@JMP 終わり".encode("utf-8"))
    write(folder, "Sinario02.txt", "@REM 三\n@TAG 終\n@JMP 終\n".encode("cp932"))
    write(folder, "pics/絵.bmp", BITMAP)
    write(folder, "theme.ogg", b"OggS not really")
    for litter in ("Zantel.ini", "slot-1.zsav", "slot-1.zsav.tmp", ".Sinario00.txt.swp", "Sinario00.txt~",
                   "notes.md", ".git/config", "Thumbs.db"):
        write(folder, litter, b"x")


def main():
    with tempfile.TemporaryDirectory() as scratch:
        src = os.path.join(scratch, "src")
        source(src)
        out = os.path.join(scratch, "out")
        made = subprocess.run([BUILD, "--check", src, out], capture_output=True)
        expect("build status", (made.returncode, made.stdout.decode()), (0, ""))
        files = sorted(os.path.relpath(os.path.join(d, f), out.encode()).decode("cp932")
                       for d, _, fs in os.walk(out.encode()) for f in fs)
        # Names on the disk are the code page 932 bytes the story's lines give.
        expect("the files made", files, sorted(["Sinario00.txt", "Sinario01.txt", "Sinario02.txt",
                                                "pics/絵.bmp", "theme.ogg"]))
        with open(os.path.join(out, "Sinario00.txt"), "rb") as f:
            expect("Sinario00.txt", f.read(), "@REM 始まり\r\n@STE\r\n@BGS pics/絵.bmp\r\n@TXT 0\r\nこんにちは\r\n@END\r\n"
                                              "@NXT Sinario01.txt\r\n".encode("cp932"))
        with open(os.path.join(out, "Sinario01.txt"), "rb") as f:
            expect("Sinario01.txt", f.read(), "@REM 二\r\n@TAG 終わり\r\n@JMP 終わり\r\n".encode("cp932"))
        with open(os.path.join(out, "Sinario02.txt"), "rb") as f:
            expect("a file already in code page 932", f.read(), "@REM 三\r\n@TAG 終\r\n@JMP 終\r\n".encode("cp932"))
        with open(os.path.join(out.encode(), "pics/絵.bmp".encode("cp932")), "rb") as f:
            expect("a picture copied as it is", f.read(), BITMAP)

        lint = subprocess.run([LINT, "--utf8", src], capture_output=True)
        built = subprocess.run([LINT, out], capture_output=True)
        expect("zantera-lint --utf8 on the sources as on what was made",
               (lint.returncode, lint.stdout.replace(src.encode(), b"DIR")),
               (built.returncode, built.stdout.replace(out.encode(), b"DIR")))

        archive = os.path.join(scratch, "My Story.zip")
        zipped = subprocess.run([BUILD, "--zip", src, archive], capture_output=True)
        expect("--zip status", zipped.returncode, 0)
        with zipfile.ZipFile(archive) as z:
            expect("the archive is whole", z.testzip(), None)
            expect("its names", sorted(z.namelist()), sorted("My Story/" + f for f in files))
            expect("its names are flagged UTF-8", all(i.flag_bits & 0x800 for i in z.infolist()), True)
            expect("a member as made", z.read("My Story/Sinario01.txt"),
                   "@REM 二\r\n@TAG 終わり\r\n@JMP 終わり\r\n".encode("cp932"))
        expect("no folder is left beside the archive", os.path.exists(archive + ".files"), False)

        # Characters code page 932 cannot hold: each named, nothing written.
        write(src, "Sinario01.txt", "@REM 二\n@TXT 0\nええと😀、€\n@END\n".encode("utf-8"))
        refused = subprocess.run([BUILD, src, os.path.join(scratch, "out2")], capture_output=True)
        expect("refused status", refused.returncode, 1)
        expect("refused with file, line and column", refused.stderr.decode().splitlines()[:2], [
            f"{src}/Sinario01.txt:3:4: error: the character '😀' has no code page 932 (Shift_JIS) form: the game "
            "cannot show it",
            f"{src}/Sinario01.txt:3:6: error: the character '€' has no code page 932 (Shift_JIS) form: the game "
            "cannot show it"])
        expect("nothing written", os.path.exists(os.path.join(scratch, "out2")), False)
        # Past a NUL, where the game reads no line, the linter still names
        # what zantera-build refuses, counting the column in characters.
        write(src, "Sinario01.txt", "@REM 二\n@TAG a\x00\n@JMP a\nええ😀\n".encode("utf-8"))
        past = subprocess.run([LINT, "--utf8", "--format=gcc", src], capture_output=True)
        expect("a character past a NUL", (past.returncode, [line for line in past.stdout.decode().splitlines()
                                                             if "cp932-unholdable" in line]),
               (1, [f"{src}/Sinario01.txt:4:3: error: the character '😀' has no code page 932 (Shift_JIS) form: "
                    "zantera-build refuses it, and the game could not show it [cp932-unholdable]"]))

        # --check fails on what the linter calls an error.
        write(src, "Sinario01.txt", "@REM 二\n@JMP どこか\n".encode("utf-8"))
        checked = subprocess.run([BUILD, "--check", src, os.path.join(scratch, "out3")], capture_output=True)
        expect("--check status", checked.returncode, 1)
        if f"{src}/Sinario01.txt:2: error: @JMP names the @TAG label 'どこか'" not in checked.stdout.decode():
            FAILURES.append(f"--check output: {checked.stdout.decode()}")
        again = subprocess.run([BUILD, src, out], capture_output=True)
        expect("an OUT that is there already", again.returncode, 2)
        inside = subprocess.run([BUILD, src, os.path.join(src, "out")], capture_output=True)
        expect("an OUT inside SRC", inside.returncode, 2)

    for failure in FAILURES:
        print("FAIL: " + failure)
    print("all build checks passed" if not FAILURES else f"{len(FAILURES)} build checks failed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
