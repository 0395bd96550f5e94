"""A private headless Weston for driving the real game on Wayland: the
compositor on its own socket and runtime folder, screenshots of what it
composited (weston-screenshooter, allowed by --debug), the input probe that
plays through Qt's own input, and the picture files the checks compare
against."""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import zlib


class Weston:
    """weston --backend=headless-backend.so with the pixman renderer (the
    default headless renderer draws nothing), stopped when the block ends."""

    def __init__(self, width=1024, height=768):
        self.size = (width, height)
        self.runtime = None
        self.process = None
        self.socket = "zantera-test"

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="zantera-weston-")
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as f:
            # A plain background and no panel: nothing on the screen but
            # the game's windows.
            f.write("[core]\nidle-time=0\n[shell]\nbackground-color=0xff204060\npanel-position=none\nlocking=false\n")
        self.log_path = os.path.join(self.runtime, "weston.log")
        self.log = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
             f"--width={self.size[0]}", f"--height={self.size[1]}", f"--socket={self.socket}",
             f"--config={config}"],
            env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime), stdout=self.log, stderr=subprocess.STDOUT)
        if not wait_for(lambda: os.path.exists(os.path.join(self.runtime, self.socket)) or
                        self.process.poll() is not None, 20):
            self.__exit__()
            raise RuntimeError("weston did not open its socket")
        if self.process.poll() is not None:
            self.__exit__()
            raise RuntimeError("weston ended at once:\n" + self.weston_log())
        return self

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def weston_log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def env(self, **extra):
        """The environment of a Wayland client of this compositor, with no X
        server to fall back to."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["WAYLAND_DISPLAY"] = self.socket
        env.update(extra)
        return env

    def screenshot(self):
        """What the compositor shows, as an Image."""
        folder = tempfile.mkdtemp(dir=self.runtime)
        try:
            subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env(), check=True, timeout=20,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            names = [n for n in os.listdir(folder) if n.endswith(".png")]
            if len(names) != 1:
                raise RuntimeError(f"weston-screenshooter wrote {names}")
            with open(os.path.join(folder, names[0]), "rb") as f:
                return read_png(f.read())
        finally:
            shutil.rmtree(folder, ignore_errors=True)


class Probe:
    """The test's end of the input probe (tests/wayland/input_probe.cpp)."""

    def __init__(self, plugin_root, shared=False):
        """shared: the game may run as another user."""
        self.plugin_root = plugin_root
        self.folder = tempfile.mkdtemp(prefix="zantera-probe-")
        os.mkfifo(os.path.join(self.folder, "commands"))
        self.replies = os.path.join(self.folder, "replies")
        open(self.replies, "w").close()
        if shared:
            os.chmod(self.folder, 0o755)
            for name in ("commands", "replies"):
                os.chmod(os.path.join(self.folder, name), 0o666)
        self.answered = 0
        self.fd = None

    def env(self):
        return {"QT_PLUGIN_PATH": self.plugin_root, "QT_QPA_GENERIC_PLUGINS": "zanteraprobe:" + self.folder}

    def ask(self, command, timeout=20):
        """Sends one command and returns its answer."""
        if self.fd is None:
            # Read and write, so opening never waits for the game's end.
            self.fd = os.open(os.path.join(self.folder, "commands"), os.O_RDWR)
        os.write(self.fd, (command + "\n").encode())
        lines = []

        def answered():
            nonlocal lines
            with open(self.replies, encoding="utf-8") as f:
                lines = f.read().splitlines()
            return len(lines) > self.answered
        if not wait_for(answered, timeout):
            raise RuntimeError(f"the probe did not answer {command!r}")
        reply = lines[self.answered]
        self.answered += 1
        if reply.startswith("error"):
            raise RuntimeError(f"the probe answered {command!r} with {reply!r}")
        return reply

    def close(self):
        if self.fd is not None:
            os.close(self.fd)
        shutil.rmtree(self.folder, ignore_errors=True)


class Image:
    """Rows of RGB bytes."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, x, y):
        return tuple(self.rows[y][3 * x:3 * x + 3])

    def find(self, pattern):
        """The (x, y) of each place where the RGB bytes of pattern begin."""
        places = []
        for y, row in enumerate(self.rows):
            at = row.find(pattern)
            while at >= 0:
                if at % 3 == 0:
                    places.append((at // 3, y))
                at = row.find(pattern, at + 1)
        return places


def read_png(data):
    """An 8-bit RGB or RGBA PNG, not interlaced, as an Image."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG: depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        unfilter(kind, line, previous, channels)
        rows.append(line)
        previous = line
    if channels == 4:
        rows = [bytearray(b for i, b in enumerate(row) if i % 4 != 3) for row in rows]
    return Image(width, height, rows)


def unfilter(kind, line, previous, bpp):
    """Undoes one PNG row filter in place."""
    n = len(line)
    if kind == 1:
        for i in range(bpp, n):
            line[i] = (line[i] + line[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(n):
            line[i] = (line[i] + previous[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(bpp):
            line[i] = (line[i] + previous[i]) & 0xFF
        for i in range(bpp, n):
            a, b, c = line[i - bpp], previous[i], previous[i - bpp]
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - c - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
    elif kind != 0:
        raise ValueError(f"unknown PNG filter {kind}")


def read_bmp(path):
    """An uncompressed 8-bit (palette), 16-bit (5-5-5) or 24-bit bitmap as
    (width, height, pixel) with pixel(x, y) = (r, g, b); 5-bit channels are
    widened to 0..255 with rounding, as the game does."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    info_size, width, height, _planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if compression not in (0, 3) or bits not in (8, 16, 24):
        raise ValueError(f"{path}: {bits} bits, compression {compression}")
    stride = (width * bits // 8 + 3) // 4 * 4
    bottom_up = height > 0
    height = abs(height)
    palette = []
    if bits == 8:
        colours = struct.unpack_from("<I", data, 46)[0] or 256
        for i in range(colours):
            b, g, r, _ = data[14 + info_size + 4 * i:14 + info_size + 4 * i + 4]
            palette.append((r, g, b))
    masks = (0x7C00, 0x03E0, 0x001F)
    if bits == 16 and compression == 3:
        masks = struct.unpack_from("<III", data, 14 + 40)

    def widen(value, mask):
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        return (((value & mask) >> shift) * 255 + top // 2) // top

    def pixel(x, y):
        row = offset + (height - 1 - y if bottom_up else y) * stride
        if bits == 8:
            return palette[data[row + x]]
        if bits == 16:
            (value,) = struct.unpack_from("<H", data, row + 2 * x)
            return tuple(widen(value, m) for m in masks)
        b, g, r = data[row + 3 * x:row + 3 * x + 3]
        return (r, g, b)

    return width, height, pixel


def wait_for(condition, timeout, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()
