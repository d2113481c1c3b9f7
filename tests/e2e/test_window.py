"""The game's window on a desktop: resized, maximised and fullscreen, played
with the mouse at the scaled positions; the settings file that remembers it;
and the command line. The real binary runs on a 1920x1080 virtual screen
with a real window manager."""
import os
import subprocess
import tempfile
import unittest

import Xlib.X

import desktop
import harness

# The picture scaled to fit: a window smaller than the picture, one larger
# with bars at the sides, and one with bars above and below.
SIZES = [(800, 400), (1700, 700), (1000, 800)]


class WindowTestCase(harness.GameTestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = desktop.DesktopDisplay()

    def start(self, config=None, args=()):
        """The game with its settings in the given folder (a fresh default
        one when none is given)."""
        env = {"XDG_CONFIG_HOME": config} if config else None
        game = desktop.ScaledGame(self.display, env=env, args=args)
        self.addCleanup(game.kill)
        return game.wait_for_window()

    def assert_playable(self, game):
        """The menu, a game and the way back, all with clicks at the scaled positions."""
        self.assertTrue(game.wait_to_show("startF"), "no menu")
        game.point_at(*harness.centre("startF"))
        self.assertTrue(game.wait_to_show("startN"), "the start button did not light up under the pointer")
        game.click_on("startF")
        self.wait_for_clock(game)
        game.click_on("impossibleN")
        verdict = lambda shot: game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot)  # noqa: E731
        self.assertTrue(game.wait_until(verdict), "no verdict after a click on impossible")
        game.click_on("zback")
        self.assertTrue(game.wait_to_show("startF"), "the back button did not lead to the menu")

    def wait_for_clock(self, game):
        """Waits until the game clock runs, as the Impossible! button does:
        the start sequence shows the play screen for a moment too. The
        clock, which a scaled picture blurs past reading, shows another
        second on the play screen."""
        shots = []
        self.assertTrue(game.wait_until(lambda shot: shots.append(shot) or game.shows("impossibleF", shot), timeout=10),
                        "the play screen never showed")
        first = shots[-1].crop(harness.CLOCK_BOX).tobytes()
        self.assertTrue(game.wait_until(lambda shot: game.shows("impossibleF", shot)
                                        and shot.crop(harness.CLOCK_BOX).tobytes() != first, timeout=10),
                        "the game clock never ran")

    def assert_fullscreen(self, game, fullscreen):
        expected = desktop.SCREEN if fullscreen else desktop.PICTURE
        harness.wait_for(lambda: game.geometry()[2:] == expected)
        self.assertEqual(game.geometry()[2:], expected)
        if fullscreen:
            self.assertEqual(game.geometry()[:2], (0, 0))


class Resizing(WindowTestCase):
    def test_a_resized_or_maximised_window_plays_with_clicks_where_the_buttons_are_drawn(self):
        game = self.start()
        for width, height in SIZES:
            with self.subTest("%dx%d" % (width, height)):
                self.assertTrue(game.resize(width, height), "the window kept its size")
                self.assert_playable(game)
        with self.subTest("maximised"):
            game.xdotool("windowactivate", "--sync", game.window)
            subprocess.run(["wmctrl", "-i", "-r", game.window, "-b", "add,maximized_vert,maximized_horz"],
                           env=self.display.env(), check=True, timeout=10)
            harness.wait_for(lambda: game.geometry()[2] == desktop.SCREEN[0])
            self.assertEqual(game.geometry()[2], desktop.SCREEN[0])
            self.assert_playable(game)
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")

    def test_the_window_does_not_shrink_below_the_smallest_size_it_remembers(self):
        game = self.start()
        self.assertFalse(game.resize(160, 90), "the window took a size that the settings file refuses")
        self.assertEqual(game.geometry()[2:], (300, 150))
        self.assertTrue(game.wait_to_show("startF"), "the menu is not drawn in the smallest window")
        self.assertEqual(game.close(), 1)


