#!/usr/bin/env python3
"""The page's fonts for one story: Debian's IPA Gothic faces cut down to the
characters the story and the page can show, as WOFF2, with the CSS that
names them and the licence they come under.

    make_fonts.py SOURCEDIR STORYDIR OUTDIR
    make_fonts.py --page-characters SOURCEDIR FILE

The first writes OUTDIR/fonts/{zantera-gothic.woff2, zantera-pgothic.woff2,
fonts.css, IPA_Font_License_Agreement_v1.0.txt, README.txt}. The IPA font
licence lets a changed font be passed on only under another name: the
subsets are named ZanteraGothic and ZanteraPGothic, and every name record
that named the original is replaced. The second writes the characters the
page and the engine show whatever the story (UTF-8), for zantera-web-export,
which has no sources at hand.
"""
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FACES = [
    # (the Debian font, the subset's family, its file)
    ("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "ZanteraGothic", "zantera-gothic.woff2"),
    ("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "ZanteraPGothic", "zantera-pgothic.woff2"),
]
LICENCE = "/usr/share/doc/fonts-ipafont-gothic/copyright"
# What the page itself writes (web/game_screen.js): menu, dialogs, boxes.
PAGE_TEXT = "スタート(S)続きから終了(X)持ち物閉じるゲームを終了してもよろしいですか？OK…"
# Name records kept from the original: its copyright and licence notices.
KEPT_NAMES = {0, 13, 14}


def engine_texts(source_dir):
    """The texts the engine itself shows (core/engine/game_texts.h), decoded."""
    header = open(os.path.join(source_dir, "core", "engine", "game_texts.h"), encoding="utf-8").read()
    out = ""
    for literal in re.findall(r'"((?:\\x[0-9a-fA-F]{2}|[^"\\])*)"', header):
        raw = re.sub(r"\\x([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), literal)
        out += raw.encode("latin-1").decode("cp932", errors="ignore")
    return out


def story_text(story_dir):
    """Every character of the story's text files, read as code page 932."""
    out = ""
    for root, _, files in os.walk(story_dir):
        for name in files:
            if name.lower().endswith(".txt"):
                with open(os.path.join(root, name), "rb") as f:
                    out += f.read().decode("cp932", errors="ignore")
    return out


def renamed(font, family):
    names = font["name"]
    names.names = [record for record in names.names if record.nameID in KEPT_NAMES]
    for name_id, value in ((1, family), (2, "Regular"), (3, family + "-subset"), (4, family), (6, family)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    return font


def page_characters(source_dir):
    """What the page and the engine show whatever the story."""
    characters = set(chr(c) for c in range(0x20, 0x7F)) | set(engine_texts(source_dir) + PAGE_TEXT)
    return "".join(sorted(characters))


def make_fonts(page_text, story_dir, out_dir):
    """The story's fonts in out_dir/fonts, for page_text and the story."""
    fonts = os.path.join(out_dir, "fonts")
    os.makedirs(fonts, exist_ok=True)
    characters = set(page_text) | set(story_text(story_dir))
    characters -= {"\r", "\n"}
    css = []
    for original, family, file in FACES:
        options = subset.Options()
        options.flavor = "woff2"
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        # The original's dates kept: the same story gives the same files.
        font = TTFont(original, recalcTimestamp=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text="".join(sorted(characters)))
        subsetter.subset(font)
        subset.save_font(renamed(font, family), os.path.join(fonts, file), options)
        css.append(f'@font-face {{\n  font-family: "{family}";\n  src: url("{file}") format("woff2");\n}}\n')
    with open(os.path.join(fonts, "fonts.css"), "w", encoding="utf-8") as f:
        f.write("/* Subsets of the IPA Gothic faces for this story (IPA_Font_License_Agreement_v1.0.txt). */\n")
        f.write("".join(css))
    licence = open(LICENCE, encoding="utf-8").read()
    body = licence.split("License: IPA-1\n", 2)[-1]
    body = "\n".join("" if line.strip() == "." else line[1:] for line in body.split("\n\nLicense:")[0].split("\n"))
    with open(os.path.join(fonts, "IPA_Font_License_Agreement_v1.0.txt"), "w", encoding="utf-8") as f:
        f.write(body.strip() + "\n")
    with open(os.path.join(fonts, "README.txt"), "w", encoding="utf-8") as f:
        f.write("ZanteraGothic and ZanteraPGothic are derived programs of IPAGothic and IPAPGothic\n"
                "(IPA Font, Debian's fonts-ipafont-gothic): the characters this story shows, cut out\n"
                "with fontTools' subsetter and renamed, as the IPA Font License Agreement v1.0\n"
                "(IPA_Font_License_Agreement_v1.0.txt) requires. The original fonts are at\n"
                "https://moji.or.jp/ipafont/\n")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--page-characters":
        with open(sys.argv[3], "w", encoding="utf-8") as f:
            f.write(page_characters(sys.argv[2]))
        return
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source_dir, story_dir, out_dir = sys.argv[1:]
    make_fonts(page_characters(source_dir), story_dir, out_dir)


if __name__ == "__main__":
    main()
