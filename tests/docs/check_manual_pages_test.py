#!/usr/bin/env python3
"""The manual-page check itself: on a copy of the pages and the player's
manual it passes, and with each fault put in it fails and names the fault.

    check_manual_pages_test.py SOURCE_DIR NAME=PROGRAM...
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(sys.argv[1])
PROGRAMS = sys.argv[2:]
GIVEN = {argument.partition("=")[0] for argument in PROGRAMS}

# (the program the fault is about, the file, the text replaced, its
# replacement or None to delete the file, what the check must then say)
FAULTS = [
    ("zantera-run", "packaging/man/zantera-run.1.in", ".TP\n.B \\-\\-strict\n", ".PP\n.B \\-\\-strict\n",
     "packaging/man/zantera-run.1.in: the option --strict (printed by `zantera-run --help`) has no entry under OPTIONS"),
    ("zantera-run", "packaging/man/zantera-run.1.in", ".RB [ \\-\\-strict ]\n", "",
     "packaging/man/zantera-run.1.in: the option --strict (printed by `zantera-run --help`) is missing from the "
     "SYNOPSIS"),
    ("zantera-run", "packaging/man/zantera-run.1.in", ".BI save\\-slot \" N\"\n", ".BI store\\-slot \" N\"\n",
     "'save-slot' (listed under \"Actions:\" by `zantera-run --help`) has no entry in the section ACTIONS"),
    ("zantera", "packaging/man/zantera.6.in", ".BR F5 \", \" Ctrl+S\n", ".B Ctrl+S\n",
     "packaging/man/zantera.6.in: 'F5' (listed under \"Keys:\" by `zantera --help`) has no entry in the section KEYS"),
    ("zantera", "packaging/man/zantera.6.in", ".SH KEYS\n", ".SH KEYS AND MOUSE\n",
     "`zantera --help` lists keys but the page has no section `.SH KEYS`"),
    ("zantera", "docs/playing.md", "| - and + |", "| minus and plus |",
     "docs/playing.md: '- and +' (listed under \"Keys:\" by `zantera --help`) is missing from the first column"),
    ("zantera", "packaging/man/zantera.6.in", ".SH KEYS\n", ".TP\n.B \\-\\-frobnicate\nA stale entry.\n.SH KEYS\n",
     "packaging/man/zantera.6.in: OPTIONS has an entry for --frobnicate, which `zantera --help` does not print"),
    ("zantera-lint", "packaging/man/zantera-lint.1.in", ".SH EXIT STATUS\n", ".SH STATUS\n",
     "packaging/man/zantera-lint.1.in: the page has no section `.SH EXIT STATUS`"),
    ("zantera-lint", "packaging/man/zantera-lint.1.in", None, None,
     "zantera-lint: no manual page: write packaging/man/zantera-lint.1.in"),
]


def copy_documents(root):
    shutil.copytree(os.path.join(SOURCE, "packaging", "man"), os.path.join(root, "packaging", "man"))
    os.makedirs(os.path.join(root, "docs"))
    shutil.copy(os.path.join(SOURCE, "docs", "playing.md"), os.path.join(root, "docs", "playing.md"))


def check(root):
    return subprocess.run([sys.executable, os.path.join(HERE, "check_manual_pages.py"), root] + PROGRAMS,
                          capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        copy_documents(root)
        clean = check(root)
        if clean.returncode != 0:
            failures.append("the pages as they are fail the check:\n" + clean.stdout + clean.stderr)
    for program, path, old, new, expected in FAULTS:
        if program not in GIVEN:
            continue
        with tempfile.TemporaryDirectory() as root:
            copy_documents(root)
            target = os.path.join(root, path)
            if old is None:
                os.remove(target)
            else:
                with open(target, encoding="utf-8") as f:
                    text = f.read()
                if old not in text:
                    failures.append(f"{path} no longer holds {old!r}: mend this test's fault")
                    continue
                with open(target, "w", encoding="utf-8") as f:
                    f.write(text.replace(old, new, 1))
            result = check(root)
            if result.returncode != 1 or expected not in result.stdout:
                failures.append(f"with {old!r} changed to {new!r} in {path}, the check exited with "
                                f"{result.returncode} and said:\n{result.stdout}{result.stderr}"
                                f"instead of: {expected}")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