class Fullscreen(WindowTestCase):
    def test_f11_and_alt_enter_switch_fullscreen_and_keep_the_game_going(self):
        game = self.start()
        game.click_on("startF")
        self.assertTrue(game.wait_to_show("impossibleF", timeout=10), "the play screen never showed")
        game.key("a")

        game.key("F11")
        self.assert_fullscreen(game, True)
        self.assertTrue(game.wait_to_show("impossibleF"), "the game is gone in fullscreen")
        clock = harness.CLOCK_BOX
        before = game.screenshot().crop(clock).tobytes()
        self.assertTrue(game.wait_until(lambda shot: shot.crop(clock).tobytes() != before, timeout=3),
                        "the clock stopped")

        game.key("alt+Return")
        self.assert_fullscreen(game, False)
        self.assertTrue(game.wait_to_show("impossibleF"), "the game is gone in the window")
        game.click_on("impossibleN")
        verdict = lambda shot: game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot)  # noqa: E731
        self.assertTrue(game.wait_until(verdict), "the game did not go on after fullscreen")
        self.assertEqual(game.close(), 1)

    def test_fullscreen_shows_the_picture_scaled_and_centred_between_bars_that_hover_nothing(self):
        game = self.start()
        game.key("F11")
        self.assert_fullscreen(game, True)
        self.assertTrue(game.wait_to_show("startF"))
        screen = game.screen()
        # 1920x1080 holds the picture at 1.6 times its size, 1920x960 from y 60.
        for y in (0, 30, 59, 1020, 1050, 1079):
            row = screen.crop((0, y, desktop.SCREEN[0], y + 1))
            self.assertEqual(row.getextrema(), ((0, 0), (0, 0), (0, 0)), "the bar at y %d is not plain" % y)
        self.assertNotEqual(screen.crop((0, 60, 1920, 61)).getextrema(), ((0, 0), (0, 0), (0, 0)))
        self.assertTrue(game.shows("soundN"))

        # On the bar above the sound switch; in the picture's own pixels this
        # place would be on the switch.
        game.move_in_window(1160, 20)
        # Tab, handled after the click, shows when the click was: it lights Start.
        game.xdotool("click", "1", "key", "Tab")
        self.assertTrue(game.wait_to_show("startN"), "Tab did not light Start")
        self.assertTrue(game.shows("soundN"), "a click on the bar switched the sound")
        game.click_on("soundN")
        self.assertTrue(game.wait_to_show("soundF"), "the sound switch did not answer in fullscreen")

        # From the start button the pointer goes straight down onto the bar.
        game.point_at(*harness.centre("startF"))
        self.assertTrue(game.wait_to_show("startN"))
        start_x, _ = game.to_window(*harness.centre("startF"))
        game.move_in_window(start_x, 1060)
        self.assertTrue(game.wait_to_show("startF"), "the start button stayed lit with the pointer on the bar")
        # M, handled after the click, shows when the click was.
        game.xdotool("click", "1", "key", "m")
        self.assertTrue(game.wait_to_show("soundN"), "M did not switch the sound on")
        self.assertTrue(game.shows("startF"), "a click on the bar started a game")
        self.assertEqual(game.close(), 1)


class NothingStale(WindowTestCase):
    """The game draws a frame only when its picture changes, so whatever
    the desktop does to its window must make it draw again at once: the
    window shows the scene, never a stale picture."""

    def start_at_rest(self):
        game = self.start()
        # Away from every button, so that nothing is lit.
        game.point_at(100, 550)
        game.wait_still()
        return game, game.screenshot().tobytes()

    def assert_shows(self, game, scene, after):
        same = lambda shot: shot.tobytes() == scene  # noqa: E731
        self.assertTrue(game.wait_until(same, timeout=3), "the window is stale after " + after)

    def test_a_window_covered_and_uncovered_shows_the_scene_again(self):
        game, scene = self.start_at_rest()
        x, y, width, height = game.geometry()
        # Another window over the game's, as a dialog or a menu of the desktop would be.
        connection = self.display.connect()
        screen = connection.screen()
        cover = screen.root.create_window(x, y, width, height, 0, screen.root_depth,
                                          background_pixel=screen.white_pixel, override_redirect=True)
        cover.map()
        connection.sync()
        covered = lambda shot: shot.getextrema() == ((255, 255), (255, 255), (255, 255))  # noqa: E731
        self.assertTrue(game.wait_until(covered, timeout=5), "the cover never showed")
        cover.destroy()
        connection.sync()
        self.assert_shows(game, scene, "another window went away")
        self.assertEqual(game.close(), 1)

    def test_a_window_minimised_and_restored_shows_the_scene_again(self):
        game, scene = self.start_at_rest()
        window = self.display.x_window(int(game.window, 0))
        viewable = lambda: window.get_attributes().map_state == Xlib.X.IsViewable  # noqa: E731
        game.xdotool("windowminimize", game.window)
        self.assertTrue(harness.wait_for(lambda: not viewable()), "the window stayed on the screen")
        subprocess.run(["wmctrl", "-i", "-a", game.window], env=self.display.env(), check=True, timeout=10)
        self.assertTrue(harness.wait_for(viewable), "the window did not come back")
        self.assert_shows(game, scene, "the window came back from minimised")
        self.assertEqual(game.close(), 1)

    def test_a_window_resized_or_switched_to_fullscreen_and_back_shows_the_scene(self):
        game, scene = self.start_at_rest()
        self.assertTrue(game.resize(1000, 500), "the window kept its size")
        self.assertTrue(game.wait_to_show("startF"), "the menu is not drawn at the new size")
        self.assertTrue(game.resize(*desktop.PICTURE), "the window did not take its size back")
        self.assert_shows(game, scene, "a resize and back")

        game.key("F11")
        self.assert_fullscreen(game, True)
        self.assertTrue(game.wait_to_show("startF"), "the menu is not drawn fullscreen")
        game.key("F11")
        self.assert_fullscreen(game, False)
        self.assert_shows(game, scene, "fullscreen and back")
        self.assertEqual(game.close(), 1)


