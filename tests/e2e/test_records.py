"""The records of finished games through the real binary: each ending kept
across runs in the records file with the time it took and counted on the
menu's board, the badge of a new best time, records files the earlier
version wrote, kept as they stand with new games after them, and records
files that are damaged or cannot be read."""
import os
import re
import stat
import tempfile
import unittest

import harness
import test_games
import test_keyboard

HEADING = "# Movra's finished games, oldest first: how each ended and the seconds it took"
# The earlier version kept the whole seconds left on the clock.
EARLIER_HEADING = "# Movra's finished games, oldest first: how each ended and the seconds left"
NO_BEST_TIME = "\u2013"


def records_path(data_home):
    return os.path.join(data_home, "movra", "records")


def recorded(data_home):
    """The games in the records file, one line each, after its heading."""
    with open(records_path(data_home)) as records:
        lines = records.read().split("\n")
    if lines[0] != HEADING or lines[-1] != "":
        raise AssertionError("not a records file: %r" % lines)
    return lines[1:-1]


# A game's line: its ending and its time, and the moves and the fewest
# after a formed order; the day's first game adds its day.
GAME_LINE = re.compile(r"(\S+) (\d{1,2})\.(\d)(?: moves=(\d+) fewest=(\d+))?(?: day=\d{4}-\d\d-\d\d)?")


def time_taken(line, ending):
    """The tenths of a second a game took, from its line in the records file,
    which must be of this ending."""
    found = GAME_LINE.fullmatch(line)
    if found is None or found.group(1) != ending:
        raise AssertionError("not a game of the ending %s: %r" % (ending, line))
    return int(found.group(2)) * 10 + int(found.group(3))


def extra_moves(line):
    """The moves a formed order took beyond the fewest, from its line in the
    records file; None for a line of the earlier version, which kept none."""
    found = GAME_LINE.fullmatch(line)
    if found is None or found.group(4) is None:
        return None
    return int(found.group(4)) - int(found.group(5))


def taken_when_shown(seconds):
    """The tenths a game may have taken when its clock, standing still at the
    end, shows these seconds: the clock counts whole seconds down from 60."""
    first = (60 - seconds) * 10
    return range(first, min(600, first + 9) + 1)


def board_time(tenths):
    """A time as the board shows it."""
    return "%d.%d s" % divmod(tenths, 10)


def board_best(games):
    """The best row of the board for these lines of the records file: the
    fastest formed order's time and the fewest moves beyond the fewest any
    formed order took, a dash for none kept."""
    formed = [line for line in games if line.startswith("formed ")]
    if not formed:
        return NO_BEST_TIME
    extras = [extra for extra in map(extra_moves, formed) if extra is not None]
    return "%s \u00b7 %s" % (board_time(min(time_taken(line, "formed") for line in formed)),
                             "+%d" % min(extras) if extras else NO_BEST_TIME)


def by_click(game):
    game.click_on("startF")


def solvable(order):
    return test_games.shunting_plan(order) is not None


def quick(order):
    # One wagon parked on the siding: the shortest plan a wanted order has,
    # drawn in the seconds 4, 5, 11, 25 and 31 of the fixed clock.
    plan = test_games.shunting_plan(order)
    return plan is not None and len(plan) <= 6


def seconds_below(shot, seconds):
    shown = harness.clock_seconds(shot)
    return shown is not None and shown < seconds


def verdict_shows(game, shot):
    return game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot)


class RecordsTestCase(harness.GameTestCase):
    def wait_for_clock(self, game):
        """Waits until the clock runs, past the start sequence; returns what it shows."""
        shots = []
        self.assertTrue(game.wait_until(lambda shot: shots.append(shot) or harness.clock_started(shot), timeout=60),
                        "the game clock never ran")
        return harness.clock_seconds(shots[-1])

    def wait_for_verdict(self, game, verdict):
        """Waits for the verdict; returns the screenshot that shows it and the seconds its clock stands at."""
        self.assertTrue(game.wait_to_show(verdict, timeout=15), "no %s verdict" % verdict)
        shot = game.screenshot()
        seconds = harness.clock_seconds(shot)
        self.assertIsNotNone(seconds, "no clock beside the verdict")
        return shot, seconds

    def assert_board(self, game, figures, when):
        """The menu's board shows these figures: played, won, best time, current run, best run."""
        self.assertTrue(game.wait_to_show("recordsBoard"), "no records board " + when)
        game.wait_still()
        self.assertEqual(harness.board_figures(game.screenshot()), figures, "the board " + when)

    def assert_game(self, line, ending, shown):
        """A game of this ending that took as long as its clock showed beside
        the verdict; returns its tenths. The clock stands still once the game
        is over, so what it shows and the time kept are of the same moment."""
        tenths = time_taken(line, ending)
        self.assertIn(tenths, taken_when_shown(shown), line)
        return tenths

    def assert_left(self, games, shown):
        """One game left, played at least as long as its clock showed before
        it was left, and not many seconds longer."""
        self.assertEqual(len(games), 1, games)
        tenths = time_taken(games[0], "left")
        self.assertIn(tenths, range((60 - shown) * 10, min(600, (64 - shown) * 10)), games[0])

    def play_one_game(self, game):
        """A game ended at once with I: right or wrong, one line in the records."""
        game.click_on("startF")
        self.wait_for_clock(game)
        game.key("i")
        self.assertTrue(game.wait_until(lambda shot: verdict_shows(game, shot), timeout=15), "no verdict after I")


