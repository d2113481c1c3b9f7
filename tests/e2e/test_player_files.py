"""The player's own files through the real binary: records that two copies
of the game share without losing a game, settings read key by key with the
player's own lines kept, links and file modes left as the player arranged
them, a FIFO or a folder in a file's place, relative folder variables that
would make folders beside the program, and no temporary file left behind by
a game ended as it writes."""
import fcntl
import os
import re
import shutil
import signal
import stat
import tempfile
import unittest

import desktop
import harness
import test_records
from test_records import HEADING, records_path, recorded

# Long enough for a slow start-up, short enough that a game blocked before
# its window opens fails the test soon.
WINDOW_TIMEOUT = 30

KNOWN_KEYS = ("width", "height", "fullscreen", "pause-on-focus-loss", "level")
GAME_LINE = r"^impossible-(right|wrong) \d{1,2}\.\d$"


def settings_path(config_home):
    return os.path.join(config_home, "movra", "settings.conf")


def read_text(path):
    with open(path) as kept:
        return kept.read()


def write_text(path, text, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as made:
        made.write(text)
    if mode is not None:
        os.chmod(path, mode)


def mode_of(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def board_of(games):
    """The figures the menu's board shows for these lines of the records
    file: played, won, best time, current run and best run."""
    wins = [line.split(" ")[0] in ("formed", "impossible-right") for line in games]
    runs, run = [0], 0
    for won in wins:
        run = run + 1 if won else 0
        runs.append(run)
    return [str(len(games)), str(sum(wins)), test_records.board_best(games), str(run), str(max(runs))]


def with_umask(mask):
    """The game started by a shell that sets the umask first."""
    return ["sh", "-c", 'umask %03o && exec "$0"' % mask, harness.GAME]


class PlayerFilesTestCase(test_records.RecordsTestCase):
    def start_on(self, display, game_class=harness.Game, **kwargs):
        game = game_class(display, **kwargs)
        self.addCleanup(game.kill)
        try:
            return game.wait_for_window(timeout=WINDOW_TIMEOUT)
        except AssertionError as failure:
            self.fail("%s; %s" % (failure, game.stop_and_report()))

    def start_game(self, **kwargs):
        return self.start_on(self.display, **kwargs)

    def close(self, game):
        """Closes the game as its close button does; returns the lines it wrote on stderr."""
        self.assertEqual(game.close(), 1)
        return harness.own_output(game.stderr).splitlines()


class TwoCopies(PlayerFilesTestCase):
    """Two copies of the game at once, each in its own display, with the
    same records."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.other_display = harness.VirtualDisplay()

    @classmethod
    def tearDownClass(cls):
        cls.other_display.stop()
        super().tearDownClass()

    def test_the_games_both_copies_finish_are_all_kept(self):
        with tempfile.TemporaryDirectory() as data_home:
            env = {"XDG_DATA_HOME": data_home}
            first = self.start_on(self.display, env=env)
            second = self.start_on(self.other_display, env=env)
            # Both started before either finished a game, so each read no records.
            self.play_one_game(first)
            self.play_one_game(second)
            self.assertEqual(self.close(first), [])
            self.assertEqual(self.close(second), [])
            games = recorded(data_home)
            self.assertEqual(len(games), 2, games)
            for line in games:
                self.assertRegex(line, GAME_LINE)

    def test_a_copy_counts_the_other_copys_games_on_its_next_return_to_the_menu(self):
        # The ways from the menu and back to it, each taken after the other
        # copy finished a game.
        ways = [
            ("how to play", "howToPlayF", lambda game, shot: harness.shown_page(shot) == 0,
             lambda game: game.key("Escape")),
            ("about", "aboutF", lambda game, shot: game.shows("aboutInfo", shot), lambda game: game.click_on("zback")),
        ]
        with tempfile.TemporaryDirectory() as data_home:
            env = {"XDG_DATA_HOME": data_home}
            watching = self.start_on(self.display, env=env)
            self.assert_board(watching, board_of([]), "before any game")
            playing = self.start_on(self.other_display, env=env)
            for way, button, arrived, back in ways:
                with self.subTest(way):
                    self.play_one_game(playing)
                    playing.key("Escape")
                    self.assertTrue(playing.wait_to_show("startF"), "Escape did not lead to the menu")
                    watching.click_on(button)
                    self.assertTrue(watching.wait_until(lambda shot: arrived(watching, shot)),
                                    "the %s page never showed" % way)
                    back(watching)
                    self.assertTrue(watching.wait_to_show("startF"), "no menu after the %s page" % way)
                    self.assert_board(watching, board_of(recorded(data_home)), "after the other copy's game")

            # A game of its own comes after the other copy's in the file and on the board.
            self.play_one_game(watching)
            watching.key("Escape")
            games = recorded(data_home)
            self.assertEqual(len(games), 3, games)
            self.assert_board(watching, board_of(games), "after a game of its own")
            self.assertEqual(self.close(watching), [])
            self.assertEqual(self.close(playing), [])
            self.assertEqual(recorded(data_home), games, "closing changed the records")


# Records files the game appends to, and how many games each holds.
KEPT_RECORDS = [
    ("the earlier version's whole seconds", test_records.EARLIER_RECORDS, 5),
    ("the player's comments and empty lines", HEADING + "\n# my best ever\nformed 16.3\n\nleft 3.1\n", 2),
    ("a last line without its newline", HEADING + "\nformed 16.3", 1),
]


class Appending(PlayerFilesTestCase):
    def test_a_finished_game_is_added_after_the_lines_as_they_stand(self):
        for case, text, count in KEPT_RECORDS:
            with self.subTest(case), tempfile.TemporaryDirectory() as data_home:
                write_text(records_path(data_home), text)
                game = self.start_game(env={"XDG_DATA_HOME": data_home})
                try:
                    self.play_one_game(game)
                    self.assertEqual(self.close(game), [])
                finally:
                    game.kill()
                kept = read_text(records_path(data_home))
                self.assertTrue(kept.startswith(text), "the kept lines were changed: %r" % kept)
                added = kept[len(text):]
                self.assertRegex(added, r"\A\n?impossible-(right|wrong) \d{1,2}\.\d\n\Z")
                self.assertTrue(text.endswith("\n") or added.startswith("\n"), "the game joined the last line")

                # The file reads back whole, with the game added.
                game = self.start_game(env={"XDG_DATA_HOME": data_home})
                try:
                    self.assertTrue(game.wait_to_show("recordsBoard"), "no records board")
                    game.wait_still()
                    played = harness.board_figures(game.screenshot())[0]
                    self.assertEqual(played, str(count + 1), "the board does not count every game kept")
                    self.assertEqual(self.close(game), [])
                finally:
                    game.kill()
                self.assertEqual(read_text(records_path(data_home)), kept, "a run without a game changed the records")


def complaint_for(lines, path, number, key):
    """The stderr lines that name the file, its line and the key."""
    return [line for line in lines if path in line and re.search(r"\bline %d\b" % number, line) and key in line]


def written_settings(config_home):
    text = read_text(settings_path(config_home))
    if not text.endswith("\n"):
        raise AssertionError("the settings file does not end with a newline: %r" % text)
    return text.split("\n")[:-1]


def key_of(line):
    if line.lstrip().startswith("#") or "=" not in line:
        return None
    return line.split("=", 1)[0].strip()


# Settings files with known keys of bad values: the window they give, the
# keys that fall back to their defaults by their line numbers, and what the
# game writes back for each known key.
BAD_VALUES = [
    ("a width that is no number", "width=abc\nheight=700\nfullscreen=no\n",
     (1200, 700), [(1, "width")], {"width": "1200", "height": "700"}),
    ("a height out of range", "width=1000\nheight=5\nfullscreen=no\n",
     (1000, 600), [(2, "height")], {"width": "1000", "height": "600"}),
    ("fullscreen neither yes nor no", "width=1000\nheight=500\nfullscreen=maybe\n",
     (1000, 500), [(3, "fullscreen")], {"fullscreen": "no"}),
    ("pausing neither yes nor no", "width=1000\nheight=500\npause-on-focus-loss=sometimes\n",
     (1000, 500), [(3, "pause-on-focus-loss")], {"pause-on-focus-loss": "yes"}),
    ("two bad values among good ones", "# by hand\nwidth=abc\nheight=700\nfullscreen=maybe\npause-on-focus-loss=no\n",
     (1200, 700), [(2, "width"), (4, "fullscreen")],
     {"width": "1200", "height": "700", "fullscreen": "no", "pause-on-focus-loss": "no"}),
]

# Settings files with lines of the player's that the game does not know: the
# unknown keys, and the lines it keeps as they stand, in their order. Each
# gives a 1000x500 window.
KEPT_SETTINGS = [
    ("an unknown key", "width=1000\nheight=500\ncolour=red\nfullscreen=no\n", ["colour"], ["colour=red"]),
    ("the player's comments", "# my window\nwidth=1000\n# set by hand\nheight=500\n", [],
     ["# my window", "# set by hand"]),
    ("both, spaces and all", "volume = 11\nwidth=1000\n#note\nheight=500\ntheme=dark\n", ["volume", "theme"],
     ["volume = 11", "#note", "theme=dark"]),
]


class DesktopTestCase(PlayerFilesTestCase):
    """On a desktop, whose window manager gives the window the size the
    settings ask for."""

    @classmethod
    def setUpClass(cls):
        cls.display = desktop.DesktopDisplay()

    def start_game(self, **kwargs):
        return self.start_on(self.display, game_class=desktop.ScaledGame, **kwargs)

    def assert_size(self, game, size):
        harness.wait_for(lambda: game.geometry()[2:] == size)
        self.assertEqual(game.geometry()[2:], size, "the window's size")


class SettingsKeys(DesktopTestCase):
    def test_a_bad_value_falls_back_alone_and_is_named_on_a_line_of_its_own(self):
        for case, text, size, bad, written in BAD_VALUES:
            with self.subTest(case), tempfile.TemporaryDirectory() as config:
                path = settings_path(config)
                write_text(path, text)
                game = self.start_game(env={"XDG_CONFIG_HOME": config})
                try:
                    self.assert_size(game, size)
                    lines = self.close(game)
                finally:
                    game.kill()
                for number, key in bad:
                    self.assertEqual(len(complaint_for(lines, path, number, key)), 1,
                                     "no single line names %s on line %d: %s" % (key, number, lines))
                self.assertEqual(len(lines), len(bad), lines)
                kept = written_settings(config)
                for key, value in written.items():
                    self.assertEqual([line for line in kept if key_of(line) == key], [key + "=" + value], kept)

    def test_the_players_own_lines_are_kept_after_the_games_and_run_after_run(self):
        for case, text, unknown, own in KEPT_SETTINGS:
            with self.subTest(case), tempfile.TemporaryDirectory() as config:
                path = settings_path(config)
                write_text(path, text)
                game = self.start_game(env={"XDG_CONFIG_HOME": config})
                try:
                    self.assert_size(game, (1000, 500))
                    lines = self.close(game)
                finally:
                    game.kill()
                # A word about a key it does not know is allowed, one line each.
                for line in lines:
                    self.assertTrue(path in line and any(key in line for key in unknown), lines)
                self.assertLessEqual(len(lines), len(unknown), lines)

                kept = written_settings(config)
                for key, value in (("width", "1000"), ("height", "500"), ("fullscreen", "no")):
                    self.assertEqual([line for line in kept if key_of(line) == key], [key + "=" + value], kept)
                last_own = max(number for number, line in enumerate(kept) if key_of(line) in KNOWN_KEYS)
                self.assertEqual([line for line in kept[last_own + 1:] if line.strip()], own,
                                 "the player's lines are not kept, in order, after the game's: %s" % kept)

                # Read and written again, the file stays as it is.
                before = read_text(path)
                game = self.start_game(env={"XDG_CONFIG_HOME": config})
                try:
                    self.assert_size(game, (1000, 500))
                    self.assertLessEqual(len(self.close(game)), len(unknown))
                finally:
                    game.kill()
                self.assertEqual(read_text(path), before, "a second run changed the settings")


def absolute_link(target, link):
    return target


def relative_link(target, link):
    return os.path.relpath(target, os.path.dirname(link))


LINKS = [("an absolute link", absolute_link), ("a relative link", relative_link)]


class Arrangement(DesktopTestCase):
    """Links, modes and folders as the player or a dotfile manager made them."""

    def test_a_linked_settings_file_is_written_through_the_link(self):
        for case, link_to in LINKS:
            with self.subTest(case), tempfile.TemporaryDirectory() as top:
                config, dotfiles = os.path.join(top, "config"), os.path.join(top, "dotfiles")
                target, path = os.path.join(dotfiles, "settings.conf"), settings_path(config)
                write_text(target, "width=1000\nheight=500\nfullscreen=no\n")
                os.makedirs(os.path.dirname(path))
                link = link_to(target, path)
                os.symlink(link, path)
                game = self.start_game(env={"XDG_CONFIG_HOME": config})
                try:
                    self.assert_size(game, (1000, 500))
                    self.assertEqual(self.close(game), [])
                finally:
                    game.kill()
                self.assertTrue(os.path.islink(path), "the link was replaced")
                self.assertEqual(os.readlink(path), link)
                self.assertIn("pause-on-focus-loss=yes\n", read_text(target), "the linked file was not written")
                self.assertIn("width=1000\n", read_text(target))
                self.assertEqual(os.listdir(dotfiles), ["settings.conf"])
                self.assertEqual(os.listdir(os.path.dirname(path)), ["settings.conf"])

    def test_a_linked_records_file_gets_the_game_through_the_link(self):
        for case, link_to in LINKS:
            with self.subTest(case), tempfile.TemporaryDirectory() as top:
                data_home, dotfiles = os.path.join(top, "data"), os.path.join(top, "dotfiles")
                target, path = os.path.join(dotfiles, "records"), records_path(data_home)
                write_text(target, HEADING + "\nformed 16.3\n")
                os.makedirs(os.path.dirname(path))
                link = link_to(target, path)
                os.symlink(link, path)
                game = self.start_game(env={"XDG_DATA_HOME": data_home})
                try:
                    self.assert_board(game, board_of(["formed 16.3"]), "with linked records")
                    self.play_one_game(game)
                    self.assertEqual(self.close(game), [])
                finally:
                    game.kill()
                self.assertTrue(os.path.islink(path), "the link was replaced")
                self.assertEqual(os.readlink(path), link)
                games = recorded(data_home)
                self.assertEqual(games[0], "formed 16.3")
                self.assertEqual(len(games), 2, games)
                self.assertRegex(games[1], GAME_LINE)
                self.assertEqual(os.listdir(dotfiles), ["records"])
                self.assertEqual(os.listdir(os.path.dirname(path)), ["records"])

    def test_a_private_file_stays_private(self):
        with tempfile.TemporaryDirectory() as config, tempfile.TemporaryDirectory() as data_home:
            write_text(settings_path(config), "width=1200\nheight=600\nfullscreen=no\n", 0o600)
            write_text(records_path(data_home), HEADING + "\nformed 16.3\n", 0o600)
            game = self.start_game(env={"XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data_home})
            self.play_one_game(game)
            self.assertEqual(self.close(game), [])
            self.assertIn("pause-on-focus-loss=yes\n", read_text(settings_path(config)), "no settings written")
            self.assertEqual(len(recorded(data_home)), 2, "no game recorded")
            for path in (settings_path(config), records_path(data_home)):
                with self.subTest(os.path.basename(path)):
                    self.assertEqual(oct(mode_of(path)), oct(0o600))

    def test_new_files_follow_the_umask_and_new_folders_are_private(self):
        # umask, and the mode of a new file
        for mask, mode in ((0o022, 0o644), (0o077, 0o600)):
            with self.subTest("umask %03o" % mask), tempfile.TemporaryDirectory() as top:
                config, data_home = os.path.join(top, "config"), os.path.join(top, "data")
                game = self.start_game(env={"XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data_home},
                                       command=with_umask(mask))
                try:
                    self.play_one_game(game)
                    self.assertEqual(self.close(game), [])
                finally:
                    game.kill()
                for path in (settings_path(config), records_path(data_home)):
                    self.assertEqual(oct(mode_of(path)), oct(mode), path)
                for folder in (config, os.path.join(config, "movra"), data_home, os.path.join(data_home, "movra")):
                    self.assertEqual(oct(mode_of(folder)), oct(0o700), folder)


# What stands in a file's place, how it is made, and how to tell it is still there.
NOT_FILES = [
    ("a FIFO", os.mkfifo, stat.S_ISFIFO),
    ("a folder", os.mkdir, stat.S_ISDIR),
]


class NotARegularFile(PlayerFilesTestCase):
    def test_something_else_in_a_files_place_is_left_alone_and_named_once(self):
        for kind, make, still in NOT_FILES:
            for which in ("settings", "records"):
                with self.subTest("%s at the %s" % (kind, which)), tempfile.TemporaryDirectory() as top:
                    config, data_home = os.path.join(top, "config"), os.path.join(top, "data")
                    path = settings_path(config) if which == "settings" else records_path(data_home)
                    os.makedirs(os.path.dirname(path))
                    make(path)
                    before = os.lstat(path).st_ino
                    game = self.start_game(env={"XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data_home})
                    try:
                        self.play_one_game(game)
                        # The menu reads the records again.
                        game.key("Escape")
                        self.assertTrue(game.wait_to_show("recordsBoard"), "no menu after the game")
                        lines = self.close(game)
                    finally:
                        game.kill()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertIn(path, lines[0])
                    found = os.lstat(path)
                    self.assertTrue(still(found.st_mode), "%s is no longer %s" % (path, kind))
                    self.assertEqual(found.st_ino, before, "%s was replaced" % path)
                    self.assertEqual(os.listdir(os.path.dirname(path)), [os.path.basename(path)])
                    if still is stat.S_ISDIR:
                        self.assertEqual(os.listdir(path), [], "something was written into the folder")


# Relative folder variables, and those that are left unset, so that the
# libraries fall back on the ones given: the sound library keeps its
# runtime folder under the configuration folder when there is no runtime
# folder, and the GL driver keeps its shader cache under the cache folder.
RELATIVE = [
    ("the configuration folder", {"XDG_CONFIG_HOME": "relcfg"}, ["XDG_RUNTIME_DIR"]),
    ("the runtime folder", {"XDG_RUNTIME_DIR": "relrun"}, []),
    ("the cache folder", {"XDG_CACHE_HOME": "relcache"}, []),
    ("every folder", {"XDG_CONFIG_HOME": "relcfg", "XDG_DATA_HOME": "reldata", "XDG_RUNTIME_DIR": "relrun",
                      "XDG_CACHE_HOME": "relcache", "XDG_STATE_HOME": "relstate"}, []),
]


class RelativeFolders(PlayerFilesTestCase):
    def test_a_relative_folder_variable_makes_nothing_beside_the_program_or_where_it_started(self):
        for case, relative, unset in RELATIVE:
            with self.subTest(case), tempfile.TemporaryDirectory() as top:
                program, started_in, home = (os.path.join(top, name) for name in ("program", "cwd", "home"))
                for made in (program, started_in, home):
                    os.mkdir(made)
                binary = harness.copy_game(program)
                shutil.copy(os.path.join(harness.BIN_DIR, "data.dat"), program)
                env = dict(relative, HOME=home)
                if "XDG_DATA_HOME" not in relative:
                    env["XDG_DATA_HOME"] = os.path.join(top, "data")
                command = ["env"] + [option for name in unset for option in ("-u", name)] + [binary]
                game = self.start_game(binary=binary, cwd=started_in, env=env, command=command)
                try:
                    self.play_one_game(game)
                    self.assertEqual(game.close(), 1)
                finally:
                    game.kill()
                # The game may say that it passes over a relative folder; a
                # sanitizer report fails the test.
                harness.own_output(game.stderr)
                self.assertEqual(sorted(os.listdir(program)), ["data.dat", "movra"], "made beside the program")
                self.assertEqual(os.listdir(started_in), [], "made where the game started")
                # The game's own files went where the absolute folders say.
                if "XDG_CONFIG_HOME" in relative:
                    self.assertTrue(os.path.isfile(os.path.join(home, ".config", "movra", "settings.conf")))
                if "XDG_DATA_HOME" in relative:
                    data_home = os.path.join(home, ".local", "share")
                else:
                    data_home = env["XDG_DATA_HOME"]
                self.assertEqual(len(recorded(data_home)), 1, "the game was not recorded")


# The window the harness looks for the menu in, as a player left it.
SETTINGS = "width=1200\nheight=600\nfullscreen=no\n"
# The sound library's PulseAudio client makes shared memory as it starts,
# which the limit on a file's size would forbid first; without it, the first
# file the game writes is its settings, as it closes.
NO_SHARED_SOUND_MEMORY = "enable-shm = no\nautospawn = no\n"


def beside(path):
    """What stands in the file's folder beside it."""
    return sorted(name for name in os.listdir(os.path.dirname(path)) if name != os.path.basename(path))


# The game run so that the kernel kills it outright as it renames a file, as
# a power cut would: the temporary file it wrote stays, not yet in its
# place. Its settings are the only file it renames, with the drawing
# library's cache of shaders turned off.
KILLED_AT_RENAME = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2",
                    "-e", "inject=rename,renameat,renameat2:signal=SIGKILL", harness.GAME]
NO_SHADER_CACHE = {"MESA_SHADER_CACHE_DISABLE": "true"}


class UnfinishedWrites(PlayerFilesTestCase):
    """The settings are written to a temporary file beside them, which then
    takes their place; a game ended before that leaves nothing behind."""

    def test_a_signal_that_ends_a_run_leaves_the_settings_as_they_were_and_nothing_beside(self):
        for ending in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(ending.name), tempfile.TemporaryDirectory() as config:
                path = settings_path(config)
                write_text(path, SETTINGS)
                game = self.start_game(env={"XDG_CONFIG_HOME": config})
                try:
                    game.process.send_signal(ending)
                    self.assertEqual(game.wait(), -ending, "the signal did not end the game as it would any program")
                finally:
                    game.kill()
                self.assertEqual(beside(path), [])
                self.assertEqual(read_text(path), SETTINGS)

    def test_a_game_ended_by_the_file_size_limit_as_it_writes_leaves_no_temporary_file(self):
        with tempfile.TemporaryDirectory() as config:
            path = settings_path(config)
            write_text(path, SETTINGS)
            sound = os.path.join(config, "pulse-client.conf")
            write_text(sound, NO_SHARED_SOUND_MEMORY)
            # No file may grow at all: the first byte of the settings ends the game.
            command = ["sh", "-c", 'ulimit -c 0 && ulimit -f 0 && exec "$0"', harness.GAME]
            game = self.start_game(env={"XDG_CONFIG_HOME": config, "PULSE_CLIENTCONFIG": sound}, command=command)
            try:
                self.assertEqual(game.close(), -signal.SIGXFSZ, "the limit did not end the game as it wrote")
            finally:
                game.kill()
            self.assertEqual(beside(path), [])
            self.assertEqual(read_text(path), SETTINGS)

    @unittest.skipUnless(shutil.which("strace"), "strace kills the game as it renames")
    def test_the_temporary_file_of_a_killed_game_is_removed_at_the_next_start_but_not_another_copys(self):
        with tempfile.TemporaryDirectory() as config:
            path = settings_path(config)
            write_text(path, SETTINGS)
            game = self.start_game(env=dict(NO_SHADER_CACHE, XDG_CONFIG_HOME=config), command=KILLED_AT_RENAME)
            try:
                self.assertEqual(game.close(), -signal.SIGKILL, "the game was not killed as it wrote")
            finally:
                game.kill()
            left = beside(path)
            self.assertEqual(len(left), 1, "the killed game left no temporary file: %s" % left)
            self.assertEqual(read_text(path), SETTINGS)

            # Beside it, one that another copy is writing, which holds its
            # lock, and one of the player's own.
            writing = path + ".writing-h0ld3n"
            write_text(path + ".backup", SETTINGS)
            with open(writing, "w") as held:
                fcntl.flock(held, fcntl.LOCK_EX)
                game = self.start_game(env={"XDG_CONFIG_HOME": config})
                try:
                    self.assertEqual(beside(path), sorted([os.path.basename(writing), "settings.conf.backup"]),
                                     "the killed game's file was not removed, or others were")
                    self.assertEqual(self.close(game), [])
                finally:
                    game.kill()
                self.assertEqual(beside(path), sorted([os.path.basename(writing), "settings.conf.backup"]))
            self.assertIn("pause-on-focus-loss=yes\n", read_text(path), "the settings were not written")


if __name__ == "__main__":
    unittest.main()
