#!/usr/bin/env python3
"""Synthesises the demo's sound effects (WAV) and its two recorded-style music
pieces (OGG Vorbis, encoded from a synthesised WAV with sox).

    python3 examples/demo/tools/synth_sounds.py

Python standard library for the sound itself; sox only to encode the OGG
files. Everything is mono, 22050 Hz, 16-bit.
"""

import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)
RATE = 22050
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(buf, sound, at_seconds, gain=1.0):
    start = int(at_seconds * RATE)
    if start + len(sound) > len(buf):
        buf.extend([0.0] * (start + len(sound) - len(buf)))
    for i, v in enumerate(sound):
        buf[start + i] += v * gain


def envelope(n, attack, release, sustain_level=1.0, curve=1.0):
    """Linear attack, flat, then a release over the last `release` seconds."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            e = i / a
        elif i > n - r:
            e = max(0.0, (n - i) / r) * sustain_level
        else:
            e = sustain_level
        out.append(e ** curve)
    return out


def decay(n, seconds):
    k = math.exp(-1.0 / (seconds * RATE))
    out, e = [], 1.0
    for _ in range(n):
        out.append(e)
        e *= k
    return out


def tone(freq, seconds, shape="sine", phase=0.0):
    n = int(seconds * RATE)
    out = []
    p = phase
    step = freq / RATE
    for _ in range(n):
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "triangle":
            f = p % 1.0
            v = 4 * f - 1 if f < 0.5 else 3 - 4 * f
        else:  # a soft saw: a few harmonics only, no aliasing
            v = sum(math.sin(TAU * p * h) / h for h in range(1, 6)) * 0.6
        out.append(v)
        p += step
    return out


def glide(f0, f1, seconds, shape="sine"):
    n = int(seconds * RATE)
    out, p = [], 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / n)
        p += f / RATE
        v = math.sin(TAU * p) if shape == "sine" else sum(math.sin(TAU * p * h) / h for h in range(1, 7)) * 0.5
        out.append(v)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def lowpass(sound, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for v in sound:
        y += a * (v - y)
        out.append(y)
    return out


def bandpass(sound, centre, q):
    """A biquad band-pass (constant peak gain)."""
    w = TAU * centre / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in sound:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        out.append(y)
        x2, x1, y2, y1 = x1, x, y1, y
    return out


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def bell_tone(freq, seconds, brightness=1.0):
    """An inharmonic struck bell: partials that die away at their own pace."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, level, life in ((0.5, 0.6, 1.0), (1.0, 1.0, 0.7), (1.19, 0.5, 0.5), (1.56, 0.4, 0.35),
                               (2.0, 0.35, 0.3), (2.74, 0.25 * brightness, 0.2), (3.76, 0.15 * brightness, 0.12)):
        t = tone(freq * ratio, seconds)
        d = decay(n, seconds * life)
        for i in range(n):
            out[i] += t[i] * d[i] * level
    strike = min(n, int(0.004 * RATE))
    for i in range(strike):
        out[i] *= i / strike
    return out


def music_box(freq, seconds=1.6):
    n = int(seconds * RATE)
    a = tone(freq, seconds)
    b = tone(freq * 4.0, seconds)
    d1 = decay(n, 0.55)
    d2 = decay(n, 0.12)
    return [(a[i] * d1[i] + 0.3 * b[i] * d2[i]) * (min(1.0, i / 40)) for i in range(n)]


def pad(freqs, seconds, level=0.25):
    n = int(seconds * RATE)
    out = [0.0] * n
    for f in freqs:
        for detune in (0.997, 1.003):
            t = tone(f * detune, seconds, "triangle", phase=random.Random(int(f)).random())
            for i in range(n):
                out[i] += t[i]
    out = lowpass(out, 1400)
    env = envelope(n, seconds * 0.35, seconds * 0.4)
    scale = level / (2 * len(freqs))
    return [out[i] * env[i] * scale * (1 + 0.15 * math.sin(TAU * 0.3 * i / RATE)) for i in range(n)]


