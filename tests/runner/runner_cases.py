#!/usr/bin/env python3
"""Runs zantera-run on small stories and compares every event it reports.

Each case is a story (files written as code page 932 with CR LF, as a
Windows editor writes them), the player's input, the command-line options,
the events expected on standard output, and the exit status.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

RUNNER = os.path.abspath(sys.argv[1])


def bmp(width, height, top_down=False):
    """A 24-bit bitmap of one colour."""
    row = (b"\x10\x20\x30" * width).ljust((width * 3 + 3) // 4 * 4, b"\0")
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, 24, 0,
                       len(pixels), 0, 0, 0, 0)
    return header + info + pixels


def sparse(name, size):
    """A file of that size that takes no room: its size is there, its bytes
    are not."""
    def make(folder):
        with open(os.path.join(folder, name), "wb") as f:
            f.truncate(size)
    return make


def wav(seconds):
    """Silence of that length: 8-bit mono at 8000 samples a second."""
    samples = int(8000 * seconds)
    return (b"RIFF" + struct.pack("<I", 36 + samples) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8) + b"data" + struct.pack("<I", samples) +
            b"\x80" * samples)


def midi(seconds):
    """One note held that long (96 ticks a beat at the default 120 beats a
    minute)."""
    ticks, length = int(seconds * 192), bytearray()
    length.insert(0, ticks & 0x7F)
    while ticks > 0x7F:
        ticks >>= 7
        length.insert(0, 0x80 | (ticks & 0x7F))
    track = b"\x00\x90\x3c\x40" + bytes(length) + b"\x80\x3c\x40\x00\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + track


def mp3(seconds):
    """Silent MPEG-1 layer III frames, mono at 32000 samples a second and
    32 kbit/s (1152 samples in 144 bytes a frame), for at least that long:
    all bits zero after each header, which decoders play as silence."""
    frames = -(-int(seconds * 32000) // 1152)
    return (b"\xff\xfb\x18\xc0" + bytes(140)) * frames


def story(*lines):
    return "".join(line + "\r\n" for line in lines).encode("cp932")


def end(why, line, flags=(), depth=0, items=(), selected=("", "", "", ""), file="Sinario00.txt"):
    """The last event. `at` names the file and the line as an editor counts
    it; there is none when no scenario file was loaded (file=None)."""
    at = {} if file is None else {"at": f"{file}:{line + 1}"}
    return {"ev": "end", "why": why, "line": line, **at, "flags": list(flags), "depth": depth,
            "items": [list(i) for i in items], "selected": list(selected)}


def ev(name, **keys):
    return {"ev": name, **keys}


def click(action="click"):
    return ev("input", action=action)


def trace(line, op, file="Sinario00.txt"):
    """What --trace reports as a command begins: its line counted from 1."""
    return ev("line", file=file, line=line, op=op)


CASES = [
    dict(
        name="text, a choice, a sub and its return",
        files={"Sinario00.txt": story(
            "@TXT 3", "ようこそ", "@END",                     # 0
            "@CMD どうする？", "調べる,look", "帰る,leave", "@END",  # 3
            "@TXT 1", "おしまい", "@END",                     # 7
            "@JMP done",                                      # 10
            "@SUB look", "@FON 07", "@ESB",                   # 11
            "@SUB leave", "@ESB",                             # 14
            "@TAG done", "    the end: the story sticks below", "stuck here")},  # 16
        input=["click", "pick 0", "click"],
        events=[
            ev("portrait", n=3), ev("text", text="\nようこそ\n"),
            click(), ev("text", text=""),
            ev("menu", title="どうする？", rows=["調べる", "帰る"]),
            click("pick 0"), ev("text", text=""),
            ev("portrait", n=1), ev("text", text="\nおしまい\n"),
            click(), ev("text", text=""),
            end("stuck", 18, flags=[7]),
        ],
        status=0),
    dict(
        name="a right press empties the text and the wait goes on",
        files={"Sinario00.txt": story("@TXT 0", "a", "@END", "@TXT 0", "b", "@END")},
        input=["rclick", "click"],
        events=[
            ev("portrait", n=0), ev("text", text="\na\n"),
            click("rclick"), ev("text", text=""),
            click(), ev("text", text=""),  # still waiting: a left press empties it too
            ev("portrait", n=0), ev("text", text="\nb\n"),
            end("input", 6),
        ],
        status=0),
    dict(
        name="a pick of an unknown target shows the error and the choice stays",
        files={"Sinario00.txt": story("@CMD 選択", "悪い, s", "良い,s", "@END", "@LST", "@SUB s", "@ESB")},
        input=["pick 0", "pick 1", "ok"],
        events=[
            ev("menu", title="選択", rows=["悪い", "良い"]),
            click("pick 0"), ev("text", text=""),
            ev("error", text="Sinario00.txt, line 2: the command list entry's target ' s' names no @SUB label"),
            click("pick 1"), ev("text", text=""),
            ev("finish", caption="ゲームオーバー",
               text="最後までプレイしていただき、ありがとうございました\nメニューから終了させて下さい"),
            click("ok"),
            # After the box the story runs on into the sub, whose return has
            # no call left to return to.
            ev("error", text="Sinario00.txt, line 7: @ESB or @RTN with no sub call pending"),
            end("stopped", 6),
        ],
        status=1),
    dict(
        name="the step bound ends an endless loop",
        files={"Sinario00.txt": story("@TAG loop", "@FON 01", "@JMP loop")},
        args=["--max-steps", "100"],
        events=[end("steps", 1, flags=[1])],
        status=0),
    # --strict: a story that sticks or runs out of steps fails a script;
    # one that waits for input or stops on an error keeps its status.
    dict(
        name="strict: stuck on a line that is no command",
        files={"Sinario00.txt": story("@FON 01", "stuck here")},
        args=["--strict"],
        events=[end("stuck", 1, flags=[1])],
        status=3),
    dict(
        name="strict: the step bound",
        files={"Sinario00.txt": story("@TAG loop", "@JMP loop")},
        args=["--strict", "--max-steps", "10"],
        events=[end("steps", 0)],
        status=3),
    dict(
        name="strict: waiting for input is a normal end",
        files={"Sinario00.txt": story("@TXT 0", "a", "@END")},
        args=["--strict"],
        events=[ev("portrait", n=0), ev("text", text="\na\n"), end("input", 3)],
        status=0),
    dict(
        name="strict: an error keeps its status",
        files={"Sinario00.txt": story("@JMP nowhere")},
        args=["--strict"],
        events=[ev("error", text="Sinario00.txt, line 1: there is no @TAG label 'nowhere' in 'Sinario00.txt'"),
                end("stopped", 0)],
        status=1),
    dict(
        name="input left unused at the end is noted on standard error",
        files={"Sinario00.txt": story("@TXT 0", "a", "@END", "stuck")},
        input=["click", "# then", "click", "pick 0"],
        events=[ev("portrait", n=0), ev("text", text="\na\n"), click(), ev("text", text=""), end("stuck", 3)],
        stderr="zantera-run: 2 input actions were left unused, from input.txt:3: click\n",
        status=0),
    dict(
        name="pictures, a sheet and its cells; a missing picture stops the story",
        files={"Sinario00.txt": story("@BGS up.bmp", "@BGS down.bmp", "@BL1 sheet.bmp", "@BG1 4", "@BG1 8",
                                      "@BGS gone.bmp"),
               "up.bmp": bmp(4, 3), "down.bmp": bmp(5, 2, top_down=True), "sheet.bmp": bmp(1320, 840)},
        events=[
            ev("picture", file="up.bmp", width=4, height=3),
            ev("picture", file="down.bmp", width=5, height=2),
            ev("sheet", file="sheet.bmp"), ev("cell", n=4), ev("cell", n=8),
            ev("error", text=None),  # the decoder's wording; checked to name the file
            end("stopped", 5),
        ],
        status=1),
    dict(
        name="a missing music file stops the story; a missing effect is silent",
        files={"Sinario00.txt": story("@SEM nothing.wav", "@SEM", "@BGM nothing.mid")},
        events=[ev("error", text=None), end("stopped", 2)],
        status=1),
    dict(
        name="an effect longer than three minutes stops the story; a MIDI effect plays; a broken header is silence",
        files={"Sinario00.txt": story("@SEM short.mid", "@SEM no channels.wav", "@SEM three minutes.wav",
                                      "@SEM long.wav"),
               "short.mid": midi(1), "three minutes.wav": wav(180), "long.wav": wav(181),
               "no channels.wav": wav(1).replace(b"\x01\x00\x40\x1f", b"\x00\x00\x40\x1f", 1)},
        events=[ev("effect", file="short.mid"), ev("effect", file="three minutes.wav"),
                ev("error", text="Sinario00.txt, line 4: Cannot play the effect file 'long.wav': it plays for 181 "
                                 "seconds, longer than an effect may (180 seconds)"),
                end("stopped", 3)],
        status=1),
    dict(
        name="a WAV piece in a format the mixer plays no music in stops the story with the mixer's words",
        files={"Sinario00.txt": story("@BGM plain.wav", "@BGM adpcm.wav"), "plain.wav": wav(1),
               "adpcm.wav": wav(1).replace(b"\x01\x00\x01\x00\x40\x1f", b"\x02\x00\x01\x00\x40\x1f", 1)},
        events=[ev("music", file="plain.wav"),
                ev("error", text="Sinario00.txt, line 2: Cannot open the music file 'adpcm.wav': Unknown WAVE data "
                                 "format"),
                end("stopped", 1)],
        status=1),
    dict(
        name="an MP3 effect longer than three minutes stops the story, timed by its frames",
        files={"Sinario00.txt": story("@SEM three minutes.mp3", "@SEM long.mp3"),
               "three minutes.mp3": mp3(180), "long.mp3": mp3(181)},
        events=[ev("effect", file="three minutes.mp3"),
                ev("error", text="Sinario00.txt, line 2: Cannot play the effect file 'long.mp3': it plays for 181 "
                                 "seconds, longer than an effect may (180 seconds)"),
                end("stopped", 1)],
        status=1),
    dict(
        name="a MIDI effect longer than three minutes stops the story, timed by its own tempo map",
        files={"Sinario00.txt": story("@SEM long.mid"), "long.mid": midi(240)},
        events=[ev("error", text="Sinario00.txt, line 1: Cannot play the effect file 'long.mid': it plays for 240 "
                                 "seconds, longer than an effect may (180 seconds)"),
                end("stopped", 0)],
        status=1),
    dict(
        name="items: the dialog, the pick, and input running out inside the dialog",
        files={"Sinario00.txt": story("@IIZ", "鍵,Get,None,古い鍵", "灯,None,None,", "@END",
                                      "@IGG 灯", "@IUU 鍵", "@IVW 2", "@ITM", "@ISS 1", "@ITM")},
        input=["click", "item 灯", "click"],
        events=[
            ev("portrait", n=2), ev("text", text="今もっているアイテムは、\n鍵　　灯　　\nだな。"),
            click(), ev("text", text=""),
            ev("dialog", rows=["鍵", "灯"]), click("item 灯"),
            ev("portrait", n=1), ev("text", text="＜  灯  ＞\n"),
            click(), ev("text", text=""),
            ev("dialog", rows=["鍵", "灯"]),
            end("input", 9, items=[["鍵", "Get", "Used", "古い鍵"], ["灯", "Get", "None", ""]],
                selected=["", "None", "None", ""]),
        ],
        status=0),
    dict(
        name="the item dialog's close box, and a press while it is open",
        files={"Sinario00.txt": story("@ITM", "@ISS 0")},
        input=["click", "item-close"],
        events=[
            ev("dialog", rows=["何も持っていません"]), click(), click("item-close"),
            ev("portrait", n=0), ev("text", text="やっぱり、やめた。"),
            end("input", 2, selected=["", "None", "None", ""]),
        ],
        status=0),
    dict(
        name="save, then continue in the saved file from its second line",
        files={"Sinario00.txt": story("@SAV 第二章.txt", "@NXT 第二章.txt"),
               "第二章.txt".encode("cp932").decode("latin-1"): story("@TXT 9", "never", "@END", "@FON 02")},
        events=[ev("save", next="第二章.txt"), end("stuck", 1, file="第二章.txt")],
        status=0,
        then=dict(
            args=["--continue"],
            events=[ev("screen", to="game"), end("stuck", 1, file="第二章.txt")],
            status=0)),
    dict(
        name="continue with no progress file begins Sinario00.txt at its second line",
        files={"Sinario00.txt": story("@FON 01", "@FON 02", "@JMP gone")},
        args=["--continue", "--progress-dir", "elsewhere"],
        mkdirs=["elsewhere"],
        events=[ev("screen", to="game"),
                ev("error", text="Sinario00.txt, line 3: there is no @TAG label 'gone' in 'Sinario00.txt'"),
                end("stopped", 2, flags=[2])],
        status=1),
    dict(
        # A folder as an unpacker leaves a story written on Windows: names in
        # other letter case, "\\" between folders, one Japanese name kept as
        # code page 932 bytes and one converted to UTF-8, two names that
        # differ only in case. Events name the files as the lines write them.
        name="a folder made on Windows plays from Start",
        files={"SINARIO00.TXT": story(
                   "@STE", "@BGS pics\\gate.bmp", "@BGS 門.bmp", "@BGS 夜.bmp", "@BGS Same.bmp", "@BGS same.bmp",
                   "@BGS pics\\..\\pics\\GATE.bmp", "@BGM bgm\\Town.mid", "@SAV 第二章.txt", "@NXT 第二章.txt"),
               "Pics/GATE.BMP": bmp(4, 3),
               "門.BMP".encode("cp932").decode("latin-1"): bmp(2, 2),
               "夜.bmp".encode("utf-8").decode("latin-1"): bmp(3, 3),
               "SAME.BMP": bmp(5, 5), "same.bmp": bmp(6, 6),
               "BGM/town.MID": b"not a standard MIDI file",
               "第二章.TXT".encode("utf-8").decode("latin-1"): story("@REM chapter two", "@FON 03", "@BGS PICS/gate.BMP")},
        args=["--progress-dir", "progress"],
        mkdirs=["progress"],
        events=[ev("screen", to="game"),
                ev("picture", file="pics\\gate.bmp", width=4, height=3),
                ev("picture", file="門.bmp", width=2, height=2),
                ev("picture", file="夜.bmp", width=3, height=3),
                ev("picture", file="Same.bmp", width=5, height=5),
                ev("picture", file="same.bmp", width=6, height=6),
                ev("picture", file="pics\\..\\pics\\GATE.bmp", width=4, height=3),
                ev("error", text="Sinario00.txt, line 8: Cannot open the music file 'bgm\\Town.mid': "
                                 "not a standard MIDI file"),
                end("stopped", 7)],
        status=1),
    dict(
        name="a folder made on Windows: the chapter after the music",
        files={"SINARIO00.TXT": story("@STE", "@SAV 第二章.txt", "@NXT 第二章.txt"),
               "第二章.TXT".encode("utf-8").decode("latin-1"): story("@REM chapter two", "@FON 03", "@BGS PICS/gate.BMP"),
               "Pics/GATE.BMP": bmp(4, 3)},
        events=[ev("screen", to="game"), ev("save", next="第二章.txt"),
                ev("picture", file="PICS/gate.BMP", width=4, height=3),
                ev("error", text="第二章.txt, line 4: line 4 is past the end of the file (3 lines)"),
                end("stopped", 3, flags=[3], file="第二章.txt")],
        status=1,
        then=dict(
            # Continue reads the progress file the save left in the story's folder.
            args=["--continue"],
            events=[ev("screen", to="game"),
                    ev("picture", file="PICS/gate.BMP", width=4, height=3),
                    ev("error", text="第二章.txt, line 4: line 4 is past the end of the file (3 lines)"),
                    end("stopped", 3, flags=[3], file="第二章.txt")],
            status=1)),
    dict(
        name="a progress file copied from Windows, in upper case with a code page 932 value",
        files={"SINARIO00.TXT": story("@STE", "@TXT 0", "new game", "@END"),
               "ZANTEL.INI": "[Game]\r\nNext=第二章.txt\r\n".encode("cp932"),
               "第二章.TXT".encode("utf-8").decode("latin-1"): story("@REM chapter two", "@FON 03", "@TXT 2", "again",
                                                                     "@END")},
        args=["--continue"],
        events=[ev("screen", to="game"), ev("portrait", n=2), ev("text", text="\nagain\n"), end("input", 5, flags=[3], file="第二章.txt")],
        status=0),
    dict(
        name="save-slot and load-slot: a click wait and a choice wait saved, played on, loaded back",
        files={"Sinario00.txt": story(
            "@STE", "@FON 03", "@BGM town.mid",                 # 0
            "@TXT 1", "はじめ", "@END",                          # 3
            "@CMD どうする？", "右,r", "左,l", "@END",            # 6
            "@TXT 2", "おわり", "@END",                          # 10
            "@TAG stay", "@JMP stay",                          # 13
            "@SUB r", "@FON 05", "@ESB",                       # 15
            "@SUB l", "@ESB"),                                 # 18
            "town.mid": b"MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xff\x2f\0"},
        input=["save-slot 2", "click", "save-slot 10", "pick 0", "load-slot 2", "click", "load-slot 10", "pick 1",
               "click"],
        data_home=True,
        events=[
            ev("screen", to="game"), ev("music", file="town.mid"),
            ev("portrait", n=1), ev("text", text="\nはじめ\n"),
            click("save-slot 2"), ev("slot-saved", slot=2),
            click(), ev("text", text=""),
            ev("menu", title="どうする？", rows=["右", "左"]),
            click("save-slot 10"), ev("slot-saved", slot=10),
            click("pick 0"), ev("text", text=""),
            ev("portrait", n=2), ev("text", text="\nおわり\n"),
            # Back at the first message: its screen, text, portrait and
            # music (this piece is over at once, so it starts again).
            click("load-slot 2"), ev("screen", to="game"), ev("text", text="\nはじめ\n"), ev("portrait", n=1),
            ev("music", file="town.mid"), ev("slot-loaded", slot=2),
            click(), ev("text", text=""),
            ev("menu", title="どうする？", rows=["右", "左"]),
            # Back at the choice: flag 5 of the first pick is gone again.
            click("load-slot 10"), ev("screen", to="game"), ev("text", text=""), ev("portrait", n=1),
            ev("music", file="town.mid"), ev("slot-loaded", slot=10),
            ev("menu", title="どうする？", rows=["右", "左"]),
            click("pick 1"), ev("text", text=""),
            ev("portrait", n=2), ev("text", text="\nおわり\n"),
            click(), ev("text", text=""),
            end("steps", 14, flags=[3]),
        ],
        args=["--max-steps", "60"],
        status=0),
    dict(
        name="load-slot of an empty, damaged or foreign slot shows the error and the story goes on as it was",
        files={"Sinario00.txt": story("@STE", "@TXT 0", "a", "@END", "@TXT 0", "b", "@END")},
        input=["load-slot 4", "load-slot 3", "load-slot 5", "click"],
        data_home=True,
        slot_files={3: b"ZSAV\x01\0\0\0cut short", 5: b"\x89PNG\r\n\x1a\n"},
        events=[
            ev("screen", to="game"), ev("portrait", n=0), ev("text", text="\na\n"),
            click("load-slot 4"), ev("error", starts="Slot 4 is empty"),
            click("load-slot 3"), ev("error", starts="Cannot load the snapshot", ends="it is damaged or incomplete"),
            click("load-slot 5"), ev("error", starts="Cannot load the snapshot",
                                     ends="it is not a Zantera snapshot"),
            click(), ev("text", text=""),
            ev("portrait", n=0), ev("text", text="\nb\n"),
            end("input", 7),
        ],
        status=1),
    dict(
        name="a failed start",
        files={},
        events=[ev("error", text="Cannot open file 'Sinario00.txt': No such file or directory"), end("stopped", 0, file=None)],
        status=1),
    dict(
        name="an action the story cannot take there is answered with its input line and why, and the end event",
        files={"Sinario00.txt": story("@TXT 0", "a", "@END")},
        input=["pick 0"],
        events=[ev("portrait", n=0), ev("text", text="\na\n"), click("pick 0"), end("refused", 3)],
        status=2,
        stderr="zantera-run: input.txt:1: 'pick 0' cannot be taken here: the story waits for a click: no command "
               "list is shown\n",
        stderr_lacks="usage:"),
    dict(
        name="a pick of a row the command list does not have is answered the same way",
        files={"Sinario00.txt": story("@STE", "@CMD t", "a,s", "@END", "@SUB s", "@RTN")},
        input=["# the list", "pick 1"],
        events=[ev("screen", to="game"), ev("menu", title="t", rows=["a"]), click("pick 1"), end("refused", 4)],
        status=2,
        stderr="zantera-run: input.txt:2: 'pick 1' cannot be taken here: the command list has 1 row, counted from 0",
        stderr_lacks="usage:"),
    dict(
        name="an unknown action is a usage error before anything runs",
        files={"Sinario00.txt": story("@TXT 0", "a", "@END")},
        input=["# comment", "", "clack"],
        events=[],
        status=2,
        stderr="zantera-run: input.txt:3: unknown action: clack\n",
        stderr_lacks="usage:"),
    dict(
        name="a slot or row number is read in decimal only",
        files={"Sinario00.txt": story("@TXT 0", "a", "@END")},
        input=["click", "save-slot x5"],
        events=[],
        status=2,
        stderr="zantera-run: input.txt:2: save-slot needs a slot number from 1 to 10: save-slot x5\n"),
    dict(
        name="control bytes of an input line are shown escaped, a NUL among them",
        files={"Sinario00.txt": story("@TXT 0", "a", "@END")},
        input_bytes=b"cli\0ck\x1b\n",
        events=[],
        status=2,
        stderr="zantera-run: input.txt:1: unknown action: cli\\x00ck\\x1B\n"),
    dict(
        name="an input file that begins with a byte-order mark is told so",
        files={"Sinario00.txt": story("@TXT 0", "a", "@END")},
        input_bytes=b"\xef\xbb\xbfclick\n",
        events=[],
        status=2,
        stderr="zantera-run: input.txt:1: the file begins with a UTF-8 byte-order mark (bytes EF BB BF)"),
    dict(
        name="@TXT on the last line fails before the message area changes",
        files={"Sinario00.txt": story("@TXT 4")},
        events=[ev("portrait", n=4),
                ev("error", text="Sinario00.txt, line 1: line 2 is past the end of the file (1 lines)"),
                end("stopped", 1)],
        status=1),
    dict(
        name="a name quoted in an error is cut to 120 characters",
        files={"Sinario00.txt": story("@JMP " + "x" * 10000)},
        events=[ev("error", text="Sinario00.txt, line 1: there is no @TAG label '" + "x" * 120 +
                   "…' (10000 bytes) in 'Sinario00.txt'"),
                end("stopped", 0)],
        status=1),
    dict(
        name="a scenario file over 256 MiB is refused before it is read",
        files={},
        setup=sparse("Sinario00.txt", 300_000_000),
        events=[ev("error", text="Cannot open file 'Sinario00.txt': it holds 300000000 bytes, more than a "
                                 "scenario file may hold (256 MiB)"),
                end("stopped", 0, file=None)],
        status=1),
]

# Progress files and input files that are there but are no such file: each
# fails at once with a message naming it, and nothing is written over it.
CASES += [
    dict(
        name="--trace: each command run, in each file, before what it does",
        files={"Sinario00.txt": story(
            "@REM start", "",                                # 1, 2: a line passed over has no event
            "@TXT 2", "こんにちは", "@END",                   # 3: its text lines have none either
            "@CMD 行き先", "町へ,town", "@END",               # 6
            "@NXT next.txt",                                  # 9
            "@SUB town", "    passed over", "@ESB"),          # 10
               "next.txt": story("@REM never run", "@FON 04", "@JMP gone")},
        args=["--trace"],
        input=["click", "pick 0"],
        events=[
            trace(1, "AdvanceLine"),
            trace(3, "ShowMessageText"), ev("portrait", n=2), ev("text", text="\nこんにちは\n"),
            click(), ev("text", text=""),
            trace(6, "ShowCommandMenu"), ev("menu", title="行き先", rows=["町へ"]),
            click("pick 0"), ev("text", text=""),
            trace(10, "AdvanceLine"), trace(12, "ReturnFromSub"), trace(9, "LoadNextScenario"),
            trace(2, "SetFlag", file="next.txt"), trace(3, "JumpToTag", file="next.txt"),
            ev("error", text="next.txt, line 3: there is no @TAG label 'gone' in 'next.txt'"),
            end("stopped", 2, flags=[4], file="next.txt"),
        ],
        status=1),
    dict(
        name="--trace with a step bound: the commands run before the bound, and no more",
        files={"Sinario00.txt": story("@TAG top", "@FON 01", "@JMP top")},
        args=["--trace", "--max-steps", "4", "--strict"],
        events=[trace(1, "AdvanceLine"), trace(2, "SetFlag"), trace(3, "JumpToTag"), trace(1, "AdvanceLine"),
                end("steps", 1, flags=[1])],
        status=3),
    dict(
        name="--start-at a label with flags and items: what the lines before it leave, then the label's lines",
        files={"Sinario00.txt": story(
            "@STE", "@BL1 sheet.bmp", "@BG1 4", "@TXT 3", "はじめ", "@END", "@BGM town.mid",
            "@IIZ", "鍵,None,None,古い鍵", "灯,None,None,灯り", "@END", "@NXT 第二章.txt"),
               "第二章.txt".encode("cp932").decode("latin-1"): story(
            "@REM flag 7: 門番に会った", "@STE", "@JMP 中盤", "@BGS 夜.bmp", "@TAG 中盤",
            "@FJP 07 会った", "@TXT 1", "初めて", "@END", "@TAG 会った", "@ISS 2", "@IVW 2", "@EXT"),
               "sheet.bmp": bmp(9, 9), "夜.bmp".encode("cp932").decode("latin-1"): bmp(3, 3), "town.mid": b"MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xff\x2f\0"},
        args=["--start-at", "第二章.txt:中盤", "--flag", "門番に会った", "--flag", "3", "--item", "灯"],
        # The sheet, then the chapter's @BGS (on the walk the linter
        # follows, which takes no jump) over the cell; the portrait and the
        # music of the chapter before; then the label's lines, steered by
        # the flag given by its name.
        events=[ev("screen", to="game"), ev("sheet", file="sheet.bmp"),
                ev("picture", file="夜.bmp", width=3, height=3), ev("portrait", n=3), ev("music", file="town.mid"),
                ev("portrait", n=2), ev("text", text="やっぱり、やめた。"),
                end("input", 11, flags=[3, 7], items=[["鍵", "None", "None", "古い鍵"], ["灯", "Get", "None", "灯り"]],
                    file="第二章.txt")],
        status=0),
    dict(
        name="--start-at with a flag or an item that is not there: the error, and no game",
        files={"Sinario00.txt": story("@IIZ", "鍵,None,None,古い鍵", "@END", "@TAG ここ", "@EXT")},
        args=["--start-at", "Sinario00.txt:ここ", "--item", "剣"],
        events=[ev("error", text="there is no item '剣' in the item table the story defines before "
                                 "'Sinario00.txt':ここ"),
                end("stopped", 0, file=None)],
        status=1),
    dict(
        name="--flag without --start-at is a usage error",
        files={"Sinario00.txt": story("@EXT")},
        args=["--flag", "3"], events=[], status=2,
        stderr="zantera-run: --flag and --item set the start of --start-at: give --start-at FILE:LABEL too\n"),
]


HOSTILE = [
    dict(
        name="Continue with a named pipe as the progress file",
        files={"Sinario00.txt": story("@REM", "@FON 01")},
        setup=lambda d: os.mkfifo(os.path.join(d, "Zantel.ini")),
        args=["--continue"],
        events=[ev("error", text="Cannot open the progress file '{dir}/./Zantel.ini': it is not a plain file"),
                end("stopped", 0, file=None)],
        status=1),
    dict(
        name="@SAV with a folder as the progress file",
        files={"Sinario00.txt": story("@SAV Sinario01.txt", "@REM")},
        setup=lambda d: os.mkdir(os.path.join(d, "Zantel.ini")),
        events=[ev("error", text="Sinario00.txt, line 1: Cannot open the progress file '{dir}/./Zantel.ini': it is "
                                 "a folder; nothing was saved, and the file is left as it was"),
                end("stopped", 0)],
        status=1),
    dict(
        name="Continue with the progress file linked to a device",
        files={"Sinario00.txt": story("@REM", "@FON 01")},
        setup=lambda d: os.symlink("/dev/zero", os.path.join(d, "Zantel.ini")),
        args=["--continue"],
        events=[ev("error", text="Cannot open the progress file '{dir}/./Zantel.ini': it is not a plain file"),
                end("stopped", 0, file=None)],
        status=1),
    dict(
        name="a message line of 5000 bytes: cut to 4096, and the trace says so",
        files={"Sinario00.txt": story("@TXT 0", "x" * 5000, "@END", "@EXT")},
        events=[ev("portrait", n=0), ev("text-cut", bytes=5002), ev("text", text="\n" + "x" * 4096 + "\n"),
                end("input", 3)],
        status=0),
    dict(name="an input file that is a folder", files={}, args=["--input", "/tmp"], events=[], status=2,
         stderr="zantera-run: Cannot open the input file '/tmp': it is a folder"),
    dict(name="an input file that is a device", files={}, args=["--input", "/dev/zero"], events=[], status=2,
         stderr="zantera-run: Cannot open the input file '/dev/zero': it is not a plain file"),
    dict(name="an input file over 64 MiB", files={}, setup=sparse("big.txt", (64 << 20) + 1),
         args=["--input", "big.txt"], events=[], status=2,
         stderr="zantera-run: Cannot open the input file 'big.txt': it holds 67108865 bytes, more than an input "
                "file may hold (64 MiB)"),
    dict(name="an input line longer than 4096 bytes", files={}, input=["click", "item " + "x" * 5000],
         events=[], status=2, stderr="input.txt:2: the line is longer than 4096 bytes"),
    dict(name="a step bound too large for a number", files={}, args=["--max-steps", "99999999999999999999999"],
         events=[], status=2,
         stderr="zantera-run: --max-steps 99999999999999999999999 is too large: at most 9223372036854775807 steps"),
]
CASES += HOSTILE

# Input lines that are no action, as the table of actions is read: each is a
# usage error before anything runs, naming the line.
MALFORMED_ACTIONS = [
    ("click ", "unknown action"),  # a word that takes nothing takes no blank
    ("Click", "unknown action"),
    ("ok 1", "unknown action"),
    ("item", "unknown action"),  # an item needs its text
    ("pick", "pick needs a row number from 0"),
    ("pick -1", "pick needs a row number from 0"),
    ("pick  1", "pick needs a row number from 0"),
    ("save-slot 0", "save-slot needs a slot number from 1 to 10"),
    ("load-slot 11", "load-slot needs a slot number from 1 to 10"),
]
CASES += [dict(name=f"the input line {line!r} is no action", files={"Sinario00.txt": story("@TXT 0", "a", "@END")},
               input=[line], events=[], status=2, stderr=f"input.txt:1: {message}: {line}\n")
          for line, message in MALFORMED_ACTIONS]


def write_files(folder, files):
    for name, data in files.items():
        path = os.path.join(folder.encode(), name.encode("latin-1"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def run(folder, case):
    args = [RUNNER] + case.get("args", [])
    if case.get("input") is not None:
        with open(os.path.join(folder, "input.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(case["input"]) + "\n")
        args += ["--input", "input.txt"]
    if case.get("input_bytes") is not None:
        with open(os.path.join(folder, "input.txt"), "wb") as f:
            f.write(case["input_bytes"])
        args += ["--input", "input.txt"]
    args.append(".")
    env = dict(os.environ)
    if case.get("data_home"):
        # Snapshot slots go to the story's data folder: keep them here.
        env["XDG_DATA_HOME"] = os.path.join(folder, "data-home")
    for slot, data in case.get("slot_files", {}).items():
        # Written where the runner will look: the story's data folder,
        # "<folder name>-<12 hex digits of FNV-1a of its real path>".
        path = os.path.realpath(folder)
        h = 0xcbf29ce484222325
        for byte in path.encode():
            h = ((h ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
        slots = os.path.join(env["XDG_DATA_HOME"], "zantera", f"{os.path.basename(path)}-{h:016x}"[:len(os.path.basename(path)) + 13])
        os.makedirs(slots, exist_ok=True)
        with open(os.path.join(slots, f"slot-{slot}.zsav"), "wb") as f:
            f.write(data)
    try:
        result = subprocess.run(args, cwd=folder, capture_output=True, timeout=60, env=env)
    except subprocess.TimeoutExpired:
        # A run that hangs (a pipe opened for reading waits for a writer).
        return subprocess.CompletedProcess(args, "hung for 60 s", b"", b"the run hung"), []
    events = [json.loads(line) for line in result.stdout.decode("utf-8").splitlines()]
    return result, events


def in_folder(value, folder):
    """Expected texts may name the run's folder as {dir}."""
    if isinstance(value, dict):
        return {k: in_folder(v, folder) for k, v in value.items()}
    if isinstance(value, list):
        return [in_folder(v, folder) for v in value]
    if isinstance(value, str):
        return value.replace("{dir}", folder)
    return value


