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
them really fullscreen.

Then one process of the game for each way the flip can take, free as the
virtual display leaves it or waiting for the next refresh of a 144, 60 or
30 Hz screen as a driver that syncs the flip to the screen makes it, times
the crane's move from the track to the siding and the first wagon's
roll-out to the locomotive, and counts the frames drawn meanwhile. Given
--pace after the number of runs, only this part runs.

Last, on each way the sound can take, OpenAL's own silent output and a
PulseAudio server of the benchmark's own with a null sink, one process of the
game stands still on every screen that can stand still, for what it costs
then in CPU and in wakeups, thread by thread, set against a window alone and
a window with the music alone; and a crane key is timed to its sound effect.
Given --still after the number of runs, only this part runs.

With --levels after the number of runs, only the levels are measured: for
each level, one process of the game times a game's start, from the key that
presses Start to the first frame of the play screen standing with its clock
running; and the search for the fewest moves is timed over the longest
train's formable orders."""
import bisect
import contextlib
import itertools
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import numpy
import Xlib.X
import Xlib.XK
from Xlib.ext import xtest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
BIN_DIR = os.path.abspath(sys.argv[1])
RUNS = int(sys.argv[2])
PART = sys.argv[3] if len(sys.argv) > 3 else None  # --still, --pace or --levels: that part alone
os.environ.setdefault("MOVRA_BIN_DIR", BIN_DIR)
os.environ.setdefault("MOVRA_ART_DIR", os.path.join(HERE, "..", "art", "data"))
os.environ.setdefault("MOVRA_SOURCE_DIR", os.path.join(HERE, ".."))
import desktop  # noqa: E402
from flip_log import FlipLog, monotonic_ns, timed_move  # noqa: E402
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
# silent output keeps real time, as a sound card does. The sound library
# tries a PulseAudio server first; pointed at one that cannot be there, it
# never reaches the user's, and falls back to OpenAL.
PACED_SILENCE = {"ALSOFT_DRIVERS": "null", "PULSE_SERVER": "unix:/dev/null"}
# The sound settings of every program that plays on OpenAL's silent output.
OPENAL_SILENCE = dict(PACED_SILENCE, ALSA_CONFIG_PATH=harness.SILENT_AUDIO)
# Through the sound server the libraries choose their own drivers, as on a
# desktop; every program on OpenAL's silent output asks for it itself.
os.environ.pop("ALSOFT_DRIVERS", None)

# The groups of a program's threads, by the library call that started them.
THREAD_GROUPS = {
    "al_start_timer": "timers",
    "al_install_audio": "sound",
    "al_reserve_samples": "sound",
    "al_play_sample": "sound",
    "al_attach_mixer_to_voice": "sound",
    "al_install_system": "X and renderer",
    "al_create_display": "X and renderer",
}
GROUPS = ["main", "timers", "sound", "X and renderer", "other"]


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


def thread_group(process_id, probe, thread):
    """The group of a thread, by the library call that started it."""
    return "main" if thread == process_id else THREAD_GROUPS.get(probe.threads.get(thread), "other")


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
        share[thread_group(process_id, probe, thread)] += (spent - before.get(thread, 0)) / 1e9 / seconds * 100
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


def start_measured(display, binary, sound, refresh=None):
    """A process of the game with the probe, its flips waiting for a screen
    of the given refresh rate or for nothing, its window there and left
    alone for a moment; the game, its probe and its input."""
    out = tempfile.mktemp()
    env = dict(sound, LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out)
    if refresh:
        env["MOVRA_FLIP_HZ"] = str(refresh)
    game = harness.Game(display, binary=binary, env=env)
    game.wait_for_window()
    time.sleep(START_SETTLE)
    return game, FlipLog(out), XInput(display, game.window)


def visit_pages(game, measure):
    """The first how-to-play page and the about page, each measured once it
    has shown for a while, and the menu again after each."""
    figures = {}
    game.click_on("howToPlayF")
    if not game.wait_until(lambda shot: harness.shown_page(shot) == 0):
        raise RuntimeError("the first how-to-play page never showed")
    time.sleep(SETTLE)
    figures["how_to_play"] = measure()
    game.key("Escape")
    if not game.wait_to_show("startF"):
        raise RuntimeError("Escape did not lead to the menu")

    game.click_on("aboutF")
    if not game.wait_to_show("aboutInfo"):
        raise RuntimeError("the about page never showed")
    time.sleep(SETTLE)
    figures["about"] = measure()
    game.click_on("zback")
    if not game.wait_to_show("startF"):
        raise RuntimeError("the back button did not lead to the menu")
    return figures


