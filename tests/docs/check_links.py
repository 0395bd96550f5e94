#!/usr/bin/env python3
"""Checks the links between the project's Markdown documents.

    check_links.py SOURCE_DIR

Every relative link in README.md and docs/**/*.md must name a file that
exists, and a link with a #fragment must name a heading of that file (as
the usual Markdown renderers make anchors: lower case, punctuation dropped,
blanks turned into dashes); and every file of the sources named in
backticks (`core/engine/host.h`) must exist. Prints each broken link or name as
FILE:LINE and exits with 1 when there is one.
"""

import glob
import os
import re
import sys


def anchors(path):
    found = set()
    in_code = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("```"):
                in_code = not in_code
            m = None if in_code else re.match(r"#+\s+(.*?)\s*#*\s*$", line)
            if m:
                text = re.sub(r"[^\w\- ]", "", m.group(1).strip().lower())
                found.add(text.replace(" ", "-"))
    return found


def broken_links(source):
    documents = [os.path.join(source, "README.md")]
    documents += sorted(glob.glob(os.path.join(source, "docs", "**", "*.md"), recursive=True))
    problems = []
    for document in documents:
        with open(document, encoding="utf-8") as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines, 1):
            for m in re.finditer(r"\]\(([^)\s]+)\)", line):
                target = m.group(1)
                if re.match(r"[a-z]+:", target):
                    continue  # a web address
                path, _, fragment = target.partition("#")
                full = os.path.normpath(os.path.join(os.path.dirname(document), path)) if path else document
                where = f"{os.path.relpath(document, source)}:{number}"
                if not os.path.exists(full):
                    problems.append(f"{where}: the link {target} names {os.path.relpath(full, source)}, "
                                    "which does not exist")
                elif fragment and full.endswith(".md") and fragment not in anchors(full):
                    problems.append(f"{where}: the link {target} names no heading of "
                                    f"{os.path.relpath(full, source)}")
        problems += named_files_missing(source, document, lines)
    return problems


# A file of the sources named in backticks, such as `core/engine/host.h`: not in
# a build folder, and no placeholder (`packaging/man/NAME.SECTION.in`).
NAMED_FILE = re.compile(r"`([\w.-]+(?:/[\w.-]+)+\.(?:h|cpp|def|py|cmake|in|ts|md|png|json|supp))`")


def named_files_missing(source, document, lines):
    problems = []
    for number, line in enumerate(lines, 1):
        for name in NAMED_FILE.findall(line):
            if name.startswith("build/") or re.search(r"\b[A-Z]{2,}\b", name):
                continue
            if not os.path.exists(os.path.join(source, name)):
                problems.append(f"{os.path.relpath(document, source)}:{number}: `{name}` names no file of the "
                                "sources (moved or renamed?)")
    return problems


def main():
    problems = broken_links(os.path.abspath(sys.argv[1]))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
