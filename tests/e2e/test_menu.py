"""The menu, the how-to-play pages, the about page, the sound switch, Escape
and closing the window, through the real binary and real X input."""
import subprocess

import harness


class Menu(harness.GameTestCase):
    def test_the_window_is_titled_movra_with_its_icon_and_the_menu(self):
        game = self.start_game(cwd="/")
        self.assertEqual(game.xdotool("getwindowname", game.window).strip(), "Movra")
        geometry = game.xdotool("getwindowgeometry", game.window)
        self.assertIn("1200x600", geometry)
        icon = subprocess.run(["xprop", "-id", game.window, "_NET_WM_ICON"], env=self.display.env(),
                              capture_output=True, text=True, timeout=harness.TOOL_TIMEOUT).stdout
        self.assertIn("Icon (64 x 64)", icon)
        shot = game.screenshot()
        for name in ("startF", "howToPlayF", "aboutF", "soundN"):
            self.assertTrue(game.shows(name, shot), name)
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")

    def test_a_button_lights_up_while_the_pointer_is_over_it(self):
        game = self.start_game()
        for resting, highlighted in (("startF", "startN"), ("howToPlayF", "howToPlayN"), ("aboutF", "aboutN")):
            game.point_at(*harness.centre(resting))
            self.assertTrue(game.wait_to_show(highlighted), highlighted)
            game.point_at(5, 590)
            self.assertTrue(game.wait_to_show(resting), resting)

    def test_how_to_play_pages_forward_and_back_and_starts_on_page_one_again(self):
        game = self.start_game()
        game.click_on("howToPlayF")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == 0))
        self.assertFalse(game.shows("left"))
        last = harness.picture(harness.HOW_TO_PLAY).width // 1200 - 1
        for page in range(1, last + 1):
            game.click_on("right")
            self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == page), page)
        shot = game.screenshot()
        self.assertTrue(game.shows("left", shot))
        self.assertFalse(game.shows("right", shot))
        game.click_on("left")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == last - 1))

        game.key("Escape")
        self.assertTrue(game.wait_to_show("startF"))
        game.click_on("howToPlayF")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == 0))
        self.assertFalse(game.shows("left"))
        self.assertTrue(game.shows("right"))

    def test_about_and_back(self):
        game = self.start_game()
        game.click_on("aboutF")
        self.assertTrue(game.wait_to_show("aboutInfo"))
        game.click_on("zback")
        self.assertTrue(game.wait_to_show("startF"))

    # The back button stands on the about and the play screen alike; clicked
    # on one, it must not act on the next when the player presses without
    # moving the pointer.
    def test_a_click_without_moving_acts_only_on_what_the_pointer_is_over(self):
        game = self.start_game()
        game.click_on("aboutF")
        self.assertTrue(game.wait_to_show("aboutInfo"))
        game.click_on("zback")
        self.assertTrue(game.wait_to_show("startF"))
        game.click_on("startF")
        self.assertTrue(game.wait_to_show("impossibleF", timeout=5))
        # Past the start sequence's flash, once the clock runs: the game stands.
        self.assertTrue(game.wait_until(harness.clock_started, timeout=30), "the game clock never ran")
        self.assertTrue(game.shows("impossibleF"))
        # M, handled after the click, shows when the click was.
        game.xdotool("click", "1", "key", "m")
        self.assertTrue(game.wait_to_show("soundF"), "M did not switch the sound off")
        shot = game.screenshot()
        self.assertTrue(game.shows("impossibleF", shot), "the click left the game")
        self.assertFalse(game.shows("startF", shot))

        # The paging arrows, after leaving the pages with Escape.
        game.key("Escape")
        self.assertTrue(game.wait_to_show("startF"))
        game.click_on("howToPlayF")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == 0))
        game.click_on("right")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == 1))
        game.key("Escape")
        self.assertTrue(game.wait_to_show("startF"))
        game.click_on("howToPlayF")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_page(shot) == 0))
        game.xdotool("click", "1", "key", "m")
        self.assertTrue(game.wait_to_show("soundN"), "M did not switch the sound on")
        self.assertEqual(harness.shown_page(game.screenshot()), 0, "the click turned a page")

    def test_the_sound_switch_shows_on_every_screen_after_a_click(self):
        game = self.start_game()
        game.click_on("soundN")
        self.assertTrue(game.wait_to_show("soundF"))
        game.click_on("aboutF")
        self.assertTrue(game.wait_to_show("aboutInfo"))
        self.assertTrue(game.shows("soundF"))
        game.click_on("soundF")
        self.assertTrue(game.wait_to_show("soundN"))
        game.click_on("zback")
        self.assertTrue(game.wait_to_show("startF"))
        self.assertTrue(game.shows("soundN"))

    def test_a_new_game_starts_and_escape_returns_to_the_menu(self):
        game = self.start_game()
        game.click_on("startF")
        self.assertTrue(game.wait_to_show("backgroundTransition", timeout=5))
        self.assertTrue(game.wait_to_show("impossibleF", timeout=5))
        game.key("Escape")
        self.assertTrue(game.wait_to_show("startF"))
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")


if __name__ == "__main__":
    import unittest
    unittest.main()
