#!/usr/bin/env python3
"""The folders' boundaries, checked on the sources and on the build.

    check_structure.py SOURCE_DIR [--links FILE] [--runner EXE]

The sources: the core (core/base/, core/inventory/, core/progress/,
core/engine/; its headers are named from core/, as "engine/story.h", and
never as "core/...") includes only its own headers and the system's (no Qt,
no SDL, nothing of the window or the tools), and its folders are layers, each
including only itself and those below it: base/ (bytes, files, names,
errors), then inventory/ (the item table), then progress/ (what a game saves
and its file formats), then engine/ (the story and its handlers). So inventory/ and progress/ never
reach the story (engine/story.h, engine/command_handlers.h): the handlers
that touch the story live under engine/. The media library includes nothing
of the window; the runner includes no header of the window (screen/) or of
the assets (resources/), and of the linter's only its story model; the
linter reaches the window's layout only, and
the language server and the story builder only the linter beside the core
(and the builder the media library's file checks); nothing but the tests
includes tests/; no file names a header of the core as "core/...". The
shipped programs' sources lie under programs/: tools/ holds scripts only.

The build: --links names the file tests/structure.cmake generates, one
target a line with what it links; the core must link nothing outside the
project, and nothing the runner links, however indirectly, may be Qt
Widgets. --runner names the built runner, whose dynamic section must not
name Qt Widgets either.

Prints every fault found and exits 1 when there is one.
"""
import argparse
import re
import subprocess
import sys
from pathlib import Path

# The core's folders as its includes name them; they lie under core/.
CORE = ("base", "inventory", "progress", "engine")
CORE_ROOT = "core"
# The data folders of the core, and what they may never reach.
DATA = ("inventory", "progress")
STORY_SIDE = {"engine/story.h", "engine/command_handlers.h"}
# Where the quoted includes of each folder (as an include names it) may point.
ALLOWED_QUOTED = {
    "base": ("base",),
    "inventory": ("base", "inventory"),
    "progress": ("base", "inventory", "progress"),
    "engine": CORE,
    "media": CORE + ("media", "resources"),
    "archive": CORE + ("archive",),
    # The runner begins a game at a label by the linter's story model
    # (zantera_story_model, which links the core alone).
    "programs/run": CORE + ("media", "archive", "programs/run", "programs/lint"),
    # zantera-lint reads a story's archive with the archive library.
    "programs/lint": CORE + ("media", "screen", "archive", "programs/lint"),
    "programs/lsp": CORE + ("programs/lint", "programs/lsp"),
    "programs/build": CORE + ("media", "programs/lint", "programs/build"),
}
# The developers' scripts: no program is built from them.
SCRIPTS = "tools"
SOURCE_SUFFIXES = {".h", ".cpp", ".def"}
# Included files the build writes, not in the sources: the code page 932
# tables (base/make_cp932_table.py).
GENERATED = {"base/cp932_table.inc"}

# The C++ standard library's headers, and the C and POSIX headers the core
# uses. A system header the core has never needed fails until it is named
# here: the check cannot tell a POSIX header from a library's by its name.
STANDARD = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected filesystem
format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator
latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue random
ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
""".split())
SYSTEM = {"unistd.h", "fcntl.h", "dirent.h", "pwd.h", "iconv.h", "sys/file.h", "sys/stat.h", "sys/types.h", "emmintrin.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def includes(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    return [(kind, name) for kind, name in INCLUDE.findall(text)]


def place(folder):
    """Where a folder, as an include names it, lies in the sources."""
    return f"{CORE_ROOT}/{folder}" if folder in CORE else folder


def resolve(root, name):
    """The file a quoted include names: the core's from core/, the rest from the top."""
    return root / place(name.split("/", 1)[0]) / name.split("/", 1)[1] if "/" in name else root / name


def sources(root, folder):
    base = root / place(folder)
    if not base.is_dir():
        return []
    return sorted(p for p in base.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())


def folder_of(name, folders):
    return next((f for f in folders if name.startswith(f + "/")), None)


