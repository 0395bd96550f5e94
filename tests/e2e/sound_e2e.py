#!/usr/bin/env python3
"""The real zantera makes sound: the program starts without the sound
libraries and loads them when the story first asks for sound. A story plays
a WAV effect, waits for a click, and then plays a MIDI piece (the mixer,
then the synthesiser), on SDL's disk driver; the captured output must hold
the effect's tone and then the piece's note, and the program must say
nothing about libraries.

usage: sound_e2e.py ZANTERA_EXECUTABLE
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import check, run_main  # noqa: E402
from xsession import Xvfb, wait_for  # noqa: E402

RATE = 44100
FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"

STORY = [
    "@STE",
    "@SEM tone.wav",
    "@TXT 0000001",
    "効果音。",
    "@END",
    "@BGM note.mid",
    "@TXT 0000001",
    "音楽。",
    "@END",
    "@TAG end",
    "@JMP end",
]


def write_tone(path, seconds=0.5):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / RATE)))
                               for i in range(int(seconds * RATE))))


def write_midi(path):
    """One piano note of a second, repeated while the piece loops."""
    events = bytes([0x00, 0x90, 60, 110, 0x83, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00])
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        f.write(b"MTrk" + struct.pack(">I", len(events)) + events)


def loud_frames(path, start=0):
    """How many stereo frames of the capture so far, from byte `start` on,
    are far from silence."""
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read()
    samples = struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])
    return sum(1 for s in samples[::2] if abs(s) > 2000)


def main():
    exe = os.path.abspath(sys.argv[1])
    check(os.path.exists(FONT), f"no sound font at {FONT} (tools/install-deps installs it)")
    game = tempfile.mkdtemp(prefix="zantera-sound-")
    write_tone(os.path.join(game, "tone.wav"))
    write_midi(os.path.join(game, "note.mid"))
    with open(os.path.join(game, "Sinario00.txt"), "wb") as f:
        f.write("\r\n".join(STORY + [""]).encode("cp932"))
    capture = os.path.join(game, "out.raw")

    with Xvfb() as x:
        log_path = os.path.join(game, "zantera.log")
        env = x.env(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=capture, XDG_CONFIG_HOME=game)
        with open(log_path, "wb") as log:
            process = subprocess.Popen([exe], cwd=game, env=env, stdout=log, stderr=subprocess.STDOUT)
            try:
                window = x.xdotool("search", "--sync", "--onlyvisible", "--pid", process.pid).split()[0]
                time.sleep(0.5)
                check(not os.path.exists(capture), "the sound output opened before the story asked for sound")
                x.xdotool("windowfocus", "--sync", window)
                x.xdotool("key", "--delay", "150", "alt+g", "s")
                check(wait_for(lambda: os.path.exists(capture) and loud_frames(capture) > RATE // 10, 15),
                      "the effect was not heard")
                # Once the effect's half second is over, only the piece can
                # be loud.
                check(wait_for(lambda: os.path.getsize(capture) > 4 * RATE * 2, 20), "the capture stopped")
                after_effect = os.path.getsize(capture) // 4 * 4
                time.sleep(1)
                check(loud_frames(capture, after_effect) == 0, "sound after the effect, before the piece")
                values = dict(v.split("=", 1) for v in x.xdotool("getwindowgeometry", "--shell", window).split())
                x.xdotool("mousemove", "--sync", int(values["X"]) + 200, int(values["Y"]) + int(values["HEIGHT"]) - 300)
                x.xdotool("click", "1")
                check(wait_for(lambda: loud_frames(capture, after_effect) > RATE // 10, 20),
                      "the MIDI piece was not heard after the click")
            finally:
                process.kill()
                process.wait(timeout=10)
        with open(log_path, "rb") as said:
            output = said.read().decode(errors="replace")
    check("sound library" not in output and "silently" not in output, f"the program said: {output.strip()}")
    shutil.rmtree(game, ignore_errors=True)
    print("sound e2e: passed")


if __name__ == "__main__":
    run_main(main, "sound e2e")
