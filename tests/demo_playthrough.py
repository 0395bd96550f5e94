#!/usr/bin/env python3
"""Plays the demo story through zantera-run with its committed input and
checks what the player would have seen.

    demo_playthrough.py ZANTERA_RUN DEMO_DIR

1. The whole play gives exactly the committed events (playthrough.expected),
   with no error, and ends waiting for input on the last screen.
2. Every one of the 36 commands shows its effect: for each, events that can
   only come out in that order when the command did its work, or the flags
   and items at a marked point of the play ("# state" lines of the input).
3. Continue resumes where @SAV left it: a play stopped at a chapter's start
   and continued from the progress file plays the rest exactly like the
   whole play.
"""

import difflib
import json
import os
import subprocess
import sys
import tempfile

RUNNER, DEMO = sys.argv[1], sys.argv[2]
INPUT = os.path.join(DEMO, "playthrough.input")
EXPECTED = os.path.join(DEMO, "playthrough.expected")
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(input_lines, progress_dir, continue_game=False):
    """Runs the story with the given input; returns (status, events)."""
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".input", delete=False) as f:
        f.write("\n".join(input_lines) + "\n")
        name = f.name
    try:
        args = [RUNNER, "--progress-dir", progress_dir, "--input", name]
        if continue_game:
            args.append("--continue")
        done = subprocess.run(args + [DEMO], capture_output=True, timeout=300)
    finally:
        os.unlink(name)
    if done.returncode == 2:
        sys.exit("zantera-run refused its arguments: " + done.stderr.decode(errors="replace"))
    return done.returncode, [json.loads(line) for line in done.stdout.decode("utf-8").splitlines()]


def input_until(lines, prefix):
    """The input lines before the first line that starts with prefix."""
    for k, line in enumerate(lines):
        if line.startswith(prefix):
            return lines[:k], k
    sys.exit(f"the demo's input has no line starting with {prefix!r}")


def matches(event, pattern):
    for key, want in pattern.items():
        have = event.get(key)
        if key == "text" and isinstance(want, str) and want.startswith("~"):
            if not isinstance(have, str) or want[1:] not in have:
                return False
        elif have != want:
            return False
    return True


def in_order(events, patterns):
    """Whether the patterns match events in this order (others may lie between)."""
    k = 0
    for event in events:
        if k < len(patterns) and matches(event, patterns[k]):
            k += 1
    return k == len(patterns)


def E(ev, **fields):
    fields["ev"] = ev
    return fields


def T(fragment):
    """A message text holding fragment."""
    return E("text", text="~" + fragment)


HUB = E("menu", title="広場", rows=["ミナと話す", "灯籠屋へ行く", "井戸をのぞく", "路地へ行く", "持ち物を見る"])
BELLS = E("menu", title="鐘を鳴らす", rows=["大きな鐘", "中くらいの鐘", "小さな鐘", "歌を思い出す"])

