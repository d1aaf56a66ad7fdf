"""What a user sees of the engine's window under a real X server: a private Xvfb, the window
found by its title, its pixels captured with xwd, keys and mouse motion sent with xdotool."""
import os
import re
import struct
import subprocess
import tempfile
import time
import zlib


def read_png(path):
    """8-bit RGB or RGBA, not interlaced -> (width, height, rows of 0xRRGGBB)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError("%s: not 8-bit RGB or RGBA" % path)
    size = 3 if colour_type == 2 else 4
    raw, stride = zlib.decompress(idat), width * size
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up, up_left = previous[x], previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        previous = line
        rows.append([line[x] << 16 | line[x + 1] << 8 | line[x + 2] for x in range(0, stride, size)])
    return width, height, rows


def read_xwd(path):
    """A ZPixmap dump of xwd at 24 bits of colour in 32-bit pixels -> (width, height, rows of
    0xRRGGBB). xwd labels the root window's pixels 24 bits, the same 4 bytes apart."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32) or bytes_per_line < width * 4:
        raise ValueError("xwd gave %d bits per pixel, %d bytes a row" % (bits_per_pixel, bytes_per_line))
    start = header_size + colours * 12
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        rows.append([value & 0xFFFFFF for value in struct.unpack(order + "%dI" % width, line)])
    return width, height, rows


def magnification_faults(window, picture, factor, left, top):
    """Where the window is not the picture magnified by factor at (left, top) on black: a list
    of at most a few descriptions, empty when every pixel is right."""
    faults = []
    width, height, rows = window
    picture_width, picture_height, picture_rows = picture
    for y in range(height):
        source_y = (y - top) // factor if y >= top else -1
        row = rows[y]
        for x in range(width):
            source_x = (x - left) // factor if x >= left else -1
            inside = 0 <= source_x < picture_width and 0 <= source_y < picture_height
            want = picture_rows[source_y][source_x] if inside else 0
            if row[x] != want:
                faults.append("(%d, %d) is #%06x, expected #%06x" % (x, y, row[x], want))
                if len(faults) >= 5:
                    return faults
    return faults


def colour_count(image):
    return len({value for row in image[2] for value in row})


class xServer:
    """A private Xvfb that keeps root window properties between clients (-noreset)."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        # Xvfb picks a free display number itself and writes it to the pipe.
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as announced:
            number = announced.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def environment(self):
        return dict(os.environ, DISPLAY=self.display)

    def run(self, command, check=True):
        return subprocess.run(command, env=self.environment(), capture_output=True, text=True, check=check)

    def set_work_area(self, width, height):
        """What a desktop's panels leave free, as a window manager announces it."""
        self.run(["xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                  "0,0,%d,%d" % (width, height)])

    def find_window(self, title_start="Sablewind", timeout=30):
        """(window id, title, width, height) of the first window whose title starts so."""
        pattern = re.compile(r'^\s*(0x[0-9a-f]+) "(%s[^"]*)".*?\s(\d+)x(\d+)\+-?\d+\+-?\d+' % re.escape(title_start))
        deadline = time.time() + timeout
        while time.time() < deadline:
            tree = self.run(["xwininfo", "-root", "-tree"], check=False).stdout
            for line in tree.splitlines():
                found = pattern.match(line)
                if found:
                    return found.group(1), found.group(2), int(found.group(3)), int(found.group(4))
            time.sleep(0.05)
        return None

    def capture(self, window="root"):
        with tempfile.NamedTemporaryFile(suffix=".xwd") as dump:
            target = ["-root"] if window == "root" else ["-id", window]
            self.run(["xwd", "-silent"] + target + ["-out", dump.name])
            return read_xwd(dump.name)

    def capture_when_still(self, window="root", timeout=120):
        """A capture of the level (the title over the panel, or a room whose health bar has
        filled) once it has stopped changing: two captures a quarter of a second apart agree
        and show more colours than a 16-colour logo has. The timeout is generous: with every
        scenario and the rest of the suite at once, and in a sanitizer build, the 543 passes of
        the logos alone can take tens of seconds."""
        deadline = time.time() + timeout
        previous = self.capture(window)
        while time.time() < deadline:
            time.sleep(0.25)
            current = self.capture(window)
            if current[2] == previous[2] and colour_count(current) > 17:
                return current
            previous = current
        raise RuntimeError("the window showed no still frame of the level for %d s" % timeout)

    def keys(self, *arguments):
        self.run(["xdotool"] + list(arguments))

    def close(self):
        self.process.terminate()
        self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
