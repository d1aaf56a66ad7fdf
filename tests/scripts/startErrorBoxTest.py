#!/usr/bin/env python3
"""A start error shown where a user sees it, under a real X server (Xvfb):

    startErrorBoxTest.py ENGINE

Started as a desktop's menu starts it (standard error no terminal), the engine that cannot
start shows its one line in a message box as well, broken into lines that fit the screen, and
ends (exit 1) once the box is answered. With standard error on a terminal, or --headless, the
line on standard error is all. Prints one line per case and 'N passed, M failed'."""
import os
import pty
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from windowCapture import colour_count, xServer  # noqa: E402

ENGINE = os.path.abspath(sys.argv[1])
SCREEN = (800, 600)
MISSING = ["--data", "/nonexistent/sablewind-data"]


def start(server, folder, arguments, stderr):
    environment = dict(server.environment(), XDG_CONFIG_HOME=folder)
    environment.pop("SDL_VIDEODRIVER", None)
    return subprocess.Popen([ENGINE] + arguments, cwd=folder, env=environment,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=stderr)


def ended(process, timeout):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def box_without_terminal(server, folder):
    with open(os.path.join(folder, "err.log"), "w+") as err:
        process = start(server, folder, MISSING, err)
        found = server.find_window("Sablewind", timeout=30)
        if found is None:
            ended(process, 0)
            raise RuntimeError("no message box appeared; stderr: %r" % open(err.name).read())
        window_id, _, width, height = found
        if width > SCREEN[0] or height > SCREEN[1]:
            raise RuntimeError("the box is %dx%d, wider than the %dx%d screen"
                               % (width, height, *SCREEN))
        picture = server.capture(window_id)
        if colour_count(picture) < 2:
            raise RuntimeError("the box shows nothing")
        if process.poll() is not None:
            raise RuntimeError("the engine ended before the box was answered")
        server.keys("key", "--window", window_id, "Return")
        status = ended(process, 20)
        err.seek(0)
        line = err.read()
    if status != 1:
        raise RuntimeError("answered, the engine exited with %r" % status)
    if not line.startswith("sablewind: no game image found: /nonexistent/sablewind-data/Game"):
        raise RuntimeError("stderr holds %r" % line)
    return "a box of %dx%d on the %dx%d screen; exit 1 once answered" % (width, height, *SCREEN)


def no_box(server, folder, arguments, stderr):
    process = start(server, folder, arguments, stderr)
    status = ended(process, 30)
    if status != 1:
        raise RuntimeError("the engine exited with %r (a box waiting for an answer?)" % status)
    if server.find_window("Sablewind", timeout=0.5) is not None:
        raise RuntimeError("a box was shown")


def no_box_with_a_terminal(server, folder):
    leader, follower = pty.openpty()
    try:
        no_box(server, folder, MISSING, follower)
    finally:
        os.close(leader)
        os.close(follower)
    return "stderr on a terminal: the line alone"


def no_box_headless(server, folder):
    no_box(server, folder, MISSING + ["--headless"], subprocess.DEVNULL)
    return "--headless: the line alone"


CASES = [box_without_terminal, no_box_with_a_terminal, no_box_headless]


def main():
    failed = 0
    for case in CASES:
        with xServer(*SCREEN) as server, tempfile.TemporaryDirectory() as folder:
            try:
                print("ok   %s: %s" % (case.__name__, case(server, folder)))
            except Exception as error:  # one case's fault is reported, the others still run
                failed += 1
                print("FAIL %s: %s" % (case.__name__, error))
    print("%d passed, %d failed" % (len(CASES) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
