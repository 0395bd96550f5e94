#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (standard library only).

Every seed is made here, from nothing: small pictures of each kind, MIDI
files, progress files, code page 932 text and message text. Run it from
anywhere; it rewrites the seeds it makes and leaves other corpus files (the
fuzzers' findings, kept as regression cases) alone.

    python3 fuzz/make_seeds.py
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# ---------------------------------------------------------------- pictures

def bmp(width, height, bits, rows, palette=b"", compression=0, header=40, masks=b"", top_down=False):
    """A bitmap from its already packed pixel rows (bottom row first unless
    top_down), with a palette of 4-byte entries (3-byte for the 12-byte
    header)."""
    pixels = b"".join(rows)
    offset = 14 + header + len(masks) + len(palette)
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        colours = len(palette) // 4
        info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits,
                           compression, len(pixels), 2835, 2835, colours, 0)
        if header == 108:
            red, green, blue = struct.unpack("<III", masks) if masks else (0, 0, 0)
            info = struct.pack("<I", 108) + info[4:] + struct.pack("<IIII", red, green, blue, 0) + \
                struct.pack("<I", 0x73524742) + bytes(36) + bytes(12)
            masks = b""
            offset = 14 + header + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + masks + palette + pixels


def pad(row):
    return row + bytes(-len(row) % 4)


def palette(colours, size=4):
    out = b""
    for (r, g, b) in colours:
        out += bytes([b, g, r]) + (b"\0" if size == 4 else b"")
    return out


FOUR = [(0, 0, 0), (200, 40, 40), (40, 160, 60), (250, 230, 120)]


def pictures_bmp():
    w, h = 5, 3
    write("picture", "rgb24.bmp",
          bmp(w, h, 24, [pad(b"".join(bytes([x * 50, y * 80, 255 - x * 40]) for x in range(w))) for y in range(h)]))
    write("picture", "rgb32_topdown.bmp",
          bmp(w, h, 32, [b"".join(bytes([x * 50, y * 80, 200, 0]) for x in range(w)) for y in range(h)],
              top_down=True))
    write("picture", "pal8.bmp",
          bmp(w, h, 8, [pad(bytes((x + y) % 4 for x in range(w))) for y in range(h)], palette(FOUR)))
    write("picture", "pal4.bmp",
          bmp(w, h, 4, [pad(bytes([0x01, 0x23, 0x30])) for _ in range(h)], palette(FOUR)))
    write("picture", "pal1.bmp",
          bmp(w, h, 1, [pad(bytes([0b10101000])) for _ in range(h)], palette(FOUR[:2])))
    # The 12-byte header's palette always has every colour the bits allow.
    write("picture", "os2_pal4.bmp",
          bmp(w, h, 4, [pad(bytes([0x01, 0x23, 0x30])) for _ in range(h)], palette(FOUR * 4, 3), header=12))
    # Run-length: a run, an absolute stretch, a line end, a jump, the end.
    rle8 = bytes([3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 2, 2, 0, 1])
    write("picture", "rle8.bmp", bmp(w, h, 8, [rle8], palette(FOUR), compression=1))
    rle4 = bytes([5, 0x12, 0, 0, 0, 4, 0x31, 0x20, 0, 0, 3, 0x33, 0, 1])
    write("picture", "rle4.bmp", bmp(w, h, 4, [rle4], palette(FOUR), compression=2))
    rgb565 = [pad(b"".join(struct.pack("<H", (x * 6) << 11 | (y * 20) << 5 | 31 - x * 6) for x in range(w)))
              for y in range(h)]
    write("picture", "rgb565_bitfields.bmp",
          bmp(w, h, 16, rgb565, compression=3, masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
    write("picture", "rgb555.bmp", bmp(w, h, 16, rgb565))
    write("picture", "v4_bitfields32.bmp",
          bmp(w, h, 32, [b"".join(bytes([x * 50, y * 80, 200, 0]) for x in range(w)) for y in range(h)],
              compression=3, header=108, masks=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF)))


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, colour_type, depth, rows, extra=b"", interlace=0):
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)) +
            extra + png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def pictures_png():
    w, h = 4, 3
    write("picture", "rgb.png", png(w, h, 2, 8, [b"".join(bytes([x * 60, y * 90, 100]) for x in range(w))
                                                 for y in range(h)]))
    write("picture", "rgba.png", png(w, h, 6, 8, [b"".join(bytes([x * 60, y * 90, 100, x * 80]) for x in range(w))
                                                  for y in range(h)]))
    plte = png_chunk(b"PLTE", b"".join(bytes(c) for c in FOUR)) + png_chunk(b"tRNS", bytes([0, 255, 128]))
    write("picture", "palette_trns.png", png(w, h, 3, 2, [bytes([0b00011011]) for _ in range(h)], plte))
    write("picture", "gray.png", png(w, h, 0, 8, [bytes(x * 60 + y for x in range(w)) for y in range(h)]))


