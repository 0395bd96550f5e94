#!/usr/bin/env python3
"""Writes the demo's MIDI music: standard MIDI files (format 0) built note by
note from the scores below. Python standard library only.

    python3 examples/demo/tools/compose_midi.py

Scores are written as "NOTE:BEATS" words (C4 is middle C, "r" a rest), one
string per part; chords as "D3+A3+E4:4".
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)
TICKS = 480  # per beat

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'F#4' -> 66, 'Bb3' -> 58."""
    step = NAMES[name[0]]
    k = 1
    while k < len(name) and name[k] in "#b":
        step += 1 if name[k] == "#" else -1
        k += 1
    return 12 * (int(name[k:]) + 1) + step


def part(score, channel, velocity, start=0.0, legato=0.92):
    """Notes as (start beat, length in beats, channel, key, velocity)."""
    notes = []
    t = start
    for word in score.split():
        names, beats = word.rsplit(":", 1)
        beats = float(beats)
        if names != "r":
            for name in names.split("+"):
                notes.append((t, beats * legato, channel, pitch(name), velocity))
        t += beats
    return notes


def repeat(notes, times, every):
    return [(t + k * every, d, ch, key, v) for k in range(times) for (t, d, ch, key, v) in notes]


def drums(pattern, key, velocity, bars, beats_per_step=0.5, beats_per_bar=4):
    """A step pattern such as 'x.x.x.x.' played on the percussion channel."""
    notes = []
    steps = int(beats_per_bar / beats_per_step)
    for bar in range(bars):
        for s in range(steps):
            c = pattern[s % len(pattern)]
            if c in "xX":
                notes.append((bar * beats_per_bar + s * beats_per_step, 0.1, 9, key, velocity + (20 if c == "X" else 0)))
    return notes


def arpeggio(chords, channel, velocity, step=0.5, beats=4):
    """Broken chords: each chord 'D3+A3+E4' walked up and down for a bar."""
    notes = []
    for bar, chord in enumerate(chords):
        keys = [pitch(n) for n in chord.split("+")]
        walk = keys + keys[-2:0:-1]
        for s in range(int(beats / step)):
            notes.append((bar * beats + s * step, step * 1.6, channel, walk[s % len(walk)], velocity))
    return notes


def varlen(n):
    out = bytearray([n & 0x7F])
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def write_midi(path, tempo_bpm, programs, notes, length_beats):
    """programs: {channel: General MIDI program}; the piece lasts length_beats
    (the end-of-track event stands there, so a loop restarts in time)."""
    events = []  # (tick, order, bytes): note-offs sort before note-ons at one tick
    for (t, d, ch, key, vel) in notes:
        on = int(round(t * TICKS))
        off = int(round((t + d) * TICKS))
        events.append((on, 1, bytes([0x90 | ch, key, min(127, vel)])))
        events.append((off, 0, bytes([0x80 | ch, key, 0])))
    head = [(0, -3, b"\xff\x51\x03" + struct.pack(">I", int(60_000_000 / tempo_bpm))[1:]),
            (0, -2, b"\xff\x58\x04\x04\x02\x18\x08")]
    for ch, program in sorted(programs.items()):
        head.append((0, -1, bytes([0xC0 | ch, program])))
        head.append((0, -1, bytes([0xB0 | ch, 91, 60])))  # a little reverb
    events = sorted(head + events, key=lambda e: (e[0], e[1]))
    track = bytearray()
    now = 0
    for tick, _, data in events:
        track += varlen(tick - now) + data
        now = tick
    end = max(now, int(length_beats * TICKS))
    track += varlen(end - now) + b"\xff\x2f\x00"
    data = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + track
    with open(path, "wb") as f:
        f.write(data)


# ---- the pieces --------------------------------------------------------------

def opening():
    # A slow flute tune in the yo scale over koto and strings.
    melody = ("A4:1 B4:0.5 D5:0.5 E5:2 D5:1 B4:1 A4:2 G4:1 A4:0.5 B4:0.5 D5:1 E5:1 B4:3 r:1 "
              "E5:1 G5:0.5 E5:0.5 D5:2 B4:1 D5:1 A4:2 G4:1 E4:1 G4:1 A4:1 D4:4")
    chords = ["D3+A3+E4", "G2+D3+B3", "E3+B3+G4", "A2+E3+B3", "G2+D3+B3", "B2+F#3+D4", "E3+B3+G4", "D3+A3+D4"]
    notes = part(melody, 0, 96)
    notes += arpeggio(chords, 1, 64)
    notes += part(" ".join(c + ":4" for c in chords), 2, 46, legato=1.0)
    write_midi(os.path.join(DEMO, "opening.mid"), 76, {0: 73, 1: 107, 2: 49}, notes, 32)


