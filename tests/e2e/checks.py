"""How the end-to-end scripts fail: check() raises a Failure naming what is
wrong, and each script's main reports it and exits with status 1."""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
