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
  clean, play it to the committed events and export it as a web page.
"""

import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

BUILD, SOURCE = (os.path.abspath(p) for p in sys.argv[1:3])
DEMO_SOURCE = os.path.join(SOURCE, "examples", "demo")
sys.path.insert(0, os.path.join(SOURCE, "tests", "wayland"))
from weston_session import Probe, read_bmp, read_png, wait_for  # noqa: E402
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


def page_files(web_build):
    """The browser build's page as the package installs it: without the
    demo's story and fonts and without a sound font."""
    page = os.path.join(web_build, "web")
    out = []
    for root, folders, files in os.walk(page):
        if root == page:
            folders[:] = [f for f in folders if f not in ("story", "fonts")]
        out += [os.path.relpath(os.path.join(root, f), page) for f in files
                if not (root == page and f.startswith("soundfont"))]
    return sorted(out)


def expected_files(appstream_id, web_build):
    files = {
        "/usr/games/zantera": 0o755,
        "/usr/games/zantera-run": 0o755,
        "/usr/games/zantera-lint": 0o755,
        "/usr/games/zantera-lsp": 0o755,
        "/usr/games/zantera-build": 0o755,
        "/usr/games/zantera-web-export": 0o755,
        "/usr/lib/zantera/zantera-unpack-story": 0o755,
        "/usr/share/man/man1/zantera-web-export.1.gz": 0o644,
        "/usr/share/applications/zantera.desktop": 0o644,
        f"/usr/share/metainfo/{appstream_id}.metainfo.xml": 0o644,
        "/usr/share/man/man6/zantera.6.gz": 0o644,
        "/usr/share/man/man1/zantera-run.1.gz": 0o644,
        "/usr/share/man/man1/zantera-lint.1.gz": 0o644,
        "/usr/share/man/man1/zantera-lsp.1.gz": 0o644,
        "/usr/share/man/man1/zantera-build.1.gz": 0o644,
        "/usr/share/doc/zantera/copyright": 0o644,
        "/usr/share/doc/zantera/changelog.gz": 0o644,
        "/usr/share/doc/zantera/README.md.gz": 0o644,
        "/usr/share/doc/zantera/playing.md.gz": 0o644,
        "/usr/share/doc/zantera/writing-stories.md.gz": 0o644,
    }
    for size in (16, 24, 32, 48, 64, 128, 256):
        files[f"/usr/share/icons/hicolor/{size}x{size}/apps/zantera.png"] = 0o644
    for name in demo_files():
        files["/usr/share/games/zantera/demo/" + name] = 0o644
    for name in ("web_export.py", "pack_story.py", "make_fonts.py", "page-characters.txt"):
        files["/usr/share/zantera/web-export/" + name] = 0o644
    for name in page_files(web_build):
        files["/usr/share/zantera/web/" + name] = 0o644
    return files


def check_contents(deb, appstream_id, web_build):
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    expected = expected_files(appstream_id, web_build)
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
    for recommended in ("qt6-wayland", "libspeechd2", "speech-dispatcher"):
        if recommended not in fields.get("Recommends", ""):
            fail(f"the package does not recommend {recommended}")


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
    # The whole tree: the metadata's launchable is the installed menu entry.
    done = run(["appstreamcli", "validate-tree", "--no-net", "--no-color", root])
    if done.returncode != 0:
        fail("appstreamcli validate-tree: " + done.stdout + done.stderr)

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


