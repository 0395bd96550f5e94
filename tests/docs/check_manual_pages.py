#!/usr/bin/env python3
"""Checks the manual pages against the programs they describe.

    check_manual_pages.py SOURCE_DIR NAME=PROGRAM...

The manual pages (packaging/man/NAME.SECTION.in) are the one home for each
program's options, keys and actions. For every program given:

- it has a manual page, with the sections every page has (NAME, SYNOPSIS,
  DESCRIPTION, OPTIONS, EXIT STATUS, SEE ALSO);
- every option that `NAME --help` prints (and --help itself, and -h when it
  answers the same) has an entry of its own (a .TP tag) under OPTIONS, and
  every long option but --help and --version is in the SYNOPSIS;
- every option that has an entry under OPTIONS is one that --help prints
  (an entry for an option the program no longer has is stale);
- every row of a list that --help prints under a heading of its own
  ("Keys:", "Actions:") is an entry of the page's section of that name
  (.SH KEYS, .SS Actions): each key of a row such as "F5, Ctrl+S", each
  action word of a row such as "save-slot N";
- the keys are also in the table of keys of the player's manual,
  docs/playing.md.

Each fault is printed as one line that names what is missing and where to
add it; the exit status is 1 when there is one.
"""

import os
import re
import shlex
import subprocess
import sys

# The --help lists that the pages repeat, and where the player's manual
# repeats them too.
MANUAL_TABLES = {("zantera", "keys"): "docs/playing.md"}

# What every page tells, whatever the program.
REQUIRED_SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "SEE ALSO"]

OPTION = re.compile(r"(?<![\w/.~-])(--?[A-Za-z][A-Za-z0-9-]*)")
ESCAPES = [(r"\-", "-"), (r"\(ti", "~"), (r"\(mu", "x"), (r"\(lq", '"'), (r"\(rq", '"'), (r"\(em", "--"),
           (r"\e", "\\"), (r"\&", ""), (r"\fB", ""), (r"\fI", ""), (r"\fR", ""), (r"\fP", "")]


def plain(text):
    for escape, replacement in ESCAPES:
        text = text.replace(escape, replacement)
    return text


def flatten(line):
    """A line of the page's source as the reader sees its words."""
    if not line.startswith("."):
        return plain(line)
    macro, _, rest = line.partition(" ")
    rest = plain(rest)
    try:
        words = shlex.split(rest)
    except ValueError:
        words = rest.split()
    if macro in (".BR", ".RB", ".IR", ".RI", ".BI", ".IB"):
        return "".join(words)
    if macro in (".B", ".I", ".SM", ".SB"):
        return " ".join(words)
    return ""


class Page:
    """A manual page's sections: for each .SH or .SS heading (upper case),
    its lines as read and the tags of its .TP entries."""

    def __init__(self, path):
        self.path = path
        self.lines, self.tags = {}, {}
        section, tag_next = None, False
        with open(path, encoding="utf-8") as f:
            for raw in f.read().split("\n"):
                if raw.startswith(".SH ") or raw.startswith(".SS "):
                    section = plain(raw[4:]).strip().strip('"').upper()
                    self.lines.setdefault(section, [])
                    self.tags.setdefault(section, [])
                    tag_next = False
                    continue
                if section is None:
                    continue
                if raw.strip() == ".TP":
                    tag_next = True
                    continue
                text = flatten(raw)
                self.lines[section].append(text)
                if tag_next:
                    self.tags[section].append(text)
                    tag_next = False

    def has_section(self, name):
        return name.upper() in self.lines

    def tag_words(self, section):
        return self.tags.get(section.upper(), [])

    def text(self, section):
        return "\n".join(self.lines.get(section.upper(), []))


def options_in(text):
    return set(OPTION.findall(text))


def has_word(text, word):
    return re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", text) is not None


def help_lists(help_text):
    """The lists --help prints under a heading line such as "Keys:": for each
    heading (lower case), its rows as (first column, second column)."""
    lists, heading = {}, None
    for line in help_text.split("\n"):
        m = re.fullmatch(r"([A-Z][A-Za-z ]*):", line.strip()) if not line.startswith(" ") else None
        if m:
            heading = m.group(1).lower()
            lists[heading] = []
        elif heading and line.startswith("  ") and line.strip():
            columns = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            lists[heading].append((columns[0], columns[1] if len(columns) > 1 else ""))
        elif not line.strip():
            heading = None
    return lists