def lzw_codes(indices, min_size):
    """LZW data a decoder reads back as the indices: literal codes only, with
    a clear code often enough that the code width never grows."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    codes = []
    for i, index in enumerate(indices):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    width = min_size + 1
    bits, count, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = b""
    for i in range(0, len(out), 255):
        piece = bytes(out[i:i + 255])
        blocks += bytes([len(piece)]) + piece
    return bytes([min_size]) + blocks + b"\0"


def gif(width, height, indices, version=b"89a", transparent=None):
    head = b"GIF" + version + struct.pack("<HHBBB", width, height, 0xF1, 0, 0) + b"".join(bytes(c) for c in FOUR)
    control = b""
    if transparent is not None:
        control = b"\x21\xF9\x04\x01\x00\x00" + bytes([transparent]) + b"\x00"
    image = b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    return head + control + image + lzw_codes(indices, 2) + b"\x3B"


def pictures_gif():
    w, h = 4, 3
    write("picture", "four_colours.gif", gif(w, h, [(x + y) % 4 for y in range(h) for x in range(w)], b"87a"))
    write("picture", "transparent.gif", gif(w, h, [(x * y) % 4 for y in range(h) for x in range(w)], transparent=0))


def jpeg_bits(values):
    """Entropy-coded bytes for (code, length) pairs, with 0xFF stuffed."""
    bits, count, out = 0, 0, bytearray()
    for code, length in values:
        bits = (bits << length) | code
        count += length
        while count >= 8:
            count -= 8
            byte = (bits >> count) & 0xFF
            out.append(byte)
            if byte == 0xFF:
                out.append(0)
    if count:
        byte = ((bits << (8 - count)) | ((1 << (8 - count)) - 1)) & 0xFF
        out.append(byte)
        if byte == 0xFF:
            out.append(0)
    return bytes(out)


def jpeg(components, blocks_across, blocks_down, dc_levels):
    """A baseline JPEG of flat 8 x 8 blocks: each block's DC level only.
    dc_levels[component] lists the blocks' levels in scan order."""
    def segment(marker, body):
        return b"\xFF" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body

    quant = segment(0xDB, b"\x00" + bytes([8] * 64))
    # DC: categories 0 to 11, four bits each. AC: end-of-block only, one bit.
    dc_table = segment(0xC4, b"\x00" + bytes([0, 0, 0, 12] + [0] * 12) + bytes(range(12)))
    ac_table = segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    frame = struct.pack(">BHHB", 8, blocks_down * 8, blocks_across * 8, components)
    for c in range(components):
        frame += bytes([c + 1, 0x11, 0])
    scan = bytes([components]) + b"".join(bytes([c + 1, 0x00]) for c in range(components)) + b"\x00\x3F\x00"
    codes = []
    previous = [0] * components
    for block in range(blocks_across * blocks_down):
        for c in range(components):
            diff = dc_levels[c][block] - previous[c]
            previous[c] = dc_levels[c][block]
            size = abs(diff).bit_length()
            codes.append((size, 4))
            if size:
                codes.append((diff if diff > 0 else diff + (1 << size) - 1, size))
            codes.append((0, 1))
    return (b"\xFF\xD8" + segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00") + quant + dc_table +
            ac_table + segment(0xC0, frame) + segment(0xDA, scan) + jpeg_bits(codes) + b"\xFF\xD9")


def pictures_jpeg():
    write("picture", "gray.jpg", jpeg(1, 2, 1, [[-40, 60]]))
    write("picture", "colour.jpg", jpeg(3, 2, 2, [[-60, 0, 40, 90], [0, 30, -30, 0], [20, -20, 0, 40]]))


# ---------------------------------------------------------------- MIDI

def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def track(events):
    body = b"".join(varlen(delta) + data for delta, data in events)
    return b"MTrk" + struct.pack(">I", len(body)) + body