def measure_session(display, binary, tries):
    """One process of the game, or of the game drawing every tick, through
    every screen in turn."""
    game, probe, send = start_measured(display, binary, PACED_SILENCE)
    process_id = game.process.pid
    figures = {}
    figures["menu"] = idle_figures(process_id, probe)
    figures["pointer"] = pointer_latencies(send, probe, tries)

    figures.update(visit_pages(game, lambda: idle_figures(process_id, probe)))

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
    probe = FlipLog(out)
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
    """Starts the baseline program with the probe and the given sound
    settings, if any; returns it, its probe and its window."""
    out = tempfile.mktemp()
    env = dict(display.env(), LD_PRELOAD=PROBE, MOVRA_PROBE_OUT=out)
    if sound:
        env.update(sound)
    process = subprocess.Popen([os.path.join(BIN_DIR, "movra_baseline"), os.path.join(BIN_DIR, "data.dat")] + args,
                               env=env, preexec_fn=virtual_display.die_with_parent)
    return process, FlipLog(out), baseline_window(display)


def close_baseline(display, process, probe, window):
    subprocess.run([os.path.join(BIN_DIR, "close_window"), window], env=display.env(), check=True)
    process.wait(timeout=30)
    return probe.finish()


def measure_floor(display, mode="startup"):
    """The start-up floor's start-up, its menu's redraws, its exit and its
    memory; with "startup-direct", its start-up alone."""
    process, probe, window = start_baseline(display, [mode], sound=OPENAL_SILENCE)
    time.sleep(START_SETTLE)
    begin = monotonic_ns()
    if mode == "startup":
        time.sleep(WINDOW)
    end = monotonic_ns()
    close_asked = monotonic_ns()
    close_baseline(display, process, probe, window)
    return dict(start_and_exit(probe.figures, probe.flips, close_asked), menu=rates(probe.flips, begin, end))


def measure_idle_floor(display, fullscreen=False):
    process, probe, window = start_baseline(display, ["idle"] + (["fullscreen"] if fullscreen else []),
                                            sound=OPENAL_SILENCE)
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
                                            sound=None)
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


STILL_WINDOW = 5.0  # seconds each still screen's CPU and wakeups are taken over
EFFECT_GAP = 1.6  # seconds between crane keys: an effect lasts 0.9 s, and none plays while another sounds
# The paused card's panel, which no other screen shows.
PAUSED_PANEL = (330, 112, 870, 500)
SINK = "movra_bench"
MONITOR_RATE = 44100  # the null sink's and the game's voice's, so the server resamples nothing
MONITOR_FRAGMENT_MS = 2  # the recorder's fragment: how long the monitor may hold samples back
FIT_SECONDS = 0.5  # of the monitor before a key, matched against the music
FOLLOWED = 8  # the most a sample of the monitor may stray from the music it was matched to
ONSET = 24  # a stray past this is an effect: its first samples climb past it within a millisecond
# The music the game plays in a game, from the archive's catalogue.
GAME_MUSIC = "soundPathPlaying"
# The name under which Allegro's own PulseAudio driver gives its stream to the server.
ALLEGRO_STREAM = "Allegro Voice"


