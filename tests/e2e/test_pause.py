"""Pausing a game through the real binary: P and the Pause key show the
paused card and stop the clock; P, Pause, Space or a click play on, Escape
leaves for the menu; nothing pauses before the start sequence ends or
after the verdict; pauses across the clock's seconds cost exactly the time
played around them. On a desktop with a real window manager, a window that
loses the focus pauses its game, unless the settings say otherwise."""
import os
import subprocess
import tempfile
import time
import unittest

import desktop
import harness

# The card's panel, which no other screen shows.
CARD_PANEL = (330, 112, 870, 500)


def card_shows(shot):
    return harness.part_difference(shot, "pausedCard", CARD_PANEL) < 6


def clock(shot):
    return shot.crop(harness.CLOCK_BOX).tobytes()


class PauseTestCase(harness.GameTestCase):
    def start_playing(self, game):
        """Starts a game from the menu and waits until its clock runs: it
        shows the full minute until the start sequence is over."""
        game.click_on("startF")
        self.assertTrue(game.wait_until(harness.clock_started, timeout=30), "the game clock never ran")

    def assert_clock_runs(self, game, when):
        shots = []
        self.assertTrue(game.wait_until(lambda shot: shots.append(shot) or harness.clock_seconds(shot) is not None,
                                        timeout=15), "no clock on the play screen " + when)
        first = harness.clock_seconds(shots[-1])
        self.assertTrue(game.wait_until(lambda shot: harness.clock_seconds(shot) not in (None, first), timeout=15),
                        "the clock stood still " + when)

    def assert_paused(self, game, when):
        self.assertTrue(game.wait_until(card_shows, timeout=15), "no paused card " + when)
        shot = game.screenshot()
        self.assertIsNotNone(harness.clock_seconds(shot, paused=True), "the card shows no clock")
        # Time must pass for a clock to show that it stands: a running one
        # shows another second within the watch.
        shots = []
        game.keeps(lambda later: shots.append(later) or (card_shows(later) and clock(later) == clock(shot)), 2.5)
        later = shots[-1]
        self.assertTrue(card_shows(later), "the pause ended by itself " + when)
        self.assertEqual(clock(later), clock(shot), "the clock ran in the pause " + when)

    def assert_playing(self, game, when):
        self.assertTrue(game.wait_until(lambda shot: not card_shows(shot) and harness.clock_seconds(shot) is not None,
                                        timeout=15), "still paused " + when)
        self.assert_clock_runs(game, when)


# How a pause begins and how the game plays on.
def press(key):
    return lambda game: game.key(key)


def click_over_impossible(game):
    # A click on the card plays on and does nothing else, not even where
    # the button stands under the card.
    game.click_on("impossibleF")


RESUMES = [
    ("P and P", "p", press("p")),
    ("Pause and P", "Pause", press("p")),
    ("Pause and Pause", "Pause", press("Pause")),
    ("P and Space", "p", press("space")),
    ("P and a click", "p", click_over_impossible),
]


class Pausing(PauseTestCase):
    def test_a_pause_stops_the_clock_and_each_way_of_playing_on_runs_it_again(self):
        for case, pause, resume in RESUMES:
            with self.subTest(case):
                game = self.start_game()
                try:
                    self.start_playing(game)
                    game.key(pause)
                    self.assert_paused(game, "after " + pause)
                    resume(game)
                    self.assert_playing(game, "after " + case)
                    shot = game.screenshot()
                    self.assertFalse(game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot),
                                     "the game ended")
                    self.assertEqual(game.close(), 1)
                    self.assertEqual(harness.own_output(game.stderr), "")
                finally:
                    game.kill()

    def test_escape_from_a_pause_leads_to_the_menu_and_the_next_game_is_not_paused(self):
        game = self.start_game()
        self.start_playing(game)
        game.key("p")
        self.assert_paused(game, "after P")
        game.key("Escape")
        self.assertTrue(game.wait_to_show("startF"), "Escape did not lead to the menu")
        self.start_playing(game)
        self.assertFalse(card_shows(game.screenshot()))
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")

    def test_p_during_the_start_sequence_does_nothing(self):
        game = self.start_game()
        game.point_at(*harness.centre("startF"))
        # The sequence lasts over a second; P follows the click at once.
        game.xdotool("click", "1", "key", "p")
        self.assertTrue(game.wait_until(harness.clock_started, timeout=30), "the game clock never ran")
        self.assert_clock_runs(game, "after P in the start sequence")
        self.assertFalse(card_shows(game.screenshot()), "the game paused")

    def test_p_after_the_verdict_does_nothing(self):
        game = self.start_game()
        self.start_playing(game)
        game.key("i")
        verdict = lambda shot: game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot)  # noqa: E731
        self.assertTrue(game.wait_until(verdict, timeout=15), "no verdict after I")
        game.key("p")
        # M, handled after P, shows when P was: the switch is not on the card.
        game.key("m")
        self.assertTrue(game.wait_to_show("soundF"), "M did not switch the sound off")
        shot = game.screenshot()
        self.assertFalse(card_shows(shot), "the game paused after its verdict")
        self.assertTrue(verdict(shot))


