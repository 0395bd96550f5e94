"""A private X server for driving the real game: Xvfb on a free display,
xdotool for real input events, xwd screenshots read back as pixels, and the
bitmap files the checks compare against."""

import ctypes
import os
import struct
import subprocess
import time


class Xvfb:
    """Xvfb with a black root window, stopped when the block ends."""

    def __init__(self, width=1024, height=768):
        self.size = (width, height)
        self.display = None
        self.process = None

    def __enter__(self):
        # Xvfb chooses a free display itself and tells it through a pipe:
        # several X servers may be starting on this machine at once. Without
        # -noreset it resets whenever its last client goes, and a game
        # started in that moment finds no display.
        for _ in range(5):
            read_end, write_end = os.pipe()
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
                 "-nolisten", "tcp", "-br", "-noreset"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
            os.close(write_end)
            with os.fdopen(read_end) as announced:
                number = announced.readline().strip()
            if number and self.process.poll() is None:
                self.display = f":{number}"
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and self.process.poll() is None:
                    if subprocess.run(["xdpyinfo", "-display", self.display],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                        return self
                    time.sleep(0.05)
            self.process.kill()
            self.process.wait()
        raise RuntimeError("Xvfb did not start")

    def __exit__(self, *exc):
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def env(self, **extra):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["QT_QPA_PLATFORM"] = "xcb"
        env.update(extra)
        return env

    def xdotool(self, *args):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env(), check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
        return out.stdout.decode()

    def close_window(self, window):
        """Asks a window to close the way a window manager's close box does:
        a WM_DELETE_WINDOW message of the WM_PROTOCOLS kind."""
        x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x.XOpenDisplay(self.display.encode())
        if not display:
            raise RuntimeError("cannot open the X display")
        try:
            event = _XEvent()
            event.xclient.type = 33  # ClientMessage
            event.xclient.window = int(window)
            event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.xclient.format = 32
            event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            event.xclient.data[1] = 0  # CurrentTime
            if not x.XSendEvent(display, int(window), 0, 0, ctypes.byref(event)):
                raise RuntimeError("XSendEvent failed")
            x.XFlush(display)
        finally:
            x.XCloseDisplay(display)

    def screenshot(self):
        data = subprocess.run(["xwd", "-root", "-silent", "-display", self.display],
                              check=True, stdout=subprocess.PIPE, timeout=20).stdout
        return XwdImage(data)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class XwdImage:
    """A ZPixmap XWD dump of a 24-bit TrueColor screen (24 or 32 bits a pixel)."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, _version, pixmap_format, _depth, width, height = fields[:6]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        red_mask, green_mask, blue_mask = fields[14:17]
        ncolors = fields[19]
        if pixmap_format != 2 or bits_per_pixel not in (24, 32):
            raise ValueError(f"unexpected xwd layout: format {pixmap_format}, {bits_per_pixel} bits")
        self.width, self.height = width, height
        self.stride = bytes_per_line
        self.pixels = data[header_size + 12 * ncolors:]
        self.order = "little" if byte_order == 0 else "big"
        self.bytes_per_pixel = bits_per_pixel // 8
        self.masks = (red_mask, green_mask, blue_mask)

    def pixel(self, x, y):
        at = y * self.stride + x * self.bytes_per_pixel
        value = int.from_bytes(self.pixels[at:at + self.bytes_per_pixel], self.order)
        out = []
        for mask in self.masks:
            shift = (mask & -mask).bit_length() - 1
            out.append((value & mask) >> shift)
        return tuple(out)


def write_bmp24(path, width, height, colour):
    """A 24-bit bitmap file whose pixel (x, y) is colour(x, y) = (r, g, b)."""
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        rows += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def read_bmp16(path):
    """A 16-bit 5-5-5 (or bit-field) bitmap as a function (x, y) -> (r, g, b),
    each 5-bit channel widened to 0..255 with rounding, as the game does."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    _info_size, width, height, _planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if bits != 16:
        raise ValueError(f"{path}: {bits} bits per pixel, not 16")
    masks = (0x7C00, 0x03E0, 0x001F)
    if compression == 3:
        # Right after the 40-byte header, or inside a longer one at the same place.
        masks = struct.unpack_from("<III", data, 14 + 40)
    stride = (width * 2 + 3) // 4 * 4
    bottom_up = height > 0
    height = abs(height)

    def widen(value, mask):
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        level = (value & mask) >> shift
        return (level * 255 + top // 2) // top

    def pixel(x, y):
        row = height - 1 - y if bottom_up else y
        (value,) = struct.unpack_from("<H", data, offset + row * stride + x * 2)
        return tuple(widen(value, m) for m in masks)

    return width, height, pixel


def wait_for(condition, timeout, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()
