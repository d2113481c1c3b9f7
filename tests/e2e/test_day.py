"""The Day's order button through the real binary, on a faked date: by the
pointer and by the keyboard it deals the order of that day in the level
chosen, the first game of the day alone is recorded, also across a restart,
and after it C and the Share button put its line on the clipboard."""
import os
import re
import tempfile
import unittest

import harness

# Days and their orders as the day's order is pinned in the game's own
# tests; two days of the classic and one of the other five-wagon level.
PINNED = [
    ("2027-01-04", "classic", [3, 5, 4, 2, 1]),
    ("2000-02-29", "classic", [3, 4, 2, 5, 1]),
    ("2024-02-29", "five", [3, 4, 1, 5, 2]),
]
DAY, LEVEL, DAY_ORDER = PINNED[0]
LEVEL_NAMES = {"classic": "Classic", "five": "Five wagons"}

# The Day button's status, white on its lower half, centred under its label.
STATUS_BOX = (690, 474, 902, 512)
STATUSES = ["%s \u00b7 %d day%s" % (state, days, "" if days == 1 else "s")
            for state in ("\u2714 done", "to play") for days in range(3)]


def settings_of_level(level):
    return ("width=1200\nheight=600\nfullscreen=no\nlevel=%s\n" % level).encode()


def day_status(shot):
    """What the Day button's lower half says, or None."""
    return harness.read_text(shot, STATUS_BOX, harness.scene("backgroundMenu", "dayF"), STATUSES, 22,
                             (255, 255, 255), (796, 484), "ma")


def records_text(data_home):
    path = os.path.join(data_home, "movra", "records")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8") as records:
        return records.read()


def day_lines(data_home):
    """The lines of the records file that keep a day's game."""
    return [line for line in records_text(data_home).split("\n") if "day=" in line]


class DayTestCase(harness.GameTestCase):
    def start_on(self, day, level=LEVEL, data_home=None):
        config = tempfile.TemporaryDirectory()
        self.addCleanup(config.cleanup)
        harness.write_settings(config.name, settings_of_level(level))
        env = {"TZ": "UTC", "XDG_CONFIG_HOME": config.name}
        if data_home:
            env["XDG_DATA_HOME"] = data_home
        return self.start_game(clock="@%s 12:00:00" % day, env=env)

    def wait_for_play(self, game):
        self.assertTrue(game.wait_to_show("impossibleF", timeout=5), "the play screen never showed")
        game.wait_still()

    def call_impossible(self, game):
        """Ends the game at once with I: every pinned order above can be
        formed, so the claim is wrong."""
        game.key("i")
        self.assertTrue(game.wait_to_show("cincorrectAnswer", timeout=5))

    def back_to_menu(self, game):
        game.click_on("zback")
        self.assertTrue(game.wait_to_show("recordsBoard", timeout=5), "the menu never came back")


class DayButton(DayTestCase):
    def test_the_pointer_deals_each_days_order_in_the_level_chosen(self):
        for day, level, order in PINNED:
            with self.subTest(day=day, level=level):
                game = self.start_on(day, level)
                for _ in range(2):
                    game.click_on("dayF")
                    self.wait_for_play(game)
                    self.assertEqual(game.plates(), order)
                    self.back_to_menu(game)
                self.assertEqual(game.close(), 1)

    def test_the_keyboard_reaches_the_button_after_about_and_starts_the_day(self):
        for keys in (["Tab"] * 5, ["Tab", "Left", "Left"]):
            for press in ("Return", "space"):
                with self.subTest(keys=keys, press=press):
                    game = self.start_on(DAY)
                    for key in keys[:-1]:
                        game.key(key, until=harness.moved_from(game.screenshot()))
                    game.key(keys[-1], until="dayN")
                    self.assertFalse(game.shows("aboutN"), "one button is lit at a time")
                    game.key(press)
                    self.wait_for_play(game)
                    self.assertEqual(game.plates(), DAY_ORDER)
                    self.assertEqual(game.close(), 1)


class DayRecords(DayTestCase):
    def test_the_first_game_of_the_day_alone_is_recorded_also_after_a_restart(self):
        data = tempfile.TemporaryDirectory()
        self.addCleanup(data.cleanup)
        game = self.start_on(DAY, data_home=data.name)
        self.assertEqual(day_status(game.screenshot()), "to play \u00b7 0 days")
        game.click_on("dayF")
        self.wait_for_play(game)
        self.call_impossible(game)
        self.back_to_menu(game)
        self.assertEqual(day_status(game.screenshot()), "\u2714 done \u00b7 1 day")
        lines = day_lines(data.name)
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("day=" + DAY, lines[0])
        kept = records_text(data.name)

        game.click_on("dayF")
        self.wait_for_play(game)
        self.call_impossible(game)
        self.back_to_menu(game)
        self.assertEqual(game.close(), 1)
        self.assertEqual(records_text(data.name), kept, "a second game of the day is practice")

        game = self.start_on(DAY, data_home=data.name)
        self.assertEqual(day_status(game.screenshot()), "\u2714 done \u00b7 1 day")
        game.click_on("dayF")
        self.wait_for_play(game)
        self.call_impossible(game)
        self.assertEqual(game.close(), 1)
        self.assertEqual(records_text(data.name), kept, "the day played before the restart stays played")


class DayShareLine(DayTestCase):
    def assert_line_of_the_day(self, line):
        self.assertRegex(line, "^" + re.escape("Movra %s \u00b7 %s \u00b7 " % (DAY, LEVEL_NAMES[LEVEL])) +
                         "\u2718 [0-9]+\\.[0-9] s \u00b7 called impossible, wrongly$")
        # The line tells how the game went, never the order, which would
        # give the day away to whoever has not played it yet.
        for wagons in ("".join(map(str, DAY_ORDER)), ",".join(map(str, DAY_ORDER)), " ".join(map(str, DAY_ORDER))):
            self.assertNotIn(wagons, line)
        self.assertEqual(re.findall("[0-9]+", line)[3:-2], [], "no number but the date and the time")

    def days_game_ended(self):
        game = self.start_on(DAY)
        game.click_on("dayF")
        self.wait_for_play(game)
        self.call_impossible(game)
        self.assertTrue(game.wait_to_show("shareF", timeout=5), "the Share button stands beside the verdict")
        self.assertIsNone(harness.clipboard_text(self.display), "nothing is on the clipboard before")
        return game

    def test_c_and_the_share_button_copy_the_days_line(self):
        for copy in ("c", "share"):
            with self.subTest(copy=copy):
                game = self.days_game_ended()
                try:
                    if copy == "c":
                        game.key("c")
                    else:
                        game.click_on("shareF")
                    self.assertTrue(game.wait_until(lambda shot: harness.clipboard_text(self.display) is not None,
                                                    timeout=5), "nothing came on the clipboard")
                    self.assert_line_of_the_day(harness.clipboard_text(self.display))
                    self.assertEqual(game.close(), 1)
                finally:
                    # The clipboard goes with the game that holds it.
                    game.kill()


if __name__ == "__main__":
    unittest.main()
