#!/usr/bin/env python3
"""zantera-lint's machine formats, read back as a CI job and a code-scanning
service read them: --format=gcc by its pattern, --format=json and
--format=sarif as JSON, SARIF held against the required properties of the
SARIF 2.1.0 schema; --strict and the exit statuses with them; the map of
--graph, as DOT and as SVG drawn by Graphviz; text the window would cut off,
laid out by the program itself (which starts the window's libraries only
then).

    lint_formats.py ZANTERA_LINT
"""
import json
import os
import re
import subprocess
import sys
import tempfile

LINT = sys.argv[1]
FAILURES = []


def expect(what, got, want):
    if got != want:
        FAILURES.append(f"{what}: got {got!r}, expected {want!r}")


def story(folder):
    lines = [
        "@REM a story with three problems",
        "@STE",
        "@JMP strat",           # 3: no such label; did you mean 'start'
        "@TAG start",
        "@CMD 日本語",
        "行く,sbu",             # 6: the name begins at the fourth character, the sixth byte
        "@END",
        "@NXT empty.txt",       # an empty file: a finding about the whole file
        "@SUB sub",
        "@RTN",
    ]
    with open(os.path.join(folder, "Sinario00.txt"), "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp932"))
    open(os.path.join(folder, "empty.txt"), "wb").close()


def lint(folder, *args):
    return subprocess.run([LINT, *args, "."], cwd=folder, capture_output=True, timeout=60)


def check_gcc(folder):
    result = lint(folder, "--format=gcc")
    expect("gcc exit status", result.returncode, 1)
    lines = result.stdout.decode().splitlines()
    expect("gcc lines", lines, [
        "Sinario00.txt:3:6: error: @JMP names the @TAG label 'strat', which this file does not define; did you "
        "mean 'start'? [undefined-label]",
        "Sinario00.txt:6:4: error: command-list entry names the @SUB label 'sbu', which this file does not define; "
        "did you mean 'sub'? [undefined-label]",
        "empty.txt: error: the file is empty; the story would stop with an error as soon as it begins [empty-file]",
    ])
    pattern = re.compile(r"^[^:]+(:\d+:\d+)?: (error|warning): .+ \[[a-z0-9-]+\]$")
    for line in lines:
        if not pattern.match(line):
            FAILURES.append(f"gcc line does not match FILE:LINE:COLUMN: severity: message [rule]: {line}")


def check_json(folder):
    result = lint(folder, "--format=json")
    doc = json.loads(result.stdout)
    expect("json counts", (doc["files"], doc["errors"], doc["warnings"]), (2, 3, 0))
    first = doc["diagnostics"][0]
    expect("json first finding", first, {
        "file": "Sinario00.txt", "line": 3, "column": 6, "severity": "error", "rule": "undefined-label",
        "message": "@JMP names the @TAG label 'strat', which this file does not define; did you mean 'start'?",
        "fix": {"line": 3, "column": 6, "length": 5, "replacement": "start"}})
    expect("json whole-file finding", (doc["diagnostics"][2]["line"], doc["diagnostics"][2]["column"]), (0, 0))