def smf(fmt, division, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(tracks)


END = b"\xFF\x2F\x00"


def midi():
    notes = [(0, b"\xC0\x13"), (0, b"\x90\x3C\x64"), (96, b"\x3C\x00"), (0, b"\x40\x64"), (96, b"\x80\x40\x40"),
             (0, b"\xB0\x07\x64"), (0, b"\xE0\x00\x40"), (0, END)]
    write("midi", "format0.mid", smf(0, 96, [track([(0, b"\xFF\x51\x03\x07\xA1\x20")] + notes)]))
    tempo_map = track([(0, b"\xFF\x51\x03\x0F\x42\x40"), (192, b"\xFF\x51\x03\x03\xD0\x90"),
                       (0, b"\xFF\x58\x04\x04\x02\x18\x08"), (0, END)])
    write("midi", "format1_tempo_map.mid", smf(1, 96, [tempo_map, track(notes),
                                                       track([(0, b"\x99\x24\x70"), (48, b"\x24\x00"), (0, END)])]))
    write("midi", "smpte.mid", smf(0, 0xE728, [track(notes)]))
    write("midi", "sysex_and_text.mid",
          smf(0, 480, [track([(0, b"\xF0\x05\x7E\x7F\x09\x01\xF7"), (0, b"\xFF\x03\x04tune"),
                              (0, b"\xF7\x02\x01\x02")] + notes)]))
    cut = smf(0, 96, [track(notes)])
    write("midi", "cut_short.mid", cut[:-5])
    riff_body = b"RMID" + b"data" + struct.pack("<I", len(cut)) + cut + (b"\0" if len(cut) % 2 else b"")
    write("midi", "wrapped.rmi", b"RIFF" + struct.pack("<I", len(riff_body)) + riff_body)


# ---------------------------------------------------------------- progress file

def progress():
    def seed(name, ini, value):
        write("progress", name, ini + value + bytes([len(value)]))

    seed("plain", b"[Game]\r\nNext=Sinario01.txt\r\n", b"Sinario02.txt")
    seed("new_file", b"", b"Sinario01.txt")
    seed("other_sections", b"; notes\r\n[Window]\r\nLeft=10\r\n\r\n[game]\r\nnext = old.txt\r\nKey=1\r\n[End]\r\n",
         b"\x91\xe6\x93\xf1\x8f\xcd.txt")
    seed("lf_no_final_break", b"[Other]\nA=1\n[Game]\nVolume=3", b" blanks around ")
    seed("quoted", b"[Game]\r\nNext=\" spaced \"\r\n", b"\"quoted\"")
    seed("section_without_key", b"[Game]\r\n\r\n[Next]\r\nNext=x\r\n", b"Sinario03.txt")


# ---------------------------------------------------------------- text

STORY_TEXT = "古い鍵は、井戸の底に沈んでいた。\n「灯籠の町」へようこそ。"


def text():
    write("cp932", "japanese", STORY_TEXT.encode("cp932"))
    # NEC special characters, NEC-selected IBM extensions, IBM extensions,
    # half-width katakana, and the user-defined area.
    write("cp932", "extensions", b"\x87\x40\x87\x90\xed\x40\xee\xfc\xfa\x40\xfc\x4b\xb1\xdd\xf0\x40")
    write("cp932", "broken", b"\x81\x81\x20\x80\xa0\xfd\xfe\xff\x82")
    write("cp932", "utf8_typed", "ランプ,Get\n".encode("utf-8"))

    write("message_layout", "two_lines", "古い鍵は、井戸の底に沈んでいた。\n錆びついた鉄の鍵。\n".encode("cp932"))
    write("message_layout", "ampersands", "調べる(&L) && 話す&&&T&\n&".encode("cp932"))
    write("message_layout", "wraps",
          ("長い長い文章が、メッセージ欄の右端で折り返される。" * 3 + "ABCDEFGHIJKLMNOPQRSTUVWXYZ" * 3).encode("cp932"))
    write("message_layout", "empty_lines", b"\n\n\x83\x41\n\n")
    # Lines broken before the character that keeps a full stop company, a
    # number kept whole, and the sign the message face lacks, whose run of
    # text another face draws taller.
    write("message_layout", "kept_together",
          ("\n" + "あ" * 23 + "。\n" + "ア" * 20 + "(12.5)%\n" + "漢字" * 12 + "∑かな" * 9).encode("cp932"))


# ---------------------------------------------------------------- snapshot slots

M64 = (1 << 64) - 1


def digest_of(data):
    """The core's 64-bit digest (core/base/digest.cpp), for the slot files' last
    eight bytes."""
    def mix(h, word):
        h = ((h ^ word) * 0x9E3779B97F4A7C15) & M64
        return h ^ (h >> 29)
    h = 0x6A09E667F3BCC908
    whole = len(data) - len(data) % 8
    for i in range(0, whole, 8):
        h = mix(h, int.from_bytes(data[i:i + 8], "little"))
    h = mix(h, int.from_bytes(data[whole:], "little"))
    h = mix(h, len(data))
    h ^= h >> 33
    h = (h * 0xFF51AFD7ED558CCD) & M64
    return h ^ (h >> 33)


def s32(text):
    data = text.encode("cp932") if isinstance(text, str) else text
    return struct.pack("<I", len(data)) + data


def snapshot(line, click, choice, calls=(), choices=(), message="first", history=(), scene=None,
             flags=(), items=(), story="fuzz-0123456789ab", version=1, screen=2):
    """A slot file as core/progress/snapshot_file.h lays it out, for the fuzzer's
    fixed story (fuzz/snapshot_fuzzer.cpp)."""
    out = b"ZSAV" + struct.pack("<I", version) + s32(story) + struct.pack("<q", 1765000000) + s32(message)
    out += s32("Sinario00.txt") + struct.pack("<Q", 0x1234) + struct.pack("<iBBi", line, click, choice, line)
    out += bytes(1 if i in flags else 0 for i in range(100))
    out += struct.pack("<I", len(calls)) + b"".join(struct.pack("<i", c) for c in calls)
    out += struct.pack("<Ii", len(choices), 4 if choices else 0) + b"".join(s32(t) for t in choices)
    for i in range(101):
        entry = items[i] if i < len(items) else ("", "", "", "")
        out += b"".join(s32(f) for f in entry)
    out += bytes([screen, 1]) + s32(message) + s32("") + b"\x01"
    out += struct.pack("<I", len(choices)) + b"".join(s32(t) for t in choices)
    out += b"\x01\x01" + struct.pack("<i", 0) + s32("") + s32("") + b"\x00" + s32("")
    out += struct.pack("<I", len(history)) + b"".join(s32(t) + struct.pack("<i", p) for t, p in history)
    if scene is None:
        out += b"\x00"
    else:
        w, h = scene
        out += b"\x01" + struct.pack("<II", w, h) + bytes((x * 7) % 256 for x in range(w * h * 3))
    return out + struct.pack("<Q", digest_of(out))


def snapshots():
    # The last byte of each input: bit 0 asks the fuzzer to make the digest right.
    write("snapshot", "click_wait", snapshot(2, 0, 1) + b"\x00")
    write("snapshot", "in_a_sub_with_items",
          snapshot(16, 0, 1, calls=[3], flags={0, 7, 99}, message="third",
                   items=[("鍵", "1", "使う", "古い鍵"), ("ランプ", "0", "", "")],
                   history=[("first", -1), ("third", 2)]) + b"\x01")
    write("snapshot", "choice_wait", snapshot(6, 1, 0, choices=["one", "two"]) + b"\x00")
    write("snapshot", "with_scene", snapshot(2, 0, 1, scene=(3, 2)) + b"\x00")
    write("snapshot", "other_story", snapshot(2, 0, 1, story="other-0123456789ab") + b"\x00")
    write("snapshot", "other_version", snapshot(2, 0, 1, version=2) + b"\x01")


# ---------------------------------------------------------------- agreement

def agreement_seed(mode, files, actions):
    """A story folder for the agreement fuzzer: the mode byte, the files
    ("\n#FILE NAME\n" before each after the first), the actions and their
    count."""
    body = b""
    for i, (name, lines) in enumerate(files):
        text = b"".join(line.encode("cp932") + b"\r\n" for line in lines)
        body += text if i == 0 else b"\n#FILE " + name.encode("cp932") + b"\n" + text
    return bytes([mode]) + body + bytes(actions) + bytes([len(actions)])


def agreement():
    clicks = [1] * 12
    write("agreement", "message_and_menu", agreement_seed(0, [("Sinario00.txt", [
        "@REM", "@STE", "@TAG top", "@BGS night.bmp", "@BGM tune.mid", "@TXT 3", "こんばんは", "@END",
        "@CMD どうする？", "見る,look", "帰る,home", "@END", "@JMP after",
        "@SUB look", "@FON 07", "@SEM bell.wav", "@RTN", "@SUB home", "@ESB",
        "@TAG after", "@FJP 07 done", "@JMP top", "@TAG done", "@LST"])], [1, 1, 4, 1, 1, 8, 1, 1, 1]))
    write("agreement", "items_and_next", agreement_seed(2, [
        ("Sinario00.txt", ["@TAG top", "@STE", "@IIZ", "鍵,Get,None,古い鍵", "ランプ,None,None,", "@END",
                           "@IGG ランプ", "@IVW 2", "@ITM", "@ISS 1", "@ISJ 鍵,key", "@SAV Sinario01.txt",
                           "@NXT Sinario01.txt", "@SUB key", "@IUU 鍵", "@RTN"]),
        ("Sinario01.txt", ["@REM second", "@BL1 sheet.bmp", "@BG1 4", "@TXT 0", "次の話", "@END", "@JMP top",
                           "@TAG top", "@LST"])], [1, 1, 6, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1]))
    write("agreement", "staff_roll", agreement_seed(0, [("Sinario00.txt", [
        "@STR", "@BGM end.mid", "@STX", "一頁", "@END", "@SEM page.wav", "二頁", "@END", "@STE", "@LST"])], clicks))
    # The generator's own bytes: files, lines and their arguments.
    write("agreement", "generated", bytes([1]) + bytes(range(3, 200, 7)) + bytes(clicks) + bytes([len(clicks)]))
    write("agreement", "generated_continue", bytes([3]) + bytes(range(250, 0, -9)) + bytes(clicks) +
          bytes([len(clicks)]))


# ---------------------------------------------------------------- archives

def archives():
    """Stories' archives as Windows archivers make them, and hostile ones."""
    import io
    import tarfile
    import zipfile

    scenario = "@REM\r\n@TXT 0\r\nこんにちは\r\n@END\r\n".encode("cp932")

    def zip_of(members, method=zipfile.ZIP_DEFLATED):
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w", method) as z:
            for name, data in members:
                z.writestr(name, data)
        return out.getvalue()

    def zip_cp932(members):
        """A ZIP whose names are code page 932 bytes without the UTF-8 mark:
        written with placeholder names of the same length, then patched."""
        data = zip_of([("N" * len(name), body) for name, body in members], zipfile.ZIP_STORED)
        for name, _ in members:
            data = data.replace(b"N" * len(name), name, 2)
        return data

    def tar_of(members):
        out = io.BytesIO()
        with tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT, encoding="cp932") as t:
            for name, data, kind in members:
                info = tarfile.TarInfo(name)
                if kind == "link":
                    info.type = tarfile.SYMTYPE
                    info.linkname = data
                    t.addfile(info)
                else:
                    info.size = len(data)
                    t.addfile(info, io.BytesIO(data))
        return out.getvalue()

    def crc16(data):
        crc = 0
        for b in data:
            crc ^= b
            for _ in range(8):
                crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
        return crc

    def lzh_of(members):
        out = b""
        for name, data in members:
            body = b"-lh0-" + struct.pack("<IIIBBB", len(data), len(data), 0x5A210000, 0x20, 0, len(name)) + name
            body += struct.pack("<H", crc16(data))
            out += bytes([len(body), sum(body) & 0xFF]) + body + data
        return out + b"\0"

    folder = "灯籠の町".encode("cp932")
    write("archive", "zip_top", zip_of([("Sinario00.txt", scenario), ("bg.bmp", b"BM")]))
    write("archive", "zip_utf8_folder", zip_of([("灯籠の町/Sinario00.txt", scenario), ("灯籠の町/背景.bmp", b"BM")]))
    write("archive", "zip_cp932_folder", zip_cp932([(folder + b"/Sinario00.txt", scenario),
                                                   (folder + b"/\x94\x77\x8c\x69.bmp", b"BM")]))
    write("archive", "zip_two_stories", zip_of([("a/Sinario00.txt", scenario), ("b/SINARIO00.TXT", scenario)]))
    write("archive", "zip_climbing", zip_of([("Sinario00.txt", scenario), ("../evil", b"x")]))
    write("archive", "zip_twice", zip_of([("Sinario00.txt", scenario), ("Sinario00.txt", b"x")]))
    write("archive", "zip_bomb", zip_of([("Sinario00.txt", b"\0" * (2 << 20))]))
    write("archive", "tar_link", tar_of([("Sinario00.txt", scenario, "file"), ("a.bmp", "/etc/passwd", "link")]))
    write("archive", "tar_cp932", tar_of([("灯籠の町/Sinario00.txt", scenario, "file")]))
    write("archive", "lzh_windows", lzh_of([(b"Sinario00.txt", scenario), (b"\x94\x77\x8c\x69.bmp", b"BM")]))


def main():
    pictures_bmp()
    pictures_png()
    pictures_gif()
    pictures_jpeg()
    midi()
    progress()
    text()
    snapshots()
    agreement()
    archives()


if __name__ == "__main__":
    main()
