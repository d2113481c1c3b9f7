"""Ctrl+Q through the real binary, the way out of a fullscreen window that
has no close button: from the menu, a how-to-play page, a game whose clock
runs and a paused game it ends the game as a closed window does, with exit
code 1, the settings written back and a game under way kept as left."""
import os
import unittest

import harness
import test_pause
import test_records

# Inside the window, also once it is made smaller, so that the keys reach
# it, and on no button.
PARKED = (5, 480)


class CtrlQ(test_records.RecordsTestCase):
    def quit(self, game):
        """Presses Ctrl+Q; the exit code, once the game has ended."""
        game.key("ctrl+q")
        return game.wait(timeout=30)

    def resize(self, game, width, height):
        """Sizes the window as a window manager would, and waits until the game has heard of it."""
        game.xdotool("windowsize", game.window, str(width), str(height))
        window = self.display.x_window(int(game.window, 0))
        self.assertTrue(game.wait_until(lambda shot: (window.get_geometry().width, window.get_geometry().height)
                                        == (width, height)), "the window did not take the new size")
        game.wait_still()

    def assert_nothing_kept(self, game):
        self.assertFalse(os.path.exists(test_records.records_path(game.data_home)), "a game was kept")

    def test_on_the_menu_it_ends_the_game_and_writes_the_settings_back(self):
        game = self.start_game()
        game.point_at(*PARKED)
        # Q alone and Ctrl with another key do not quit; M, handled after
        # them, shows when they were.
        game.xdotool("key", "q", "ctrl+w", "m")
        self.assertTrue(game.wait_to_show("soundF"), "M did not switch the sound off")
        self.assertIsNone(game.process.poll(), "the game ended on Q or Ctrl+W")
        # The window's new size shows that the settings are written as the game ends.
        self.resize(game, 1000, 500)
        self.assertEqual(self.quit(game), 1)
        self.assertEqual(harness.own_output(game.stderr), "")
        with open(os.path.join(game.config.name, "movra", "settings.conf")) as settings:
            lines = settings.read().split("\n")
        self.assertEqual(lines[1:], ["width=1000", "height=500", "fullscreen=no", "pause-on-focus-loss=yes", "level=classic", ""])
        self.assert_nothing_kept(game)

    def test_on_a_how_to_play_page(self):
        game = self.start_game()
        game.click_on("howToPlayF")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == 0), "no how-to-play page")
        game.key("Right")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == 1), "Right turned no page")
        self.assertEqual(self.quit(game), 1)
        self.assertEqual(harness.own_output(game.stderr), "")
        self.assert_nothing_kept(game)

    def test_in_a_game_whose_clock_runs_it_keeps_the_game_as_left(self):
        game = self.start_game()
        game.click_on("startF")
        shown = self.wait_for_clock(game)
        self.assertEqual(self.quit(game), 1)
        self.assertEqual(harness.own_output(game.stderr), "")
        self.assert_left(test_records.recorded(game.data_home), shown)

    def test_in_a_paused_game_it_keeps_the_game_as_left(self):
        game = self.start_game()
        game.click_on("startF")
        shown = self.wait_for_clock(game)
        game.key("p")
        self.assertTrue(game.wait_until(test_pause.card_shows), "P showed no paused card")
        self.assertEqual(self.quit(game), 1)
        self.assertEqual(harness.own_output(game.stderr), "")
        self.assert_left(test_records.recorded(game.data_home), shown)


if __name__ == "__main__":
    unittest.main()
