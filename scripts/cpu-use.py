"""The engine's share of a core in each state, under Xvfb (scripts/cpu-use).

    cpu-use.py DATA NAME=ENGINE...

Each configuration runs once per engine, the engines one after the other, paced by the clock:
the logos are passes 1 to 543, the title 544 to 800 (5.44 to 8 s), room 1 after it, still once
its health bar has filled. The seconds measured lie inside each state, counted from the moment
the window appears (before the first pass)."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "scripts"))
from windowCapture import xServer  # noqa: E402

CONFIGURATIONS = [["--scale", "1"], ["--scale", "3"], ["--aspect"], ["--aspect", "smooth"], ["--fullscreen"]]
# (state, from, to): seconds after the window appeared. The first pass follows the window later
# in fullscreen (by half a second on a busy machine, more under load: the mode is set and the
# desktop covered first), so the title's seconds begin a second after the logos' last pass and
# end just before the title's: the last logo's fade would otherwise count as the title.
STATES = [("logos", 1.0, 4.5), ("title", 6.5, 7.9), ("room", 12.0, 16.0)]


def cpu_seconds(pid):
    """The processor time of the process's threads, in nanoseconds counted (the first field of
    each thread's schedstat): the clock ticks of /proc/PID/stat are too coarse for the 1 % of a
    core a still state takes in a window of two seconds."""
    total = 0
    for thread in os.listdir("/proc/%d/task" % pid):
        try:
            total += int(open("/proc/%d/task/%s/schedstat" % (pid, thread)).read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # ended meanwhile
    return total / 1e9


def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])


def measure(engine, data, arguments):
    """{state: (% of a core for the engine, for the X server)}, and the load averages."""
    shares = {}
    with xServer(1920, 1200) as server, tempfile.TemporaryDirectory() as folder:
        environment = dict(server.environment(), XDG_CONFIG_HOME=folder)
        environment.pop("SDL_VIDEODRIVER", None)
        run = subprocess.Popen([engine, "--data", data, "--pacing", "clock", "--frames", "100000"] + arguments,
                               cwd=folder, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if server.find_window() is None:
                raise RuntimeError("%s %s: no window" % (engine, " ".join(arguments)))
            start = time.time()
            before = load()
            for state, begin, end in STATES:
                time.sleep(max(0, start + begin - time.time()))
                engine_from, server_from, clock_from = cpu_seconds(run.pid), cpu_seconds(server.process.pid), time.time()
                time.sleep(max(0, start + end - time.time()))
                took = time.time() - clock_from
                shares[state] = (100 * (cpu_seconds(run.pid) - engine_from) / took,
                                 100 * (cpu_seconds(server.process.pid) - server_from) / took)
            return shares, before, load()
        finally:
            run.kill()
            run.wait()


def main():
    data, engines = sys.argv[1], [entry.split("=", 1) for entry in sys.argv[2:]]
    results = {name: [] for name, _ in engines}
    for arguments in CONFIGURATIONS:
        for name, engine in engines:
            results[name].append((arguments, *measure(os.path.abspath(engine), data, arguments)))
    print("%% of one core, engine (X server): logos %.1f-%.1f s, title %.1f-%.1f s, room %.1f-%.1f s "
          "after the window appeared; %d cores" % (*[t for _, a, b in STATES for t in (a, b)], os.cpu_count()))
    for name, rows in results.items():
        print("\n%s" % name)
        print("%-22s %15s %15s %15s   %s" % ("configuration", "logos", "title", "room", "load average before / after"))
        for arguments, shares, before, after in rows:
            cells = ["%5.1f (%5.1f)" % shares[state] for state, _, _ in STATES]
            print("%-22s %15s %15s %15s   %s / %s" % (" ".join(arguments), *cells, before, after))


if __name__ == "__main__":
    main()