class Outcomes(RecordsTestCase):
    def test_each_ending_is_kept_across_runs_and_counted_on_the_board(self):
        with tempfile.TemporaryDirectory() as data_home:
            env = {"XDG_DATA_HOME": data_home}
            known = test_keyboard.KnownGames(self)

            # A formed order.
            game = known.start_game(env=env)
            self.assert_board(game, ["0", "0", NO_BEST_TIME, "0", "0"], "of a first run")
            order = known.start_round(game, test_keyboard.formable, by_click)
            known.form(game, order)
            _, shown = self.wait_for_verdict(game, "correctAnswer")
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            formed = recorded(data_home)
            self.assertEqual(len(formed), 1, formed)
            self.assert_game(formed[0], "formed", shown)
            best = board_best(formed)

            # An order that can be formed, declared impossible.
            game = known.start_game(env=env)
            self.assert_board(game, ["1", "1", best, "1", "1"], "after a formed order")
            known.start_round(game, solvable, by_click)
            game.key("i")
            _, shown = self.wait_for_verdict(game, "cincorrectAnswer")
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            games = recorded(data_home)
            self.assertEqual(len(games), 2, games)
            self.assertEqual(games[:1], formed)
            self.assert_game(games[1], "impossible-wrong", shown)

            # A game left with Escape once its clock ran, and one left in its
            # start sequence, which was never played.
            game = known.start_game(env=env)
            self.assert_board(game, ["2", "1", best, "0", "1"], "after a wrong answer")
            game.click_on("startF")
            shown = self.wait_for_clock(game)
            game.key("Escape")
            self.assert_board(game, ["3", "1", best, "0", "1"], "after a game left")
            # The sequence lasts seconds; Escape follows the click at once, and
            # M after it shows when both were handled.
            game.xdotool("click", "1", "key", "Escape", "m")
            self.assertTrue(game.wait_to_show("soundF"), "M did not switch the sound off")
            self.assert_board(game, ["3", "1", best, "0", "1"], "after a game left in its start sequence")
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            self.assertEqual(recorded(data_home)[:2], games)
            games = recorded(data_home)
            self.assert_left(games[2:], shown)

            # A game under way when the window closes.
            game = known.start_game(env=env)
            game.click_on("startF")
            shown = self.wait_for_clock(game)
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            self.assertEqual(recorded(data_home)[:3], games)
            self.assert_left(recorded(data_home)[3:], shown)

            game = known.start_game(env=env)
            self.assert_board(game, ["4", "1", best, "0", "1"], "after a window closed in a game")
            self.assertEqual(game.close(), 1)
            self.assertEqual(len(recorded(data_home)), 4, "a run without a game changed the records")