# For each command: why the events show it worked, and the events in order.
EVIDENCE = {
    "@REM": ("the opening's remark passes on to the music after it", [E("music", file="opening.mid")]),
    "@STR": ("the opening and the staff roll are on the staff-roll screen",
             [E("screen", to="staffroll"), E("screen", to="game"), E("screen", to="staffroll")]),
    "@STX": ("pages are shown", [E("page", text="灯籠の町\n\n～ 失くした鍵 ～\n"),
                                 E("page", text="遊んでくれて、ありがとう\n")]),
    "@STE": ("the game screen comes back after each roll",
             [E("screen", to="staffroll"), E("screen", to="game"), E("screen", to="staffroll"), E("screen", to="game")]),
    "@BGM": ("the music changes between scenes, MIDI and OGG alike, and between pages",
             [E("music", file=f) for f in ("opening.mid", "town.mid", "night.ogg", "tower.mid", "festival.mid",
                                           "ending.mid")] + [E("page"), E("music", file="farewell.ogg"), E("page")]),
    "@SEM": ("effects play, one between two pages",
             [E("page"), E("effect", file="chime.wav"), E("page"), E("effect", file="door.wav")]),
    "@BL1": ("the sheet is loaded before its cells", [E("sheet", file="sheet.bmp"), E("cell", n=0)]),
    "@BG1": ("cells of the sheet are shown", [E("cell", n=n) for n in (0, 1, 3, 5, 2, 4, 6, 7, 8)]),
    "@BGS": ("background pictures are loaded",
             [E("picture", file="night.bmp", width=440, height=280),
              E("picture", file="bells.bmp", width=440, height=280)]),
    "@TXT": ("message text with a portrait, up to its end line",
             [E("portrait", n=0), E("text", text="\n灯籠の町に着いた。\n祭りの前だというのに、\n門の灯籠は暗いままだ。\n")]),
    "@END": ("a block's end line ends the text exactly and the next command runs",
             [E("text", text="\n灯籠の町に着いた。\n祭りの前だというのに、\n門の灯籠は暗いままだ。\n"),
              E("input", action="click"), E("cell", n=1)]),
    "@IIZ": ("the items defined are the ones listed", [T("地図　　干し魚　　\nだな。")]),
    "@IVW": ("the held items are listed", [E("text", text="今もっているアイテムは、\n地図　　干し魚　　\nだな。")]),
    "@CMD": ("the command list is offered", [HUB]),
    "@SUB": ("a pick calls its sub", [E("input", action="pick 4"), T("今もっているアイテムは、")]),
    "@ESB": ("the sub returns to the command list", [T("今もっているアイテムは、"), E("input", action="click"), HUB]),
    "@TAG": ("the jump lands on the label before the command list", [HUB, E("input", action="pick 4"), HUB]),
    "@JMP": ("after a pick the story jumps back to the square, and after the end to the last words",
             [HUB, HUB, E("finish"), E("input", action="ok"), T("（おしまい）")]),
    "@FON": ("the lantern lit by Gen is seen by Mina",
             [T("火も入れてやろう"), E("input", action="pick 0"), T("わあ、灯籠に火が入ってる")]),
    "@FSB": ("Mina's words depend on the flags, in a nested call",
             [T("……お願い、鍵を見つけて。"), E("input", action="click"), T("底で何か光ったの？")]),
    "@RTN": ("the nested call returns into the sub, which returns to the square",
             [T("わあ、灯籠に火が入ってる"), E("input", action="click"), HUB]),
    "@FJP": ("Gen greets differently once met", [T("わしは灯籠職人のゲンじゃ"), T("なんじゃ、火が消えてしもうたか")]),
    "@FOF": ("after the wind the well is dark again",
             [T("ひゅうっと風が吹いて"), E("input", action="pick 2"), T("底は真っ暗で")]),
    "@IGG": ("the lantern joins the items", [E("dialog", rows=["地図", "干し魚", "灯籠"])]),
    "@ITM": ("the item dialog offers the held items", [E("dialog"), E("input", action="item 地図")]),
    "@ISS": ("the pick is shown, and a closed dialog too",
             [E("text", text="＜  地図  ＞\n古い町の地図。真ん中に時計塔がある。"), E("text", text="やっぱり、やめた。")]),
    "@ISJ": ("the pick decides what happens",
             [E("input", action="item 地図"), T("そんなのじゃ動かないよ"), E("input", action="item 干し魚"),
              T("干し魚を差し出すと")]),
    "@IGN": ("the fish given away is no longer offered", [E("dialog", rows=["地図", "灯籠", "縄"])]),
    "@GSB": ("each bell's sub calls the sound of its bell", [E("input", action="pick 2"), T("チリーン")]),
    "@CLF": ("after the wrong order the small bell is forgotten: the middle one is out of order too",
             [T("チリーン"), T("ゴーン"), T("順番がちがう"), E("input", action="pick 1"), T("カーン"), T("順番がちがう")]),
    "@SAV": ("the file to continue from is recorded before each move",
             [E("save", next="Sinario01.txt"), E("save", next="Sinario02.txt")]),
    "@NXT": ("each chapter follows the last", [E("save", next="Sinario01.txt"), T("すっかり夜になった"),
                                               E("save", next="Sinario02.txt"), T("鐘の音を合図に")]),
    "@ICL": ("after everything is given away nothing is held", [E("text", text="今もっているアイテムは、\n何も無い・・・。")]),
    "@LST": ("the end-of-game box", [E("finish", caption="ゲームオーバー")]),
}

# The marked points of the play: flags set and items as (name, held, used).
STATES = {
    "wind": ([2, 3], {"灯籠": ("Get", "Used"), "干し魚": ("Get", "None")}),
    "relit": ([2, 3, 4], {"灯籠": ("Get", "None")}),
    "key": ([2, 3, 4, 5, 7], {"古い鍵": ("Get", "None"), "縄": ("None", "Used"), "干し魚": ("None", "Used")}),
    "cleared": ([], {"古い鍵": ("Get", "Used")}),
}
# @IUU and @IUN show only in the item table, so they are checked there.
STATE_EVIDENCE = {"@IUU": "wind", "@IUN": "relit", "@FOF": "wind", "@CLF": "cleared"}


