#!/usr/bin/env python3
"""Builds the demo's scenario files from their UTF-8 sources.

    python3 examples/demo/build_story.py

Each src/NAME.txt (UTF-8, any line breaks) becomes NAME.txt beside this
script in code page 932 with CR LF line breaks, as the game reads them.
A character that code page 932 cannot hold stops the build with its place.
"""

import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def build(source):
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    out = bytearray()
    for number, line in enumerate(lines, 1):
        try:
            out += line.encode("cp932") + b"\r\n"
        except UnicodeEncodeError as e:
            sys.exit(f"{source}:{number}: {line[e.start:e.end]!r} has no code page 932 form")
    target = os.path.join(HERE, os.path.basename(source))
    with open(target, "wb") as f:
        f.write(out)
    return target


def main():
    sources = sorted(glob.glob(os.path.join(HERE, "src", "*.txt")))
    if not sources:
        sys.exit("no scenario sources in src/")
    for source in sources:
        print(os.path.relpath(build(source), HERE))


if __name__ == "__main__":
    main()