class PaceOfPlay(PauseTestCase):
    """A pause across each moment the clock shows another second, again and
    again: the clock keeps to the time played, whatever the pauses."""

    # Each pause begins this long before a second is due and ends as long after.
    AROUND = 0.1
    ROUNDS = 8

    def press_p_at(self, game, moment):
        # The pauses are timed on the wall clock, which must reach the moment.
        time.sleep(max(0.0, moment - time.monotonic()))
        game.key("p")
        return time.monotonic()

    def test_pauses_across_the_seconds_leave_the_clock_at_the_pace_of_play(self):
        game = self.start_game()
        self.start_playing(game)
        # The moment the clock turns to 58, two seconds have been played, and
        # the next second is due a second later.
        self.assertTrue(game.wait_until(lambda shot: harness.clock_seconds(shot) == 58, timeout=10, interval=0.01),
                        "the clock never showed 58")
        turned = began = time.monotonic()
        played = 2.0
        for second in range(1, self.ROUNDS + 1):
            played += self.press_p_at(game, turned + second - self.AROUND) - began
            began = self.press_p_at(game, turned + second + self.AROUND)
        played += self.press_p_at(game, turned + self.ROUNDS + 0.5) - began
        self.assertTrue(game.wait_until(card_shows, timeout=15), "no paused card after the last P")
        shown = harness.clock_seconds(game.screenshot(), paused=True)
        self.assertIsNotNone(shown, "the card shows no clock")
        # A key takes a moment to arrive, much the same for each, and the
        # clock shows whole seconds: a second either way is all it may be off.
        self.assertLessEqual(abs((60 - shown) - played), 1.0,
                             "the clock shows %d after %.1f s of play and %d pauses across its seconds"
                             % (shown, played, self.ROUNDS))
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")


def settings_text(config):
    with open(os.path.join(config, "movra", "settings.conf")) as settings:
        return settings.read()


class FocusLoss(PauseTestCase):
    """Openbox gives the focus to each new window, as a desktop does."""

    @classmethod
    def setUpClass(cls):
        cls.display = desktop.DesktopDisplay()

    def start_on_desktop(self, config=None):
        env = {"XDG_CONFIG_HOME": config} if config else None
        game = desktop.ScaledGame(self.display, env=env)
        self.addCleanup(game.kill)
        game.wait_for_window()
        game.xdotool("windowactivate", "--sync", game.window)
        return game

    def focus_another_window(self, game):
        """Opens a small window away from the game's and gives it the focus."""
        other = subprocess.Popen(["xmessage", "-geometry", "+1500+900", "another window"], env=self.display.env(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait, 10)
        self.addCleanup(other.terminate)
        deadline = time.time() + 30
        found = []
        while not found and time.time() < deadline:
            time.sleep(0.1)
            found = game.xdotool("search", "--onlyvisible", "--class", "Xmessage", check=False).split()
        self.assertTrue(found, "the other window never showed")
        game.xdotool("windowactivate", "--sync", found[0])
        self.assertEqual(int(game.xdotool("getactivewindow")), int(found[0], 0), "the other window has no focus")

    def focus_the_game(self, game):
        game.xdotool("windowactivate", "--sync", game.window)
        self.assertEqual(int(game.xdotool("getactivewindow")), int(game.window, 0), "the game has no focus")

    def test_losing_the_focus_pauses_and_the_focus_back_does_not_play_on(self):
        game = self.start_on_desktop()
        self.start_playing(game)
        self.focus_another_window(game)
        self.assert_paused(game, "after the focus went to another window")
        self.focus_the_game(game)
        self.assert_paused(game, "after the focus came back")
        game.key("p")
        self.assert_playing(game, "after P")
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")

    def test_pause_on_focus_loss_no_keeps_the_game_going(self):
        with tempfile.TemporaryDirectory() as config:
            harness.write_settings(config, b"width=1200\nheight=600\nfullscreen=no\npause-on-focus-loss=no\n")
            game = self.start_on_desktop(config)
            self.start_playing(game)
            self.focus_another_window(game)
            self.focus_the_game(game)
            # M, handled after the focus left and came back, shows when they were.
            game.key("m")
            self.assertTrue(game.wait_to_show("soundF"), "M did not switch the sound off")
            self.assertFalse(card_shows(game.screenshot()), "the game paused")
            self.assert_clock_runs(game, "after the focus went and came back")
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            self.assertIn("pause-on-focus-loss=no\n", settings_text(config))


if __name__ == "__main__":
    unittest.main()