class SoundServer:
    """A PulseAudio server of the benchmark's own with one null sink. Its
    runtime, state and configuration live in a temporary folder, it listens
    on a socket there, and its clients find it only through the settings it
    hands out, which never start a server of their own; nothing of the
    user's or the system's sound set-up is read or changed."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="movra-bench-pulse-")
        root = self.folder.name
        for name in ("runtime", "state", "config"):
            os.mkdir(os.path.join(root, name), 0o700)
        runtime = os.path.join(root, "runtime")
        socket = os.path.join(runtime, "native")
        cookie = os.path.join(root, "cookie")
        client_config = os.path.join(root, "client.conf")
        with open(client_config, "w") as config:
            config.write("autospawn = no\ndefault-server = unix:%s\ncookie-file = %s\n" % (socket, cookie))
        self.env = {"PULSE_SERVER": "unix:" + socket, "PULSE_CLIENTCONFIG": client_config, "PULSE_COOKIE": cookie,
                    "PULSE_RUNTIME_PATH": runtime}
        log = os.path.join(root, "server.log")
        server_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": root,
                      "XDG_CONFIG_HOME": os.path.join(root, "config"), "XDG_RUNTIME_DIR": runtime,
                      "PULSE_RUNTIME_PATH": runtime, "PULSE_STATE_PATH": os.path.join(root, "state")}
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--system=no", "--use-pid-file=no", "--exit-idle-time=-1",
             "--realtime=no", "--high-priority=no", "--log-target=file:" + log,
             "--load=module-native-protocol-unix socket=%s auth-anonymous=1" % socket,
             "--load=module-null-sink sink_name=%s rate=%d channels=2 format=s16le" % (SINK, MONITOR_RATE)],
            env=server_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=virtual_display.die_with_parent)
        deadline = time.time() + 20
        while self.pactl("info") is None:
            if self.process.poll() is not None or time.time() > deadline:
                with open(log) as said:
                    told = said.read()
                self.stop()
                raise RuntimeError("the PulseAudio server did not start:\n" + told)
            time.sleep(0.1)

    def client_env(self):
        return dict(os.environ, **self.env)

    def pactl(self, *args):
        """What pactl prints, or None if it failed."""
        done = subprocess.run(["pactl", *args], env=self.client_env(), capture_output=True, text=True)
        return done.stdout if done.returncode == 0 else None

    def stream_of(self, process_id):
        """The name of the stream a process plays to the null sink, and the
        latency of its buffer in the server in milliseconds; None if it plays
        none."""
        for block in (self.pactl("list", "sink-inputs") or "").split("Sink Input #")[1:]:
            if 'application.process.id = "%d"' % process_id in block:
                fields = dict(line.strip().split(" = ", 1) for line in block.splitlines() if " = " in line)
                buffered = [line.split()[2] for line in block.splitlines() if "Buffer Latency:" in line]
                return fields.get("media.name", "").strip('"'), int(buffered[0]) / 1000 if buffered else None
        return None

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.folder.cleanup()


def missing_sound_server():
    """What of PulseAudio is not installed, or None."""
    missing = [program for program in ("pulseaudio", "pactl", "parec") if shutil.which(program) is None]
    return ", ".join(missing) if missing else None


class Monitor:
    """The null sink's monitor, recorded as it comes: each read of the
    recorder with the moment it arrived. The recorder asks for short
    fragments, so the server hands on what the sink mixed within a few
    milliseconds."""

    def __init__(self, server):
        self.process = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", "--rate=%d" % MONITOR_RATE, "--channels=2",
             "--latency-msec=%d" % MONITOR_FRAGMENT_MS, "--device=%s.monitor" % SINK],
            env=server.client_env(), stdout=subprocess.PIPE, preexec_fn=virtual_display.die_with_parent)
        self.reads = []
        self.follower = threading.Thread(target=self.follow, daemon=True)
        self.follower.start()

    def follow(self):
        while True:
            data = os.read(self.process.stdout.fileno(), 1 << 16)
            if not data:
                return
            self.reads.append((monotonic_ns(), data))

    def stop(self):
        """Ends the recording; returns the left channel, the number of
        frames come by the end of each read, and the moment of each read."""
        self.process.terminate()
        self.follower.join(timeout=10)
        self.process.wait(timeout=10)
        self.process.stdout.close()
        if len(self.reads) < 2:
            raise RuntimeError("parec recorded nothing from the null sink's monitor")
        # A read may end inside a frame of 4 bytes; the frame has come with the next one.
        ends = numpy.cumsum([len(data) for _, data in self.reads]) // 4
        frames = numpy.frombuffer(b"".join(data for _, data in self.reads)[:ends[-1] * 4], dtype="<i2")
        return frames[0::2].astype(float), ends, numpy.array([moment for moment, _ in self.reads])


class Music:
    """The game's music as its sound library plays it on the monitor: decoded
    from the archive by the library itself, looped, and brought to the
    monitor's rate by linear interpolation, as the library's mixer does."""

    def __init__(self):
        output = subprocess.run([os.path.join(BIN_DIR, "movra_baseline"), os.path.join(BIN_DIR, "data.dat"), "pcm",
                                 GAME_MUSIC], env=dict(os.environ, **OPENAL_SILENCE), capture_output=True,
                                check=True).stdout
        header, data = output.split(b"\n", 1)
        rate, channels, frames = (int(field) for field in header.split())
        source = numpy.frombuffer(data, dtype="<i2")[0::channels][:frames].astype(float)
        period = round(frames * MONITOR_RATE / rate)
        self.samples = numpy.interp(numpy.arange(period) * rate / MONITOR_RATE, numpy.arange(frames + 1),
                                    numpy.append(source, source[0]))
        window = round(FIT_SECONDS * MONITOR_RATE)
        self.spectrum = numpy.fft.rfft(self.samples)
        # The music's energy over a window from each of its samples on.
        box = numpy.zeros(period)
        box[:window] = 1.0
        self.energy = numpy.fft.irfft(numpy.fft.rfft(self.samples ** 2) * numpy.conj(numpy.fft.rfft(box)), period)

    def follow(self, heard):
        """Where in the loop a stretch of the monitor stands and at what gain
        the music plays there, or None if the stretch is not the music alone.
        A silent stretch is followed by silence."""
        if numpy.abs(heard).max() <= FOLLOWED:
            return 0, 0.0
        padded = numpy.zeros(len(self.samples))
        padded[:len(heard)] = heard
        match = numpy.fft.irfft(self.spectrum * numpy.conj(numpy.fft.rfft(padded)), len(self.samples))
        start = int(numpy.argmax(numpy.where(match > 0, match ** 2 / numpy.maximum(self.energy, 1.0), 0.0)))
        gain = match[start] / self.energy[start]
        if numpy.abs(heard - gain * self.at(start, len(heard))).max() > FOLLOWED:
            return None
        return start, gain

    def at(self, start, count):
        return self.samples[(start + numpy.arange(count)) % len(self.samples)]


def effect_arrivals(recording, pressed, music):
    """For each key, the moment the first samples of its effect came from
    the monitor: the music is matched on the stretch that had come before
    the key, and the effect begins where the monitor leaves the music. None
    where the stretch was not the music alone, or where no effect came
    within a second."""
    heard, ends, moments = recording
    window = round(FIT_SECONDS * MONITOR_RATE)
    arrivals = []
    for key_moment, _ in pressed:
        index = int(numpy.searchsorted(moments, key_moment, side="right"))
        come = int(ends[index - 1]) if index else 0
        followed = music.follow(heard[come - window:come]) if come >= window else None
        if followed is None:
            arrivals.append(None)
            continue
        start, gain = followed
        after = heard[come:come + MONITOR_RATE]
        strays = numpy.flatnonzero(numpy.abs(after - gain * music.at(start + window, len(after))) > ONSET)
        if len(strays) == 0:
            arrivals.append(None)
            continue
        arrivals.append(int(moments[numpy.searchsorted(ends, come + int(strays[0]), side="right")]))
    return arrivals


def thread_counts(process_id):
    """Each thread's nanoseconds on a CPU, and its voluntary and involuntary
    context switches, so far."""
    counts = {}
    for task in os.listdir("/proc/%d/task" % process_id):
        # A thread may end between the listing and the reads.
        with contextlib.suppress(OSError, KeyError):
            with open("/proc/%d/task/%s/schedstat" % (process_id, task)) as schedstat:
                spent = int(schedstat.read().split()[0])
            with open("/proc/%d/task/%s/status" % (process_id, task)) as status:
                switches = dict(line.split(":", 1) for line in status if "ctxt_switches" in line)
            counts[int(task)] = (spent, int(switches["voluntary_ctxt_switches"]),
                                 int(switches["nonvoluntary_ctxt_switches"]))
    return counts


def still_figures(process_id, probe):
    """A program left alone on a still screen for a window: by group of
    threads, its CPU as a percentage of one core, its wakeups a second (the
    times a thread gave up its CPU to wait) and its involuntary switches a
    second. A thread that ends inside the window counts with what the probe
    wrote as it ended; one that starts inside it counts from nothing."""
    before = thread_counts(process_id)
    begin = monotonic_ns()
    time.sleep(STILL_WINDOW)
    end = monotonic_ns()
    after = thread_counts(process_id)
    probe.read()
    ended = {thread: counts for thread, (moment, *counts) in probe.ended.items() if moment >= begin}
    for thread in (set(before) | set(ended)) - set(after):
        if thread in ended:
            after[thread] = tuple(ended[thread])
        else:
            sys.stderr.write("thread %d ended inside a window unseen; it is not counted\n" % thread)
    seconds = (end - begin) / 1e9
    figures = {figure: dict.fromkeys(GROUPS, 0.0) for figure in ("cpu", "wakeups", "involuntary")}
    for thread, counts in after.items():
        group = thread_group(process_id, probe, thread)
        was = before.get(thread, (0, 0, 0))
        figures["cpu"][group] += (counts[0] - was[0]) / 1e9 / seconds * 100
        figures["wakeups"][group] += (counts[1] - was[1]) / seconds
        figures["involuntary"][group] += (counts[2] - was[2]) / seconds
    return figures


def paused_card_shows(shot):
    return harness.part_difference(shot, "pausedCard", PAUSED_PANEL) < 6


def new_game(game):
    """Leaves the game on show for the menu and starts another; returns
    about when its clock began to run."""
    game.key("Escape")
    if not game.wait_to_show("startF"):
        raise RuntimeError("Escape did not lead to the menu")
    return start_game(game)


def effect_tries(game, send, probe, tries, started):
    """Presses Up and Down in turn on the play screen, each once the last
    key's effect is over, and returns for each key that played its effect
    the moment it was sent and the moment of the al_play_sample it led to,
    and the new start of the game's clock. A key that played nothing (the
    crane was still moving, or the library refused the sample) is not
    counted. A game whose clock runs low is left for a new one, so that the
    verdict still finds one running."""
    pressed, missed = [], 0
    keys = itertools.cycle(("Up", "Down"))
    while len(pressed) < tries:
        if time.monotonic() - started > GAME_SECONDS - CLOCK_LEFT - EFFECT_GAP:
            started = new_game(game)
            # The monitor before the next key must hold the game's music alone.
            time.sleep(EFFECT_GAP)
        moment = send.key(next(keys))
        time.sleep(EFFECT_GAP)
        played = [(called, playing) for called, playing in probe.read().samples if called >= moment]
        if played and played[0][1]:
            pressed.append((moment, played[0][0]))
            continue
        missed += 1
        if missed > tries:
            raise RuntimeError("Up and Down on the play screen played no sound")
    return pressed, started


def measure_still_session(display, way, sound, tries, server, music):
    """One process of the game through the still screens on one way of
    sound, with the time from a crane key to its effect; through the sound
    server, also the name of the game's stream there and its buffer."""
    game, probe, send = start_measured(display, harness.GAME, sound)
    process_id = game.process.pid
    figures = {}
    if way == "pulse":
        figures["stream"] = server.stream_of(process_id)
    figures["menu"] = still_figures(process_id, probe)

    game.key("m")
    if not game.wait_to_show("soundF"):
        raise RuntimeError("M did not switch the sound off")
    time.sleep(SETTLE)
    figures["menu_off"] = still_figures(process_id, probe)
    game.key("m")
    if not game.wait_to_show("soundN"):
        raise RuntimeError("M did not switch the sound on again")

    figures.update(visit_pages(game, lambda: still_figures(process_id, probe)))

    started = start_game(game)
    figures["play"] = still_figures(process_id, probe)
    game.key("p")
    paused_at = time.monotonic()
    if not game.wait_until(paused_card_shows):
        raise RuntimeError("P did not pause the game")
    time.sleep(SETTLE)
    figures["paused"] = still_figures(process_id, probe)
    game.key("p")
    if not game.wait_until(lambda shot: not paused_card_shows(shot)):
        raise RuntimeError("P did not play on")
    # The clock stood in the pause.
    started += time.monotonic() - paused_at

    monitor = Monitor(server) if way == "pulse" else None
    try:
        # The monitor must hold the music alone for a while before the first key.
        time.sleep(EFFECT_GAP)
        pressed, started = effect_tries(game, send, probe, tries, started)
    finally:
        recording = monitor.stop() if monitor else None
    figures["to_call"] = [(called - moment) / 1e6 for moment, called in pressed]
    if recording is not None:
        arrivals = effect_arrivals(recording, pressed, music)
        figures["to_monitor"] = [(arrival - moment) / 1e6 for (moment, _), arrival in zip(pressed, arrivals)
                                 if arrival is not None]
        figures["call_to_monitor"] = [(arrival - called) / 1e6 for (_, called), arrival in zip(pressed, arrivals)
                                      if arrival is not None]
        figures["unheard"] = arrivals.count(None)
        gaps = numpy.diff(recording[2]) / 1e6
        figures["reads"] = (float(numpy.median(gaps)), float(gaps.max()))

    if time.monotonic() - started > GAME_SECONDS - CLOCK_LEFT:
        started = new_game(game)
    game.click_on("impossibleN")
    if not game.wait_until(lambda shot: game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot)):
        raise RuntimeError("no verdict showed")
    time.sleep(SETTLE)
    figures["verdict"] = still_figures(process_id, probe)
    game.close()
    probe.finish()
    return figures


