"""Sets the start-up of the game from two or more builds against each other:
starts each build's game in turn in one virtual display, with the start-up
floor of the first build among them, each with the flip probe preloaded, and
prints for every run the time from start to first menu frame, the process's
CPU time and page faults until then, with medians, spreads and the machine's
load. CPU time and faults depend far less than the wall clock on what else
the machine runs. The order turns round on every run, so that no build
always meets a warmer machine. Usage: compare_startup.py RUNS BIN_DIR..."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
RUNS = int(sys.argv[1])
BIN_DIRS = [os.path.abspath(folder) for folder in sys.argv[2:]]
os.environ.setdefault("MOVRA_BIN_DIR", BIN_DIRS[0])
os.environ.setdefault("MOVRA_ART_DIR", os.path.join(HERE, "..", "art", "data"))
os.environ.setdefault("MOVRA_SOURCE_DIR", os.path.join(HERE, ".."))
import harness  # noqa: E402
import virtual_display  # noqa: E402

# The same silent sound as the benchmark's: OpenAL's own output keeps real time.
PACED_SILENCE = {"ALSOFT_DRIVERS": "null"}


def probe_lines(path):
    with open(path) as probe:
        return [line.split() for line in probe.read().splitlines()]


def page_faults(process_id):
    """The faults a process has taken so far, minor and major."""
    with open("/proc/%d/stat" % process_id) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[7]) + int(fields[9])


def start_up(display, command, title):
    """Starts a program with the flip probe, waits for its first menu frame
    (its second flip: the first is start-up's black frame), closes it and
    returns the seconds to that frame, the CPU seconds until then and the
    page faults taken by the time it was seen."""
    out = tempfile.mktemp()
    env = dict(display.env(), LD_PRELOAD=os.path.join(BIN_DIRS[0], "flip_probe.so"), MOVRA_PROBE_OUT=out,
               ALSA_CONFIG_PATH=harness.SILENT_AUDIO, **PACED_SILENCE)
    # The player's own settings and records stay out of the measure and untouched.
    with tempfile.TemporaryDirectory() as config:
        env["XDG_CONFIG_HOME"] = config
        env["XDG_DATA_HOME"] = config
        process = subprocess.Popen(command, env=env, preexec_fn=virtual_display.die_with_parent,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while not (os.path.exists(out) and sum(line[0] == "flip" for line in probe_lines(out)) >= 2):
            if time.monotonic() > deadline or process.poll() is not None:
                process.kill()
                raise RuntimeError("%s never drew its first menu frame" % command[0])
            time.sleep(0.02)
        faults = page_faults(process.pid)
        window = subprocess.run(["xdotool", "search", "--name", title], env=display.env(),
                                capture_output=True, text=True).stdout.split()[0]
        subprocess.run([os.path.join(BIN_DIRS[0], "close_window"), window], env=display.env(), check=True)
        process.wait(timeout=30)
    lines = probe_lines(out)
    os.unlink(out)
    figures = {line[0]: int(line[1]) for line in lines if line[0] != "flip" and line[0] != "thread"}
    flips = [(int(line[1]), int(line[2])) for line in lines if line[0] == "flip"]
    return (flips[1][0] - figures["start"]) / 1e9, flips[1][1] / 1e9, faults


def spread(values, form="%.3f"):
    quartiles = statistics.quantiles(values, n=4)
    return ("median %s, quartiles %s to %s, range %s to %s" % ((form,) * 5)) % (
        statistics.median(values), quartiles[0], quartiles[2], min(values), max(values))


def main():
    programs = [(folder, [os.path.join(folder, "movra")], "^Movra$") for folder in BIN_DIRS]
    programs.append(("floor", [os.path.join(BIN_DIRS[0], "movra_baseline"), os.path.join(BIN_DIRS[0], "data.dat"),
                               "startup"], "^Movra baseline$"))
    results = {name: [] for name, _, _ in programs}
    loads = []
    display = harness.VirtualDisplay()
    try:
        for run in range(RUNS):
            order = programs if run % 2 == 0 else programs[::-1]
            with open("/proc/loadavg") as loadavg:
                loads.append(float(loadavg.read().split()[0]))
            for name, command, title in order:
                results[name].append(start_up(display, command, title))
            print("run %d, load %.2f: %s" % (run + 1, loads[-1], ", ".join(
                "%s %.3f s (CPU %.3f s, %d faults)" % ((name,) + results[name][-1]) for name, _, _ in programs)),
                flush=True)
    finally:
        display.stop()
    print("\nload average (1 min) at the start of each run: %s" % spread(loads, "%.2f"))
    for name, _, _ in programs:
        print("%s, start to first menu frame, s: %s" % (name, spread([first for first, _, _ in results[name]])))
        print("%s, CPU until then, s: %s" % (name, spread([cpu for _, cpu, _ in results[name]])))
        print("%s, page faults until then: %s" % (name, spread([faults for _, _, faults in results[name]], "%.0f")))
    pairs = [(name, programs[0][0]) for name, _, _ in programs[1:-1]]
    pairs += [(name, "floor") for name, _, _ in programs[:-1]]
    for name, base in pairs:
        for figure, index in (("start to first menu frame", 0), ("CPU until then", 1)):
            ratios = [own[index] / other[index] for own, other in zip(results[name], results[base])]
            print("%s / %s, %s, run by run: %s; above 1 in %d of %d runs"
                  % (name, base, figure, spread(ratios), sum(ratio > 1 for ratio in ratios), len(ratios)))


if __name__ == "__main__":
    main()
