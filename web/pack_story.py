#!/usr/bin/env python3
"""Puts a story's files where the page reads them: OUTDIR/story/, with
OUTDIR/story/files.json listing them (the page fetches each one into the
engine's files before the title's menu offers Start, and refuses a file
whose size or CRC-32 is not the listed one).

    pack_story.py STORYDIR OUTDIR

A browser's file names are text, so each name is written in UTF-8: a name
that already is UTF-8 is kept, any other is read as code page 932, as the
game's name resolver reads a folder's names; the story's own lines (code
page 932) then find the file by the resolver's rules. Left out, as
zantera-build leaves them out: the progress file, snapshot slots and their
temporary files, hidden files and folders, editors' backups and swap files,
the litter of desktops.
"""
import json
import os
import re
import shutil
import sys
import zlib

LISTING = "files.json"
# What a player's or an editor's hands leave in a story's folder, as
# zantera-build leaves it out (programs/build/story_build.cpp): a folder or
# a file of these names, and a file with these ends.
LEFT_OUT = re.compile(r"(?i)^([.#].*|__macosx|thumbs\.db|desktop\.ini|zantel\.ini)$")
LEFT_OUT_ENDS = ("~", ".swp", ".swo", ".bak", ".orig", ".tmp", ".zsav", ".lock")

# Python reads these bytes alone (0x80, 0xA0, 0xFD to 0xFF) as characters.
NOT_IN_ENGINE = frozenset("\x80\uf8f0\uf8f1\uf8f2\uf8f3")


class PackError(Exception):
    """A file the page could not be given; the message names it."""


def shown(raw):
    """A name of bytes as a message shows it."""
    return raw.decode("utf-8", errors="backslashreplace")


def page_name(raw):
    """A folder entry's name (bytes) as the page names it, or None."""
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        pass
    try:
        named = raw.decode("cp932")
    except UnicodeDecodeError:
        return None
    # Single bytes Python's code page 932 takes and the engine's converter
    # (glibc's) does not: the engine could not match such a name.
    return None if any(c in NOT_IN_ENGINE for c in named) else named


def story_files(story):
    """(bytes path under story, page name with "/" between folders) of each
    file the page is given, sorted by page name."""
    found = {}
    top = os.fsencode(story)
    for root, folders, files in os.walk(top):
        folders[:] = sorted(f for f in folders if not LEFT_OUT.match(shown(f)))
        for name in sorted(files):
            path = os.path.join(root, name)
            relative = os.path.relpath(path, top)
            if LEFT_OUT.match(shown(name)) or shown(name).lower().endswith(LEFT_OUT_ENDS):
                continue
            # A link could publish a file from anywhere on the author's disk.
            if os.path.islink(path):
                raise PackError(f"'{shown(relative)}' is a link: a page holds plain files only, so copy the file "
                                "it points to in its place")
            if not os.path.isfile(path):
                continue
            parts = [page_name(part) for part in relative.split(b"/")]
            if None in parts:
                raise PackError(f"the file name '{shown(relative)}' is neither UTF-8 nor code page 932, so a "
                                "browser cannot hold it: rename the file (and the lines that name it)")
            named = "/".join(parts)
            if named in found:
                raise PackError(f"'{shown(found[named])}' and '{shown(relative)}' both become '{named}' in the "
                                "page: keep one of them")
            found[named] = relative
    return sorted((raw, named) for named, raw in found.items())


def pack(story, out_dir):
    """Writes out_dir/story/ and its listing; the names of the files written."""
    out = os.path.join(out_dir, "story")
    files = story_files(story)
    os.makedirs(out, exist_ok=True)
    listing = []
    for raw, named in files:
        target = os.path.join(out, *named.split("/"))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(os.fsencode(story), raw), target)
        with open(target, "rb") as f:
            data = f.read()
        listing.append({"name": named, "size": len(data), "crc32": zlib.crc32(data)})
    with open(os.path.join(out, LISTING), "w", encoding="utf-8") as f:
        json.dump(listing, f, ensure_ascii=False)
    return [named for _, named in files]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        pack(sys.argv[1], sys.argv[2])
    except PackError as e:
        sys.exit(f"pack_story.py: {e}")


if __name__ == "__main__":
    main()
