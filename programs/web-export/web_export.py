"""zantera-web-export: a story made into a web page that any static web
server can serve, opening at OUTDIR/index.html.

The launcher (programs/web-export/launcher.in, filled in by the build for
the build folder and for the package) tells it where the page's files, the
linter and the archive reader are.
"""
import os
import shutil
import subprocess
import sys
import tempfile

import make_fonts
import pack_story

USAGE = """usage: zantera-web-export STORYDIR OUTDIR

Makes the story in STORYDIR (a folder, or an archive STORY.zip[:FOLDER])
into a web page in OUTDIR, a new or empty folder: the page, the browser's
engine, the story's files and fonts, and the sound font when the story has
MIDI music. Serve OUTDIR with any static web server and open index.html.
The story is linted first: an error stops the export.

Options:
  -h, --help  print this help and exit

Exit status: 0 written; 1 the linter found an error, or a file cannot go
into a page (its name is given); 2 usage: STORYDIR is no story, OUTDIR is
not empty, or a file cannot be read or written.
"""
PROGRAM = "zantera-web-export"
# The first scenario file: what makes a folder a story.
FIRST_SCENARIO = "sinario00.txt"
# What the page holds besides its own files: the demo's story and fonts in
# the built page, and what only a story with MIDI gets.
STORY_PARTS = ("story", "fonts")
MIDI_PARTS = ("synth",)
SOUND_FONT = "soundfont.sf2"
SOUND_FONT_LICENCE = "soundfont-copyright.txt"
MIDI_NAME_ENDS = (".mid", ".midi", ".rmi")


class Refusal(Exception):
    """The export cannot go on; status is the exit status."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


def say(message):
    print(f"{PROGRAM}: {message}", file=sys.stderr)


def is_story(folder):
    return any(name.lower() == FIRST_SCENARIO for name in os.listdir(folder))


def check_outdir(out):
    if os.path.lexists(out) and not os.path.isdir(out):
        raise Refusal(2, f"'{out}' is there already and is not a folder")
    if os.path.isdir(out) and os.listdir(out):
        raise Refusal(2, f"'{out}' is not empty: name a new or an empty folder, so that nothing is overwritten")


def inside(path, folder):
    path, folder = os.path.realpath(path), os.path.realpath(folder)
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def unpack(tools, argument, scratch):
    """The story of an archive, written into scratch by the game's own
    archive reader; its message when the archive is refused."""
    done = subprocess.run([tools["unpack"], argument, scratch], capture_output=True)
    if done.returncode != 0:
        message = done.stderr.decode(errors="replace").strip().removeprefix("zantera-unpack-story: ")
        raise Refusal(2, message or f"'{argument}' could not be read (status {done.returncode})")


def lint(tools, story, shown_as):
    """The linter's findings are printed; an error stops the export."""
    done = subprocess.run(tools["lint"] + [story], capture_output=True)
    output = done.stdout.decode(errors="replace") + done.stderr.decode(errors="replace")
    # An unpacked archive is linted in a scratch folder: its findings name
    # the archive instead.
    output = output.replace(story.rstrip("/") + "/", shown_as.rstrip("/") + "/").replace(story, shown_as)
    if output:
        sys.stderr.write(output)
    if done.returncode == 1:
        raise Refusal(1, "the story has errors (above): nothing was written")
    if done.returncode != 0:
        raise Refusal(2, f"the linter failed (status {done.returncode})")


def has_midi(story_out):
    for root, _, files in os.walk(story_out):
        for name in files:
            if name.lower().endswith(MIDI_NAME_ENDS):
                return True
            with open(os.path.join(root, name), "rb") as f:
                if f.read(4) == b"MThd":
                    return True
    return False


def copy_page(page, out, midi):
    for name in sorted(os.listdir(page)):
        if name in STORY_PARTS or name in (SOUND_FONT, SOUND_FONT_LICENCE) or (name in MIDI_PARTS and not midi):
            continue
        source = os.path.join(page, name)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(out, name))
        else:
            shutil.copyfile(source, os.path.join(out, name))


def check_tools(tools):
    if not os.path.isfile(os.path.join(tools["page"], "index.html")):
        raise Refusal(2, f"the page is not built: {tools['page']} holds no index.html (build the browser build)")
    for program in (tools["lint"][0], tools["unpack"]):
        if not os.access(program, os.X_OK):
            raise Refusal(2, f"{program} is missing: build the native build (cmake --preset dev) first")


def export(tools, argument, out):
    check_tools(tools)
    check_outdir(out)
    with tempfile.TemporaryDirectory(prefix="zantera-web-export-") as scratch:
        if os.path.isdir(argument):
            story = argument
            if not is_story(story):
                raise Refusal(2, f"'{argument}' is no story: it holds no Sinario00.txt")
            if inside(out, story):
                raise Refusal(2, f"'{out}' lies inside the story's folder: name a folder outside it")
        elif os.path.lexists(argument) or ":" in argument:
            story = os.path.join(scratch, "story")
            os.mkdir(story)
            unpack(tools, argument, story)
        else:
            raise Refusal(2, f"'{argument}' is no story: there is no such folder or archive")
        lint(tools, story, argument)
        # A refused or failed export leaves OUTDIR as it found it.
        made = not os.path.isdir(out)
        os.makedirs(out, exist_ok=True)
        try:
            pack_story.pack(story, out)
            midi = has_midi(os.path.join(out, "story"))
            copy_page(tools["page"], out, midi)
            with open(tools["characters"], encoding="utf-8") as f:
                make_fonts.make_fonts(f.read(), os.path.join(out, "story"), out)
            if midi:
                if not os.path.isfile(tools["sound_font"]):
                    raise Refusal(2, f"the story has MIDI music and the sound font {tools['sound_font']} is missing "
                                  "(Debian's package timgm6mb-soundfont)")
                shutil.copyfile(tools["sound_font"], os.path.join(out, SOUND_FONT))
                shutil.copyfile(tools["sound_font_licence"], os.path.join(out, SOUND_FONT_LICENCE))
        except BaseException:
            for name in os.listdir(out):
                path = os.path.join(out, name)
                shutil.rmtree(path) if os.path.isdir(path) and not os.path.islink(path) else os.remove(path)
            if made:
                os.rmdir(out)
            raise
    return midi


def main(argv, tools):
    if any(a in ("-h", "--help") for a in argv):
        sys.stdout.write(USAGE)
        return 0
    if len(argv) != 2 or any(a.startswith("-") for a in argv):
        sys.stderr.write(USAGE)
        return 2
    argument, out = argv
    try:
        midi = export(tools, argument, out)
    except Refusal as e:
        say(str(e))
        return e.status
    except pack_story.PackError as e:
        say(f"{e}; nothing was written")
        return 1
    except OSError as e:
        say(f"{e}; nothing was written")
        return 2
    print(f"{PROGRAM}: wrote the page to {os.path.join(out, 'index.html')}"
          f"{' (with the sound font: the story has MIDI music)' if midi else ''}")
    return 0
