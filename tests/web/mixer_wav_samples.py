#!/usr/bin/env python3
"""What the desktop's mixer makes of a WAV file: SDL's own WAV loader (the
one its effects are loaded with), through ctypes, with no sound device.

Usage: mixer_wav_samples.py FILE. Prints "CHANNELS RATE" and writes the
samples, signed 16-bit little-endian and interleaved, to OUT (the second
argument); or prints "refused: REASON" with SDL's reason. Exit 0 either way.
"""
import ctypes
import sys


class SdlAudioFormat(ctypes.Structure):
    _fields_ = [("freq", ctypes.c_int), ("format", ctypes.c_uint16), ("channels", ctypes.c_uint8),
                ("silence", ctypes.c_uint8), ("samples", ctypes.c_uint16), ("padding", ctypes.c_uint16),
                ("size", ctypes.c_uint32), ("callback", ctypes.c_void_p), ("userdata", ctypes.c_void_p)]


AUDIO_S16LSB = 0x8010


def main():
    sdl = ctypes.CDLL("libSDL2-2.0.so.0")
    sdl.SDL_RWFromFile.restype = ctypes.c_void_p
    sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    sdl.SDL_LoadWAV_RW.restype = ctypes.c_void_p
    sdl.SDL_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.POINTER(SdlAudioFormat),
                                   ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_uint32)]
    sdl.SDL_GetError.restype = ctypes.c_char_p
    sdl.SDL_FreeWAV.argtypes = [ctypes.c_void_p]
    got = SdlAudioFormat()
    samples = ctypes.c_void_p()
    length = ctypes.c_uint32()
    source = sdl.SDL_RWFromFile(sys.argv[1].encode(), b"rb")
    if not source or not sdl.SDL_LoadWAV_RW(source, 1, ctypes.byref(got), ctypes.byref(samples),
                                            ctypes.byref(length)):
        print("refused: " + sdl.SDL_GetError().decode())
        return
    if got.format != AUDIO_S16LSB:
        sys.exit(f"SDL gave sample format {got.format:#x}, not signed 16-bit")
    with open(sys.argv[2], "wb") as out:
        out.write(ctypes.string_at(samples, length.value))
    sdl.SDL_FreeWAV(samples)
    print(got.channels, got.freq)


if __name__ == "__main__":
    main()