# The properties the SARIF 2.1.0 schema requires of each object the linter
# writes, and the values it allows.
def check_sarif_shape(doc):
    def need(obj, keys, where):
        for key in keys:
            if key not in obj:
                FAILURES.append(f"SARIF {where} lacks the required '{key}'")
    need(doc, ["version", "runs"], "log")
    expect("SARIF version", doc.get("version"), "2.1.0")
    for run in doc["runs"]:
        need(run, ["tool"], "run")
        need(run["tool"], ["driver"], "tool")
        need(run["tool"]["driver"], ["name"], "driver")
        rules = run["tool"]["driver"].get("rules", [])
        ids = [r["id"] for r in rules]
        for rule in rules:
            need(rule, ["id"], "reportingDescriptor")
        if len(set(ids)) != len(ids):
            FAILURES.append("SARIF rule ids are not unique")
        if run.get("columnKind") not in (None, "utf16CodeUnits", "unicodeCodePoints"):
            FAILURES.append(f"SARIF columnKind {run.get('columnKind')!r}")
        for result in run.get("results", []):
            need(result, ["message"], "result")
            if "text" not in result["message"] and "id" not in result["message"]:
                FAILURES.append("SARIF message has neither text nor id")
            if result.get("level") not in ("none", "note", "warning", "error"):
                FAILURES.append(f"SARIF level {result.get('level')!r}")
            if "ruleIndex" in result and ids[result["ruleIndex"]] != result["ruleId"]:
                FAILURES.append(f"SARIF ruleIndex {result['ruleIndex']} is not {result['ruleId']}")
            for location in result.get("locations", []):
                physical = location["physicalLocation"]
                need(physical, ["artifactLocation"], "physicalLocation")
                region = physical.get("region", {})
                if region.get("startLine", 1) < 1 or region.get("startColumn", 1) < 1:
                    FAILURES.append(f"SARIF region {region} counts from 0")
            for fix in result.get("fixes", []):
                need(fix, ["artifactChanges"], "fix")
                for change in fix["artifactChanges"]:
                    need(change, ["artifactLocation", "replacements"], "artifactChange")
                    for replacement in change["replacements"]:
                        need(replacement, ["deletedRegion"], "replacement")


def check_sarif(folder):
    result = lint(folder, "--format=sarif")
    expect("sarif exit status", result.returncode, 1)
    doc = json.loads(result.stdout)
    check_sarif_shape(doc)
    results = doc["runs"][0]["results"]
    expect("sarif results", [(r["ruleId"], r["level"]) for r in results],
           [("undefined-label", "error")] * 2 + [("empty-file", "error")])
    region = results[1]["locations"][0]["physicalLocation"]["region"]
    expect("sarif region in characters", region, {"startLine": 6, "startColumn": 4})
    expect("sarif whole-file finding has no region", "region" in results[2]["locations"][0]["physicalLocation"],
           False)
    replacement = results[0]["fixes"][0]["artifactChanges"][0]["replacements"][0]
    expect("sarif fix", replacement, {"deletedRegion": {"startLine": 3, "startColumn": 6, "endColumn": 11},
                                      "insertedContent": {"text": "start"}})


def check_missing_end_fix():
    """A block with no end line: the fix writes "@END" before the first whole
    command after it, or after the last line."""
    with tempfile.TemporaryDirectory() as folder:
        for lines, fix in (
                (["@STE", "@TXT 0", "hello", "@JMP fin", "@TAG fin", "@JMP fin"],
                 {"line": 4, "column": 1, "length": 0, "replacement": "@END\r\n"}),
                (["@STE", "@TXT 0", "hello"], {"line": 3, "column": 6, "length": 0, "replacement": "\r\n@END"})):
            with open(os.path.join(folder, "Sinario00.txt"), "wb") as f:
                f.write("".join(l + "\r\n" for l in lines).encode())
            found = json.loads(lint(folder, "--format=json").stdout)["diagnostics"]
            expect("the fix of a block with no end line", [(d["rule"], d.get("fix")) for d in found],
                   [("unclosed-block", fix)])


def check_strict():
    with tempfile.TemporaryDirectory() as folder:
        # A message before the first @STE: a warning, shown on a black screen.
        with open(os.path.join(folder, "Sinario00.txt"), "wb") as f:
            f.write(b"@REM\r\n@TXT 0\r\nhello\r\n@END\r\n@STE\r\n@TAG fin\r\n@JMP fin\r\n")
        plain = lint(folder)
        expect("a warning alone passes", plain.returncode, 0)
        strict = lint(folder, "--strict", "--format=gcc")
        expect("a warning fails under --strict", strict.returncode, 1)
        out = strict.stdout.decode()
        if not out.startswith("Sinario00.txt:2:1: error: Start reaches this @TXT before any @STE") or \
                "(an error under --strict: the player sees a black screen) [opening-black-screen]" not in out:
            FAILURES.append(f"--strict does not raise the black screen with its reason: {out}")
        # A warning that leaves the game as it is fails --strict but stays a warning.
        with open(os.path.join(folder, "Sinario00.txt"), "wb") as f:
            f.write(b"@REM\r\n@STE\r\n@TXT 30\r\nhello\r\n@END\r\n@TAG fin\r\n@JMP fin\r\n")
        strict = lint(folder, "--strict")
        expect("--strict exit status for a portrait warning", strict.returncode, 1)
        if ": warning: portrait number 30" not in strict.stdout.decode():
            FAILURES.append(f"--strict changed a plain warning: {strict.stdout.decode()}")
        bad = lint(folder, "--format=xml")
        expect("an unknown format is a usage error", bad.returncode, 2)


