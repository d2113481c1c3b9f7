"""Runs the game and its baselines several times in a virtual display, each
with the flip probe preloaded, and prints the medians side by side. The
start-up, menu, exit and memory figures are set against the floor: a plain
program that takes the game's start-up steps in the same order and draws the
same menu. Game and floor take turns going first. The fullscreen figures come
from a 1920x1080 desktop whose window manager makes both really fullscreen."""
import contextlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
BIN_DIR = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2])
os.environ.setdefault("MOVRA_BIN_DIR", BIN_DIR)
os.environ.setdefault("MOVRA_ART_DIR", os.path.join(HERE, "..", "art", "data"))
os.environ.setdefault("MOVRA_SOURCE_DIR", os.path.join(HERE, ".."))
import desktop  # noqa: E402
import harness  # noqa: E402
import virtual_display  # noqa: E402

PROBE = os.path.join(BIN_DIR, "flip_probe.so")
WINDOW = 5.0  # seconds each rate is measured over
# The silent ALSA device of the tests hands back buffers at once, so the sound
# library's mixer would spin on it and count against the game. OpenAL's own
# silent output keeps real time, as a sound card does.
PACED_SILENCE = {"ALSOFT_DRIVERS": "null"}


def read_probe(path):
    """The probe's single figures by name, and its flips."""
    figures, flips = {}, []
    with open(path) as data:
        for line in data:
            kind, *values = line.split()
            if kind == "flip":
                flips.append((int(values[0]), int(values[1])))
            else:
                figures[kind] = int(values[0])
    os.unlink(path)
    return figures, flips


# Start-up's steps, each between two of the probe's marks.
STEPS = [
    ("library, archive, keyboard, mouse, timers", "start", "mark_window"),
    ("window", "mark_window", "mark_window_open"),
    ("font", "mark_window_open", "mark_audio"),
    ("audio device", "mark_audio", "mark_samples"),
    ("six samples", "mark_samples", "mark_pictures"),
    ("image codecs and 53 pictures", "mark_pictures", "mark_queue"),
    ("queue, icon, black frame, first menu frame", "mark_queue", "first_frame"),
]


def start_and_exit(figures, flips, close_asked):
    """The time to the first menu frame, each step of start-up, the time from
    the close request to the exit, and the peaks of memory."""
    # The first flip is start-up's black frame; the second is the first drawn menu.
    moments = dict(figures, first_frame=flips[1][0])
    return {
        "first_frame": (flips[1][0] - figures["start"]) / 1e9,
        "steps": {name: (moments[end] - moments[begin]) / 1e9 for name, begin, end in STEPS},
        "exit": (figures["exit"] - close_asked) / 1e9,
        "peak_mb": figures["peak_kb"] / 1024,
        "peak_running_mb": figures["peak_before_close_kb"] / 1024,
    }


def rates(flips, begin, end):
    """Redraws per second and CPU milliseconds per redraw between two moments."""
    inside = [f for f in flips if begin <= f[0] <= end]
    if len(inside) < 2:
        return 0.0, float("nan")
    seconds = (inside[-1][0] - inside[0][0]) / 1e9
    cpu = (inside[-1][1] - inside[0][1]) / 1e6
    return (len(inside) - 1) / seconds, cpu / (len(inside) - 1)


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def measure_game(display):
    out = tempfile.mktemp()
    game = harness.Game(display, env=dict(PACED_SILENCE, LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out))
    game.wait_for_window()
    time.sleep(1.0)
    menu_begin = monotonic_ns()
    time.sleep(WINDOW)
    menu_end = monotonic_ns()
    game.click_on("startF")
    game.wait_to_show("impossibleF", timeout=30)
    time.sleep(0.5)
    crane_begin = monotonic_ns()
    while monotonic_ns() - crane_begin < WINDOW * 1e9:
        for key in ("Left", "Right"):
            game.key(key, pause=0.0)
            time.sleep(0.47)  # a crossing takes 53 frames at 120 a second
    crane_end = monotonic_ns()
    close_asked = monotonic_ns()
    game.close()
    figures, flips = read_probe(out)
    return dict(start_and_exit(figures, flips, close_asked), menu=rates(flips, menu_begin, menu_end),
                crane=rates(flips, crane_begin, crane_end))