class HoverAfterWindowChange(WindowTestCase):
    """A window change brings another part of the picture under a pointer
    that stands still: the button it leaves goes out, and a click acts only
    on what lies under the pointer now."""

    CHANGES = [
        # case, fullscreen before, the change, fullscreen after (None: a window of the given size)
        ("F11", False, lambda game: game.key("F11"), True),
        ("Alt+Enter", False, lambda game: game.key("alt+Return"), True),
        ("leaving fullscreen", True, lambda game: game.key("F11"), False),
        # Three quarters of the size bring the grass between How to play and
        # the Day button under the pointer; at two thirds it would stand on
        # the Day button.
        ("a resize", False, lambda game: game.resize(900, 450), None),
    ]

    def test_start_lit_then_a_window_change_then_a_click_without_moving_starts_no_game(self):
        for case, fullscreen_before, change, fullscreen_after in self.CHANGES:
            with self.subTest(case):
                game = self.start()
                # Away from the screen's centre, where fullscreen would
                # bring Start back under the pointer.
                game.xdotool("windowmove", game.window, "0", "0")
                if fullscreen_before:
                    game.key("F11")
                    self.assert_fullscreen(game, True)
                self.assertTrue(game.wait_to_show("startF"), "no menu")
                game.point_at(*harness.centre("startF"))
                self.assertTrue(game.wait_to_show("startN"), "Start did not light up under the pointer")
                change(game)
                if fullscreen_after is None:
                    self.assertEqual(game.geometry()[2:], (900, 450))
                else:
                    self.assert_fullscreen(game, fullscreen_after)
                self.assertTrue(game.wait_to_show("startF"), "Start stayed lit with the pointer elsewhere")
                # M, handled after the click, shows when the click was.
                game.xdotool("click", "1", "key", "m")
                self.assertTrue(game.wait_to_show("soundF"), "M did not switch the sound off")
                self.assertTrue(game.shows("startF"), "a click without moving started a game")
                self.assertEqual(game.close(), 1)


def settings_text(config):
    with open(os.path.join(config, "movra", "settings.conf")) as settings:
        return settings.read()


def make_unreadable(config):
    # Opening a link to itself fails for anyone, root included.
    os.makedirs(os.path.join(config, "movra"), exist_ok=True)
    os.symlink("settings.conf", os.path.join(config, "movra", "settings.conf"))


GARBAGE = bytes(range(256)) * 4

# Damaged settings files: how each is damaged, what the game says of it, one
# line each, and what is left beside the new file. Each bad value gives its
# own key's default; a file that is no settings file is kept aside; a link
# to itself cannot be read, so it is left as it is.
DAMAGED_SETTINGS = [
    ("empty", lambda config: harness.write_settings(config, b""),
     [r"is empty; starting with the defaults$"], {}),
    ("binary garbage", lambda config: harness.write_settings(config, GARBAGE),
     [r"is not a settings file; kept aside as .*settings\.conf\.damaged, starting with the defaults$"],
     {"settings.conf.damaged": GARBAGE}),
    ("a size of 0x0", lambda config: harness.write_settings(config, b"width=0\nheight=0\nfullscreen=no\n"),
     [r"line 1 gives width a value .*; using its default, 1200$",
      r"line 2 gives height a value .*; using its default, 600$"], {}),
    ("a size of 100000x100000",
     lambda config: harness.write_settings(config, b"width=100000\nheight=100000\nfullscreen=no\n"),
     [r"line 1 gives width a value .*; using its default, 1200$",
      r"line 2 gives height a value .*; using its default, 600$"], {}),
    ("unreadable", make_unreadable,
     [r"cannot be read \(Too many levels of symbolic links\); starting with the defaults, and it is left alone$"],
     None),
]


