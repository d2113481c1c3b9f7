"""The levels through the real binary: the menu's board chosen by the keys
and by its arrows, showing each level's name and clock; six- and
seven-wagon orders formed by the crane keys, one of them dealt by the
level itself and read from its plates; each level's records on its own
board; and the level chosen kept in the settings for the next run."""
import os
import tempfile
import unittest

import harness
import test_games

# Inside the window, so that the keys reach it, and on no button.
PARKED = (5, 590)
# The game's clock runs at half the wall clock's pace, so that a long train
# formed on a busy machine does not run out of time.
SLOWED_CLOCK = "+0 x0.5"


def level(key):
    return next(row for row in harness.LEVELS if row[0] == key)


def shown(row):
    _, name, _, clock = row
    return name, harness.clock_text(clock)


class Levels(harness.GameTestCase):
    def assert_level(self, game, row, after):
        expected = shown(row)
        if not game.wait_until(lambda shot: harness.level_shown(shot) == expected, timeout=10):
            self.fail("after %s the board shows %s instead of %s"
                      % (after, harness.level_shown(game.screenshot()), expected))

    def begin(self, game, row):
        """Starts a game of the level from the menu; returns the wanted order as its plates show it."""
        game.click_on("startF")
        self.assertTrue(game.wait_to_show("impossibleF", timeout=15), "the play screen never showed")
        self.assertTrue(game.wait_until(lambda shot: harness.clock_started(shot, row[3]), timeout=60),
                        "the game clock never ran down from %d" % row[3])
        return game.plates(wagons=row[2])

    def form(self, game, order):
        """Forms the order with the crane keys, the fewest moves a stack allows."""
        player = harness.Player(game, wagons=len(order))
        for move in test_games.shunting_plan(order):
            getattr(player, move)()
        self.assertTrue(game.wait_to_show("correctAnswer", timeout=15), "the order formed is not called right")

    def test_the_keys_and_the_arrows_choose_the_level_and_the_board_shows_its_name_and_clock(self):
        game = self.start_game()
        game.point_at(*PARKED)
        game.wait_still()
        rows = harness.LEVELS
        self.assert_level(game, rows[0], "start-up")
        # Start, then the board; Right and Left go round the levels.
        game.xdotool("key", "Tab", "Tab")
        self.assertTrue(game.wait_until(lambda shot: harness.shown_difference(shot, "levelBoardLit") < 12),
                        "Tab Tab does not light the level's board")
        for step in range(1, len(rows) + 1):
            game.key("Right")
            self.assert_level(game, rows[step % len(rows)], "Right %d times" % step)
        game.key("Left")
        self.assert_level(game, rows[-1], "Left from the first level")
        # The pointer's arrows go round the same way.
        game.click_on("levelNextF")
        self.assert_level(game, rows[0], "the next arrow from the last level")
        game.click_on("levelNextF")
        self.assert_level(game, rows[1], "the next arrow")
        game.click_on("levelPreviousF")
        game.click_on("levelPreviousF")
        self.assert_level(game, rows[-1], "the previous arrow twice")
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")

    def test_the_level_chosen_is_kept_for_the_next_run(self):
        with tempfile.TemporaryDirectory() as config_home:
            harness.write_settings(config_home)
            env = {"XDG_CONFIG_HOME": config_home}
            game = self.start_game(env=env)
            game.click_on("levelPreviousF")
            self.assert_level(game, harness.LEVELS[-1], "the previous arrow")
            self.assertEqual(game.close(), 1)
            with open(os.path.join(config_home, "movra", "settings.conf"), encoding="utf-8") as settings:
                self.assertIn("level=%s\n" % harness.LEVELS[-1][0], settings.read())

            game = self.start_game(env=env)
            self.assert_level(game, harness.LEVELS[-1], "a restart")
            self.assertEqual(game.close(), 1)

    def test_a_six_and_a_seven_wagon_order_given_are_formed_by_the_keys(self):
        # One wagon parked each, a short game on either train.
        for order in ([2, 1, 3, 4, 5, 6], [1, 2, 4, 3, 5, 6, 7]):
            with self.subTest(order=order):
                row = next(r for r in harness.LEVELS if r[2] == len(order) and r[0] != "classic")
                game = self.start_game(args=["--order", ",".join(map(str, order))], clock=SLOWED_CLOCK)
                self.assert_level(game, row, "--order of %d wagons" % len(order))
                self.assertEqual(self.begin(game, row), order)
                self.form(game, order)
                self.assertEqual(game.close(), 1)

    def test_a_game_dealt_by_the_seven_wagon_level_is_played_and_counts_on_that_levels_board_alone(self):
        seven = level("seven")
        with tempfile.TemporaryDirectory() as data_home:
            game = self.start_game(env={"XDG_DATA_HOME": data_home}, clock=SLOWED_CLOCK)
            game.click_on("levelPreviousF")
            self.assert_level(game, seven, "the previous arrow")
            self.assertEqual(harness.board_figures(game.screenshot())[:2], ["0", "0"])
            # The deal is formable or not alike; an impossible one is called
            # so and dealt again, until a formable one is played.
            games = 0
            formed = False
            while not formed and games < 8:
                order = self.begin(game, seven)
                games += 1
                self.assertEqual(sorted(order), list(range(1, 8)), "the plates show no train of seven")
                if test_games.shunting_plan(order) is None:
                    game.key("i")
                    self.assertTrue(game.wait_to_show("correctAnswer", timeout=15),
                                    "%s called impossible is not right" % order)
                else:
                    self.form(game, order)
                    formed = True
                game.key("Escape")
                self.assertTrue(game.wait_to_show("startF"), "Escape did not lead to the menu")
            self.assertTrue(formed, "eight deals of seven wagons brought no formable order")
            game.point_at(*PARKED)
            game.wait_still()
            figures = harness.board_figures(game.screenshot())
            self.assertEqual(figures[:2], [str(games), str(games)], "the seven-wagon board counts its games")
            self.assertNotEqual(figures[2], "\u2013", "the formed order's time stands as the best")
            for row in harness.LEVELS[:-1]:
                game.click_on("levelNextF")
                self.assert_level(game, row, "the next arrow")
                game.point_at(*PARKED)
                game.wait_still()
                self.assertEqual(harness.board_figures(game.screenshot()), ["0", "0", "\u2013", "0", "0"],
                                 "the board of %s shows the seven-wagon games" % row[1])
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")


if __name__ == "__main__":
    unittest.main()