def town():
    # The town by day: marimba, bass, koto off-beats and a light beat.
    a = ("D5:0.5 E5:0.5 G5:1 E5:0.5 D5:0.5 B4:1 A4:0.5 B4:0.5 D5:1 B4:1 A4:1 "
         "G4:0.5 A4:0.5 B4:1 D5:1 E5:1 D5:3 r:1 "
         "E5:0.5 G5:0.5 A5:1 G5:0.5 E5:0.5 D5:1 B4:0.5 D5:0.5 E5:1 D5:1 B4:1 "
         "A4:0.5 B4:0.5 G4:1 A4:1 B4:1 G4:3 r:1")
    roots = ["G2", "D2", "E2", "D2", "C2", "G2", "A2", "G2"]
    bass = " ".join(f"{r}:1.5 {r}:0.5 {r[0]}3:1 {r}:1" for r in roots)
    chords = ["G3+B3+D4", "D3+F#3+A3", "E3+G3+B3", "D3+G3+B3", "C3+E3+G3", "G3+B3+D4", "A3+C4+E4", "G3+B3+D4"]
    offbeats = " ".join(f"r:0.5 {c}:0.5 r:0.5 {c}:0.5 r:0.5 {c}:0.5 r:0.5 {c}:0.5" for c in chords)
    notes = repeat(part(a, 0, 100), 2, 32)
    notes += repeat(part(bass, 1, 88), 2, 32)
    notes += repeat(part(offbeats, 2, 60), 2, 32)
    notes += drums("x.......x.......", 36, 80, 16, 0.25)
    notes += drums("....x.......x...", 37, 64, 16, 0.25)
    notes += drums("x.x.x.x.x.x.x.x.", 70, 44, 16, 0.25)
    write_midi(os.path.join(DEMO, "town.mid"), 112, {0: 12, 1: 32, 2: 107}, notes, 64)


def tower():
    # Inside the clock tower: a music box in the in scale, a cello drone and
    # the clock's ticking.
    box = ("D5:1 Eb5:1 G5:1 A5:1 Bb5:2 A5:1 G5:1 Eb5:2 D5:2 r:2 G4:1 A4:1 "
           "Bb4:1 A4:1 G4:1 Eb4:1 D4:2 Eb4:1 G4:1 A4:2 G4:2 D4:4")
    notes = part(box, 0, 90)
    notes += part("D2+A2:8 Eb2+Bb2:8 G1+D2:8 D2+A2:8", 1, 70, legato=1.0)
    notes += drums("X.x.X.x.", 76, 60, 8, 0.5)
    write_midi(os.path.join(DEMO, "tower.mid"), 96, {0: 10, 1: 42}, notes, 32)


def festival():
    # The festival at dawn: flute and shamisen over taiko.
    a = ("A5:0.5 B5:0.5 D6:1 B5:0.5 A5:0.5 G5:1 E5:0.5 G5:0.5 A5:1 G5:0.5 E5:0.5 D5:1 "
         "E5:0.5 G5:0.5 A5:0.5 B5:0.5 A5:1 G5:1 E5:2 D5:2 "
         "D5:0.5 E5:0.5 G5:1 A5:0.5 B5:0.5 D6:1 B5:0.5 A5:0.5 G5:1 A5:2 "
         "B5:1 A5:0.5 G5:0.5 E5:1 G5:1 D5:4")
    sham = " ".join(f"{n}:0.5 {n}:0.5 {m}:0.5 {n}:0.5 " * 2 for n, m in
                    [("D4", "A4"), ("G3", "D4"), ("A3", "E4"), ("D4", "A4"),
                     ("G3", "D4"), ("E3", "B3"), ("A3", "E4"), ("D4", "A4")])
    notes = repeat(part(a, 0, 104), 2, 32)
    notes += repeat(part(sham, 1, 72, legato=0.6), 2, 32)
    notes += drums("X..x..x.X.x.x...", 35, 90, 16, 0.25)
    notes += drums("....x.......x..x", 45, 80, 16, 0.25)
    notes += drums("........x.......", 39, 70, 16, 0.25)
    write_midi(os.path.join(DEMO, "festival.mid"), 126, {0: 73, 1: 106}, notes, 64)


def ending():
    # The staff roll: piano over strings and harp.
    melody = ("F#4:1 A4:1 B4:2 A4:1 F#4:1 E4:2 D4:1 E4:1 F#4:1 A4:1 B4:4 "
              "D5:1 B4:1 A4:2 F#4:1 A4:1 E4:2 D4:1 B3:1 D4:1 E4:1 D4:4")
    chords = ["D3+A3+D4", "B2+F#3+D4", "G2+D3+B3", "G2+D3+B3", "D3+A3+F#4", "A2+E3+C#4", "G2+D3+B3", "D3+A3+D4"]
    notes = part(melody, 0, 84)
    notes += part(" ".join(c + ":4" for c in chords), 1, 50, legato=1.0)
    notes += arpeggio(chords, 2, 52, step=1.0)
    write_midi(os.path.join(DEMO, "ending.mid"), 72, {0: 0, 1: 48, 2: 46}, notes, 32)


def main():
    opening()
    town()
    tower()
    festival()
    ending()


if __name__ == "__main__":
    main()