def check(name, result, events, expected, status, stderr=None, stderr_lacks=None):
    problems = []
    if stderr_lacks is not None and stderr_lacks in result.stderr.decode():
        problems.append(f"standard error holds {stderr_lacks!r}: {result.stderr.decode()}")
    # An empty expected standard error means nothing at all was said.
    if stderr == "" and result.stderr.decode() != "":
        problems.append(f"standard error {result.stderr.decode()!r}, expected nothing")
    if result.returncode != status:
        problems.append(f"exit status {result.returncode}, expected {status}; stderr: {result.stderr.decode()}")
    if stderr is not None and stderr not in result.stderr.decode():
        problems.append(f"standard error lacks {stderr!r}: {result.stderr.decode()}")
    if len(events) != len(expected):
        problems.append(f"{len(events)} events, expected {len(expected)}")
    for got, want in zip(events, expected):
        if "starts" in want:
            # A message naming a path of the run's own temporary folder.
            if got.get("ev") != want["ev"] or not got.get("text", "").startswith(want["starts"]) or \
                    not got.get("text", "").endswith(want.get("ends", "")):
                problems.append(f"got {got}, expected an {want['ev']} beginning '{want['starts']}'")
        elif want.get("ev") == "error" and want.get("text") is None:
            # The media and picture layers word their own errors; the
            # message must still name the scenario file, the line and the file.
            if got.get("ev") != "error" or not got["text"].startswith("Sinario00.txt, line ") or \
                    "gone.bmp" not in got["text"] and "nothing.mid" not in got["text"]:
                problems.append(f"got {got}, expected an error naming the file")
        elif got != want:
            problems.append(f"got  {json.dumps(got, ensure_ascii=False)}\n    want {json.dumps(want, ensure_ascii=False)}")
    if problems:
        print(f"FAIL: {name}")
        for p in problems:
            print("    " + p)
        print("  all events:")
        for e in events:
            print("    " + json.dumps(e, ensure_ascii=False))
        return False
    print(f"ok:   {name}")
    return True


def main():
    failures = 0
    for case in CASES:
        with tempfile.TemporaryDirectory() as folder:
            folder = os.path.realpath(folder)
            write_files(folder, case["files"])
            for d in case.get("mkdirs", []):
                os.mkdir(os.path.join(folder, d))
            if "setup" in case:
                case["setup"](folder)
            result, events = run(folder, case)
            if not check(case["name"], result, events, in_folder(case["events"], folder), case["status"],
                         case.get("stderr"), case.get("stderr_lacks")):
                failures += 1
            if "then" in case:
                result, events = run(folder, case["then"])
                if not check(case["name"] + " (then)", result, events, case["then"]["events"],
                             case["then"]["status"]):
                    failures += 1
    print(f"{failures} of the runner cases failed" if failures else "all runner cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
