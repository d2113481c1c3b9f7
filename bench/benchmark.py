"""Runs the game, the game drawing every tick as it once did, and the programs
they are measured against several times in a virtual display, each with the
flip probe preloaded, and prints the medians side by side.

One process of the game, and one of the game drawing every tick, go through
the menu, a how-to-play page, the about page, a standing game, the crane
moving and the verdict, left alone on each for the idle figures, and time how
fast a key and the pointer show on the screen. The idle figures are set
against the idle floor: a program that keeps the game's window, timers and
music and does nothing else. The start-up, exit and memory figures, and the
cost of a menu frame drawn every tick, are set against the start-up floor: a
plain program that takes the game's start-up steps in the same order and
draws the same menu. The programs take turns going first. The fullscreen
figures come from a 1920x1080 desktop whose window manager makes every one of
them really fullscreen."""
import bisect
import contextlib
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

import Xlib.X
import Xlib.XK
from Xlib.ext import xtest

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
EVERY_TICK = os.path.join(BIN_DIR, "movra_every_tick")
WINDOW = 8.0  # seconds each CPU figure and rate is taken over
START_SETTLE = 1.0  # seconds a program is left once its window is there, before it is measured
SETTLE = 0.5  # seconds a screen is left once it shows, before it is measured
LATENCY_TRIES = 50  # of each input, over all runs together
GAME_SECONDS = 60  # the game clock
CLOCK_LEFT = 20  # seconds a game must have left for a try, the crane and the verdict
# The silent ALSA device of the tests hands back buffers at once, so the sound
# library's mixer would spin on it and count against the game. OpenAL's own
# silent output keeps real time, as a sound card does.
PACED_SILENCE = {"ALSOFT_DRIVERS": "null"}

# The groups of a program's threads, by the library call that started them.
THREAD_GROUPS = {
    "al_start_timer": "timers",
    "al_install_audio": "sound",
    "al_reserve_samples": "sound",
    "al_play_sample": "sound",
    "al_install_system": "X and renderer",
    "al_create_display": "X and renderer",
}
GROUPS = ["main", "timers", "sound", "X and renderer", "other"]


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