class BestTime(RecordsTestCase):
    def test_a_new_best_time_shows_the_badge_and_a_slower_game_does_not(self):
        # The second game waits on its clock for as long as the first was
        # played before it is played itself: a slower clock leaves room.
        known = test_keyboard.KnownGames(self, pace=0.2)
        game = known.start_game()
        order = known.start_round(game, quick, by_click)
        known.form(game, order)
        shot, shown = self.wait_for_verdict(game, "correctAnswer")
        self.assertTrue(game.shows("bestTimeBadge", shot), "no badge with the first formed order")
        # Each game is written to the file as it ends.
        best = self.assert_game(recorded(game.data_home)[0], "formed", shown)
        game.key("Escape")
        self.assert_board(game, ["1", "1", board_best(recorded(game.data_home)), "1", "1"],
                          "after the first formed order")

        order = known.start_round(game, test_keyboard.formable, by_click)
        # However quickly it is formed now, this game takes longer: its clock
        # shows less than the first game's did, a whole second or more.
        self.assertTrue(game.wait_until(lambda shot: seconds_below(shot, shown), timeout=300),
                        "the clock never passed the best time")
        known.form(game, order)
        shot, shown = self.wait_for_verdict(game, "correctAnswer")
        self.assertFalse(game.shows("bestTimeBadge", shot), "a badge with a slower formed order")
        # Nor may one come later: time must pass for that to show.
        self.assertTrue(game.keeps(lambda shot: not game.shows("bestTimeBadge", shot), 1),
                        "a badge after a slower formed order")
        game.key("Escape")
        self.assert_board(game, ["2", "2", board_best(recorded(game.data_home)), "2", "2"],
                          "after a slower formed order")
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")
        games = recorded(game.data_home)
        self.assertEqual(len(games), 2, games)
        self.assertEqual(time_taken(games[0], "formed"), best)
        self.assertGreater(self.assert_game(games[1], "formed", shown), best)

    def test_a_game_faster_than_the_kept_best_shows_the_badge(self):
        # The best kept is 59.0 s, written by the earlier version as one
        # second left; a quick order formed takes far less.
        with tempfile.TemporaryDirectory() as data_home:
            write_records(data_home, (HEADING + "\nformed 59.9\nformed 1\n").encode())
            known = test_keyboard.KnownGames(self)
            game = known.start_game(env={"XDG_DATA_HOME": data_home})
            self.assert_board(game, ["2", "2", "59.0 s \u00b7 \u2013", "2", "2"], "with a best time kept")
            order = known.start_round(game, quick, by_click)
            known.form(game, order)
            shot, shown = self.wait_for_verdict(game, "correctAnswer")
            self.assertTrue(game.shows("bestTimeBadge", shot), "no badge with a formed order faster than the best")
            # Each game is written to the file as it ends.
            games = recorded(data_home)
            # The kept lines stay as they stand, the earlier version's too.
            self.assertEqual(games[:2], ["formed 59.9", "formed 1"], "the kept games are not all there")
            self.assertEqual(len(games), 3, games)
            faster = self.assert_game(games[2], "formed", shown)
            self.assertLess(faster, 590)
            game.key("Escape")
            # The kept games are slower and keep no moves: the new one alone
            # makes the best row.
            self.assert_board(game, ["3", "3", board_best(games[2:]), "3", "3"], "after a new best time")
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")


# The earlier version's records: a game formed with 42 seconds left took
# 18 s, one left with the full minute on its clock took none.
EARLIER_RECORDS = EARLIER_HEADING + "\nformed 42\nformed 30\nimpossible-right 55\nleft 60\nformed 42\n"


class EarlierRecords(RecordsTestCase):
    def test_a_file_the_earlier_version_wrote_reads_whole_and_keeps_its_lines_with_the_new_game_after_them(self):
        with tempfile.TemporaryDirectory() as data_home:
            write_records(data_home, EARLIER_RECORDS.encode())
            env = {"XDG_DATA_HOME": data_home}
            game = self.start_game(env=env)
            self.assert_board(game, ["5", "4", "18.0 s \u00b7 \u2013", "1", "3"], "with the earlier version's records")
            self.play_one_game(game)
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            path = records_path(data_home)
            self.assertEqual(os.listdir(os.path.dirname(path)), ["records"], "the records were kept aside")
            # A game is added to the file, which is never written anew: the
            # earlier heading and whole seconds stay as they were.
            text = read_bytes(path).decode()
            self.assertTrue(text.startswith(EARLIER_RECORDS), "the earlier lines were changed: %r" % text)
            added = text[len(EARLIER_RECORDS):]
            self.assertRegex(added, r"\Aimpossible-(right|wrong) \d{1,2}\.\d\n\Z")

            # The earlier games count on as before, with the one added.
            right = added.startswith("impossible-right")
            game = self.start_game(env=env)
            self.assert_board(game, ["6", "5" if right else "4", "18.0 s \u00b7 \u2013", "2" if right else "0", "3"],
                              "after a game added to the earlier version's records")
            self.assertEqual(game.close(), 1)
            self.assertEqual(read_bytes(path).decode(), text, "a run without a game changed the records")


