"""Drives the real Movra binary in a virtual display of its own.

Each test module starts one Xvfb server; a Game starts the program in it with
a silent sound device, sends real X input with xdotool, and reads what the
window shows from screenshots, comparing regions with the game's own pictures.
"""
import contextlib
import functools
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import Xlib.X
import Xlib.display
from PIL import Image, ImageChops, ImageDraw, ImageFont, ImageStat

import virtual_display

BIN_DIR = os.environ["MOVRA_BIN_DIR"]
ART_DIR = os.environ["MOVRA_ART_DIR"]
SOURCE_DIR = os.environ["MOVRA_SOURCE_DIR"]
GAME = os.environ.get("MOVRA_GAME", os.path.join(BIN_DIR, "movra"))
SILENT_AUDIO = os.path.join(SOURCE_DIR, "tests", "support", "alsa-null.conf")
LSAN_SUPPRESSIONS = os.path.join(SOURCE_DIR, "tests", "support", "lsan.supp")
# The exit code of the sanitizer build when its sanitizers find a fault, a
# leak among them; the game's own codes never take it, so that a leak cannot
# pass for a clean close.
SANITIZER_CODE = 23

# Where start-up lays out the pictures the tests look for.
PICTURES = {
    "startF": ("images/statics/startF.png", 405, 263),
    "startN": ("images/statics/startN.png", 399, 257),
    "howToPlayF": ("images/statics/howToPlayF.png", 432, 355),
    "howToPlayN": ("images/statics/howToPlayN.png", 426, 350),
    "aboutF": ("images/statics/aboutF.png", 522, 445),
    "aboutN": ("images/statics/aboutN.png", 517, 440),
    "dayF": ("images/statics/dayF.png", 686, 438),
    "dayN": ("images/statics/dayN.png", 680, 432),
    "soundN": ("images/statics/soundN.png", 1150, 10),
    "soundF": ("images/statics/soundF.png", 1150, 10),
    "zback": ("images/statics/close.png", 20, 10),
    "impossibleF": ("images/statics/impossibleF.png", 761, 49),
    "impossibleN": ("images/statics/impossibleN.png", 754, 42),
    "correctAnswer": ("images/statics/correctAnswer.png", 331, 222),
    "cincorrectAnswer": ("images/statics/incorrectAnswer.png", 278, 222),
    "shareF": ("images/statics/shareF.png", 934, 150),
    "aboutInfo": ("images/system/aboutInfo.jpg", 0, 0),
    "left": ("images/statics/left.png", 23, 262),
    "right": ("images/statics/right.png", 1130, 262),
    "light1F": ("images/statics/lightRed.png", 470, 529),
    "light1N": ("images/statics/lightGreen.png", 470, 535),
    "light2F": ("images/statics/lightRed.png", 611, 529),
    "backgroundMenu": ("images/statics/aaBackgroundMenu.png", 0, 0),
    "backgroundPlay": ("images/statics/aaBackgroundO.png", 0, 0),
    "backgroundTransition": ("images/statics/aaBackgroundF.png", 0, 0),
    # The keyboard's highlight of the buttons without a highlighted twin.
    "zbackLit": ("images/statics/closeLit.png", 14, 4),
    "soundNLit": ("images/statics/soundOnLit.png", 1144, 4),
    "levelBoardLit": ("images/statics/levelBoardLit.png", 22, 140),
    "levelBoard": ("images/statics/levelBoard.png", 28, 146),
    "levelPreviousF": ("images/statics/levelPreviousF.png", 38, 161),
    "levelNextF": ("images/statics/levelNextF.png", 294, 161),
    "soundFLit": ("images/statics/soundOffLit.png", 1144, 4),
    "leftLit": ("images/statics/leftLit.png", 17, 256),
    "rightLit": ("images/statics/rightLit.png", 1124, 256),
    "pausedCard": ("images/statics/paused.png", 0, 0),
    "recordsBoard": ("images/statics/recordsBoard.png", 846, 172),
    "bestTimeBadge": ("images/statics/newBest.png", 592, 132),
    "bestMovesBadge": ("images/statics/newBestMoves.png", 592, 132),
    "bestBothBadge": ("images/statics/newBestBoth.png", 592, 132),
    "showWhyF": ("images/statics/showWhyF.png", 592, 362),
    "showWhyN": ("images/statics/showWhyN.png", 586, 356),
}

# Pictures that the game draws more over, by a box of the picture that
# nothing covers: the lit level board has the arrows and the level's name
# and clock on it, and only its rim above the name stands bare.
UNCOVERED_PARTS = {"levelBoardLit": (40, 140, 330, 149)}