def measure_still_floor(display, mode, sound):
    """The window alone, or the window with the music looping, left alone."""
    process, probe, window = start_baseline(display, [mode], sound=sound)
    time.sleep(START_SETTLE)
    figures = still_figures(process.pid, probe)
    close_baseline(display, process, probe, window)
    return figures



STILL_SCREENS = [
    ("menu", "menu"),
    ("menu_off", "menu, sound and music off"),
    ("how_to_play", "a how-to-play page"),
    ("about", "about page"),
    ("paused", "paused card, music stopped"),
    ("verdict", "verdict standing, train sound repeating"),
    ("play", "standing game, clock running"),
    ("window", "window alone: one frame, no timers, no sound"),
    ("window_music", "window and the menu music looping, no timers"),
]
SOUND_WAYS = [("openal", "OpenAL's silent output"), ("pulse", "PulseAudio null sink")]
EFFECT_ROWS = [
    ("to_call", "Up or Down on the play screen to its al_play_sample"),
    ("to_monitor", "Up or Down on the play screen to its effect's first samples at the monitor"),
    ("call_to_monitor", "al_play_sample to the effect's first samples at the monitor"),
]
DRIVERS = {ALLEGRO_STREAM: "Allegro's own PulseAudio driver"}


def still_part(runs):
    """The still screens, the floors beside them and the crane's sounds, on
    each way of sound, and their tables."""
    tries = math.ceil(LATENCY_TRIES / runs)
    missing = missing_sound_server()
    ways = [(way, label) for way, label in SOUND_WAYS if way == "openal" or not missing]
    results = {way: [] for way, _ in ways}
    with contextlib.ExitStack() as running:
        display = harness.VirtualDisplay()
        running.callback(display.stop)
        settings = {"openal": OPENAL_SILENCE}
        server = music = None
        if not missing:
            server = SoundServer()
            running.callback(server.stop)
            settings["pulse"] = dict(server.env, ALSA_CONFIG_PATH=harness.SILENT_AUDIO)
            music = Music()

        def measure(way):
            figures = measure_still_session(display, way, settings[way], tries, server, music)
            figures["window"] = measure_still_floor(display, "still", settings[way])
            figures["window_music"] = measure_still_floor(display, "still-music", settings[way])
            return figures

        for run in range(runs):
            measured = in_turn(run, [lambda way=way: measure(way) for way, _ in ways])
            for (way, _), figures in zip(ways, measured):
                results[way].append(figures)

    if missing:
        print("not installed: %s (scripts/install-deps --bench installs them); "
              "the rows through a sound server are left out\n" % missing)

    def median(way, key, figure, group=None):
        return statistics.median(sum(run[key][figure].values()) if group is None else run[key][figure][group]
                                 for run in results[way])

    print("| still, CPU as % of one core | sound through | all | " + " | ".join(GROUPS) + " |")
    print("|---|---|" + "---:|" * (len(GROUPS) + 1))
    for key, label in STILL_SCREENS:
        for way, way_label in ways:
            print("| %s | %s | %.2f | %s |" % (label, way_label, median(way, key, "cpu"),
                                              " | ".join("%.2f" % median(way, key, "cpu", group) for group in GROUPS)))

    print("\n| still, wakeups a second | sound through | all | " + " | ".join(GROUPS) + " | involuntary, all |")
    print("|---|---|" + "---:|" * (len(GROUPS) + 2))
    for key, label in STILL_SCREENS:
        for way, way_label in ways:
            print("| %s | %s | %.1f | %s | %.1f |"
                  % (label, way_label, median(way, key, "wakeups"),
                     " | ".join("%.1f" % median(way, key, "wakeups", group) for group in GROUPS),
                     median(way, key, "involuntary")))

    print("\n| key to effect, ms | sound through | median | worst | tries |")
    print("|---|---|---:|---:|---:|")
    for key, label in EFFECT_ROWS:
        for way, way_label in ways:
            values = [value for run in results[way] for value in run.get(key, [])]
            if values:
                print("| %s | %s | %.1f | %.1f | %d |" % (label, way_label, statistics.median(values), max(values),
                                                          len(values)))

    if "pulse" in results:
        pulse = results["pulse"]
        streams = sorted({run["stream"][0] for run in pulse if run["stream"]})
        if streams:
            buffered = [run["stream"][1] for run in pulse if run["stream"] and run["stream"][1] is not None]
            print("\nthrough the PulseAudio server the game plays as %s; the server holds %.1f ms of it"
                  % (", ".join('"%s" (%s)' % (name, DRIVERS.get(name, "not Allegro's own PulseAudio driver"))
                               for name in streams),
                     statistics.median(buffered) if buffered else float("nan")))
        else:
            print("\nthe game played nothing through the PulseAudio server")
        reads = [run["reads"] for run in pulse if "reads" in run]
        if reads:
            print("the monitor's recorder asked for %d ms fragments; its reads came every %.1f ms (median), "
                  "%.1f ms at worst; %d of %d effects could not be told from the music"
                  % (MONITOR_FRAGMENT_MS, statistics.median(read[0] for read in reads), max(read[1] for read in reads),
                     sum(run["unheard"] for run in pulse), sum(len(run["to_call"]) for run in pulse)))
    print("still figures over %g s windows; key to effect over %d tries on each way; medians of %d runs; %s"
          % (STILL_WINDOW, tries * runs, runs, time.strftime("%Y-%m-%d")))


