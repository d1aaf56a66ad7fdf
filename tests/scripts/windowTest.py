#!/usr/bin/env python3
"""The engine's window as a user sees it, under real X servers (Xvfb), each scenario on a
server of its own and all at once:

    windowTest.py ENGINE DATA_DIR

- a scaled window (--scale 2, 3 and auto) and fullscreen show exactly the back buffer (an F12
  screenshot) magnified by a whole factor, every pixel a square of one colour, on black;
- --scale auto and a --scale too large for the desktop fit what the panels leave free;
- Alt+Enter toggles fullscreen whichever of the two keys is let go first;
- mouse motion does not delay the keys; Esc ends the run; the title names the fire key;
- --aspect: a window of 640 x 480 (times the scale) in which every shown row is one row of the
  back buffer, or with smooth a row or a blend of two neighbouring rows; fullscreen keeps 4:3
  on black; in every mode the capture is what --dump-shown writes and --dump stays 640 x 400;
- --pacing clock stops the passes while the window is unmapped (a key waits until it is
  mapped again), where the fixed sleep goes on;
- a still room, whose frames the engine no longer presents, is shown again whole after another
  window covered it, after the window was unmapped and mapped again, and after Alt+Enter both
  ways; without a window manager fullscreen covers the screen from its corner, and the window
  goes back to its place.
Prints one line per scenario and ends with 'N passed, M failed'."""
import multiprocessing
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from windowCapture import colour_count, magnification_faults, read_png, xServer  # noqa: E402

ENGINE, DATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
# Far longer than any scenario takes; each ends the engine with Esc or by its --frames.
FOREVER = "1000000"


class engineRun:
    """The engine on the demo data in a fresh folder, on the server's display."""

    def __init__(self, server, arguments):
        self.server = server
        self.folder = tempfile.TemporaryDirectory()
        # Appending, the engine writes at the end whatever this side reads.
        self.out = open(os.path.join(self.folder.name, "out.log"), "a+")
        self.err = open(os.path.join(self.folder.name, "err.log"), "a+")
        environment = dict(server.environment(), XDG_CONFIG_HOME=self.folder.name)
        environment.pop("SDL_VIDEODRIVER", None)
        self.process = subprocess.Popen(
            [ENGINE, "--data", DATA, "--screenshots", "shots"] + arguments, cwd=self.folder.name,
            env=environment, stdout=self.out, stderr=self.err, stdin=subprocess.DEVNULL)

    def window(self):
        """(id, title, width, height) of the engine's window, which then has the keyboard focus.
        Opening in fullscreen, SDL may replace the first window it makes."""
        deadline = time.time() + 30
        while time.time() < deadline:
            found = self.server.find_window()
            if found is None:
                break
            if self.server.run(["xdotool", "windowfocus", "--sync", found[0]], check=False).returncode == 0:
                return found
            time.sleep(0.05)
        raise RuntimeError("no window appeared; stderr: " + self.errors())

    def output(self):
        self.out.seek(0)
        return self.out.read()

    def errors(self):
        self.err.seek(0)
        return self.err.read().strip()

    def screenshot(self, window_id, timeout=20):
        """Takes an F12 screenshot and reads it: the back buffer as the window shows it."""
        said = "sablewind: screenshot: "
        before = self.errors().count(said)
        self.server.keys("key", "--window", window_id, "F12")
        deadline = time.time() + timeout
        while time.time() < deadline:
            lines = [line for line in self.errors().splitlines() if line.startswith(said)]
            if len(lines) > before and lines[-1].endswith(".png"):
                return read_png(os.path.join(self.folder.name, lines[-1][len(said):]))
            time.sleep(0.02)
        raise RuntimeError("F12 wrote no screenshot; standard output %r, errors %r" % (self.output(), self.errors()))

    def quit(self):
        """Esc ends the run as closing the window does: exit 0, soon."""
        self.server.keys("key", "--window", self.window()[0], "Escape")
        try:
            status = self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise RuntimeError("Esc did not end the run")
        if status != 0:
            raise RuntimeError("the engine exited with %d: %s" % (status, self.errors()))

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.out.close()
        self.err.close()
        self.folder.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def still_window_and_screenshot(run, window_id, what):
    """A capture of the still window and the screenshot of the same frame. The title may end
    while the screenshot is taken; then the room is taken once it is still."""
    for _ in range(3):
        shown = run.server.capture_when_still(window_id)
        picture = run.screenshot(window_id)
        if run.server.capture(window_id)[2] == shown[2]:
            return shown, picture
    raise RuntimeError("%s: the window changed whenever a screenshot was taken" % what)


