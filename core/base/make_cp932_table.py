#!/usr/bin/env python3
"""Writes the code page 932 tables of core/base/cp932_table.cpp, read off the C
library's own converter (glibc's iconv) on the machine that builds.

    make_cp932_table.py OUTPUT.inc

Where the C library that runs the program has no code page 932 (the browser
build's), the tables stand in for it; taken from the converter the native
build uses, the two agree by construction, and tests/cp932_table_test.cpp
checks that on every one- and two-byte string and every character.
"""
import ctypes
import ctypes.util
import os
import sys

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
FAILED = ctypes.c_size_t(-1).value


class Converter:
    def __init__(self, to, frm):
        self.cd = libc.iconv_open(to.encode(), frm.encode())
        if self.cd is None or self.cd == ctypes.c_void_p(-1).value:
            sys.exit(f"make_cp932_table.py: the C library cannot convert from {frm} to {to}")

    def convert(self, data):
        """The whole of data converted, or None when any of it does not."""
        libc.iconv(self.cd, None, None, None, None)
        src_buf = ctypes.create_string_buffer(data, len(data))
        src = ctypes.cast(src_buf, ctypes.c_char_p)
        src_left = ctypes.c_size_t(len(data))
        out_buf = ctypes.create_string_buffer(16)
        dst = ctypes.cast(out_buf, ctypes.c_char_p)
        dst_left = ctypes.c_size_t(16)
        r = libc.iconv(self.cd, ctypes.byref(src), ctypes.byref(src_left), ctypes.byref(dst), ctypes.byref(dst_left))
        if r == FAILED or src_left.value != 0:
            return None
        return out_buf.raw[:16 - dst_left.value]


def code_point(utf8):
    """The one character utf8 holds, or None for none or several."""
    text = utf8.decode("utf-8")
    return ord(text) if len(text) == 1 and ord(text) <= 0xFFFF else None


NONE = 0xFFFF  # no character of code page 932 is U+FFFF


def main():
    decoder = Converter("UTF-8", "CP932")
    encoder = Converter("CP932", "UTF-8")
    single = []
    for b in range(256):
        out = decoder.convert(bytes([b]))
        single.append(NONE if out is None else code_point(out))
    if None in single:
        sys.exit("make_cp932_table.py: a single byte decodes to more than one character")
    leads = [b for b in range(256) if single[b] == NONE]
    double = []
    for lead in leads:
        row = []
        for trail in range(256):
            out = decoder.convert(bytes([lead, trail]))
            cp = NONE if out is None else code_point(out)
            if cp is None:
                sys.exit(f"make_cp932_table.py: {lead:02X} {trail:02X} decodes to more than one character")
            row.append(cp)
        double.append(row)
    # Encoding: the bytes the C library writes for each character, which for
    # the characters with two forms (the NEC and IBM rows) is its own choice.
    encode = []
    for cp in range(0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        out = encoder.convert(chr(cp).encode("utf-8"))
        if out is not None:
            if len(out) not in (1, 2):
                sys.exit(f"make_cp932_table.py: U+{cp:04X} encodes to {len(out)} bytes")
            encode.append((cp, int.from_bytes(out, "big")))

    # Characters past U+FFFF that the converter drops without a word: glibc
    # skips the Unicode tag characters in every conversion. Only their block
    # is asked: code page 932 has nothing else past U+FFFF, and the tests
    # hold every character against the converter.
    dropped = [cp for cp in range(0xE0000, 0xE0100) if encoder.convert(chr(cp).encode("utf-8")) == b""]
    ranges = []
    for cp in dropped:
        if ranges and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])

    def rows(values, per_line=16):
        return ",\n".join("    " + ", ".join(f"0x{v:04X}" for v in values[k:k + per_line])
                          for k in range(0, len(values), per_line))

    lead_index = [0xFF] * 256
    for k, lead in enumerate(leads):
        lead_index[lead] = k
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("// Written by core/base/make_cp932_table.py from the C library's converter: do not edit.\n")
        f.write(f"constexpr std::uint16_t kNone = 0x{NONE:04X};\n")
        f.write(f"constexpr std::uint16_t kSingle[256] = {{\n{rows(single)}}};\n")
        f.write(f"constexpr std::uint8_t kLeadIndex[256] = {{\n{rows(lead_index)}}};\n")
        f.write(f"constexpr std::uint16_t kDouble[{len(leads)}][256] = {{\n")
        f.write(",\n".join("  {\n" + rows(row) + "}" for row in double))
        f.write("};\n")
        f.write(f"constexpr std::uint16_t kEncodeFrom[{len(encode)}] = {{\n{rows([c for c, _ in encode])}}};\n")
        f.write(f"constexpr std::uint16_t kEncodeTo[{len(encode)}] = {{\n{rows([b for _, b in encode])}}};\n")
        f.write(f"constexpr std::uint32_t kDropped[{max(len(ranges), 1)}][2] = {{\n")
        f.write(",\n".join(f"    {{0x{a:X}, 0x{b:X}}}" for a, b in ranges) if ranges else "    {1, 0}")
        f.write("};\n")


if __name__ == "__main__":
    main()