IDLE_SCREENS = [
    ("menu", "menu", "at most 1"),
    ("how_to_play", "a how-to-play page", "at most 1"),
    ("about", "about page", "at most 1"),
    ("play", "play screen, clock running, nothing moving", "at most 2"),
    ("verdict", "verdict standing, train sound repeating", "at most 1"),
    ("full", "menu, fullscreen 1920x1080", "at most 1"),
]


def idle_and_startup_part():
    """The game against the floors and the game drawing every tick, and their tables."""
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


REFRESH_RATES = [(None, "free"), (144, "waits for a 144 Hz screen"), (60, "waits for a 60 Hz screen"),
                 (30, "waits for a 30 Hz screen")]
PACE_GAMES = 2  # games each process plays, each with one first roll-out
CRANE_TRIES = 3  # crane moves to the siding in each game
PACE_MOVES = [("crane", "crane, track to siding"), ("roll_out", "first roll-out")]


def measure_pace(display, refresh):
    """One process of the game whose flips wait for a screen of the given
    refresh rate, or for nothing: the seconds and the frames a second of the
    first roll-out of each game it plays and of the crane's moves to the
    siding there."""
    game, probe, _ = start_measured(display, harness.GAME, PACED_SILENCE, refresh)
    figures = {key: [] for key, _ in PACE_MOVES}
    for _ in range(PACE_GAMES):
        start_game(game)
        if not game.wait_until(harness.clock_started, timeout=30):
            raise RuntimeError("the game's clock never started")
        player = harness.Player(game)
        player.press("a")
        figures["roll_out"].append(timed_move(player, probe, "d"))
        for _ in range(CRANE_TRIES):
            figures["crane"].append(timed_move(player, probe, "Left"))
            player.press("Right")
        game.key("Escape")
        if not game.wait_to_show("startF"):
            raise RuntimeError("Escape did not lead to the menu")
    game.close()
    probe.finish()
    return figures