def check_graph():
    with tempfile.TemporaryDirectory() as folder:
        lines = ["@REM map", "@STE", "@TAG top", "@CMD where?", "go,look", "@END", "@FJP 03 away",
                 "@JMP top", "@TAG away", "stuck here", "@TAG lost", "@JMP lost", "@SUB look", "@RTN"]
        with open(os.path.join(folder, "Sinario00.txt"), "wb") as f:
            f.write("".join(l + "\r\n" for l in lines).encode("cp932"))
        result = lint(folder, "--graph", "map.dot")
        expect("--graph exit status (the stuck line is an error)", result.returncode, 1)
        with open(os.path.join(folder, "map.dot"), encoding="utf-8") as f:
            dot = f.read()
        for want in ['"Sinario00.txt:3" -> "Sinario00.txt:13" [style=dashed, label="menu: go"]',
                     '"Sinario00.txt:3" -> "Sinario00.txt:9" [style=solid, label="flag 03"]',
                     '"Sinario00.txt:3" -> "Sinario00.txt:3" [style=solid]',
                     '"Sinario00.txt:9" [shape=box, label="@TAG away\\nline 9", color=red, fontcolor=red, '
                     'xlabel="dead end"]',
                     '"Sinario00.txt:11" [shape=box, label="@TAG lost\\nline 11", style=filled, '
                     'fillcolor=lightgray, xlabel="unreachable"]']:
            if want not in dot:
                FAILURES.append(f"the DOT map lacks {want}:\n{dot}")
        result = lint(folder, "--graph", "map.svg")
        with open(os.path.join(folder, "map.svg"), "rb") as f:
            svg = f.read()
        if b"<svg" not in svg or b"@TAG away" not in svg:
            FAILURES.append("the SVG map was not drawn")
        expect("--graph with another ending", lint(folder, "--graph", "map.png").returncode, 2)


def check_layout():
    """The window's layout is started by the program when a message, a title
    or a row is first measured: each is still measured."""
    with tempfile.TemporaryDirectory() as folder:
        lines = ["@REM", "@STE", "@TXT 0", "一行目", "二行目", "三行目", "四行目", "五行目", "六行目", "七行目", "@END",
                 "@CMD どうする？", "あ" * 40 + ",s", "@END", "@TAG fin", "@JMP fin", "@SUB s", "@RTN"]
        with open(os.path.join(folder, "Sinario00.txt"), "wb") as f:
            f.write("".join(l + "\r\n" for l in lines).encode("cp932"))
        result = lint(folder, "--format=gcc")
        expect("clipped text exit status", result.returncode, 0)
        found = result.stdout.decode().splitlines()
        # The pixels depend on the fonts installed; the places do not.
        wanted = ["Sinario00.txt:9:1: warning: the message area cuts this message off from here: it takes 8 lines",
                  "Sinario00.txt:13:1: warning: this command-list row is wider than the list: "]
        expect("clipped text found", [any(line.startswith(w) for line in found) for w in wanted], [True, True])
        expect("only clipped text", all(line.endswith("[clipped-text]") for line in found), True)


def main():
    with tempfile.TemporaryDirectory() as folder:
        story(folder)
        check_gcc(folder)
        check_json(folder)
        check_sarif(folder)
    check_strict()
    check_graph()
    check_missing_end_fix()
    check_layout()
    for failure in FAILURES:
        print("FAIL: " + failure)
    print("all format checks passed" if not FAILURES else f"{len(FAILURES)} format checks failed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