# The buttons that swap in a lit twin while the pointer is over them: the
# resting picture, then the lit one.
TWINS = [("startF", "startN"), ("howToPlayF", "howToPlayN"), ("aboutF", "aboutN"), ("impossibleF", "impossibleN"),
         ("showWhyF", "showWhyN")]
# How long a run of a helper program may take.
TOOL_TIMEOUT = 60

# The game clock's text, centred on (100, 100); it changes every second.
CLOCK_BOX = (30, 95, 170, 165)

PLATE_Y = 417
# The plates stand centred on the station's rail, around x 887: the large
# ones of five wagons or fewer 27 apart, the small ones of the longer trains
# 21 apart and a little lower.
PLATE_RAIL_CENTRE = 887
LARGE_PLATES = {"picture": "images/statics/n%d.png", "width": 25, "spacing": 27, "y": PLATE_Y}
SMALL_PLATES = {"picture": "images/statics/nSmall%d.png", "width": 19, "spacing": 21, "y": 422}


def plate_places(wagons):
    """Where the plates of a train of that many wagons stand, the first
    wanted wagon's at the right, and the picture of each number."""
    kind = LARGE_PLATES if wagons <= 5 else SMALL_PLATES
    left = (2 * PLATE_RAIL_CENTRE - kind["width"] - kind["spacing"] * (wagons - 1)) // 2
    return kind["picture"], [(left + kind["spacing"] * (wagons - k), kind["y"]) for k in range(1, wagons + 1)]


# The classic's five plates: 928, 901, 874, 847 and 820.
PLATE_XS = [x for x, _ in plate_places(5)[1]]


def read_levels():
    """The game's levels in the menu's order, from the table the game is
    built from: key, name, wagons and the seconds on the clock."""
    with open(os.path.join(SOURCE_DIR, "src", "puzzle", "Levels.def"), encoding="utf-8") as table:
        rows = re.findall(r'^MOVRA_LEVEL\((\w+),\s*"([^"]+)",\s*(\d+),\s*\w+,\s*(\d+)\)', table.read(), re.M)
    return [(key, name, int(wagons), int(clock)) for key, name, wagons, clock in rows]


LEVELS = read_levels()


def _without_clock(shot):
    shot.paste((0, 0, 0), CLOCK_BOX)
    return shot.tobytes()


def moved_from(shot):
    """A condition of the screen: anything but the clock shows otherwise
    than in this screenshot, which it blanks."""
    before = _without_clock(shot)
    return lambda later: _without_clock(later) != before


def centre(name):
    left, top, right, bottom = place(name)
    return (left + right) // 2, (top + bottom) // 2


def place(name):
    """The box a picture stands in: left, top, right and bottom."""
    path, x, y = PICTURES[name]
    width, height = picture(path).size
    return x, y, x + width, y + height


def wait_for(condition, timeout=10, interval=0.05):
    """Whether the condition comes true within the timeout."""
    deadline = time.time() + timeout
    while True:
        if condition():
            return True
        if time.time() >= deadline:
            return False
        time.sleep(interval)


def hover_shown(shot, x, y):
    """Whether the buttons show the hover of a pointer at (x, y): lit over
    a button, at rest away from it. A button showing neither picture,
    covered or on another screen, counts either way; so does a place on
    the rim of a lit twin, which is larger than its button and keeps it
    lit. The game's hover area takes in both edges of a picture."""
    for resting, lit in TWINS:
        shows_resting = difference(shot, *PICTURES[resting]) < 12
        shows_lit = difference(shot, *PICTURES[lit]) < 12
        if not (shows_resting or shows_lit):
            continue
        left, top, right, bottom = place(resting)
        if left <= x <= right and top <= y <= bottom and not shows_lit:
            return False
        left, top, right, bottom = place(lit)
        if not (left <= x <= right and top <= y <= bottom) and not shows_resting:
            return False
    return True


_pictures = {}


def picture(path):
    if path not in _pictures:
        _pictures[path] = Image.open(os.path.join(ART_DIR, path)).convert("RGBA")
    return _pictures[path]


_opaque_parts = {}


def opaque_part(path):
    """A picture's colours, the mask of its opaque pixels and their count."""
    if path not in _opaque_parts:
        art = picture(path)
        opaque = art.getchannel("A").point(lambda a: 255 if a == 255 else 0)
        _opaque_parts[path] = art.convert("RGB"), opaque, opaque.histogram()[255]
    return _opaque_parts[path]


def difference(shot, path, x, y):
    """Mean difference per channel between a screenshot region and the
    opaque pixels of a picture drawn at (x, y)."""
    colours, opaque, count = opaque_part(path)
    if count == 0:
        return 0.0
    region = shot.crop((x, y, x + colours.width, y + colours.height)).convert("RGB")
    return sum(ImageStat.Stat(ImageChops.difference(region, colours), opaque).mean) / 3