def pace_part(runs):
    """The crane's move and the first roll-out with the flip free and at
    each refresh rate, and their table."""
    results = {refresh: {key: [] for key, _ in PACE_MOVES} for refresh, _ in REFRESH_RATES}
    with contextlib.ExitStack() as running:
        display = harness.VirtualDisplay()
        running.callback(display.stop)
        for run in range(runs):
            measured = in_turn(run, [lambda refresh=refresh: measure_pace(display, refresh)
                                     for refresh, _ in REFRESH_RATES])
            for (refresh, _), figures in zip(REFRESH_RATES, measured):
                for key, _ in PACE_MOVES:
                    results[refresh][key].extend(figures[key])

    print("| moving, the flip | " + " | ".join("%s, s | %s, frames a second" % (label, label)
                                               for _, label in PACE_MOVES) + " |")
    print("|---|" + "---:|" * (2 * len(PACE_MOVES)))
    for refresh, label in REFRESH_RATES:
        cells = []
        for key, _ in PACE_MOVES:
            moves = results[refresh][key]
            cells += ["%.3f" % statistics.median(seconds for seconds, _ in moves),
                      "%.1f" % statistics.median(rate for _, rate in moves)]
        print("| %s | %s |" % (label, " | ".join(cells)))
    print("medians of %d crane moves and %d roll-outs at each rate, over %d runs; %s"
          % (runs * PACE_GAMES * CRANE_TRIES, runs * PACE_GAMES, runs, time.strftime("%Y-%m-%d")))


