#!/usr/bin/env python3
"""Writes the story the page's sound test plays (tests/web/sound.test.mjs):
an effect alone, a MIDI effect that cuts it off, a short WAV piece the loop
plays again, a MIDI piece that silences it, and a WAV whose header the
desktop refuses. Each sampled sound
is one pure tone, so that the test can tell them apart by pitch.

    make_sound_story.py OUTDIR
"""
import math
import os
import struct
import sys
import wave

RATE = 44100
# The pitches the test listens for (tests/web/sound.test.mjs).
EFFECT_HZ = 1000
LOOP_HZ = 3000
# The WAV piece is shorter than the engine's loop period (1 s), so a silence
# falls between its end and its next start.
LOOP_SECONDS = 0.6

SCENARIO = """@STE
@TXT 0000000
effect
@END
@SEM effect.aiff
@TXT 0000000
midi effect
@END
@SEM bell.mid
@TXT 0000000
loop
@END
@BGM loop.wav
@TXT 0000000
midi
@END
@BGM tune.mid
@TXT 0000000
refused
@END
@BGM broken.wav
@TXT 0000000
never
@END
"""


def tone(hz, seconds, amplitude=0.5):
    frames = int(RATE * seconds)
    return [int(amplitude * 32767 * math.sin(2 * math.pi * hz * i / RATE)) for i in range(frames)]


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def extended(rate):
    """An 80-bit extended float, as AIFF writes its sample rate."""
    exponent = int(math.floor(math.log2(rate)))
    mantissa = int(rate * 2 ** (63 - exponent))
    return struct.pack(">HQ", exponent + 16383, mantissa)


def write_aiff(path, samples):
    comm = struct.pack(">hIh", 1, len(samples), 16) + extended(RATE)
    sound = struct.pack(">II", 0, 0) + struct.pack(f">{len(samples)}h", *samples)
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(sound)) + sound
    with open(path, "wb") as out:
        out.write(b"FORM" + struct.pack(">I", len(body)) + body)


def write_midi(path):
    """Piano chords, one every half second for six seconds (120 beats a
    minute, 480 ticks a beat)."""
    events = bytearray()
    events += b"\x00\xc0\x00"  # piano
    for n in range(12):
        notes = (48, 55, 64) if n % 2 == 0 else (50, 57, 65)
        for i, note in enumerate(notes):
            events += bytes([0, 0x90, note, 100])
        for i, note in enumerate(notes):
            events += bytes([0x83 if i == 0 else 0, 0x60 if i == 0 else 0, 0x80, note, 0])
    events += b"\x00\xff\x2f\x00"
    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        out.write(b"MTrk" + struct.pack(">I", len(events)) + events)


def write_bell(path):
    """One piano note (G5, its overtones clear of the tones' pitches) for a
    quarter of a second."""
    events = b"\x00\xc0\x00" + b"\x00\x90\x4f\x7f" + b"\x81\x70\x80\x4f\x00" + b"\x00\xff\x2f\x00"
    with open(path, "wb") as out:
        out.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        out.write(b"MTrk" + struct.pack(">I", len(events)) + events)


def write_refused_wav(path):
    """A WAV whose header says it has no channels."""
    fmt = struct.pack("<HHIIHH", 1, 0, RATE, 0, 0, 16)
    data = b"\x00" * 64
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "Sinario00.txt"), "w", encoding="cp932", newline="\r\n") as scenario:
        scenario.write(SCENARIO)
    write_aiff(os.path.join(out, "effect.aiff"), tone(EFFECT_HZ, 1.5))
    write_wav(os.path.join(out, "loop.wav"), tone(LOOP_HZ, LOOP_SECONDS))
    write_midi(os.path.join(out, "tune.mid"))
    write_bell(os.path.join(out, "bell.mid"))
    write_refused_wav(os.path.join(out, "broken.wav"))


if __name__ == "__main__":
    main()