def shown_difference(shot, name):
    """Mean difference between the screenshot and a picture in its place,
    where the game draws nothing over it."""
    if name in UNCOVERED_PARTS:
        return part_difference(shot, name, UNCOVERED_PARTS[name])
    return difference(shot, *PICTURES[name])


def part_difference(shot, name, box):
    """Mean difference per channel between a box of the screenshot and the
    same box of a picture in its place, where the picture is opaque; for a
    picture of which only a part shows, or a large one checked quickly."""
    path, x, y = PICTURES[name]
    art = picture(path).convert("RGB").crop((box[0] - x, box[1] - y, box[2] - x, box[3] - y))
    return sum(ImageStat.Stat(ImageChops.difference(shot.crop(box).convert("RGB"), art)).mean) / 3


FAKETIME_LIBRARY = (glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1") + [""])[0]
# Preloaded into the sanitizer build, so that the GL driver's leaks at exit
# keep its name (tests/e2e/keep_gl_driver.c).
KEEP_GL_DRIVER = os.path.join(BIN_DIR, "keep_gl_driver.so")


def sanitizer_runtime(binary):
    """The address sanitizer's runtime the binary links, which must come
    first among the libraries preloaded into it; none for a plain build."""
    linked = subprocess.run(["ldd", binary], capture_output=True, text=True, timeout=TOOL_TIMEOUT).stdout
    return re.findall(r"=> (\S*/libasan\.so[.\d]*) ", linked)


class VirtualDisplay(virtual_display.VirtualDisplay):
    """The test module's display, with screenshots read from the server."""

    def __init__(self, screen="1280x720x24"):
        super().__init__(screen)
        self.connection = None

    def connect(self):
        if self.connection is None:
            self.connection = Xlib.display.Display(self.name)
        return self.connection

    def x_window(self, window_id):
        """The X window with this id, to read its place and size."""
        return self.connect().create_resource_object("window", window_id)

    def screenshot(self):
        """The whole screen, read straight from the X server."""
        screen = self.connect().screen()
        width, height = screen.width_in_pixels, screen.height_in_pixels
        image = screen.root.get_image(0, 0, width, height, Xlib.X.ZPixmap, 0xFFFFFFFF)
        return Image.frombytes("RGB", (width, height), image.data, "raw", "BGRX")

    def stop(self):
        if self.connection is not None:
            self.connection.close()
        super().stop()


class Game:
    """One run of the game binary in the given display."""

    def __init__(self, display, binary=GAME, cwd=None, env=None, clock=None, command=None, args=(),
                 answer_timeout=10):
        self.display = display
        # How long the game may take to show its answer to input.
        self.answer_timeout = answer_timeout
        run_env = display.env()
        run_env["ALSA_CONFIG_PATH"] = SILENT_AUDIO
        run_env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0:exitcode=%d" % (LSAN_SUPPRESSIONS,
                                                                                          SANITIZER_CODE)
        # The game remembers its window in the user's settings; each run gets
        # its own folder with the defaults, unless the test gives one.
        self.config = tempfile.TemporaryDirectory()
        run_env["XDG_CONFIG_HOME"] = self.config.name
        write_settings(self.config.name)
        # Its finished games go to a folder of its own too, never among the
        # user's records; a test that keeps records across runs gives one.
        self.data = tempfile.TemporaryDirectory()
        run_env["XDG_DATA_HOME"] = self.data.name
        if env:
            run_env.update(env)
        self.data_home = run_env.get("XDG_DATA_HOME")
        self.clocked = bool(clock)
        if clock:
            # The wanted order is drawn from the wall clock; a fixed start time
            # makes it known in advance.
            run_env["LD_PRELOAD"] = ":".join(sanitizer_runtime(binary) + [FAKETIME_LIBRARY])
            run_env["FAKETIME"] = clock
            if sanitizer_runtime(binary):
                # The leak check's tracer, which stops every thread at exit,
                # now and then dies of a signal inside the clock library
                # (always at the same place in it), and reports that as a
                # finding. The address and undefined-behaviour checks stay
                # on; the runs without a faked clock check for leaks.
                run_env["ASAN_OPTIONS"] = ":".join(filter(None, [run_env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        runtime = sanitizer_runtime(binary)
        if runtime:
            # The sanitizer's runtime comes first, unless a probe preloaded
            # before it says otherwise.
            preloads = run_env["LD_PRELOAD"].split(":") if "LD_PRELOAD" in run_env else runtime
            run_env["LD_PRELOAD"] = ":".join([library for library in preloads if library] + [KEEP_GL_DRIVER])
        self.process = subprocess.Popen(command or [binary, *args], cwd=cwd or tempfile.gettempdir(), env=run_env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        preexec_fn=virtual_display.die_with_parent)
        self.window = None

    def wait_for_window(self, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                self.wait()
                raise AssertionError("the game ended before its window opened: "
                                     + self.stderr.decode(errors="replace"))
            found = self.xdotool("search", "--name", "^Movra$", check=False).split()
            if found:
                self.window = found[0]
                # Wait until the menu has been drawn.
                menu = lambda shot: difference(shot, *PICTURES["startF"]) < 12  # noqa: E731
                if self.wait_until(menu, timeout=max(5, deadline - time.time())):
                    return self
                raise AssertionError("the menu never showed; " + self.stop_and_report())
            time.sleep(0.1)
        raise AssertionError("no window titled Movra appeared")

    def xdotool(self, *args, check=True):
        # xdotool ends once the X server has taken its input, so input sent
        # after it comes after it, and the game meets both in that order.
        result = subprocess.run(["xdotool", *args], env=self.display.env(), capture_output=True, text=True,
                                timeout=TOOL_TIMEOUT)
        if check and result.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def point_at(self, x, y):
        """Moves the pointer onto a place of the picture; returns once the
        buttons show the hover it makes."""
        self.move_in_window(*self.to_window(x, y))
        # A second, small movement makes sure the game sees the pointer over
        # its target, even where the pointer stood there already.
        self.move_in_window(*self.to_window(x + 1, y + 1))
        if not self.wait_until(lambda shot: hover_shown(shot, x + 1, y + 1), timeout=self.answer_timeout):
            raise AssertionError("the buttons never showed the pointer at (%d, %d)" % (x + 1, y + 1))

    def to_window(self, x, y):
        """Where a place of the picture lies in the window."""
        return x, y

    def move_in_window(self, x, y):
        """Moves the pointer to a place of the window, picture or bar, and
        waits until the X server has it there."""
        self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        window = self.display.x_window(int(self.window, 0))

        def arrived():
            pointer = window.query_pointer()
            return (pointer.win_x, pointer.win_y) == (x, y)
        if not wait_for(arrived, self.answer_timeout):
            raise AssertionError("the pointer never reached (%d, %d) in the window" % (x, y))

    def click_on(self, name, until=None):
        """Clicks the middle of a picture's place; with `until`, waits until
        the screen shows what the click must show."""
        self.point_at(*centre(name))
        self.xdotool("click", "1")
        self.expect(until, "a click on " + name)

    def key(self, name, until=None):
        """Presses a key; with `until`, waits until the screen shows what the
        key must show."""
        # Real key presses through the XTEST extension reach the window under the pointer.
        self.xdotool("key", name)
        self.expect(until, name)

    def expect(self, shown, after):
        """Waits until the screen shows a picture by its name, or meets a
        condition of the screenshot; nothing to wait for with None."""
        if shown is None:
            return
        condition = (lambda shot: self.shows(shown, shot)) if isinstance(shown, str) else shown
        if not self.wait_until(condition, timeout=self.answer_timeout):
            raise AssertionError("after %s the screen never showed %s" % (after, shown if isinstance(shown, str)
                                                                          else "what it must"))

    def screenshot(self):
        return self.display.screenshot()

    def shows(self, name, shot=None, tolerance=12):
        shot = shot or self.screenshot()
        return difference(shot, *PICTURES[name]) < tolerance

    def wait_until(self, condition, timeout=10, interval=0.1):
        return wait_for(lambda: condition(self.screenshot()), timeout, interval)

    def keeps(self, condition, seconds, interval=0.1):
        """Whether every screenshot for a stretch of real time meets the
        condition: for what the game must not do while time passes, such
        as a clock that must not run. False at the first one that fails."""
        deadline = time.time() + seconds
        while condition(self.screenshot()):
            if time.time() >= deadline:
                return True
            time.sleep(interval)
        return False

    def wait_still(self, timeout=10, quiet=0.1):
        """Waits until nothing on the screen but the clock has changed for a while."""
        deadline = time.time() + timeout
        previous = _without_clock(self.screenshot())
        unchanged_since = time.time()
        while time.time() < deadline:
            time.sleep(0.03)
            current = _without_clock(self.screenshot())
            if current != previous:
                previous = current
                unchanged_since = time.time()
            elif time.time() - unchanged_since >= quiet:
                return
        raise AssertionError("the screen never came to rest")

    def wait_to_show(self, name, timeout=10):
        return self.wait_until(lambda shot: difference(shot, *PICTURES[name]) < 12, timeout)

    def plates(self, shot=None, wagons=5):
        """The wanted order as the number plates of a train of that many
        wagons show it, first wagon first."""
        shot = shot or self.screenshot()
        picture_of, places = plate_places(wagons)
        order = []
        for x, y in places:
            scores = {n: difference(shot, picture_of % n, x, y) for n in range(1, wagons + 1)}
            order.append(min(scores, key=scores.get))
        return order

    def close(self, timeout=30, expect_findings=False):
        """Asks the window to close as its close button does; returns the exit code."""
        subprocess.run([os.path.join(BIN_DIR, "close_window"), self.window], env=self.display.env(), check=True,
                       timeout=TOOL_TIMEOUT)
        return self.wait(timeout, expect_findings)

    def wait(self, timeout=30, expect_findings=False):
        """The exit code, once the game has ended. An end by the sanitizers'
        code fails with their report, unless the test looks for findings."""
        try:
            self.stdout, self.stderr = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            sys.stderr.write("the game did not end; its threads were waiting in:\n%s\n" % threads_of(self.process.pid))
            self.kill()
            raise
        if self.process.returncode == SANITIZER_CODE and not expect_findings:
            raise AssertionError("the sanitizers found a fault (exit code %d):\n%s"
                                 % (SANITIZER_CODE, self.stderr.decode(errors="replace")))
        return self.process.returncode

    def stop_and_report(self):
        """How a game that failed to show what it should ended, or where its
        threads wait. A game still running is killed, so that the next
        game's window is not mistaken for its own."""
        if self.process.poll() is not None:
            self.wait(expect_findings=True)
            return "it ended with code %d: %s" % (self.process.returncode, self.stderr.decode(errors="replace"))
        threads = threads_of(self.process.pid)
        self.kill()
        return "it was still running; its threads were waiting in:\n" + threads

    def kill(self):
        killed = self.process.poll() is None
        if killed:
            self.process.send_signal(signal.SIGKILL)
        self.process.communicate()
        if self.clocked:
            # The clock library removes its shared memory, named by the
            # process number, only when the process ends normally: not when
            # it is killed, nor when the sanitizer ends it after its leak
            # report. Left behind, it would stay in /dev/shm for good.
            for name in ("faketime_shm_%d", "sem.faketime_sem_%d"):
                with contextlib.suppress(FileNotFoundError):
                    os.unlink(os.path.join("/dev/shm", name % self.process.pid))
        self.config.cleanup()
        self.data.cleanup()


def threads_of(pid):
    """Where each thread of a hung process waits: its stacks when gdb is at
    hand, else the kernel's word for each thread's wait and its system call."""
    if shutil.which("gdb"):
        stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                                capture_output=True, text=True, timeout=120)
        return stacks.stdout
    report = []
    for task in sorted(glob.glob("/proc/%d/task/*" % pid)):
        fields = []
        for name in ("comm", "wchan", "syscall"):
            try:
                with open(os.path.join(task, name)) as entry:
                    fields.append(entry.read().strip())
            except OSError:
                fields.append("?")
        report.append("thread %s %s: waits in %s, system call %s"
                      % (os.path.basename(task), fields[0], fields[1], fields[2].split(" ")[0]))
    return "\n".join(report)


def clipboard_text(display, timeout=10):
    """What the desktop's clipboard holds, asked of its owner through the X
    server as a program pasting it does; None when no one holds it."""
    x = display.connect()
    window = x.screen().root.create_window(0, 0, 1, 1, 0, x.screen().root_depth)
    clipboard, utf8, into = (x.intern_atom(name) for name in ("CLIPBOARD", "UTF8_STRING", "MOVRA_PASTE"))
    try:
        window.convert_selection(clipboard, utf8, into, Xlib.X.CurrentTime)
        x.flush()
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not x.pending_events():
                time.sleep(0.05)
                continue
            event = x.next_event()
            if event.type == Xlib.X.SelectionNotify:
                if event.property == Xlib.X.NONE:
                    return None
                reply = window.get_full_property(into, Xlib.X.AnyPropertyType)
                return reply.value.decode("utf-8") if reply else None
        raise AssertionError("the clipboard's owner never answered")
    finally:
        window.destroy()
        x.flush()


class GameTestCase(unittest.TestCase):
    """Gives each test module one virtual display."""

    @classmethod
    def setUpClass(cls):
        cls.display = VirtualDisplay()

    @classmethod
    def tearDownClass(cls):
        cls.display.stop()

    def start_game(self, **kwargs):
        game = Game(self.display, **kwargs)
        self.addCleanup(game.kill)
        return game.wait_for_window()


def write_settings(config_home, data=b"width=1200\nheight=600\nfullscreen=no\n"):
    """The game's settings file in the given configuration folder."""
    os.makedirs(os.path.join(config_home, "movra"), exist_ok=True)
    with open(os.path.join(config_home, "movra", "settings.conf"), "wb") as settings:
        settings.write(data)


def copy_game(folder, binary=GAME):
    """Copies the game binary alone into a folder, without its archive."""
    target = os.path.join(folder, "movra")
    shutil.copy(binary, target)
    return target


HOW_TO_PLAY = "images/movables/howPlayFull.png"
# A part of each page that nothing else on the screen covers.
PAGE_SAMPLE = (120, 130, 1080, 250)


def page_difference(shot, page):
    left, top, right, bottom = PAGE_SAMPLE
    strip = picture(HOW_TO_PLAY).convert("RGB")
    expected = strip.crop((page * 1200 + left, top, page * 1200 + right, bottom))
    region = shot.crop(PAGE_SAMPLE).convert("RGB")
    diff = ImageChops.difference(region, expected)
    return sum(sum(pixel) for pixel in diff.getdata()) / (3 * expected.width * expected.height)


def shown_page(shot):
    """The how-to-play page on the screen, or None."""
    pages = picture(HOW_TO_PLAY).width // 1200
    scores = {page: page_difference(shot, page) for page in range(pages)}
    page = min(scores, key=scores.get)
    return page if scores[page] < 12 else None



# The game's own font, which its texts are drawn in.
FONT = os.path.join(ART_DIR, "fonts", "badabb.ttf")
_fonts = {}
_drawn_texts = {}


@functools.lru_cache(maxsize=None)
def scene(*names):
    """The named pictures laid over each other in their places, as a 1200x600
    picture; the same picture for the same names, so it must not be changed."""
    composed = Image.new("RGBA", (1200, 600), (0, 0, 0, 255))
    for name in names:
        path, x, y = PICTURES[name]
        composed.alpha_composite(picture(path), (x, y))
    return composed.convert("RGB")


def glyph_steps(text, font):
    """Each glyph's kerning against the one before it and its advance, in
    whole pixels."""
    kernings = [0] + [round(font.getlength(before + after) - font.getlength(before) - font.getlength(after))
                      for before, after in zip(text, text[1:])]
    return kernings, [round(font.getlength(glyph)) for glyph in text]


def text_width(text, size):
    """How wide the game's font draws the text."""
    return sum(sum(steps) for steps in glyph_steps(text, game_font(size)))


def game_font(size):
    if size not in _fonts:
        _fonts[size] = ImageFont.truetype(FONT, size)
    return _fonts[size]


def draw_as_the_game_does(picture, text, font, colour, at, anchor):
    """Draws the text as the game's font library lays it out: each glyph on
    a whole pixel, the next one a whole advance further, moved by the
    font's kerning of the pair ("y" tucks under "a"). Laid out as one run
    the glyphs would gather their fractions of a pixel and stand a pixel
    off here and there. The anchor's first letter says where `at` lies on
    the line, left, middle or right; the second is the text's vertical
    anchor."""
    kernings, advances = glyph_steps(text, font)
    width = sum(advances) + sum(kernings)
    x = at[0] - {"l": 0, "m": width / 2, "r": width}[anchor[0]]
    draw = ImageDraw.Draw(picture)
    for glyph, advance, kerning in zip(text, advances, kernings):
        x += kerning
        draw.text((x, at[1]), glyph, font=font, fill=colour, anchor="l" + anchor[1])
        x += advance


def read_text(shot, box, background, candidates, size, colour, at, anchor):
    """Which of the candidate texts the box of the screenshot shows: each is
    drawn in the game's font over the background, as the game draws it, and
    the one that matches is taken; None when none does."""
    region = shot.crop(box).convert("RGB")
    scores = {}
    for text in candidates:
        key = (id(background), box, text, size, colour, at, anchor)
        if key not in _drawn_texts:
            expected = background.crop(box)
            draw_as_the_game_does(expected, text, game_font(size), colour, (at[0] - box[0], at[1] - box[1]), anchor)
            _drawn_texts[key] = expected
        scores[text] = sum(ImageStat.Stat(ImageChops.difference(_drawn_texts[key], region)).mean) / 3
    best = min(scores, key=scores.get)
    # The same font library draws the same pixels; the next nearest text
    # differs by two levels a pixel and more.
    return best if scores[best] < 0.5 else None


def clock_seconds(shot, paused=False):
    """The seconds the game clock shows, on the play screen or the paused card; None when it shows none."""
    background = scene("pausedCard" if paused else "backgroundPlay")
    # The longest level's clock has 90 seconds.
    texts = {"%2d" % seconds: seconds for seconds in range(100)}
    shown = read_text(shot, CLOCK_BOX, background, texts, 50, (255, 0, 0), (100, 100), "ma")
    return texts.get(shown)


def clock_started(shot, full=60):
    """Whether the game clock shows less than its full time, a minute unless
    the level gives more, which it does only once the start sequence is over."""
    seconds = clock_seconds(shot)
    return seconds is not None and seconds < full


# The records board on the menu: its five figures right-aligned at x 1156.
BOARD_RIGHT = 1156
BOARD_TOPS = [236 + 33 * row for row in range(5)]
BOARD_INK = (47, 95, 158)
BOARD_SIZE = 22
BOARD_COUNTS = [str(n) for n in range(100)]
BOARD_TIMES = ["%d.%d s" % divmod(tenths, 10) for tenths in range(601)]
# What follows the best time: the fewest moves beyond the fewest, or a
# dash where only games of the earlier version, which kept no moves, formed
# their order.
BOARD_EXTRAS = [" \u00b7 +%d" % extra for extra in range(100)] + [" \u00b7 \u2013"]
BEST_ROW = 2


# The level's board on the menu: the level's name and its clock, centred
# between the arrows, in the records' ink.
LEVEL_CENTRE = 186
LEVEL_LINES = {"name": 151, "clock": 182}


def clock_text(seconds):
    return "%d:%02d on the clock" % divmod(seconds, 60)


def level_shown(shot):
    """The name and the clock the level's board shows, lit by the keyboard's
    focus or not; None for a line that shows neither."""
    lit = shown_difference(shot, "levelBoardLit") < 12
    background = scene("backgroundMenu", "levelBoard", *(["levelBoardLit"] if lit else []))
    texts = {"name": [name for _, name, _, _ in LEVELS], "clock": sorted({clock_text(c) for *_, c in LEVELS})}
    return tuple(read_text(shot, (LEVEL_CENTRE - 104, top - 3, LEVEL_CENTRE + 104, top + 28), background, texts[line],
                           22, (47, 95, 158), (LEVEL_CENTRE, top), "ma")
                 for line, top in LEVEL_LINES.items())


def board_figures(shot):
    """The figures the menu's records board shows, top row first, as drawn
    ("12", "16.3 s \u00b7 +2" for the fastest formed order's time and the
    fewest extra moves, an en dash for neither); None for a row that shows
    none."""
    background = scene("backgroundMenu", "recordsBoard")

    def shown(top, width, texts):
        return read_text(shot, (BOARD_RIGHT - width, top - 5, BOARD_RIGHT + 6, top + 29), background, texts,
                         BOARD_SIZE, BOARD_INK, (BOARD_RIGHT, top), "ra")

    def best_row(top):
        # Read from the right: the extra moves alone first, then the time
        # before them, instead of every time with every number of moves.
        if shown(top, 100, ["\u2013"]):
            return "\u2013"
        for extra in BOARD_EXTRAS:
            # The box leaves out the rim of the glyph before the extra.
            if shown(top, text_width(extra, BOARD_SIZE) - 2, [extra]):
                return shown(top, 200, [time + extra for time in BOARD_TIMES])
        return None
    return [best_row(top) if row == BEST_ROW else shown(top, 100, BOARD_COUNTS) for row, top in enumerate(BOARD_TOPS)]


OWN_SOURCES = os.path.join(os.path.abspath(SOURCE_DIR), "src") + os.sep
LEAK_REPORT = re.compile(r"\n?=+\n==\d+==ERROR: LeakSanitizer")


def own_output(stderr):
    """What the game itself wrote to standard error, without a leak report of
    the sanitizer build; fails on any sanitizer report that concerns the
    game's own code."""
    text = stderr.decode(errors="replace")
    if "ERROR: AddressSanitizer" in text or "runtime error:" in text:
        raise AssertionError("sanitizer report:\n" + text)
    parts = LEAK_REPORT.split(text, maxsplit=1)
    if len(parts) == 2:
        # Leaks inside the X, GL and sound libraries, including drivers they
        # unload before exit, are theirs; one that passes through the game's
        # own code is ours.
        for block in parts[1].split("\n\n"):
            if "leak of" in block and ("kelvo::" in block or OWN_SOURCES in block):
                raise AssertionError("the game leaks:\n" + block)
    return parts[0]


# The crane's picture, green while it carries nothing and red while it
# carries a wagon, and the box of its hook in the picture, which no wagon
# covers where the crane stops.
CRANE = {False: "images/movables/craneGreen.png", True: "images/movables/craneRed.png"}
HOOK = (27, 497, 61, 535)


def red_signal(shot, name):
    """Whether the signal shows red: its lamp's upper part, which the wagons
    passing in front never cover, is the red picture's."""
    _, x, y = PICTURES[name]
    return part_difference(shot, name, (x + 10, y + 5, x + 17, y + 11)) < 12


def hook_at(shot, carrying, x, y):
    """Whether the crane stands at (x, y), loaded or not. Its picture stands
    a pixel below it until the crane first sets down or takes a wagon."""
    art = picture(CRANE[carrying]).crop(HOOK)
    opaque = art.getchannel("A").point(lambda a: 255 if a == 255 else 0)
    for below in (0, 1):
        box = (x + HOOK[0], y + below + HOOK[1], x + HOOK[2], y + below + HOOK[3])
        diff = ImageChops.difference(shot.crop(box).convert("RGB"), art.convert("RGB"))
        if sum(ImageStat.Stat(diff, opaque).mean) / 3 < 12:
            return True
    return False


# The crane's stations, as the key commands move it.
TRACK, SIDING = "track", "siding"


class Player:
    """Plays shunting moves with the keys. Each move is followed to the end
    that shows it is over, never to a pause in drawing, which a busy machine
    makes too: a wagon's roll ends as its signal turns red again, and every
    crane move as the crane stands where the move takes it, its colour
    telling whether it carries. A key that the game refused moves nothing:
    the crane is free only a frame after it stops, and the game refuses a
    key while anything moves. Such a key is sent again; sent once more while
    the first one's move runs, it is refused in turn, so no move is made
    twice."""

    SIGNALS = {"a": "light1F", "d": "light2F"}
    # Where the raised crane stops, by the train's length: high enough that
    # its hook, and a carried wagon, pass over a siding stacked with the
    # whole train.
    RAISED_Y = {5: -283, 6: -303, 7: -333}
    INTERVAL = 0.05
    # How long the player waits for a key to move something before it sends
    # the key again, and how often it tries.
    SEND_WAIT = 2
    TRIES = 5
    # The crane's two stations.
    TRACK_X, SIDING_X = 499, 234

    def __init__(self, game, wagons=5):
        self.game = game
        self.raised_y = self.RAISED_Y[wagons]
        self.crane = TRACK
        self.x, self.y = self.TRACK_X, -258
        self.carrying = False
        self.on_siding = 0
        # A wagon stands under the track station, rolled in and not yet hooked.
        self.under_crane = False

    def press(self, key):
        if key in self.SIGNALS:
            self.under_crane = key == "a"
            self.send_until_moving(key)
            self.wait_for(lambda shot: red_signal(shot, self.SIGNALS[key]), "the wagon's roll to end after " + key)
            return
        self.follow_crane(key)
        at = (self.carrying, self.x, self.y)
        self.send_until_moving(key, lambda shot: hook_at(shot, *at))
        self.wait_for(lambda shot: hook_at(shot, *at), "the crane to stop after " + key)

    def follow_crane(self, key):
        """Where the crane stops after the key, as the game moves it, 5
        pixels a frame, and whether it then carries: lowered, it hooks the
        wagon below it or sets its own down, and lowered over nothing it
        comes up empty."""
        if key == "Up":
            while self.y > self.raised_y:
                self.y -= 5
        elif key == "Left":
            while self.x > self.SIDING_X:
                self.x -= 5
        elif key == "Right":
            while self.x <= self.TRACK_X - 1:
                self.x += 5
        elif self.x == self.TRACK_X:
            while self.y < -10:
                self.y += 5
            if self.carrying or self.under_crane:
                self.carrying, self.under_crane = not self.carrying, self.carrying
        else:
            limit = (-145 if self.carrying else -115) - 30 * self.on_siding
            while self.y < limit:
                self.y += 5
            if self.carrying or self.on_siding:
                self.on_siding += 1 if self.carrying else -1
                self.carrying = not self.carrying

    def send_until_moving(self, key, arrived=lambda shot: False):
        game = self.game
        for _ in range(self.TRIES):
            moved = moved_from(game.screenshot())
            game.key(key)
            if game.wait_until(lambda shot: arrived(shot) or moved(shot), timeout=self.SEND_WAIT,
                               interval=self.INTERVAL):
                return
        raise AssertionError("nothing moved after %s; the clock shows %s" % (key, self.clock()))

    def wait_for(self, condition, what):
        if not self.game.wait_until(condition, timeout=60, interval=self.INTERVAL):
            raise AssertionError("waited in vain for %s; the clock shows %s" % (what, self.clock()))

    def clock(self):
        return clock_seconds(self.game.screenshot())

    def crane_to(self, station):
        if self.crane != station:
            self.press("Left" if station == SIDING else "Right")
            self.crane = station

    def through(self):
        self.press("a")
        self.press("d")

    def park(self):
        self.press("a")
        self.crane_to(TRACK)
        self.press("Down")   # hook the wagon
        self.press("Up")
        self.crane_to(SIDING)
        self.press("Down")   # set it on top of the siding
        self.press("Up")

    def fetch(self):
        self.crane_to(SIDING)
        self.press("Down")   # take the top wagon
        self.press("Up")
        self.crane_to(TRACK)
        self.press("Down")   # set it down under the track station
        self.press("Up")
        self.press("d")
