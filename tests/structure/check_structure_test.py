#!/usr/bin/env python3
"""The structure check finds each kind of fault it is there for.

    check_structure_test.py SOURCE_DIR

Copies the checked folders of SOURCE_DIR to a temporary folder, checks that
the copy passes, then puts one fault at a time into a fresh copy and checks
that the check fails naming it.
"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
CHECK = HERE / "check_structure.py"
FOLDERS = ("core", "media", "archive", "resources", "screen", "programs", "tools", "bench")

# A project whose core links nothing and whose runner links the media
# library with Qt Gui: what the real build writes, in small.
GOOD_LINKS = ("zantera_warnings\t\n"
              "zantera_core\tzantera_warnings\n"
              "zantera_media\tQt6::Gui;zantera_core;$<LINK_ONLY:PkgConfig::SDL2>\n"
              "zantera-run\tzantera_core;zantera_media;Qt6::Core\n")


def add_line(path, line):
    text = path.read_text(encoding="utf-8", errors="surrogateescape")
    path.write_text(line + "\n" + text, encoding="utf-8", errors="surrogateescape")


def indirect_story(root):
    # A header of the engine's that reaches the story, included by progress/.
    (root / "core/engine/story_side.h").write_text('#include "engine/story.h"\n')
    add_line(root / "core/progress/read_messages.h", '#include "engine/story_side.h"')


# (what is wrong, how to put it in, what the report must say)
CASES = [
    ("Qt in the core", lambda r: add_line(r / "core/engine/story.cpp", "#include <QString>"), "<QString>"),
    ("SDL in the core", lambda r: add_line(r / "core/progress/progress_file.cpp", "#include <SDL.h>"), "<SDL.h>"),
    ("FluidSynth in the core", lambda r: add_line(r / "core/base/cp932.cpp", "#include <fluidsynth.h>"),
     "<fluidsynth.h>"),
    ("the window in the core", lambda r: add_line(r / "core/engine/story.h", '#include "screen/form1.h"'),
     '"screen/form1.h", outside'),
    ("a missing core header", lambda r: add_line(r / "core/engine/story.h", '#include "engine/no_such.h"'),
     "does not exist"),
    ("the engine in inventory/", lambda r: add_line(r / "core/inventory/item_table.h", '#include "engine/line_bytes.h"'),
     '"engine/line_bytes.h", outside base/, inventory/'),
    ("the engine in progress/", lambda r: add_line(r / "core/progress/snapshot.h", '#include "engine/host.h"'),
     'core/progress/snapshot.h: includes "engine/host.h", outside base/, inventory/, progress/'),
    ("progress/ in base/", lambda r: add_line(r / "core/base/quoted.cpp", '#include "progress/snapshot.h"'),
     'core/base/quoted.cpp: includes "progress/snapshot.h", outside base/'),
    ("the core named from the top", lambda r: add_line(r / "core/engine/story.cpp", '#include "core/base/quoted.h"'),
     'core/engine/story.cpp: includes "core/base/quoted.h", outside'),
    ("the story in progress/", lambda r: add_line(r / "core/progress/progress_file.cpp", '#include "engine/story.h"'),
     "core/progress/progress_file.cpp: reaches engine/story.h"),
    ("the story reached indirectly", indirect_story, "core/progress/read_messages.h: reaches engine/story.h"),
    ("the window in the runner", lambda r: add_line(r / "programs/run/main.cpp", '#include "screen/form1.h"'),
     'programs/run/main.cpp: includes "screen/form1.h"'),
    ("the assets in the runner", lambda r: add_line(r / "programs/run/main.cpp", '#include "resources/assets.h"'),
     'programs/run/main.cpp: includes "resources/assets.h"'),
    ("the window in the language server",
     lambda r: add_line(r / "programs/lsp/server.cpp", '#include "screen/form1.h"'),
     'programs/lsp/server.cpp: includes "screen/form1.h", outside'),
    ("the runner in the story builder", lambda r: add_line(r / "programs/build/main.cpp",
                                                           '#include "programs/run/json_lines.h"'),
     'programs/build/main.cpp: includes "programs/run/json_lines.h", outside'),
    ("a program among the scripts", lambda r: (r / "tools/viewer.cpp").write_text("int main() {}\n"),
     "tools/viewer.cpp: a program's source among the scripts"),
    ("the window in the media library", lambda r: add_line(r / "media/picture_area.h", '#include "screen/form1.h"'),
     'media/picture_area.h: includes "screen/form1.h"'),
    ("the core named from the top in the media library",
     lambda r: add_line(r / "media/picture_area.h", '#include "core/engine/story.h"'),
     'media/picture_area.h: includes "core/engine/story.h"; the core\'s headers are named from core/'),
    ("the tests in the benchmarks",
     lambda r: add_line(r / "bench/core_bench.cpp", '#include "tests/support/story_fixture.h"'), "from tests/"),
]

LINK_CASES = [
    ("Widgets behind the media library",
     GOOD_LINKS.replace("Qt6::Gui;", "Qt6::Gui;$<LINK_ONLY:Qt6::Widgets>;"), "zantera-run links Qt6::Widgets"),
    ("Qt in the core", GOOD_LINKS.replace("zantera_core\tzantera_warnings", "zantera_core\tzantera_warnings;Qt6::Core"),
     "zantera_core links Qt6::Core"),
]


def copy(source, dest):
    # The sources only: the check reads nothing else.
    def not_sources(folder, names):
        return [n for n in names if not (Path(folder) / n).is_dir() and Path(n).suffix not in (".h", ".cpp", ".def", ".inc")]

    for folder in FOLDERS:
        shutil.copytree(source / folder, dest / folder, ignore=not_sources)


def run(root, links):
    links_file = root / "links.txt"
    links_file.write_text(links)
    result = subprocess.run([sys.executable, str(CHECK), str(root), "--links", str(links_file)],
                            capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    source = Path(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        clean = Path(tmp) / "clean"
        copy(source, clean)
        status, out = run(clean, GOOD_LINKS)
        if status != 0:
            failures.append(f"the sources as they are do not pass:\n{out}")
        for i, (what, put_in, expected) in enumerate(CASES):
            root = Path(tmp) / f"case{i}"
            copy(source, root)
            put_in(root)
            status, out = run(root, GOOD_LINKS)
            if status != 1 or expected not in out:
                failures.append(f"{what}: status {status}, expected a fault naming {expected!r}:\n{out}")
        for what, links, expected in LINK_CASES:
            status, out = run(clean, links)
            if status != 1 or expected not in out:
                failures.append(f"{what}: status {status}, expected a fault naming {expected!r}:\n{out}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(CASES) + len(LINK_CASES)} faults put in, {len(failures)} missed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