def hz(note):
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    step = names[note[0]] + (1 if "#" in note else 0) - (1 if note[1:2] == "b" else 0)
    octave = int(note.lstrip("ABCDEFG#b"))
    return 440.0 * 2 ** ((12 * (octave + 1) + step - 69) / 12)


def normalise(sound, peak=0.8):
    top = max(1e-9, max(abs(v) for v in sound))
    return [v * peak / top for v in sound]


def write_wav(path, sound):
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in sound)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def write_ogg(path, sound):
    sox = shutil.which("sox")
    if not sox:
        raise SystemExit("sox is needed to encode OGG Vorbis (tools/install-deps installs it)")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "piece.wav")
        write_wav(wav, sound)
        subprocess.run([sox, wav, "-C", "2", path], check=True)


# ---- effects -------------------------------------------------------------------

def fx_bell():
    return normalise(bell_tone(hz("D3"), 2.6), 0.85)


def fx_chime():
    out = silence(1.4)
    for k, note in enumerate(("A5", "D6", "F#6")):
        mix_into(out, bell_tone(hz(note), 1.1, 0.6), k * 0.09, 0.5)
    return normalise(out, 0.75)


def fx_door(rng):
    creak = glide(180, 90, 0.7, "saw")
    wobble = [1 + 0.5 * math.sin(TAU * 23 * i / RATE) for i in range(len(creak))]
    creak = bandpass(times(creak, wobble), 900, 3)
    out = silence(1.1)
    mix_into(out, times(creak, envelope(len(creak), 0.05, 0.2)), 0, 1.0)
    thud = times(lowpass(noise(0.35, rng), 220), decay(int(0.35 * RATE), 0.08))
    mix_into(out, thud, 0.72, 3.0)
    mix_into(out, times(tone(60, 0.35), decay(int(0.35 * RATE), 0.1)), 0.72, 0.8)
    return normalise(out, 0.8)


def fx_splash(rng):
    plip = times(glide(1400, 380, 0.12), decay(int(0.12 * RATE), 0.05))
    wash = times(bandpass(noise(0.6, rng), 1800, 1.2), decay(int(0.6 * RATE), 0.15))
    out = silence(0.9)
    mix_into(out, plip, 0.0, 1.0)
    mix_into(out, wash, 0.05, 0.9)
    # The echo off the well's walls.
    mix_into(out, plip, 0.22, 0.35)
    mix_into(out, plip, 0.44, 0.12)
    return normalise(out, 0.8)


def fx_meow():
    n = int(0.75 * RATE)
    p, out = 0.0, []
    for i in range(n):
        t = i / n
        f = 420 + 380 * math.sin(math.pi * min(1.0, t * 1.3)) - 120 * t
        p += f / RATE
        out.append(sum(math.sin(TAU * p * h) / h for h in range(1, 9)))
    voiced = [a + b for a, b in zip(bandpass(out, 900, 4), bandpass(out, 2400, 5))]
    return normalise(times(voiced, envelope(n, 0.08, 0.3)), 0.7)


def fx_pickup():
    out = silence(0.75)
    for k, note in enumerate(("D5", "F#5", "A5", "D6")):
        t = tone(hz(note), 0.3, "triangle")
        mix_into(out, times(t, decay(len(t), 0.1)), k * 0.07, 0.6)
    return normalise(out, 0.7)


def fx_wind(rng):
    n = int(1.6 * RATE)
    base = noise(1.6, rng)
    out = []
    y = 0.0
    for i, v in enumerate(base):
        t = i / n
        cutoff = 300 + 1500 * math.sin(math.pi * t)
        a = 1 - math.exp(-TAU * cutoff / RATE)
        y += a * (v - y)
        out.append(y * math.sin(math.pi * t) ** 1.5)
    return normalise(out, 0.7)