def check_sharp(run, window_id, factor, left, top, what):
    """The window, once still, is the screenshot magnified by factor at (left, top) on black."""
    shown, picture = still_window_and_screenshot(run, window_id, what)
    faults = magnification_faults(shown, picture, factor, left, top)
    if faults:
        raise RuntimeError("%s: the window is not the back buffer magnified %d times: %s (%d colours "
                           "on screen, %d in the back buffer)"
                           % (what, factor, "; ".join(faults), colour_count(shown), colour_count(picture)))
    return "%s %dx%d, %d colours as in the back buffer" % (what, shown[0], shown[1], colour_count(shown))


def scaled_windows():
    """--scale 2 and 3: windows of exactly 2 and 3 times 640 x 400; --dump stays 640 x 400."""
    notes = []
    for factor in (2, 3):
        arguments = ["--scale", str(factor), "--frames", FOREVER, "--dump", "dump.png"]
        with xServer(2600, 1700) as server, engineRun(server, arguments) as run:
            window_id, _, width, height = run.window()
            if (width, height) != (640 * factor, 400 * factor):
                raise RuntimeError("--scale %d opened a %dx%d window" % (factor, width, height))
            notes.append(check_sharp(run, window_id, factor, 0, 0, "--scale %d" % factor))
            run.quit()
            dump = read_png(os.path.join(run.folder.name, "dump.png"))
            if dump[:2] != (640, 400):
                raise RuntimeError("--dump wrote %dx%d" % dump[:2])
    return "; ".join(notes)


def fitting_the_desktop():
    """Panels leave 2600 x 1500 of a 2600 x 1700 desktop: --scale auto and --scale 8 both give
    3 (4 would fit the whole desktop but not what is usable); only --scale 8 warns."""
    notes = []
    for arguments, warns in ((["--scale", "auto"], False), (["--scale", "8"], True)):
        with xServer(2600, 1700) as server:
            server.set_work_area(2600, 1500)
            with engineRun(server, arguments + ["--frames", FOREVER]) as run:
                _, _, width, height = run.window()
                if (width, height) != (1920, 1200):
                    raise RuntimeError("%s opened a %dx%d window, not 1920x1200" % (" ".join(arguments), width, height))
                run.quit()
                warnings = [line for line in run.errors().splitlines() if "warning" in line]
                if len(warnings) != (1 if warns else 0):
                    raise RuntimeError("%s: warnings %r" % (" ".join(arguments), warnings))
                notes.append("%s: %dx%d%s" % (" ".join(arguments), width, height, " and " + warnings[0] if warns else ""))
    return "; ".join(notes)


def fullscreen():
    """--fullscreen on 1400 x 900: the whole screen, the picture twice as large, centred."""
    with xServer(1400, 900) as server, engineRun(server, ["--fullscreen", "--frames", FOREVER]) as run:
        note = check_sharp(run, "root", 2, 60, 50, "fullscreen")
        run.quit()
        return note


def alt_enter():
    """Alt+Enter with Alt let go first, then in the usual order: fullscreen, sharp, and back."""
    with xServer(1400, 900) as server, engineRun(server, ["--frames", FOREVER]) as run:
        window_id = run.window()[0]
        server.capture_when_still(window_id)
        orders = {"Alt let go first": ["Alt_L", "Return", "-Alt_L", "-Return"],
                  "Enter let go first": ["Alt_L", "Return", "-Return", "-Alt_L"]}
        notes = []
        for (order, keys), expected in zip(orders.items(), ((1400, 900), (640, 400))):
            command = []
            for key in keys:
                command += ["keyup" if key.startswith("-") else "keydown", "--window", window_id, key.lstrip("-")]
            server.keys(*command)
            deadline = time.time() + 10
            while time.time() < deadline:
                window_id, _, width, height = run.window()
                if (width, height) == expected:
                    break
                time.sleep(0.05)
            if (width, height) != expected:
                raise RuntimeError("after Alt+Enter (%s) the window is %dx%d, not %dx%d" % (order, width, height, *expected))
            notes.append("%s: %dx%d" % (order, width, height))
            if expected == (1400, 900):
                notes.append(check_sharp(run, window_id, 2, 60, 50, "fullscreen"))
        run.quit()
        return "; ".join(notes)