def check_sources(root, faults):
    # Quoted includes of every checked folder, and the core's system headers.
    for folder, allowed in ALLOWED_QUOTED.items():
        for path in sources(root, folder):
            rel = path.relative_to(root).as_posix()
            for kind, name in includes(path):
                if kind == '"':
                    if not folder_of(name, allowed):
                        faults.append(f"{rel}: includes \"{name}\", outside {', '.join(f + '/' for f in allowed)}")
                    elif not resolve(root, name).is_file() and name not in GENERATED:
                        faults.append(f"{rel}: includes \"{name}\", which does not exist")
                elif folder in CORE and name not in STANDARD and name not in SYSTEM:
                    faults.append(f"{rel}: includes <{name}>, which is no standard or system header "
                                  "(the core has no Qt, no SDL and no other library)")

    # A program's source among the scripts.
    for path in sources(root, SCRIPTS):
        rel = path.relative_to(root).as_posix()
        faults.append(f"{rel}: a program's source among the scripts; the shipped programs lie under programs/")

    # inventory/ and progress/ never reach the story, however indirectly.
    for folder in DATA:
        for path in sources(root, folder):
            rel = path.relative_to(root).as_posix()
            seen, stack = set(), [path]
            while stack:
                for kind, name in includes(stack.pop()):
                    target = resolve(root, name)
                    if kind == '"' and name not in seen and target.is_file():
                        seen.add(name)
                        stack.append(target)
            for reached in sorted(seen & STORY_SIDE):
                faults.append(f"{rel}: reaches {reached}; a handler that touches the story belongs in engine/")

    # Only the tests include the tests' own files; nobody names the core's
    # headers from the top (one name for each header: "engine/story.h").
    for path in sorted(p for p in root.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file()):
        rel = path.relative_to(root).as_posix()
        if rel.startswith(("build/", ".")):
            continue
        for kind, name in includes(path):
            if kind == '"' and name.startswith(CORE_ROOT + "/"):
                faults.append(f"{rel}: includes \"{name}\"; the core's headers are named from {CORE_ROOT}/, "
                              f"as \"{name[len(CORE_ROOT) + 1:]}\"")
            elif kind == '"' and name.startswith("tests/") and not rel.startswith("tests/"):
                faults.append(f"{rel}: includes \"{name}\" from tests/")


def check_links(links_file, faults):
    # Each line: TARGET<TAB>what it links (CMake's list, ";" between items).
    graph = {}
    for line in Path(links_file).read_text().splitlines():
        if "\t" in line:
            target, linked = line.split("\t", 1)
            items = [re.sub(r"^\$<LINK_ONLY:(.*)>$", r"\1", item) for item in linked.split(";") if item]
            graph.setdefault(target, []).extend(items)

    def closure(start):
        seen, stack = set(), [start]
        while stack:
            for item in graph.get(stack.pop(), []):
                if item not in seen:
                    seen.add(item)
                    stack.append(item)
        return seen

    if "zantera_core" not in graph:
        faults.append(f"{links_file}: no line for zantera_core")
    else:
        outside = sorted(i for i in closure("zantera_core") if i not in graph)
        for item in outside:
            faults.append(f"zantera_core links {item}: the core links nothing outside the project")
    if "zantera-run" in graph:
        for item in sorted(closure("zantera-run")):
            if "Widgets" in item:
                faults.append(f"zantera-run links {item}: the runner is built without Qt Widgets")


def check_runner(runner, faults):
    out = subprocess.run(["readelf", "-d", runner], check=True, capture_output=True, text=True).stdout
    needed = re.findall(r"\(NEEDED\).*\[(.+)\]", out)
    if not needed:
        faults.append(f"{runner}: readelf shows no needed libraries; cannot check it")
    for lib in needed:
        if "Widgets" in lib:
            faults.append(f"{runner} needs {lib}: the runner is built without Qt Widgets")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("source_dir")
    parser.add_argument("--links")
    parser.add_argument("--runner")
    args = parser.parse_args()
    faults = []
    check_sources(Path(args.source_dir), faults)
    if args.links:
        check_links(args.links, faults)
    if args.runner:
        check_runner(args.runner, faults)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
