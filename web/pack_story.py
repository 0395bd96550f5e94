#!/usr/bin/env python3
"""Puts a story's files where the page reads them: OUTDIR/story/, with
OUTDIR/story/files.json listing them (the page fetches each one into the
engine's files before the title's menu offers Start).

    pack_story.py STORYDIR OUTDIR
"""
import json
import os
import shutil
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    story, out = sys.argv[1], os.path.join(sys.argv[2], "story")
    os.makedirs(out, exist_ok=True)
    names = []
    for name in sorted(os.listdir(story)):
        source = os.path.join(story, name)
        if not os.path.isfile(source):
            continue
        shutil.copyfile(source, os.path.join(out, name))
        names.append(name)
    with open(os.path.join(out, "files.json"), "w", encoding="utf-8") as listing:
        json.dump(names, listing, ensure_ascii=False)


if __name__ == "__main__":
    main()