def mouse_motion():
    """1000 mouse moves over the window, then F12: were every move an event that a pass takes,
    the screenshot would come 10 s later at least (one pass per 10 ms at most)."""
    with xServer(1400, 900) as server, engineRun(server, ["--fire", "space", "--frames", FOREVER]) as run:
        window_id, title, _, _ = run.window()
        if "fire: Space" not in title:
            raise RuntimeError("the title %r does not name the fire key" % title)
        if "fire is Space" not in run.errors():
            raise RuntimeError("standard error does not name the fire key: %r" % run.errors())
        server.capture_when_still(window_id)
        moves = []
        for i in range(1000):
            moves += ["mousemove", "--window", window_id, str(10 + i % 600), str(10 + (7 * i) % 380)]
        server.keys(*moves)
        start = time.time()
        run.screenshot(window_id)
        took = time.time() - start
        if took > 5:
            raise RuntimeError("the screenshot came %.1f s after 1000 mouse moves" % took)
        run.quit()
        return "title %r; F12 after 1000 mouse moves answered in %.2f s" % (title, took)


# The first game pass ends the title: room 1 shows, still once its bars have filled.
ROOM = ["--release", "544:fire"]


ROOM_BACK_BUFFER = []


def room_back_buffer():
    """The back buffer of room 1 once it is still, from a headless run of the same data."""
    if not ROOM_BACK_BUFFER:
        with tempfile.TemporaryDirectory() as folder:
            environment = dict(os.environ, XDG_CONFIG_HOME=folder, SDL_VIDEODRIVER="dummy")
            subprocess.run([ENGINE, "--headless", "--data", DATA, "--frames", "1000", "--dump", "room.png"] + ROOM,
                           cwd=folder, env=environment, check=True, capture_output=True)
            ROOM_BACK_BUFFER.append(read_png(os.path.join(folder, "room.png")))
    return ROOM_BACK_BUFFER[0]


def wait_for_room(run, window_id, room):
    """A capture of the window once it is still and shows room 1 (its back buffer, by F12)."""
    # A sanitizer build takes a while to reach the room.
    deadline = time.time() + 150
    while time.time() < deadline:
        shown = run.server.capture_when_still(window_id, max(1, deadline - time.time()))
        if run.screenshot(window_id)[2] == room[2] and run.server.capture(window_id)[2] == shown[2]:
            return shown
    raise RuntimeError("the window did not come to show room 1")


def region(image, left, top, width, height):
    return width, height, [row[left:left + width] for row in image[2][top:top + height]]


def shown_run(server, arguments, window_id=None):
    """The engine in room 1 with arguments: (its window's capture once still, what it wrote with
    --dump-shown and with --dump)."""
    room = room_back_buffer()
    with engineRun(server, arguments + ROOM + ["--frames", FOREVER, "--dump-shown", "shown.png",
                                               "--dump", "dump.png"]) as run:
        window_id = window_id or run.window()[0]
        capture = wait_for_room(run, window_id, room)
        run.quit()
        shown = read_png(os.path.join(run.folder.name, "shown.png"))
        dump = read_png(os.path.join(run.folder.name, "dump.png"))
    if dump[:2] != (640, 400) or dump[2] != room[2]:
        raise RuntimeError("--dump wrote %dx%d, not the 640x400 back buffer of the room" % dump[:2])
    return capture, shown, dump


def widened(row, factor):
    return [value for value in row for _ in range(factor)]