def far_too_long():
    line = b"formed 16.3\n"
    return line * (16 * 1024 * 1024 // len(line) + 1)


# Kinds of damage, as the file's bytes.
DAMAGED = [
    ("an unknown ending", b"# kept by hand\nformed 42\nwon 12\n"),
    ("seconds out of range", b"formed 60.1\n"),
    ("seconds left out of range", b"formed 61\n"),
    ("three digits", b"left 100.0\n"),
    ("two tenths", b"formed 16.25\n"),
    ("no seconds", b"formed\n"),
    ("a negative figure", b"left -3.0\n"),
    ("binary bytes", bytes(range(256)) * 4),
    ("far too long", far_too_long()),
]


def write_records(data_home, data):
    os.makedirs(os.path.join(data_home, "movra"), exist_ok=True)
    with open(records_path(data_home), "wb") as records:
        records.write(data)


def read_bytes(path):
    with open(path, "rb") as kept:
        return kept.read()


def kept_aside_line(path, kept_as):
    return re.compile(r"^movra: %s: .+; kept aside as %s, starting new records$"
                      % (re.escape(path), re.escape(kept_as)))


class DamagedFiles(RecordsTestCase):
    def test_a_damaged_file_is_kept_aside_unchanged_and_new_records_begin(self):
        for case, data in DAMAGED:
            with self.subTest(case), tempfile.TemporaryDirectory() as data_home:
                write_records(data_home, data)
                game = self.start_game(env={"XDG_DATA_HOME": data_home})
                try:
                    self.assert_board(game, ["0", "0", NO_BEST_TIME, "0", "0"], "with damaged records")
                    self.play_one_game(game)
                    self.assertEqual(game.close(), 1)
                finally:
                    game.kill()
                path = records_path(data_home)
                lines = harness.own_output(game.stderr).splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertRegex(lines[0], kept_aside_line(path, path + ".damaged"))
                self.assertTrue(read_bytes(path + ".damaged") == data, "the kept file is not the damaged one")
                games = recorded(data_home)
                self.assertEqual(len(games), 1, games)
                self.assertRegex(games[0], r"^impossible-(right|wrong) \d{1,2}\.\d$")
                self.assertEqual(sorted(os.listdir(os.path.dirname(path))), ["records", "records.damaged"])

    def test_a_second_damaged_file_takes_the_next_name_and_the_first_is_left_alone(self):
        with tempfile.TemporaryDirectory() as data_home:
            path = records_path(data_home)
            env = {"XDG_DATA_HOME": data_home}
            for data, kept_as in ((b"formed 99\n", path + ".damaged"), (b"left\n", path + ".damaged-2")):
                write_records(data_home, data)
                game = self.start_game(env=env)
                self.assertEqual(game.close(), 1)
                lines = harness.own_output(game.stderr).splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertRegex(lines[0], kept_aside_line(path, kept_as))
                self.assertEqual(read_bytes(kept_as), data)
            self.assertEqual(read_bytes(path + ".damaged"), b"formed 99\n")
            # A run without a finished game writes no new file.
            self.assertEqual(sorted(os.listdir(os.path.dirname(path))), ["records.damaged", "records.damaged-2"])


def without_read_permission(path):
    with open(path, "w") as records:
        records.write(HEADING + "\nformed 16.3\n")
    os.chmod(path, 0)


def link_to_itself(path):
    # Opening a link to itself fails for anyone, root included.
    os.symlink("records", path)


UNREADABLE = [
    ("no read permission", without_read_permission),
    ("a link to itself", link_to_itself),
]


def file_state(path):
    found = os.lstat(path)
    return found.st_ino, found.st_mtime_ns, stat.S_IMODE(found.st_mode), found.st_size


class UnreadableFiles(RecordsTestCase):
    def test_an_unreadable_file_is_not_written_over(self):
        for case, make_unreadable in UNREADABLE:
            with self.subTest(case), tempfile.TemporaryDirectory() as data_home:
                path = records_path(data_home)
                os.makedirs(os.path.dirname(path))
                make_unreadable(path)
                try:
                    os.close(os.open(path, os.O_RDONLY))
                    self.skipTest("this user reads the file all the same")
                except OSError:
                    pass
                before = file_state(path)
                game = self.start_game(env={"XDG_DATA_HOME": data_home})
                try:
                    self.play_one_game(game)
                    self.assertEqual(game.close(), 1)
                finally:
                    game.kill()
                lines = harness.own_output(game.stderr).splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertRegex(lines[0], r"^movra: %s: cannot be read \(.+\); this run's games will not be saved$"
                                 % re.escape(path))
                self.assertEqual(file_state(path), before, "the file was written over")
                self.assertEqual(os.listdir(os.path.dirname(path)), ["records"])

    def test_without_an_absolute_folder_nothing_is_kept_and_it_is_said_once(self):
        with tempfile.TemporaryDirectory() as folder:
            game = self.start_game(cwd=folder, env={"XDG_DATA_HOME": "relative"},
                                   command=["env", "-u", "HOME", harness.GAME])
            self.play_one_game(game)
            self.assertEqual(game.close(), 1)
            lines = harness.own_output(game.stderr).splitlines()
            self.assertEqual(len(lines), 1, lines)
            self.assertRegex(lines[0], r"^movra: no folder for records \(.*\); the games are not kept$")
            self.assertEqual(os.listdir(folder), [])


if __name__ == "__main__":
    unittest.main()