LEVEL_STARTS = 5  # games started in each level, each run
# A start has shown once its frame has stood this long: the start sequence
# changes the frame on every animation tick.
START_QUIET = 0.5
SOLVER_TIME = os.path.join(BIN_DIR, "movra_solver_time")
SOLVER_REPEATS = 5


def measure_level_starts(display, steps):
    """One process of the game with its level stepped on that many times by
    the board's next arrow: the milliseconds from Return on the focused Start
    to the first flip of the play screen as it stands once the start
    sequence is over, for each game it starts."""
    clock = harness.LEVELS[steps][3]
    game, probe, send = start_measured(display, harness.GAME, PACED_SILENCE)
    for _ in range(steps):
        game.click_on("levelNextF")
    times = []
    for _ in range(LEVEL_STARTS):
        send.move(*POINTER_REST)
        game.wait_still()
        send.key("Tab")
        pressed = send.key("Return")
        probe.wait_until_still(pressed, START_QUIET, timeout=30)
        if not game.wait_until(lambda shot: harness.clock_started(shot, clock), timeout=30):
            raise RuntimeError("the game's clock never started")
        # The play screen shows at the flash inside the start sequence too;
        # the frame that stands is the one after the last change.
        times.append((probe.changes_since(pressed)[-1][0] - pressed) / 1e6)
        game.key("Escape")
        if not game.wait_to_show("startF"):
            raise RuntimeError("Escape did not lead to the menu")
    game.close()
    probe.finish()
    return times