def row_faults(shown, back_buffer, factor, blends):
    """Where the shown picture is not the back buffer's rows in order, each column factor wide:
    each shown row one back-buffer row (none left out, none more often than the rows' share
    allows), or with blends also a row between two neighbours."""
    width, height, rows = shown
    most = -(-height // back_buffer[1])
    wide = [widened(row, factor) for row in back_buffer[2]]
    last = len(wide) - 1
    if width != len(wide[0]):
        return ["%d columns, not %d" % (width, len(wide[0]))]

    def blend_of(row, y):
        return blends and row < last and between(rows[y], wide[row], wide[row + 1])

    # What shown row y can be: (back-buffer row, how often shown so far, or None for a blend
    # of that row and the next).
    states = {(0, 1)} if rows[0] == wide[0] else set()
    for y in range(1, height):
        following = set()
        for row, count in states:
            if count is not None and rows[y] == wide[row] and count < most:
                following.add((row, count + 1))
            if row < last and rows[y] == wide[row + 1]:
                following.add((row + 1, 1))
            if blend_of(row, y):
                following.add((row, None))
            if count is None and blend_of(row + 1, y):
                following.add((row + 1, None))
        states = following
        if not states:
            return ["shown row %d is no back-buffer row in order" % y]
    if not any(row == last and count is not None for row, count in states):
        return ["the last back-buffer row is never shown"]
    return []


def between(row, upper, lower):
    for value, a, b in zip(row, upper, lower):
        for shift in (0, 8, 16):
            channel, low, high = value >> shift & 255, a >> shift & 255, b >> shift & 255
            if not min(low, high) <= channel <= max(low, high):
                return False
    return True


def window_as_dumped(arguments, size, factor, blends):
    """The window is of size, equal to --dump-shown, its rows the back buffer's."""
    what = " ".join(arguments)
    with xServer(2600, 1700) as server:
        capture, shown, dump = shown_run(server, arguments)
    if capture[:2] != size:
        raise RuntimeError("%s: a %dx%d window, not %dx%d" % (what, *capture[:2], *size))
    if capture != shown:
        raise RuntimeError("%s: the window is not what --dump-shown wrote (%dx%d)" % (what, *shown[:2]))
    faults = row_faults(shown, dump, factor, blends)
    if faults:
        raise RuntimeError("%s: %s" % (what, "; ".join(faults)))
    return "%s: %dx%d = --dump-shown, every row %s" % (
        what, *size, "a back-buffer row or a blend of two" if blends else "a back-buffer row")


def in_proportion():
    """--aspect: a 640 x 480 window, every 5 rows of the back buffer shown as 6."""
    return window_as_dumped(["--aspect"], (640, 480), 1, False)


def smooth_in_proportion():
    """--aspect smooth: 640 x 480, each row a back-buffer row or a blend of two neighbours."""
    return window_as_dumped(["--aspect", "smooth"], (640, 480), 1, True)


def square_as_dumped():
    """--scale 2 without --aspect: 1280 x 800, the window SDL magnifies, as --dump-shown."""
    return window_as_dumped(["--scale", "2"], (1280, 800), 2, False)


def fullscreen_as_dumped(arguments, left, top, width, height):
    """The screen shows the picture at (left, top) on black, equal to --dump-shown."""
    what = " ".join(arguments + ["--fullscreen"])
    with xServer(1400, 900) as server:
        capture, shown, dump = shown_run(server, arguments + ["--fullscreen"], "root")
    if shown[:2] != (width, height) or region(capture, left, top, width, height) != shown:
        raise RuntimeError("%s: the screen at (%d, %d) is not what --dump-shown wrote (%dx%d)"
                           % (what, left, top, *shown[:2]))
    border = [value for y, row in enumerate(capture[2]) for x, value in enumerate(row)
              if not (left <= x < left + width and top <= y < top + height)]
    if any(border):
        raise RuntimeError("%s: the border around the picture is not black" % what)
    return what, shown, dump


def fullscreen_in_proportion():
    """--aspect --fullscreen on 1400 x 900: 640 x 480 (the largest whole factor) at (380, 210) on
    black, equal to --dump-shown, every row a back-buffer row."""
    what, shown, dump = fullscreen_as_dumped(["--aspect"], 380, 210, 640, 480)
    faults = row_faults(shown, dump, 1, False)
    if faults:
        raise RuntimeError("%s: %s" % (what, "; ".join(faults)))
    return "%s: 640x480 at (380, 210) = --dump-shown" % what


def smooth_fullscreen_in_proportion():
    """--aspect smooth --fullscreen on 1400 x 900: the largest 4:3 area, 1200 x 900 at (100, 0)."""
    what, _, _ = fullscreen_as_dumped(["--aspect", "smooth"], 100, 0, 1200, 900)
    return "%s: 1200x900 at (100, 0) = --dump-shown" % what


def paused_while_unmapped():
    """F12 sent to the unmapped window: with --pacing clock no pass takes it until the window is
    mapped again; with the fixed sleep the run goes on and answers at once."""
    notes = []
    for pacing, pauses in (("clock", True), ("sleep", False)):
        with xServer(1400, 900) as server, engineRun(server, ["--pacing", pacing, "--frames", FOREVER]) as run:
            window_id = run.window()[0]
            server.capture_when_still(window_id)
            server.run(["xdotool", "windowunmap", "--sync", window_id])
            try:
                run.screenshot(window_id, timeout=1.5)
                answered = True
            except RuntimeError:
                answered = False
            if answered == pauses:
                raise RuntimeError("--pacing %s %s F12 while the window was unmapped"
                                   % (pacing, "answered" if answered else "did not answer"))
            server.run(["xdotool", "windowmap", "--sync", window_id])
            if pauses:
                deadline = time.time() + 10
                while time.time() < deadline and not run.errors().endswith(".png"):
                    time.sleep(0.05)
                if not run.errors().endswith(".png"):
                    raise RuntimeError("--pacing clock did not go on once the window was mapped again")
            run.quit()
            notes.append("--pacing %s: %s" % (pacing, "paused while unmapped, went on once mapped"
                                              if pauses else "went on while unmapped"))
    return "; ".join(notes)


def window_place(server, window_id):
    """(x, y, width, height) of a window on the screen."""
    info = server.run(["xwininfo", "-id", window_id]).stdout
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return tuple(int(fields[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def toggle_fullscreen(server, window_id):
    server.keys("keydown", "--window", window_id, "Alt_L", "keydown", "--window", window_id, "Return",
                "keyup", "--window", window_id, "Return", "keyup", "--window", window_id, "Alt_L")


def wait_for_place(run, place, what):
    deadline = time.time() + 10
    while time.time() < deadline:
        window_id = run.window()[0]
        if window_place(run.server, window_id) == place:
            return window_id
        time.sleep(0.05)
    raise RuntimeError("%s: the window lies at %r, not %r" % (what, window_place(run.server, window_id), place))


def covered(server, left, top):
    """Another window over the engine's for a moment, then gone."""
    cover = subprocess.Popen(["xlogo", "-geometry", "500x300+%d+%d" % (left, top)], env=server.environment(),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if server.find_window("xlogo", timeout=10) is None:
            raise RuntimeError("the covering window did not appear")
        time.sleep(0.3)
    finally:
        cover.kill()
        cover.wait()


def never_stale():
    """Room 1 stands still, so the engine presents none of its frames; yet the window shows the
    back buffer whole, pixel for pixel, after each of: another window over it, unmapped and
    mapped again, Alt+Enter into fullscreen (the screen from its corner), another window over
    the fullscreen picture, and Alt+Enter back into the window at its old place."""
    notes = []
    with xServer(1400, 900) as server, engineRun(server, ROOM + ["--frames", FOREVER]) as run:
        window_id = run.window()[0]
        wait_for_room(run, window_id, room_back_buffer())
        windowed = window_place(server, window_id)
        covered(server, windowed[0] + 200, windowed[1] + 150)
        notes.append(check_sharp(run, window_id, 1, 0, 0, "uncovered"))
        server.run(["xdotool", "windowunmap", "--sync", window_id])
        server.run(["xdotool", "windowmap", "--sync", window_id])
        notes.append(check_sharp(run, window_id, 1, 0, 0, "mapped again"))
        toggle_fullscreen(server, window_id)
        window_id = wait_for_place(run, (0, 0, 1400, 900), "fullscreen")
        notes.append(check_sharp(run, "root", 2, 60, 50, "fullscreen"))
        covered(server, 300, 200)
        notes.append(check_sharp(run, "root", 2, 60, 50, "fullscreen uncovered"))
        toggle_fullscreen(server, window_id)
        window_id = wait_for_place(run, windowed, "back in a window")
        notes.append(check_sharp(run, window_id, 1, 0, 0, "back in a window at %d, %d" % windowed[:2]))
        run.quit()
    return "; ".join(notes)


SCENARIOS = [scaled_windows, fitting_the_desktop, fullscreen, alt_enter, mouse_motion, in_proportion,
             smooth_in_proportion, square_as_dumped, fullscreen_in_proportion,
             smooth_fullscreen_in_proportion, paused_while_unmapped, never_stale]


def attempt(scenario):
    try:
        return True, scenario()
    except Exception as error:  # a scenario's fault is reported, the others still run
        return False, str(error)


def main():
    # Each scenario in a process of its own: reading pictures is pure Python, and in threads
    # one scenario's reading would slow the others' measured answers.
    room_back_buffer()  # once, before the processes start
    with multiprocessing.get_context("fork").Pool(len(SCENARIOS)) as pool:
        results = pool.map(attempt, SCENARIOS, chunksize=1)
    failed = 0
    for scenario, (ok, note) in zip(SCENARIOS, results):
        failed += not ok
        print("%s %s: %s" % ("ok  " if ok else "FAIL", scenario.__name__, note))
    print("%d passed, %d failed" % (len(SCENARIOS) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