def require_fullscreen(display, window, who):
    """Fails unless the window's inside covers the whole desktop, so that a
    figure is never taken from a window the window manager left smaller."""
    x_window = display.x_window(int(window, 0))
    size = x_window.get_geometry()
    origin = x_window.translate_coords(display.connect().screen().root, 0, 0)
    inside = (-origin.x, -origin.y, size.width, size.height)
    if inside != (0, 0) + desktop.SCREEN:
        raise RuntimeError("%s did not run fullscreen at %dx%d: its window is %dx%d at (%d, %d)"
                           % ((who,) + desktop.SCREEN + inside[2:] + inside[:2]))


def measure_fullscreen_game(display):
    """The menu's redraws, started with --fullscreen on the desktop."""
    out = tempfile.mktemp()
    game = desktop.ScaledGame(display, args=["--fullscreen"],
                              env=dict(PACED_SILENCE, LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out))
    game.wait_for_window()
    time.sleep(1.0)
    require_fullscreen(display, game.window, "the game")
    begin = monotonic_ns()
    time.sleep(WINDOW)
    end = monotonic_ns()
    require_fullscreen(display, game.window, "the game")
    game.close()
    _, flips = read_probe(out)
    return rates(flips, begin, end)


def baseline_window(display, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^Movra baseline$"], env=display.env(),
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError("the baseline's window never appeared")


def measure_floor(display, mode="startup"):
    """The floor's start-up, its menu's redraws, its exit and its memory."""
    out = tempfile.mktemp()
    # The same sound settings as the game's.
    env = dict(display.env(), ALSA_CONFIG_PATH=harness.SILENT_AUDIO, LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out,
               **PACED_SILENCE)
    process = subprocess.Popen([os.path.join(BIN_DIR, "movra_baseline"), os.path.join(BIN_DIR, "data.dat"),
                                mode], env=env, preexec_fn=virtual_display.die_with_parent)
    window = baseline_window(display)
    time.sleep(1.0)
    begin = monotonic_ns()
    time.sleep(WINDOW)
    end = monotonic_ns()
    close_asked = monotonic_ns()
    subprocess.run([os.path.join(BIN_DIR, "close_window"), window], env=display.env(), check=True)
    process.wait(timeout=30)
    figures, flips = read_probe(out)
    return dict(start_and_exit(figures, flips, close_asked), menu=rates(flips, begin, end))


def measure_baseline(display, pictures, fullscreen=False):
    out = tempfile.mktemp()
    env = dict(display.env(), LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out)
    process = subprocess.Popen([os.path.join(BIN_DIR, "movra_baseline"), os.path.join(BIN_DIR, "data.dat"),
                                str(pictures)] + (["fullscreen"] if fullscreen else []), env=env,
                               preexec_fn=virtual_display.die_with_parent)
    time.sleep(1.5)
    window = baseline_window(display)
    if fullscreen:
        require_fullscreen(display, window, "the baseline")
    begin = monotonic_ns()
    time.sleep(WINDOW)
    end = monotonic_ns()
    if fullscreen:
        require_fullscreen(display, window, "the baseline")
    subprocess.run([os.path.join(BIN_DIR, "close_window"), window], env=display.env(), check=True)
    process.wait(timeout=30)
    figures, flips = read_probe(out)
    return rates(flips, begin, end), figures["peak_kb"] / 1024, figures["peak_before_close_kb"] / 1024


def baseline_seconds(display, mode):
    """How long the baseline takes to decode every asset, or to open the window."""
    output = subprocess.run([os.path.join(BIN_DIR, "movra_baseline"), os.path.join(BIN_DIR, "data.dat"), mode],
                            env=dict(display.env(), **PACED_SILENCE),
                            capture_output=True, text=True, check=True).stdout
    return float(output.split()[1])


def main():
    runs = []
    with contextlib.ExitStack() as displays:
        display = harness.VirtualDisplay()
        displays.callback(display.stop)
        screen = desktop.DesktopDisplay()
        displays.callback(screen.stop)
        for run in range(RUNS):
            # Game and floor take turns going first, so neither always meets a warmer machine.
            if run % 2 == 0:
                game = measure_game(display)
                floor = measure_floor(display)
            else:
                floor = measure_floor(display)
                game = measure_game(display)
            direct = measure_floor(display, "startup-direct")
            play_base, _, _ = measure_baseline(display, 2)
            decode = baseline_seconds(display, "decode")
            window = baseline_seconds(display, "window")
            # The menu draws one full-window picture, as the windowed menu's baseline does.
            full = measure_fullscreen_game(screen)
            full_base, _, _ = measure_baseline(screen, 1, fullscreen=True)
            runs.append({
                "menu_rate": (game["menu"][0], floor["menu"][0]),
                "crane_rate": (game["crane"][0], play_base[0]),
                "full_rate": (full[0], full_base[0]),
                "menu_cpu": (game["menu"][1], floor["menu"][1]),
                "crane_cpu": (game["crane"][1], play_base[1]),
                "full_cpu": (full[1], full_base[1]),
                "first_frame": (game["first_frame"], floor["first_frame"]),
                "exit": (game["exit"], floor["exit"]),
                "peak_running": (game["peak_running_mb"], floor["peak_running_mb"]),
                "peak": (game["peak_mb"], floor["peak_mb"]),
                "steps": {name: (game["steps"][name], floor["steps"][name]) for name, _, _ in STEPS},
                "direct": direct["first_frame"],
                "decode": decode,
                "window": window,
            })

    def median(key, side):
        return statistics.median(run[key][side] for run in runs)

    def ratio(key):
        return statistics.median(run[key][0] / run[key][1] for run in runs)

    rows = [
        ("redraws per second, menu", "menu_rate", "{:.1f}", "the floor's menu", "at least 118.8 and as the floor"),
        ("redraws per second, crane moving", "crane_rate", "{:.1f}", "two full-window pictures",
         "at least 118.8 and as the baseline"),
        ("redraws per second, menu, fullscreen 1920x1080", "full_rate", "{:.1f}", "one picture, fullscreen",
         "as the baseline"),
        ("CPU ms per redraw, menu", "menu_cpu", "{:.3f}", "the floor's menu", "ratio at most 1.15"),
        ("CPU ms per redraw, crane moving", "crane_cpu", "{:.3f}", "two full-window pictures",
         "ratio at most 1.15"),
        ("CPU ms per redraw, menu, fullscreen 1920x1080", "full_cpu", "{:.3f}", "one picture, fullscreen",
         "ratio at most 1.15"),
        ("start to first menu frame, s", "first_frame", "{:.3f}", "the floor", "ratio at most 0.85"),
        ("close request to exit, s", "exit", "{:.3f}", "the floor", "as the floor"),
        ("peak resident memory until the window closes, MB", "peak_running", "{:.1f}", "the floor",
         "at most the floor + a few MB"),
        ("peak resident memory at exit, MB", "peak", "{:.1f}", "the floor", "at most the floor + a few MB"),
    ]
    print("| figure | game | baseline | game / baseline | baseline is | target |")
    print("|---|---:|---:|---:|---|---|")
    for label, key, fmt, against, target in rows:
        print("| %s | %s | %s | %.2f | %s | %s |" % (label, fmt.format(median(key, 0)), fmt.format(median(key, 1)),
                                                     ratio(key), against, target))

    first_frame_ratios = sorted(run["first_frame"][0] / run["first_frame"][1] for run in runs)
    print("\nstart to first menu frame, game / floor, run by run: %s"
          % ", ".join("%.2f" % value for value in first_frame_ratios))

    print("\n| start-up step | game, s | floor, s |")
    print("|---|---:|---:|")
    for name, _, _ in STEPS:
        print("| %s | %.3f | %.3f |" % (name, statistics.median(run["steps"][name][0] for run in runs),
                                        statistics.median(run["steps"][name][1] for run in runs)))

    print("\nthe floor decoding its pictures straight into textures reaches its first menu frame in %.3f s"
          % statistics.median(run["direct"] for run in runs))
    print("alone, decoding every asset takes %.3f s and opening the window %.3f s"
          % (statistics.median(run["decode"] for run in runs), statistics.median(run["window"] for run in runs)))
    print("medians of %d runs; %s" % (RUNS, time.strftime("%Y-%m-%d")))


if __name__ == "__main__":
    main()