class Probe:
    """What the flip probe has written so far: the flips as (moment, CPU time,
    fingerprint), the threads by what started them, and once the program has
    ended its single figures by name. It writes as the program runs, so a
    running program can be followed."""

    def __init__(self, path):
        self.path = path
        self.file = None
        self.rest = ""
        self.flips = []
        self.threads = {}
        self.figures = {}

    def read(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return self
            self.file = open(self.path)
        *lines, self.rest = (self.rest + self.file.read()).split("\n")
        for line in lines:
            kind, *values = line.split()
            if kind == "flip":
                self.flips.append((int(values[0]), int(values[1]), values[2]))
            elif kind == "thread":
                self.threads[int(values[0])] = values[1]
            else:
                self.figures[kind] = int(values[0])
        return self

    def finish(self):
        self.read()
        if self.file is not None:
            self.file.close()
        os.unlink(self.path)
        return self

    def shown_before(self, moment):
        """The fingerprint of the last frame flipped before a moment."""
        return self.flips[bisect.bisect_left(self.flips, moment, key=lambda flip: flip[0]) - 1][2]

    def first_flip_after(self, moment, wanted, timeout):
        """The time of the first flip after a moment whose fingerprint is
        wanted, or None once the timeout has passed."""
        deadline = monotonic_ns() + timeout * 1e9
        self.read()
        index = bisect.bisect_right(self.flips, moment, key=lambda flip: flip[0])
        while True:
            for flip in self.flips[index:]:
                if wanted(flip[2]):
                    return flip[0]
            index = len(self.flips)
            if monotonic_ns() > deadline:
                return None
            time.sleep(0.002)
            self.read()

    def first_change_after(self, moment, timeout=5.0):
        """The time of the first flip after a moment that shows another frame
        than the last one before it, or None."""
        shown = self.read().shown_before(moment)
        return self.first_flip_after(moment, lambda fingerprint: fingerprint != shown, timeout)

    def wait_for_frame(self, frame, since, timeout):
        """The time of the first flip after a moment that shows a given
        frame, or None."""
        return self.first_flip_after(since, lambda fingerprint: fingerprint == frame, timeout)

    def wait_until_still(self, since, quiet, timeout=10.0):
        """Waits until no flip since a moment has changed the frame for a
        while, and returns the fingerprint of the frame on show."""
        deadline = monotonic_ns() + timeout * 1e9
        while monotonic_ns() < deadline:
            self.read()
            changed = since
            for index in range(len(self.flips) - 1, 0, -1):
                if self.flips[index][0] <= since:
                    break
                if self.flips[index][2] != self.flips[index - 1][2]:
                    changed = self.flips[index][0]
                    break
            if monotonic_ns() - changed >= quiet * 1e9:
                return self.flips[-1][2]
            time.sleep(0.01)
        raise RuntimeError("the picture never came to rest")


# Start-up's steps, each between two of the probe's marks.
STEPS = [
    ("library, archive, keyboard, mouse, timers", "start", "mark_window"),
    ("window", "mark_window", "mark_window_open"),
    ("font", "mark_window_open", "mark_audio"),
    ("audio device", "mark_audio", "mark_samples"),
    ("six samples", "mark_samples", "mark_pictures"),
    ("image codecs and the pictures", "mark_pictures", "mark_queue"),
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


def moving_rates(flips, presses, end):
    """Redraws per second and CPU milliseconds per redraw while the picture
    moves: over the pairs of flips that follow one key press, before the next,
    and each show a frame other than the one before it. The game does not
    draw while the crane waits for the next key, so that time is left out for
    every program alike."""
    redraws, nanoseconds, cpu = 0, 0, 0
    bounds = presses + [end]
    for begin, until in zip(bounds, bounds[1:]):
        first = bisect.bisect_right(flips, begin, key=lambda flip: flip[0])
        last = bisect.bisect_right(flips, until, key=lambda flip: flip[0])
        for index in range(max(first + 1, 2), last):
            before, previous, flip = flips[index - 2], flips[index - 1], flips[index]
            if flip[2] != previous[2] and previous[2] != before[2]:
                redraws += 1
                nanoseconds += flip[0] - previous[0]
                cpu += flip[1] - previous[1]
    if redraws == 0:
        return 0.0, float("nan")
    return redraws / (nanoseconds / 1e9), cpu / 1e6 / redraws


def thread_times(process_id):
    """Nanoseconds each thread of a process has spent on a CPU so far."""
    times = {}
    for task in os.listdir("/proc/%d/task" % process_id):
        # A thread may end between the listing and the read.
        with contextlib.suppress(OSError):
            with open("/proc/%d/task/%s/schedstat" % (process_id, task)) as schedstat:
                times[int(task)] = int(schedstat.read().split()[0])
    return times


def idle_figures(process_id, probe):
    """A program left alone for a window: its CPU as a percentage of one core,
    in all and by group of threads, its flips per second, and its redraws per
    second and CPU per redraw."""
    before = thread_times(process_id)
    begin = monotonic_ns()
    time.sleep(WINDOW)
    end = monotonic_ns()
    after = thread_times(process_id)
    gone = set(before) - set(after)
    if gone:
        sys.stderr.write("threads %s ended inside a window; their CPU there is not counted\n"
                         % ", ".join(map(str, sorted(gone))))
    probe.read()
    seconds = (end - begin) / 1e9
    share = dict.fromkeys(GROUPS, 0.0)
    for thread, spent in after.items():
        group = "main" if thread == process_id else THREAD_GROUPS.get(probe.threads.get(thread), "other")
        share[group] += (spent - before.get(thread, 0)) / 1e9 / seconds * 100
    flips = sum(1 for flip in probe.flips if begin <= flip[0] <= end)
    return {"cpu": sum(share.values()), "threads": share, "flips": flips / seconds,
            "rates": rates(probe.flips, begin, end)}


class XInput:
    """Input sent straight through the XTEST extension, each returning the
    moment just before it was sent, in the probe's clock."""

    def __init__(self, display, window):
        self.connection = display.connect()
        origin = display.x_window(int(window, 0)).translate_coords(self.connection.screen().root, 0, 0)
        self.left, self.top = -origin.x, -origin.y

    def move(self, x, y):
        """Moves the pointer to a place of the window."""
        moment = monotonic_ns()
        xtest.fake_input(self.connection, Xlib.X.MotionNotify, x=self.left + x, y=self.top + y)
        self.connection.sync()
        return moment

    def key(self, name):
        """Presses and releases a key; it reaches the window under the pointer."""
        code = self.connection.keysym_to_keycode(Xlib.XK.string_to_keysym(name))
        moment = monotonic_ns()
        xtest.fake_input(self.connection, Xlib.X.KeyPress, code)
        xtest.fake_input(self.connection, Xlib.X.KeyRelease, code)
        self.connection.sync()
        return moment


# Where the pointer rests between tries: over nothing that lights up.
POINTER_REST = (5, 590)


def pointer_latencies(send, probe, tries):
    """Milliseconds from the pointer moving onto the Start button to the
    flip that shows it lit, the pointer moved off between tries."""
    probe.wait_until_still(send.move(*POINTER_REST), quiet=0.2)
    latencies = []
    for _ in range(tries):
        moment = send.move(*harness.centre("startF"))
        shown = probe.first_change_after(moment)
        if shown is None:
            raise RuntimeError("the Start button did not light up under the pointer")
        latencies.append((shown - moment) / 1e6)
        moment = send.move(*POINTER_REST)
        if probe.first_change_after(moment) is None:
            raise RuntimeError("the Start button stayed lit after the pointer left")
        probe.wait_until_still(moment, quiet=0.1)
    return latencies


def start_game(game):
    """Starts a game from the menu, waits until its start sequence is over,
    and returns about when its clock began to run."""
    game.click_on("startF")
    if not game.wait_to_show("impossibleF", timeout=30):
        raise RuntimeError("the play screen never showed")
    time.sleep(SETTLE)  # past the start sequence's flash: the game stands
    return time.monotonic()


def key_latencies(game, send, probe, tries, started):
    """Milliseconds from Down on the play screen to the flip that shows the
    crane lowering, the crane raised again with Up between tries, in the game
    started at the given moment. A game whose clock runs low is left for a
    new one, so that the crane and the verdict still find one running
    afterwards. A crane still moving ignores a key, so each move is seen to
    end first: by the frame it ended on the last time, once there was one."""

    def move_ends(moment, ends_on):
        """Waits from a key's moment until the move it started has ended;
        returns the frame it ended on."""
        if ends_on is not None and probe.wait_for_frame(ends_on, moment, timeout=3.0) is not None:
            # The crane comes to rest on the drawing tick after its last step.
            time.sleep(0.05)
            return ends_on
        probe.first_change_after(moment, timeout=2.0)
        return probe.wait_until_still(moment, quiet=0.3)

    def raise_first():
        probe.wait_until_still(monotonic_ns(), quiet=0.3)
        # A new game's crane stands a little below where Up raises it.
        return move_ends(send.key("Up"), None), None

    latencies, ignored = [], 0
    raised, lowered = raise_first()
    shows = raised
    while len(latencies) < tries:
        if time.monotonic() - started > GAME_SECONDS - CLOCK_LEFT:
            game.key("Escape")
            if not game.wait_to_show("startF"):
                raise RuntimeError("Escape did not lead to the menu")
            started = start_game(game)
            raised, lowered = raise_first()
            shows = raised
        # A crane that looked at rest but was only held up ignored the last
        # key; it is raised again.
        for attempt in range(4):
            if shows == raised:
                break
            if attempt == 3:
                raise RuntimeError("Up did not raise the crane")
            shows = move_ends(send.key("Up"), raised)
        moment = send.key("Down")
        shown = probe.first_change_after(moment, timeout=2.0)
        if shown is None:
            ignored += 1
            if ignored > tries:
                raise RuntimeError("Down did not lower the crane")
            shows = probe.wait_until_still(monotonic_ns(), quiet=0.3)
            continue
        latencies.append((shown - moment) / 1e6)
        lowered = move_ends(shown, lowered)
        shows = move_ends(send.key("Up"), raised)
    return latencies


def crane_rates(send, probe):
    """Redraws per second and CPU per redraw while the crane crosses between
    the track and the siding again and again."""
    presses = []
    begin = monotonic_ns()
    while monotonic_ns() - begin < WINDOW * 1e9:
        for key in ("Left", "Right"):
            presses.append(send.key(key))
            time.sleep(0.47)  # a crossing takes 53 frames at 120 a second
    end = monotonic_ns()
    probe.read()
    return moving_rates(probe.flips, presses, end)


def measure_session(display, binary, tries):
    """One process of the game, or of the game drawing every tick, through
    every screen in turn."""
    out = tempfile.mktemp()
    game = harness.Game(display, binary=binary, env=dict(PACED_SILENCE, LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out))
    game.wait_for_window()
    probe = Probe(out)
    send = XInput(display, game.window)
    process_id = game.process.pid
    figures = {}
    time.sleep(START_SETTLE)
    figures["menu"] = idle_figures(process_id, probe)
    figures["pointer"] = pointer_latencies(send, probe, tries)

    game.click_on("howToPlayF")
    if not game.wait_until(lambda shot: harness.shown_page(shot) == 0):
        raise RuntimeError("the first how-to-play page never showed")
    time.sleep(SETTLE)
    figures["how_to_play"] = idle_figures(process_id, probe)
    game.key("Escape")
    if not game.wait_to_show("startF"):
        raise RuntimeError("Escape did not lead to the menu")

    game.click_on("aboutF")
    if not game.wait_to_show("aboutInfo"):
        raise RuntimeError("the about page never showed")
    time.sleep(SETTLE)
    figures["about"] = idle_figures(process_id, probe)
    game.click_on("zback")
    if not game.wait_to_show("startF"):
        raise RuntimeError("the back button did not lead to the menu")

    started = start_game(game)
    figures["play"] = idle_figures(process_id, probe)
    figures["key"] = key_latencies(game, send, probe, tries, started)
    figures["crane"] = crane_rates(send, probe)
    game.click_on("impossibleN")
    if not game.wait_until(lambda shot: game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot)):
        raise RuntimeError("no verdict showed")
    time.sleep(SETTLE)
    figures["verdict"] = idle_figures(process_id, probe)
    close_asked = monotonic_ns()
    game.close()
    probe.finish()
    figures.update(start_and_exit(probe.figures, probe.flips, close_asked))
    return figures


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


def measure_fullscreen_game(display, binary, who):
    """The idle menu of a game started with --fullscreen on the desktop."""
    out = tempfile.mktemp()
    game = desktop.ScaledGame(display, binary=binary, args=["--fullscreen"],
                              env=dict(PACED_SILENCE, LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out))
    game.wait_for_window()
    probe = Probe(out)
    time.sleep(START_SETTLE)
    require_fullscreen(display, game.window, who)
    figures = idle_figures(game.process.pid, probe)
    require_fullscreen(display, game.window, who)
    game.close()
    probe.finish()
    return figures


def baseline_window(display, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^Movra baseline$"], env=display.env(),
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError("the baseline's window never appeared")


def start_baseline(display, args, sound):
    """Starts the baseline program with the probe; returns it, its probe and its window."""
    out = tempfile.mktemp()
    env = dict(display.env(), LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out)
    if sound:
        # The same sound settings as the game's.
        env.update(PACED_SILENCE, ALSA_CONFIG_PATH=harness.SILENT_AUDIO)
    process = subprocess.Popen([os.path.join(BIN_DIR, "movra_baseline"), os.path.join(BIN_DIR, "data.dat")] + args,
                               env=env, preexec_fn=virtual_display.die_with_parent)
    return process, Probe(out), baseline_window(display)


def close_baseline(display, process, probe, window):
    subprocess.run([os.path.join(BIN_DIR, "close_window"), window], env=display.env(), check=True)
    process.wait(timeout=30)
    return probe.finish()


def measure_floor(display, mode="startup"):
    """The start-up floor's start-up, its menu's redraws, its exit and its
    memory; with "startup-direct", its start-up alone."""
    process, probe, window = start_baseline(display, [mode], sound=True)
    time.sleep(START_SETTLE)
    begin = monotonic_ns()
    if mode == "startup":
        time.sleep(WINDOW)
    end = monotonic_ns()
    close_asked = monotonic_ns()
    close_baseline(display, process, probe, window)
    return dict(start_and_exit(probe.figures, probe.flips, close_asked), menu=rates(probe.flips, begin, end))


def measure_idle_floor(display, fullscreen=False):
    process, probe, window = start_baseline(display, ["idle"] + (["fullscreen"] if fullscreen else []), sound=True)
    time.sleep(START_SETTLE)
    if fullscreen:
        require_fullscreen(display, window, "the idle floor")
    figures = idle_figures(process.pid, probe)
    if fullscreen:
        require_fullscreen(display, window, "the idle floor")
    close_baseline(display, process, probe, window)
    return figures


def measure_baseline(display, pictures, fullscreen=False):
    process, probe, window = start_baseline(display, [str(pictures)] + (["fullscreen"] if fullscreen else []),
                                            sound=False)
    time.sleep(START_SETTLE)
    if fullscreen:
        require_fullscreen(display, window, "the baseline")
    begin = monotonic_ns()
    time.sleep(WINDOW)
    end = monotonic_ns()
    if fullscreen:
        require_fullscreen(display, window, "the baseline")
    close_baseline(display, process, probe, window)
    return rates(probe.flips, begin, end)


def baseline_seconds(display, mode):
    """How long the baseline takes to decode every asset, or to open the window."""
    output = subprocess.run([os.path.join(BIN_DIR, "movra_baseline"), os.path.join(BIN_DIR, "data.dat"), mode],
                            env=dict(display.env(), **PACED_SILENCE),
                            capture_output=True, text=True, check=True).stdout
    return float(output.split()[1])


def in_turn(run, measures):
    """Runs the measures in order on even runs and in reverse on odd ones,
    so that none always meets a warmer machine; returns their results in the
    order given."""
    order = list(range(len(measures)))
    if run % 2:
        order.reverse()
    results = [None] * len(measures)
    for index in order:
        results[index] = measures[index]()
    return results


IDLE_SCREENS = [
    ("menu", "menu", "at most 1"),
    ("how_to_play", "a how-to-play page", "at most 1"),
    ("about", "about page", "at most 1"),
    ("play", "play screen, clock running, nothing moving", "at most 2"),
    ("verdict", "verdict standing, train sound repeating", "at most 1"),
    ("full", "menu, fullscreen 1920x1080", "at most 1"),
]


def main():
    runs = []
    tries = math.ceil(LATENCY_TRIES / RUNS)
    with contextlib.ExitStack() as displays:
        display = harness.VirtualDisplay()
        displays.callback(display.stop)
        screen = desktop.DesktopDisplay()
        displays.callback(screen.stop)
        for run in range(RUNS):
            game, reference, floor, idle_floor = in_turn(run, [
                lambda: measure_session(display, harness.GAME, tries),
                lambda: measure_session(display, EVERY_TICK, tries),
                lambda: measure_floor(display),
                lambda: measure_idle_floor(display),
            ])
            direct = measure_floor(display, "startup-direct")
            play_base = measure_baseline(display, 2)
            decode = baseline_seconds(display, "decode")
            window = baseline_seconds(display, "window")
            # The menu draws one full-window picture, as the windowed menu's baseline does.
            full, full_reference, full_base, full_floor = in_turn(run, [
                lambda: measure_fullscreen_game(screen, harness.GAME, "the game"),
                lambda: measure_fullscreen_game(screen, EVERY_TICK, "the game drawing every tick"),
                lambda: measure_baseline(screen, 1, fullscreen=True),
                lambda: measure_idle_floor(screen, fullscreen=True),
            ])
            game["full"], reference["full"] = full, full_reference
            idle = {key: (game[key], reference[key], full_floor if key == "full" else idle_floor)
                    for key, _, _ in IDLE_SCREENS}
            runs.append({
                "idle": idle,
                "pointer": (game["pointer"], reference["pointer"]),
                "key": (game["key"], reference["key"]),
                "crane_rate_reference": (game["crane"][0], reference["crane"][0]),
                "crane_cpu_reference": (game["crane"][1], reference["crane"][1]),
                "crane_rate": (game["crane"][0], play_base[0]),
                "crane_cpu": (game["crane"][1], play_base[1]),
                "menu_rate": (reference["menu"]["rates"][0], floor["menu"][0]),
                "menu_cpu": (reference["menu"]["rates"][1], floor["menu"][1]),
                "full_rate": (full_reference["rates"][0], full_base[0]),
                "full_cpu": (full_reference["rates"][1], full_base[1]),
                "first_frame": (game["first_frame"], floor["first_frame"]),
                "exit": (game["exit"], floor["exit"]),
                "peak_running": (game["peak_running_mb"], floor["peak_running_mb"]),
                "peak": (game["peak_mb"], floor["peak_mb"]),
                "steps": {name: (game["steps"][name], floor["steps"][name]) for name, _, _ in STEPS},
                "direct": direct["first_frame"],
                "decode": decode,
                "window": window,
            })

    def idle_median(key, side, figure, group=None):
        return statistics.median(run["idle"][key][side][figure] if group is None
                                 else run["idle"][key][side][figure][group] for run in runs)

    print("| idle, CPU as % of one core | game | game's main thread | game's other threads "
          "| the game drawing every tick | idle floor | target |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for key, label, target in IDLE_SCREENS:
        main_thread = idle_median(key, 0, "threads", "main")
        others = statistics.median(run["idle"][key][0]["cpu"] - run["idle"][key][0]["threads"]["main"]
                                   for run in runs)
        print("| %s | %.2f | %.2f | %.2f | %.1f | %.2f | %s |"
              % (label, idle_median(key, 0, "cpu"), main_thread, others, idle_median(key, 1, "cpu"),
                 idle_median(key, 2, "cpu"), target))

    print("\n| idle, CPU as % of one core, by thread | " + " | ".join(GROUPS) + " |")
    print("|---|" + "---:|" * len(GROUPS))
    for key, label, _ in IDLE_SCREENS:
        print("| game, %s | %s |" % (label, " | ".join("%.2f" % idle_median(key, 0, "threads", group)
                                                       for group in GROUPS)))
    for key, label in (("menu", "idle floor"), ("full", "idle floor, fullscreen 1920x1080")):
        print("| %s | %s |" % (label, " | ".join("%.2f" % idle_median(key, 2, "threads", group)
                                                 for group in GROUPS)))

    print("\n| flips per second, idle | game | the game drawing every tick | target |")
    print("|---|---:|---:|---|")
    for key, label, target in (("menu", "menu", "0"), ("play", "play screen standing, clock running", "1")):
        print("| %s | %.2f | %.1f | %s |"
              % (label, idle_median(key, 0, "flips"), idle_median(key, 1, "flips"), target))

    print("\n| input to frame, ms | game, median | game, worst | the game drawing every tick, median "
          "| the game drawing every tick, worst | target |")
    print("|---|---:|---:|---:|---:|---|")
    for key, label in (("key", "Down on the play screen, the crane starts to lower"),
                       ("pointer", "pointer onto Start on the menu, the button lights up")):
        game_tries = [value for run in runs for value in run[key][0]]
        reference_tries = [value for run in runs for value in run[key][1]]
        print("| %s | %.1f | %.1f | %.1f | %.1f | median and worst not above the game drawing every tick |"
              % (label, statistics.median(game_tries), max(game_tries), statistics.median(reference_tries),
                 max(reference_tries)))

    def median(key, side):
        return statistics.median(run[key][side] for run in runs)

    def ratio(key):
        return statistics.median(run[key][0] / run[key][1] for run in runs)

    rows = [
        ("redraws per second, crane moving", "crane_rate_reference", "{:.1f}", "the game drawing every tick",
         "as the game drawing every tick"),
        ("CPU ms per redraw, crane moving", "crane_cpu_reference", "{:.3f}", "the game drawing every tick",
         "as the game drawing every tick"),
        ("redraws per second, crane moving", "crane_rate", "{:.1f}", "two full-window pictures",
         "at least 118.8 and as the baseline"),
        ("CPU ms per redraw, crane moving", "crane_cpu", "{:.3f}", "two full-window pictures",
         "ratio at most 1.15"),
        ("redraws per second, menu, the game drawing every tick", "menu_rate", "{:.1f}", "the floor's menu",
         "at least 118.8 and as the floor"),
        ("CPU ms per redraw, menu, the game drawing every tick", "menu_cpu", "{:.3f}", "the floor's menu",
         "ratio at most 1.15"),
        ("redraws per second, menu, fullscreen 1920x1080, the game drawing every tick", "full_rate", "{:.1f}",
         "one picture, fullscreen", "as the baseline"),
        ("CPU ms per redraw, menu, fullscreen 1920x1080, the game drawing every tick", "full_cpu", "{:.3f}",
         "one picture, fullscreen", "ratio at most 1.15"),
        ("start to first menu frame, s", "first_frame", "{:.3f}", "the floor", "ratio at most 0.85"),
        ("close request to exit, s", "exit", "{:.3f}", "the floor", "as the floor"),
        ("peak resident memory until the window closes, MB", "peak_running", "{:.1f}", "the floor",
         "at most the floor + a few MB"),
        ("peak resident memory at exit, MB", "peak", "{:.1f}", "the floor", "at most the floor + a few MB"),
    ]
    print("\n| figure | game | baseline | game / baseline | baseline is | target |")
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
    print("CPU figures over %.0f s windows; input to frame over %d tries of each input; medians of %d runs; %s"
          % (WINDOW, tries * RUNS, RUNS, time.strftime("%Y-%m-%d")))


if __name__ == "__main__":
    main()
