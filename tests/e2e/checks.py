"""How the end-to-end scripts fail: check() raises a Failure naming what is
wrong, and run_main() reports it under the script's name and exits with
status 1."""
import sys


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run_main(main, name):
    try:
        main()
    except Failure as failure:
        print(f"{name}: FAILED: {failure}")
        sys.exit(1)