def solver_times():
    """The search for the fewest moves of the reversed longest train and of
    its slowest formable order: each order and its microseconds."""
    output = subprocess.run([SOLVER_TIME, str(SOLVER_REPEATS)], capture_output=True, text=True, check=True,
                            timeout=600).stdout
    rows = {}
    for line in output.splitlines():
        kind, *rest = line.split()
        rows[kind] = (" ".join(rest[:-1]), float(rest[-1]))
    return rows


def levels_part(runs):
    """Each level's start to its first frame of play, and the solver's time,
    and their tables."""
    results = {key: [] for key, *_ in harness.LEVELS}
    with contextlib.ExitStack() as running:
        display = harness.VirtualDisplay()
        running.callback(display.stop)
        for run in range(runs):
            measured = in_turn(run, [lambda steps=steps: measure_level_starts(display, steps)
                                     for steps in range(len(harness.LEVELS))])
            for (key, *_), times in zip(harness.LEVELS, measured):
                results[key].extend(times)
    print("| level, Start to the first frame of play | median, ms | worst, ms |")
    print("|---|---:|---:|")
    for key, name, wagons, _ in harness.LEVELS:
        print("| %s (%d wagons) | %.1f | %.1f |" % (name, wagons, statistics.median(results[key]), max(results[key])))
    print("%d starts of each level over %d runs; %s" % (runs * LEVEL_STARTS, runs, time.strftime("%Y-%m-%d")))
    print()
    solved = [solver_times() for _ in range(runs)]
    print("| the fewest moves searched (ShortestSolution::find) | order | median, ms |")
    print("|---|---|---:|")
    for kind, label in (("reversed", "the reversed train"), ("slowest", "the slowest formable order")):
        orders = sorted({run[kind][0] for run in solved})
        print("| %s | %s | %.3f |" % (label, ", ".join(orders), statistics.median(run[kind][1] for run in solved) / 1e3))
    print("each order searched %d times a run, the median taken, over %d runs" % (SOLVER_REPEATS, runs))


def main():
    if PART == "--levels":
        levels_part(RUNS)
        return
    if PART is None:
        idle_and_startup_part()
        print()
    if PART in (None, "--pace"):
        pace_part(RUNS)
        print()
    if PART in (None, "--still"):
        still_part(RUNS)


if __name__ == "__main__":
    main()