def check_whole_play(lines, progress):
    status, events = run(lines, progress)
    if status != 0:
        fail(f"the whole play exited with status {status}")
    for e in events:
        if e["ev"] == "error":
            fail("an error box: " + e["text"])
    end = events[-1] if events else {}
    if end.get("ev") != "end" or end.get("why") != "input":
        fail(f"the play should end waiting for input on its last screen, not {end}")
    if not in_order(events, [E("finish"), E("input", action="ok"), T("（おしまい）"), E("end", why="input")]):
        fail("the play does not reach the last words after the end-of-game box")

    with open(os.path.join(progress, "Zantel.ini"), encoding="cp932") as f:
        if "Next=Sinario02.txt" not in f.read().split("\n"):
            fail("the progress file does not name the last chapter")

    got = [json.dumps(e, ensure_ascii=False, separators=(",", ":")) for e in events]
    with open(EXPECTED, encoding="utf-8") as f:
        want = f.read().splitlines()
    if got != want:
        diff = list(difflib.unified_diff(want, got, "playthrough.expected", "this play", lineterm="", n=2))
        fail("the play differs from playthrough.expected:\n" + "\n".join(diff[:60]))
    return events


def check_commands(events, lines):
    shown = set()
    for opcode, (why, pattern) in EVIDENCE.items():
        if in_order(events, pattern):
            shown.add(opcode)
        else:
            fail(f"{opcode}: not seen ({why})")
    states_seen = set()
    for name, (flags, items) in STATES.items():
        prefix, _ = input_until(lines, "# state " + name)
        with tempfile.TemporaryDirectory() as progress:
            _, stopped = run(prefix, progress)
        end = stopped[-1]
        if end.get("ev") != "end" or end.get("why") != "input":
            fail(f"state {name}: the play did not stop waiting for input: {end}")
            continue
        table = {row[0]: (row[1], row[2]) for row in end["items"]}
        if end["flags"] != flags:
            fail(f"state {name}: flags {end['flags']}, expected {flags}")
        wrong = [item for item, want in items.items() if table.get(item) != want]
        for item in wrong:
            fail(f"state {name}: item {item} is {table.get(item)}, expected {items[item]}")
        if end["flags"] == flags and not wrong:
            states_seen.add(name)
    shown.update(opcode for opcode, name in STATE_EVIDENCE.items() if name in states_seen)
    opcodes_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "core", "engine", "opcodes.def")
    with open(opcodes_file, encoding="utf-8") as f:
        all_opcodes = {line.split('"')[1] for line in f if line.startswith("ZANTERA_OPCODE(")}
    if len(all_opcodes) != 36:
        fail(f"read {len(all_opcodes)} commands from opcodes.def, not 36")
    for opcode in sorted(all_opcodes - shown):
        fail(f"{opcode}: the demo's test has no evidence for it")


def check_continue(events, lines):
    """Stops the play at each chapter's start, then continues from the file."""
    whole = events
    for chapter, saved in (("# chapter 2", "Sinario01.txt"), ("# chapter 3", "Sinario02.txt")):
        before, k = input_until(lines, chapter)
        with tempfile.TemporaryDirectory() as progress:
            run(before, progress)
            with open(os.path.join(progress, "Zantel.ini"), encoding="cp932") as f:
                if "Next=" + saved not in f.read().split("\n"):
                    fail(f"{chapter}: the progress file does not name {saved}")
                    continue
            status, continued = run(lines[k:], progress, continue_game=True)
        if status != 0 or not continued or continued[0] != E("screen", to="game"):
            fail(f"{chapter}: Continue did not show the game screen first (status {status})")
            continue
        # The whole play's events from the move into that file on.
        at = next(i for i, e in enumerate(whole) if e == E("save", next=saved)) + 1
        if continued[1:-1] != whole[at:-1]:
            fail(f"{chapter}: the continued play differs from the whole play after the move into {saved}")
        # Flags and the picked item are not saved, so only the rest of the
        # last state must agree.
        keys = ("ev", "why", "line", "depth", "items")
        if [continued[-1].get(k) for k in keys] != [whole[-1].get(k) for k in keys]:
            fail(f"{chapter}: the continued play ends as {continued[-1]}, the whole play as {whole[-1]}")


def main():
    with open(INPUT, encoding="utf-8") as f:
        lines = f.read().splitlines()
    with tempfile.TemporaryDirectory() as progress:
        events = check_whole_play(lines, progress)
    check_commands(events, lines)
    check_continue(events, lines)
    if failures:
        print(f"{len(failures)} problem(s)")
        sys.exit(1)
    print("the demo plays through: every command seen, Continue resumes each chapter")


if __name__ == "__main__":
    main()
