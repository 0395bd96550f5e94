#!/usr/bin/env python3
"""Checks the Debian package that `cpack -G DEB` made in a build folder.

    check_deb.py BUILD_DIR SOURCE_DIR

- its name, version and control fields, its Depends (from dpkg-shlibdeps,
  plus the fonts and the sound font) and that this system satisfies them;
- its contents: exactly the programs, the demo story, the menu entry, the
  icons, the AppStream metadata, the manual pages and the documents, with
  Debian's owners and modes, and nothing from the build folder;
- lintian reports no error (its warnings are printed);
- unpacked into a throwaway root: the menu entry and the metadata pass
  their validators, each manual page renders without a warning, and the
  installed programs, with LD_LIBRARY_PATH unset, lint the installed demo
  clean and play it to the committed events.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

BUILD, SOURCE = (os.path.abspath(p) for p in sys.argv[1:3])
DEMO_SOURCE = os.path.join(SOURCE, "examples", "demo")
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(argv, **kw):
    return subprocess.run(argv, capture_output=True, text=True, **kw)


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(\s*Zantera\s+VERSION\s+([0-9.]+)", f.read()).group(1)


def demo_files():
    return sorted(f for f in os.listdir(DEMO_SOURCE)
                  if re.fullmatch(r"Sinario.*\.txt", f) or os.path.splitext(f)[1] in (".bmp", ".mid", ".ogg", ".wav"))


def expected_files(appstream_id):
    files = {
        "/usr/games/zantera": 0o755,
        "/usr/games/zantera-run": 0o755,
        "/usr/games/zantera-lint": 0o755,
        "/usr/share/applications/zantera.desktop": 0o644,
        f"/usr/share/metainfo/{appstream_id}.metainfo.xml": 0o644,
        "/usr/share/man/man6/zantera.6.gz": 0o644,
        "/usr/share/man/man1/zantera-run.1.gz": 0o644,
        "/usr/share/man/man1/zantera-lint.1.gz": 0o644,
        "/usr/share/doc/zantera/copyright": 0o644,
        "/usr/share/doc/zantera/changelog.gz": 0o644,
        "/usr/share/doc/zantera/README.md.gz": 0o644,
    }
    for size in (16, 24, 32, 48, 64, 128, 256):
        files[f"/usr/share/icons/hicolor/{size}x{size}/apps/zantera.png"] = 0o644
    for name in demo_files():
        files["/usr/share/games/zantera/demo/" + name] = 0o644
    return files


def check_contents(deb, appstream_id):
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    expected = expected_files(appstream_id)
    dirs_needed = {"/".join(p.split("/")[:k]) + "/" for p in expected for k in range(2, p.count("/") + 1)}
    seen_files, seen_dirs = {}, set()
    for line in listing:
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        path = path[1:] if path.startswith(".") else path
        if owner != "root/root":
            fail(f"{path} belongs to {owner}, not root/root")
        if BUILD in path or "_CPack_Packages" in path:
            fail(f"{path} comes from the build folder")
        if mode.startswith("d"):
            seen_dirs.add(path)
            if mode != "drwxr-xr-x":
                fail(f"folder {path} has mode {mode}")
        else:
            seen_files[path] = mode
    for path, mode in expected.items():
        want = "-rwxr-xr-x" if mode == 0o755 else "-rw-r--r--"
        if path not in seen_files:
            fail(f"the package lacks {path}")
        elif seen_files[path] != want:
            fail(f"{path} has mode {seen_files[path]}, not {want}")
    for path in sorted(set(seen_files) - set(expected)):
        fail(f"the package holds the unexpected file {path}")
    for path in sorted(seen_dirs - dirs_needed - {"/"}):
        fail(f"the package holds the unexpected folder {path}")


def satisfied(alternative):
    """Whether an installed package is, or provides, NAME [(OP VERSION)]."""
    m = re.fullmatch(r"([a-z0-9.+-]+)(?::\w+)?\s*(?:\(\s*([<>=]+)\s*([^)\s]+)\s*\))?", alternative.strip())
    if not m:
        return False
    name, op, version = m.groups()
    status = run(["dpkg-query", "-W", "-f=${Status} ${Version}\\n", name])
    for line in status.stdout.splitlines():
        if line.startswith("install ok installed"):
            installed = line.split()[-1]
            if not op:
                return True
            ops = {">=": "ge", "<=": "le", ">>": "gt", "<<": "lt", "=": "eq"}
            if run(["dpkg", "--compare-versions", installed, ops[op], version]).returncode == 0:
                return True
    if op:
        return False
    providers = run(["dpkg-query", "-W", "-f=${Status}\\t${Provides}\\n"]).stdout.splitlines()
    return any(line.startswith("install ok installed") and
               re.search(r"(^|[\s,])" + re.escape(name) + r"($|[\s,(])", line.split("\t", 1)[1])
               for line in providers)


def check_fields(deb, version):
    fields = dict(re.findall(r"^(\S+): (.*)$", run(["dpkg-deb", "-f", deb]).stdout, re.M))
    for key, want in (("Package", "zantera"), ("Version", version), ("Section", "games"),
                      ("Architecture", run(["dpkg", "--print-architecture"]).stdout.strip())):
        if fields.get(key) != want:
            fail(f"{key} is {fields.get(key)!r}, not {want!r}")
    depends = [group.strip() for group in fields.get("Depends", "").split(",") if group.strip()]
    names = {re.split(r"[\s(:]", alt.strip())[0] for group in depends for alt in group.split("|")}
    # From dpkg-shlibdeps: the C library, Qt's widgets and the sound stack.
    for lib in ("libc6", "libqt6widgets6", "libqt6gui6", "libsdl2-mixer-2.0-0", "libfluidsynth3"):
        if lib not in names:
            fail(f"Depends lacks {lib} (dpkg-shlibdeps): {depends}")
    for needed in ("fonts-ipafont-gothic | fonts-japanese-gothic", "timgm6mb-soundfont | sf2-soundfont-gm"):
        if needed not in depends:
            fail(f"Depends lacks {needed!r}: {depends}")
    for group in depends:
        if not any(satisfied(alt) for alt in group.split("|")):
            fail(f"this system does not satisfy the dependency {group!r}")
    if "qt6-wayland" not in fields.get("Recommends", ""):
        fail("the package does not recommend qt6-wayland")


def check_lintian(deb):
    done = run(["lintian", "--fail-on", "error", "--display-info", "--tag-display-limit", "0", deb])
    print("lintian:\n" + (done.stdout + done.stderr).strip() if (done.stdout + done.stderr).strip()
          else "lintian: no tags")
    if done.returncode != 0 or re.search(r"^E: ", done.stdout, re.M):
        fail("lintian reports an error")


def check_installed(root, appstream_id):
    desktop = os.path.join(root, "usr/share/applications/zantera.desktop")
    done = run(["desktop-file-validate", desktop])
    if done.returncode != 0 or done.stdout.strip():
        fail("desktop-file-validate: " + done.stdout + done.stderr)
    metainfo = os.path.join(root, f"usr/share/metainfo/{appstream_id}.metainfo.xml")
    done = run(["appstreamcli", "validate", "--no-net", "--no-color", metainfo])
    if done.returncode != 0:
        fail("appstreamcli validate: " + done.stdout + done.stderr)
    else:
        print("appstreamcli validate: " + done.stdout.strip().replace("\n", " | "))

    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    for page in glob.glob(os.path.join(root, "usr/share/man/man*/*.gz")):
        # What lintian asks of manual pages: man's own warnings, groff -ww.
        done = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page], env=env)
        if done.returncode != 0 or done.stderr.strip():
            fail(f"man -l {os.path.basename(page)} warns: {done.stderr.strip()}")
        text = run(["man", "-l", page], env=env).stdout
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES", "SEE ALSO"):
            if not re.search(r"^" + section + r"$", text, re.M):
                fail(f"{os.path.basename(page)} has no section {section}")
        for section in ("OPTIONS", "FILES"):
            if not re.search(r"^" + section + r"$", text, re.M) and "zantera-lint" not in page:
                fail(f"{os.path.basename(page)} has no section {section}")


def check_programs(root):
    """The installed programs on the installed demo, with the system's
    libraries only."""
    env = {k: v for k, v in os.environ.items() if k != "LD_LIBRARY_PATH"}
    env["QT_QPA_PLATFORM"] = "offscreen"
    games = os.path.join(root, "usr/games")
    demo = os.path.join(root, "usr/share/games/zantera/demo")
    for program in ("zantera", "zantera-run", "zantera-lint"):
        needed = run(["readelf", "-d", os.path.join(games, program)]).stdout
        if re.search(r"\((RPATH|RUNPATH)\)", needed):
            fail(f"{program} carries a library search path: {needed}")
    lint = run([os.path.join(games, "zantera-lint"), demo], env=env)
    if lint.returncode != 0 or lint.stdout:
        fail(f"the installed demo does not lint clean: {lint.returncode}\n{lint.stdout}{lint.stderr}")
    progress = tempfile.mkdtemp(prefix="zantera-progress-")
    try:
        play = subprocess.run([os.path.join(games, "zantera-run"), "--progress-dir", progress, "--input",
                               os.path.join(DEMO_SOURCE, "playthrough.input")],
                              cwd=demo, env=env, capture_output=True, timeout=300)
        with open(os.path.join(DEMO_SOURCE, "playthrough.expected"), "rb") as f:
            if play.returncode != 0 or play.stdout != f.read():
                fail(f"the installed zantera-run does not play the installed demo to the committed events "
                     f"(exit {play.returncode}): {play.stderr.decode(errors='replace')[:2000]}")
        if not os.path.exists(os.path.join(progress, "Zantel.ini")):
            fail("the play of the installed demo saved no progress")
    finally:
        shutil.rmtree(progress, ignore_errors=True)
    if os.path.exists(os.path.join(demo, "Zantel.ini")):
        fail("the play wrote a progress file into the installed demo")


def main():
    version = project_version()
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    deb = os.path.join(BUILD, f"zantera_{version}_{arch}.deb")
    if not os.path.exists(deb):
        sys.exit(f"no package {deb}; found {glob.glob(os.path.join(BUILD, '*.deb'))}")
    cache = open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8").read()
    appstream_id = re.search(r"^ZANTERA_APPSTREAM_ID:STRING=(.*)$", cache, re.M).group(1)

    check_fields(deb, version)
    check_contents(deb, appstream_id)
    check_lintian(deb)
    root = tempfile.mkdtemp(prefix="zantera-root-")
    try:
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        check_installed(root, appstream_id)
        check_programs(root)
    finally:
        shutil.rmtree(root, ignore_errors=True)

    if failures:
        sys.exit(f"{len(failures)} problem(s) with {os.path.basename(deb)}")
    print(f"{os.path.basename(deb)}: contents, fields, lintian, validators, manual pages and the installed "
          "programs are right")


if __name__ == "__main__":
    main()