class Settings(WindowTestCase):
    # Where the settings would land if the game took the file system's root for a home.
    ROOT_SETTINGS = "/.config/movra/settings.conf"

    @staticmethod
    def file_state(path):
        """Enough of a file to see whether it was written: a new file takes
        the old one's place under a new inode."""
        try:
            found = os.stat(path)
        except FileNotFoundError:
            return None
        return found.st_ino, found.st_mtime_ns

    def start_with(self, env=None, command=None):
        """The game with env over the harness's own settings folder, or run
        through a command that changes the environment."""
        game = desktop.ScaledGame(self.display, env=env, command=command)
        self.addCleanup(game.kill)
        return game.wait_for_window()

    def test_a_first_run_says_nothing_and_leaves_its_window_for_the_next(self):
        with tempfile.TemporaryDirectory() as config:
            fresh = os.path.join(config, "not-made-yet")
            game = self.start(fresh)
            self.assert_fullscreen(game, False)
            self.assertTrue(game.resize(1000, 500))
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            self.assertEqual(settings_text(fresh).split("\n")[1:], ["width=1000", "height=500", "fullscreen=no", "pause-on-focus-loss=yes", "level=classic", ""])

    def test_a_relative_xdg_config_home_is_ignored_for_the_home_folder(self):
        with tempfile.TemporaryDirectory() as home:
            game = self.start_with({"XDG_CONFIG_HOME": "relcfg", "HOME": home})
            self.assertTrue(game.resize(1000, 500))
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            config = os.path.join(home, ".config")
            self.assertTrue(os.path.isfile(os.path.join(config, "movra", "settings.conf")), "not under $HOME/.config")
            self.assertIn("width=1000\n", settings_text(config))

    def test_without_a_home_the_game_plays_remembers_nothing_and_says_so_once(self):
        before = self.file_state(self.ROOT_SETTINGS)
        game = self.start_with(command=["env", "-u", "HOME", "-u", "XDG_CONFIG_HOME", harness.GAME])
        self.assert_playable(game)
        self.assertEqual(game.close(), 1)
        self.assertEqual(self.file_state(self.ROOT_SETTINGS), before, "settings written at the root")
        lines = harness.own_output(game.stderr).splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], r"^movra: .*HOME.*not remembered$")

    def test_a_damaged_settings_file_starts_the_game_at_its_defaults_with_one_line_each_on_stderr(self):
        for case, damage, said, beside in DAMAGED_SETTINGS:
            with self.subTest(case), tempfile.TemporaryDirectory() as config:
                damage(config)
                game = self.start(config)
                self.assert_fullscreen(game, False)
                self.assertEqual(game.geometry()[2:], (1200, 600))
                self.assertEqual(game.close(), 1)
                lines = harness.own_output(game.stderr).splitlines()
                self.assertEqual(len(lines), len(said), lines)
                for line, pattern in zip(lines, said):
                    self.assertRegex(line, r"^movra: .*settings\.conf: " + pattern)
                folder = os.path.join(config, "movra")
                if beside is None:
                    self.assertTrue(os.path.islink(os.path.join(folder, "settings.conf")), "written over unread")
                    continue
                # The run leaves a sound file behind for the next one, and
                # whatever was kept aside as it was.
                self.assertEqual(settings_text(config).split("\n")[1:],
                                 ["width=1200", "height=600", "fullscreen=no", "pause-on-focus-loss=yes", "level=classic", ""])
                for name, text in beside.items():
                    with open(os.path.join(folder, name), "rb") as kept:
                        self.assertEqual(kept.read(), text)
                self.assertEqual(sorted(os.listdir(folder)), sorted(["settings.conf", *beside]))

    def test_the_window_is_remembered_and_a_run_that_went_fullscreen_starts_fullscreen(self):
        with tempfile.TemporaryDirectory() as config:
            game = self.start(config)
            self.assertTrue(game.resize(1000, 500))
            self.assertEqual(game.close(), 1)

            game = self.start(config)
            self.assertEqual(game.geometry()[2:], (1000, 500))
            game.key("F11")
            self.assert_fullscreen(game, True)
            self.assertEqual(game.close(), 1)
            self.assertIn("fullscreen=yes\n", settings_text(config))

            game = self.start(config)
            self.assert_fullscreen(game, True)
            self.assertTrue(game.wait_to_show("startF"))
            game.key("F11")
            self.assertTrue(game.wait_for_size(1000, 500), "leaving fullscreen lost the window's size")
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")