class Player:
    """A player who cannot write the installed files, with a home of his
    own: as root (where every folder may be written), the user nobody;
    otherwise this user, with the installed demo made read-only."""

    def __init__(self, scratch, demo):
        self.drop = os.geteuid() == 0
        self.home = os.path.join(scratch, "home")
        os.mkdir(self.home)
        if self.drop:
            os.chown(self.home, 65534, 65534)
        else:
            os.chmod(demo, 0o555)

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if k not in ("LD_LIBRARY_PATH", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "DISPLAY",
                            "WAYLAND_DISPLAY")}
        env.update(HOME=self.home, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy", **extra)
        return env

    def argv(self, argv):
        return (["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"] + argv) if self.drop else argv


def check_programs(root, scratch):
    """The installed programs on the installed demo, with the system's
    libraries only, run by a player who cannot write the installed files."""
    games = os.path.join(root, "usr/games")
    demo = os.path.join(root, "usr/share/games/zantera/demo")
    for program in ("zantera", "zantera-run", "zantera-lint", "zantera-lsp", "zantera-build",
                    "../lib/zantera/zantera-unpack-story"):
        needed = run(["readelf", "-d", os.path.join(games, program)]).stdout
        if re.search(r"\((RPATH|RUNPATH)\)", needed):
            fail(f"{program} carries a library search path: {needed}")
    player = Player(scratch, demo)
    lint = run(player.argv([os.path.join(games, "zantera-lint"), demo]), env=player.env())
    if lint.returncode != 0 or lint.stdout:
        fail(f"the installed demo does not lint clean: {lint.returncode}\n{lint.stdout}{lint.stderr}")

    # A whole play: the committed events, and the progress kept in the
    # player's data folder, since the story's folder may not be written.
    actions = os.path.join(scratch, "playthrough.input")
    shutil.copy(os.path.join(DEMO_SOURCE, "playthrough.input"), actions)
    play = subprocess.run(player.argv([os.path.join(games, "zantera-run"), "--input", actions]),
                          cwd=demo, env=player.env(), capture_output=True, timeout=300)
    with open(os.path.join(DEMO_SOURCE, "playthrough.expected"), "rb") as f:
        if play.returncode != 0 or play.stdout != f.read():
            fail(f"the installed zantera-run does not play the installed demo to the committed events "
                 f"(exit {play.returncode}): {play.stderr.decode(errors='replace')[:2000]}")
    saved = glob.glob(os.path.join(player.home, ".local/share/zantera/*/Zantel.ini"))
    if [os.path.basename(os.path.dirname(p)) for p in saved if re.search(r"/demo-[0-9a-f]{12}/", p)] != \
            [os.path.basename(os.path.dirname(p)) for p in saved] or len(saved) != 1:
        fail(f"the play's progress is not in the player's data folder for the demo: {saved}")
    elif "Sinario02.txt" not in open(saved[0], encoding="latin-1").read():
        fail("the progress file in the player's data folder does not name the last chapter")
    if glob.glob(os.path.join(demo, "[Zz][Aa][Nn][Tt][Ee][Ll].[Ii][Nn][Ii]")):
        fail("the play wrote a progress file into the installed demo")
    check_web_export(games, demo, player)
    return player


def check_web_export(games, demo, player):
    """The installed exporter, with the installed page and the system's
    Python, fonts and sound font, makes the installed demo into a page (the
    browser tests play such a page: tests/web/export.test.mjs)."""
    out = os.path.join(player.home, "demo-page")
    done = run(player.argv([os.path.join(games, "zantera-web-export"), demo, out]), env=player.env())
    if done.returncode != 0:
        fail(f"the installed zantera-web-export does not export the installed demo (exit {done.returncode}): "
             f"{done.stdout}{done.stderr}")
        return
    listing = os.path.join(out, "story", "files.json")
    names = [f["name"] for f in json.load(open(listing, encoding="utf-8"))] if os.path.exists(listing) else []
    for needed in ("index.html", "zantera-engine.wasm", "fonts/fonts.css", "soundfont.sf2"):
        if not os.path.exists(os.path.join(out, needed)):
            fail(f"the installed zantera-web-export wrote no {needed}")
    if sorted(names) != demo_files():
        fail(f"the exported demo's story/files.json does not list the installed demo's files: {names}")


def desktop_command(root):
    """The menu entry's command as a desktop starts it with no file: the
    argument list (its field codes dropped) and the folder it runs in."""
    with open(os.path.join(root, "usr/share/applications/zantera.desktop"), encoding="utf-8") as f:
        entry = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
    argv = [a for a in shlex.split(entry["Exec"]) if not re.fullmatch(r"%[fFuU]", a)]
    return argv, entry.get("Path")


def check_menu_entry(root, player):
    """The menu entry, started as a desktop does, plays the installed demo:
    Continue, from the menu, goes on at the chapter that the play above
    saved in the player's data folder."""
    argv, path = desktop_command(root)
    if not path:
        fail("the menu entry names no folder to start in")
        return
    # A desktop finds the program on the PATH, which holds /usr/games.
    program = shutil.which(argv[0], path=os.path.join(root, "usr/games"))
    if not program:
        fail(f"the menu entry's program {argv[0]} is not installed in /usr/games")
        return
    plugin = os.path.join(BUILD, "tests", "qt-plugins", "generic", "libzantera_input_probe.so")
    if not os.path.exists(plugin):
        fail(f"the input probe is not built ({plugin}): configure the build with its tests")
        return
    # The probe from a folder the player may read.
    plugins = os.path.join(os.path.dirname(player.home), "qt-plugins")
    os.makedirs(os.path.join(plugins, "generic"))
    shutil.copy(plugin, os.path.join(plugins, "generic"))
    for folder in (plugins, os.path.join(plugins, "generic")):
        os.chmod(folder, 0o755)
    probe = Probe(plugins, shared=True)
    game = subprocess.Popen(player.argv([program] + argv[1:]), cwd=os.path.join(root, path.lstrip("/")),
                            env=player.env(**probe.env()), stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        try:
            probe.ask("platform", timeout=30)
        except RuntimeError:
            fail(f"the menu entry's game did not start (exit {game.poll()})")
            return
        probe.ask("menu ゲーム(&G)")
        time.sleep(0.5)
        probe.ask("item 続きから")
        _, _, sheet = read_bmp(os.path.join(DEMO_SOURCE, "sheet.bmp"))
        grab = os.path.join(player.home, "window.png")
        menu_h = int(probe.ask("window").split()[2]) - 426

        def festival_shown():
            # The last chapter opens on the festival, cell 8 of the sheet.
            probe.ask("grab " + grab)
            with open(grab, "rb") as f:
                image = read_png(f.read())
            return all(image.pixel(8 + x, menu_h + 6 + y) == sheet(880 + x, 560 + y)
                       for y in range(0, 250, 10) for x in range(0, 440, 10))
        if not wait_for(festival_shown, 20, step=0.5):
            fail("Continue in the game started by the menu entry did not resume the saved chapter")
    finally:
        game.kill()
        output = game.communicate(timeout=10)[0].decode(errors="replace")
        probe.close()
    if failures:
        print("the game said:\n" + output)


def main():
    version = project_version()
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    deb = os.path.join(BUILD, f"zantera_{version}_{arch}.deb")
    if not os.path.exists(deb):
        sys.exit(f"no package {deb}; found {glob.glob(os.path.join(BUILD, '*.deb'))}")
    cache = open(os.path.join(BUILD, "CMakeCache.txt"), encoding="utf-8").read()
    appstream_id = re.search(r"^ZANTERA_APPSTREAM_ID:STRING=(.*)$", cache, re.M).group(1)

    check_fields(deb, version)
    web_build = re.search(r"^ZANTERA_WEB_BUILD:PATH=(.*)$", cache, re.M).group(1)
    check_contents(deb, appstream_id, web_build)
    check_lintian(deb)
    scratch = tempfile.mkdtemp(prefix="zantera-package-")
    os.chmod(scratch, 0o755)
    root = os.path.join(scratch, "root")
    try:
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        check_installed(root, appstream_id)
        player = check_programs(root, scratch)
        check_menu_entry(root, player)
    finally:
        subprocess.run(["chmod", "-R", "u+w", scratch])
        shutil.rmtree(scratch, ignore_errors=True)

    if failures:
        sys.exit(f"{len(failures)} problem(s) with {os.path.basename(deb)}")
    print(f"{os.path.basename(deb)}: contents, fields, lintian, validators, manual pages and the installed "
          "programs are right")


if __name__ == "__main__":
    main()