def row_names(heading, first_column):
    """The names a row stands for: each key of "F5, Ctrl+S"; the action word
    of "save-slot N"."""
    if heading == "keys":
        return [name.strip() for name in first_column.split(", ")]
    return [first_column.split()[0]]


def manual_table_names(path, heading):
    """The names in the first column of every table row of a manual."""
    names = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("|") and not re.fullmatch(r"[|:\s-]+", line):
                names.update(row_names(heading, line.split("|")[1].strip()))
    return names


def find_page(source, name):
    folder = os.path.join(source, "packaging", "man")
    for entry in sorted(os.listdir(folder)):
        if re.fullmatch(re.escape(name) + r"\.[1-9]\.in", entry):
            return os.path.join(folder, entry)
    return None


def check_program(source, name, program):
    problems = []
    page_path = find_page(source, name)
    if page_path is None:
        return [f"{name}: no manual page: write packaging/man/{name}.1.in (or .6.in for a game) with its options, "
                "and install it in packaging/package.cmake"]
    shown = os.path.relpath(page_path, source)
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
    env.pop("LANGUAGE", None)
    run = subprocess.run([program, "--help"], capture_output=True, text=True, env=env, timeout=60)
    if run.returncode != 0:
        return [f"{name}: `{name} --help` exited with {run.returncode}: {run.stderr.strip()}"]
    help_text = run.stdout
    # --help answered, so the program has it; -h too when it answers the same.
    printed = options_in(help_text) | {"--help"}
    if subprocess.run([program, "-h"], capture_output=True, text=True, env=env, timeout=60).stdout == help_text:
        printed.add("-h")
    page = Page(page_path)
    for section in REQUIRED_SECTIONS:
        if not page.has_section(section):
            problems.append(f"{shown}: the page has no section `.SH {section}`")

    described = set()
    for tag in page.tag_words("OPTIONS"):
        described |= options_in(tag)
    synopsis = page.text("SYNOPSIS")
    for option in sorted(printed):
        if option not in described:
            problems.append(f"{shown}: the option {option} (printed by `{name} --help`) has no entry under OPTIONS: "
                            f"add `.TP` and a line `.B {option.replace('-', chr(92) + '-')}` with what it does")
        if option.startswith("--") and option not in ("--help", "--version") and not has_word(synopsis, option):
            problems.append(f"{shown}: the option {option} (printed by `{name} --help`) is missing from the SYNOPSIS")
    for option in sorted(described - printed):
        problems.append(f"{shown}: OPTIONS has an entry for {option}, which `{name} --help` does not print: "
                        f"remove the stale entry, or have --help list the option")

    for heading, rows in sorted(help_lists(help_text).items()):
        if not page.has_section(heading):
            problems.append(f"{shown}: `{name} --help` lists {heading} but the page has no section "
                            f"`.SH {heading.upper()}` or `.SS {heading.capitalize()}` for them")
            continue
        entries = {item for tag in page.tag_words(heading) for item in row_names(heading, tag)}
        manual = MANUAL_TABLES.get((name, heading))
        manual_keys = manual_table_names(os.path.join(source, manual), heading) if manual else None
        for first_column, _ in rows:
            for item in row_names(heading, first_column):
                if item not in entries:
                    problems.append(f"{shown}: '{item}' (listed under \"{heading.capitalize()}:\" by `{name} --help`) "
                                    f"has no entry in the section {heading.upper()}")
                if manual_keys is not None and item not in manual_keys:
                    problems.append(f"{manual}: '{item}' (listed under \"{heading.capitalize()}:\" by "
                                    f"`{name} --help`) is missing from the first column of its table of {heading}")
    return problems


def main():
    source = os.path.abspath(sys.argv[1])
    problems = []
    for argument in sys.argv[2:]:
        name, _, program = argument.partition("=")
        problems += check_program(source, name, program)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