USAGE_START = "Usage: movra [--fullscreen | --window]\n"


class CommandLine(WindowTestCase):
    def run_quick(self, *args):
        return subprocess.run([harness.GAME, *args], capture_output=True, text=True, timeout=30,
                              env=self.display.env())

    def test_options_that_answer_at_once(self):
        # option, exit code, what goes to standard output, and to standard error
        cases = [
            (["--help"], 0, USAGE_START, ""),
            (["--version"], 0, "movra 1.0.0\n", ""),
            (["--fullscreen", "--help"], 0, USAGE_START, ""),
            (["--bogus"], 64, "", "movra: unknown option --bogus\n" + USAGE_START),
            (["fullscreen"], 64, "", "movra: unknown option fullscreen\n" + USAGE_START),
        ]
        for args, code, out, err in cases:
            with self.subTest(" ".join(args)):
                result = self.run_quick(*args)
                self.assertEqual(result.returncode, code)
                self.assertTrue(result.stdout.startswith(out), result.stdout)
                self.assertEqual(bool(result.stdout), bool(out))
                self.assertTrue(result.stderr.startswith(err), result.stderr)
                self.assertEqual(bool(result.stderr), bool(err))

    def test_a_bad_order_or_day_is_refused_in_one_line(self):
        # arguments, and the one line on standard error
        cases = [
            (["--order", "3,1,4,5,5"], "--order 3,1,4,5,5 is not an order of 5, 6 or 7 wagons numbered from 1, each once"),
            (["--order", "1,2,3,4"], "--order 1,2,3,4 is not an order of 5, 6 or 7 wagons numbered from 1, each once"),
            (["--order", "1,2,3,4,5,6,7,8"],
             "--order 1,2,3,4,5,6,7,8 is not an order of 5, 6 or 7 wagons numbered from 1, each once"),
            (["--order", "2,3,4,5,6"], "--order 2,3,4,5,6 is not an order of 5, 6 or 7 wagons numbered from 1, each once"),
            (["--order"], "--order needs a value"),
            (["--day", "2027-02-29"], "--day 2027-02-29 is not a date written YYYY-MM-DD"),
            (["--day", "2027-1-4"], "--day 2027-1-4 is not a date written YYYY-MM-DD"),
            (["--window", "--day"], "--day needs a value"),
            (["--order", "3,1,4,5,2", "--day", "2027-01-04"],
             "--order and --day each choose the order: give one of them"),
        ]
        for args, line in cases:
            with self.subTest(" ".join(args)):
                result = self.run_quick(*args)
                self.assertEqual(result.returncode, 64)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr, "movra: " + line + "\n")

    def test_help_names_the_files_the_setting_that_stops_pausing_and_the_quit_key(self):
        # The help is read in a terminal: it names where the game keeps what
        # it remembers, the key that ends a fullscreen game, which has no
        # close button, and the manual; each line fits 80 columns.
        text = self.run_quick("--help").stdout
        lines = text.splitlines()
        for named in ("$XDG_CONFIG_HOME/movra/settings.conf", "pause-on-focus-loss=no",
                      "$XDG_DATA_HOME/movra/records", "~/.local/share/movra/records", "Ctrl+Q quits",
                      "--order LIST", "--day DATE", "are practice and are not kept"):
            with self.subTest(named):
                self.assertIn(named, text)
        # A folder variable that is set but empty or relative is passed over too.
        self.assertEqual(" ".join(lines).count("is unset, empty or not an absolute path"), 2)
        self.assertEqual(lines[-1], "See movra(6) for the keys, the settings and the records.")
        self.assertEqual([line for line in lines if len(line) > 80], [])

    def test_fullscreen_and_window_choose_this_run_only(self):
        # option, what the settings say, how the game starts
        cases = [
            ("--fullscreen", "no", True),
            ("--window", "yes", False),
            ("--window --fullscreen", "no", True),
        ]
        for options, remembered, fullscreen in cases:
            with self.subTest(options), tempfile.TemporaryDirectory() as config:
                settings = "width=1200\nheight=600\nfullscreen=%s\n" % remembered
                harness.write_settings(config, settings.encode())
                game = self.start(config, args=options.split())
                self.assert_fullscreen(game, fullscreen)
                self.assertTrue(game.wait_to_show("startF"))
                self.assertEqual(game.close(), 1)
                self.assertIn("fullscreen=%s\n" % remembered, settings_text(config))


if __name__ == "__main__":
    unittest.main()