def fx_gears(rng):
    out = silence(1.6)
    for k in range(12):
        click = times(bandpass(noise(0.03, rng), 2500 if k % 2 else 1700, 6), decay(int(0.03 * RATE), 0.006))
        mix_into(out, click, 0.05 + k * 0.125, 1.0)
    whir = times(bandpass(noise(1.6, rng), 400, 2), envelope(int(1.6 * RATE), 0.3, 0.4))
    mix_into(out, whir, 0, 0.25)
    return normalise(out, 0.75)


# ---- music -----------------------------------------------------------------------

def night_piece(rng):
    """Night in the town: slow chords, a few bell notes and crickets."""
    chords = [("D3", "A3", "E4", "F#4"), ("B2", "F#3", "A3", "D4"), ("G2", "D3", "B3", "F#4"), ("A2", "E3", "B3", "D4")]
    out = silence(24.5)
    for k, chord in enumerate(chords):
        mix_into(out, pad([hz(n) for n in chord], 7.0), k * 6.0, 1.0)
    for at, note in ((0.8, "F#5"), (2.3, "A5"), (3.6, "E5"), (6.9, "D5"), (8.4, "F#5"), (12.7, "B5"),
                     (14.1, "A5"), (15.8, "F#5"), (18.6, "E5"), (20.1, "D5"), (21.5, "A4")):
        mix_into(out, bell_tone(hz(note), 2.5, 0.5), at, 0.12)
    for k in range(18):
        at = rng.uniform(0.5, 23)
        chirp = times(tone(4300, 0.05), envelope(int(0.05 * RATE), 0.01, 0.03))
        for j in range(3):
            mix_into(out, chirp, at + j * 0.07, 0.02)
    fade = envelope(len(out), 0.3, 0.6)
    return normalise(times(out, fade), 0.7)


def farewell_piece():
    """The last pages of the staff roll: a music box over warm chords."""
    melody = [("D5", 1), ("E5", 1), ("F#5", 2), ("A5", 1), ("F#5", 1), ("E5", 2), ("D5", 1), ("B4", 1), ("A4", 2),
              ("B4", 1), ("D5", 1), ("E5", 4), ("F#5", 1), ("A5", 1), ("B5", 2), ("A5", 1), ("F#5", 1), ("E5", 2),
              ("D5", 1), ("E5", 1), ("D5", 6)]
    beat = 0.55
    total = sum(b for _, b in melody) * beat + 2.5
    out = silence(total)
    t = 0.5
    for note, beats in melody:
        mix_into(out, music_box(hz(note)), t, 0.3)
        t += beats * beat
    chords = [("D3", "A3", "F#4"), ("G2", "D3", "B3"), ("B2", "F#3", "D4"), ("A2", "E3", "C#4"),
              ("D3", "A3", "F#4"), ("G2", "D3", "B3"), ("A2", "E3", "C#4"), ("D3", "A3", "D4")]
    span = (total - 1.0) / len(chords)
    for k, chord in enumerate(chords):
        mix_into(out, pad([hz(n) for n in chord], span * 1.4, 0.3), k * span, 1.0)
    return normalise(times(out, envelope(len(out), 0.2, 1.5)), 0.7)


def main():
    rng = random.Random(932)
    effects = {
        "bell.wav": fx_bell(),
        "chime.wav": fx_chime(),
        "door.wav": fx_door(rng),
        "splash.wav": fx_splash(rng),
        "meow.wav": fx_meow(),
        "pickup.wav": fx_pickup(),
        "wind.wav": fx_wind(rng),
        "gears.wav": fx_gears(rng),
    }
    for name, sound in effects.items():
        write_wav(os.path.join(DEMO, name), sound)
    write_ogg(os.path.join(DEMO, "night.ogg"), night_piece(rng))
    write_ogg(os.path.join(DEMO, "farewell.ogg"), farewell_piece())


if __name__ == "__main__":
    main()
