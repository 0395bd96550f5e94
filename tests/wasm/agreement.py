#!/usr/bin/env python3
"""The browser build's runner against the native one, byte for byte.

    agreement.py NATIVE_RUNNER WASM_RUNNER DEMO_DIR

Every runner case (tests/runner/runner_cases.py) and the demo's playthrough
(whole, with --trace, and cut short at a chapter and continued) are run by
both runners in the same folder, one after the other: standard output,
standard error and the exit status must be the same bytes, and so must every
file the runs leave behind (the story's folder, its progress file and its
snapshot slots), file modes included. A slot records when it was saved and
ends with a digest over that: both are set aside before slots are compared.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "runner"))
import runner_cases  # noqa: E402  (its runner is set per run below)

NATIVE, WASM, DEMO = (os.path.abspath(p) for p in sys.argv[1:4])
for program in (NATIVE, WASM):
    if not os.access(program, os.X_OK):
        sys.exit(f"agreement.py: {program} is not a program: build it first")


def without_save_time(data):
    """A slot with its time of saving and its digest zeroed."""
    if not data.startswith(b"ZSAV") or len(data) < 12:
        return data
    at = 12 + int.from_bytes(data[8:12], "little")
    return data[:at] + bytes(8) + data[at + 8:-8] + bytes(8)


def tree(folder):
    """Every file and folder under folder: its kind, mode and bytes."""
    found = {}
    for root, dirs, files in os.walk(folder.encode()):
        for name in dirs + files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            key = os.path.relpath(path, folder.encode())
            if stat.S_ISREG(info.st_mode) and info.st_size < (1 << 20):
                with open(path, "rb") as f:
                    data = f.read()
                if path.endswith(b".zsav"):
                    data = without_save_time(data)
            else:
                data = info.st_size if stat.S_ISREG(info.st_mode) else None
            found[key] = (stat.S_IFMT(info.st_mode), stat.S_IMODE(info.st_mode), data)
    return found


def outcome(result):
    return result.returncode, result.stdout, result.stderr


def differences(name, native, wasm):
    problems = []
    for what, a, b in zip(("exit status", "standard output", "standard error", "files"), native, wasm):
        if a != b:
            if what == "files":
                for key in sorted(set(a) | set(b)):
                    if a.get(key) != b.get(key):
                        problems.append(f"file {key!r}: native {str(a.get(key))[:200]}, wasm {str(b.get(key))[:200]}")
            else:
                problems.append(f"{what}: native {a!r:.600}\n      wasm   {b!r:.600}")
    if problems:
        print(f"FAIL: {name}")
        for p in problems:
            print("    " + p)
        return 1
    print(f"ok:   {name}")
    return 0


def case_outcome(runner, folder, case):
    """Lays the case out afresh in folder, runs it (and its follow-up)."""
    shutil.rmtree(folder)
    os.mkdir(folder)
    runner_cases.write_files(folder, case["files"])
    for d in case.get("mkdirs", []):
        os.mkdir(os.path.join(folder, d))
    if "setup" in case:
        case["setup"](folder)
    runner_cases.RUNNER = runner
    runs = [outcome(runner_cases.run(folder, case)[0])]
    if "then" in case:
        runs.append(outcome(runner_cases.run(folder, case["then"])[0]))
    statuses, outs, errs = zip(*runs)
    return statuses, outs, errs, tree(folder)


def demo_outcome(runner, folder, extra, input_lines=None, then_continue=False):
    """The demo played from its committed input (or some of it), its
    progress kept in folder; optionally continued from there."""
    shutil.rmtree(folder)
    os.mkdir(folder)
    progress = os.path.join(folder, "progress")
    os.mkdir(progress)
    with open(os.path.join(DEMO, "playthrough.input"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    input_file = os.path.join(folder, "input.txt")
    with open(input_file, "w", encoding="utf-8") as f:
        f.write("\n".join(lines if input_lines is None else lines[:input_lines]) + "\n")
    args = [runner, "--progress-dir", progress, "--input", input_file] + extra + [DEMO]
    runs = [outcome(subprocess.run(args, capture_output=True, timeout=600))]
    if then_continue:
        args = [runner, "--progress-dir", progress, "--continue", "--max-steps", "2000", DEMO]
        runs.append(outcome(subprocess.run(args, capture_output=True, timeout=600)))
    statuses, outs, errs = zip(*runs)
    return statuses, outs, errs, tree(folder)


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as top:
        folder = os.path.join(os.path.realpath(top), "story")
        os.mkdir(folder)
        for case in runner_cases.CASES:
            failures += differences(case["name"], case_outcome(NATIVE, folder, case),
                                    case_outcome(WASM, folder, case))
        demo_runs = [
            ("the demo's playthrough", [], None, False),
            ("the demo's playthrough with --trace", ["--trace"], None, False),
            ("the demo cut short, then continued", [], 120, True),
            ("the demo cut short with --strict and a step bound", ["--strict", "--max-steps", "300"], None, False),
        ]
        for name, extra, cut, then_continue in demo_runs:
            failures += differences(name, demo_outcome(NATIVE, folder, extra, cut, then_continue),
                                    demo_outcome(WASM, folder, extra, cut, then_continue))
    count = len(runner_cases.CASES) + len(demo_runs)
    print(f"{count - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
