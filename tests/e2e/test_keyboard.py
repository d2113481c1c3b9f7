"""The game played by the keyboard alone through the real binary: Tab, the
arrows, Enter and Space on the menu, the how-to-play pages and the about
page, M for the sound, whole games with the crane keys and I. The pointer
waits in a corner of the window, away from every button, since the keys go
to the window under it. Last, the pointer and the keyboard share the
highlight."""
import time
import unittest


import harness
import test_games

# Inside the window, so that the keys reach it, and on no button of any screen.
PARKED = (5, 590)


# The game's clock runs at this part of the wall clock's pace, so that a
# whole game played on a busy machine does not run out of time; the wanted
# order comes from the second of the slowed clock in which a game begins.
PACE = 0.25
# The clock starts at this moment, after which games begun in the seconds
# 4, 5, 6, 11, 22 and 25 draw orders that are quick to form.
CLOCK_EPOCH = 1773501136
CLOCK_START = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(CLOCK_EPOCH))


class KnownGames:
    """Games started in a chosen second of a fixed clock, so that their
    wanted order is known before they begin."""

    def __init__(self, test, pace=PACE):
        self.test = test
        self.pace = pace
        self.orders = {}

    def start_game(self, **kwargs):
        self.launched = time.time()
        return self.test.start_game(clock="@%s x%s" % (CLOCK_START, self.pace),
                                    env=dict(kwargs.pop("env", {}), TZ="UTC"), **kwargs)

    def order_at(self, second):
        """The order a game begun this many seconds of the game's clock after its launch draws."""
        if second not in self.orders:
            self.orders[second] = test_games.wanted_order_at(CLOCK_EPOCH + second)
        return self.orders[second]

    def start_round(self, game, wanted, start):
        """Starts a game in the next second whose order satisfies `wanted`,
        by `start` (keys or a click), from the menu; returns the order, as
        the plates show it and the shuffle draws it."""
        for _ in range(5):
            now = (time.time() - self.launched) * self.pace
            second = next((s for s in range(int(now + 0.75), int(now) + 120) if wanted(self.order_at(s))), None)
            self.test.assertIsNotNone(second, "no suitable order comes up for two minutes of the clock")
            # Pressed in the middle of that second, so that the game's start
            # lies in it for all the time the press takes to arrive.
            time.sleep(max(0.0, self.launched + (second + 0.5) / self.pace - time.time()))
            start(game)
            self.test.assertTrue(game.wait_to_show("impossibleF", timeout=15), "the play screen never showed")
            self.test.assertTrue(game.wait_until(harness.clock_started, timeout=30), "the game clock never ran")
            order = game.plates()
            self.test.assertIn(order, [self.order_at(s) for s in (second - 1, second, second + 1)],
                               "the plates show an order the shuffle does not draw then")
            if wanted(order):
                return order
            game.key("Escape")
            self.test.assertTrue(game.wait_to_show("startF"), "Escape did not lead to the menu")
        self.test.fail("no game began in the second chosen for it")

    def form(self, game, order):
        """Forms the wanted order with the crane keys."""
        player = harness.Player(game)
        for move in test_games.shunting_plan(order):
            shot = game.screenshot()
            self.test.assertFalse(game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot),
                                  "the game ended before the last delivery")
            getattr(player, move)()


def formable(order):
    # At most two wagons parked on the siding, so the game is short.
    plan = test_games.shunting_plan(order)
    return plan is not None and len(plan) <= 7


def unformable(order):
    return test_games.shunting_plan(order) is None


def by_keys(game):
    game.xdotool("key", "Tab", "Return")


def start_round(wanted):
    def start(test, game):
        test.order = test.known.start_round(game, wanted, by_keys)
    start.keys = "Tab Enter in a second whose order %s" % ("can be formed" if wanted is formable else "cannot")
    return start


def form_the_wanted_order(test, game):
    test.known.form(game, test.order)


form_the_wanted_order.keys = "the crane keys that form the wanted order"

# Each journey starts at the menu of a new game: its name, whether its games
# must draw known orders (a fixed clock), and its steps: the keys pressed
# (xdotool's names, or a function that presses them), then what the screen
# must show: a picture's name, "!name" for one it must not show, "page N"
# for the how-to-play page.
JOURNEYS = [
    ("Tab lights Start and Enter starts a game", False, [
        ("Tab", ["startN", "howToPlayF", "aboutF"]),
        ("Return", ["impossibleF", "!startN", "!startF"]),
    ]),
    ("the arrows walk the menu round and Space starts a game", False, [
        ("Left", ["soundNLit", "startF"]),
        ("Left", ["dayN", "!soundNLit"]),
        ("Left", ["aboutN", "dayF", "!dayN"]),
        ("Up", ["howToPlayN", "aboutF"]),
        ("Up", ["levelBoardLit", "howToPlayF"]),
        ("Up", ["startN", "!levelBoardLit"]),
        ("Down Down Down Down Down", ["soundNLit", "startF"]),
        ("Right", ["startN", "!soundNLit"]),
        ("space", ["impossibleF", "!startN"]),
    ]),
    ("Shift+Tab walks back from the last button", False, [
        ("shift+Tab", ["soundNLit", "startF"]),
        ("shift+Tab", ["dayN", "!soundNLit"]),
        ("shift+Tab", ["aboutN", "!dayN"]),
        ("KP_Enter", ["aboutInfo", "!aboutN"]),
    ]),
    ("how to play: Left and Right turn the pages, Tab and Enter lead back", False, [
        ("Tab Tab Tab", ["howToPlayN"]),
        ("Return", ["page 0", "right", "!left", "!zbackLit"]),
        ("Right", ["page 1", "left", "right"]),
        ("Right Right Right Right", ["page 5", "left", "!right"]),
        ("Left", ["page 4", "right"]),
        ("Tab", ["zbackLit", "page 4"]),
        ("Return", ["startF", "!startN", "recordsBoard"]),
        ("Tab Tab Tab Return", ["page 0", "!zbackLit"]),
    ]),
    ("how to play: a focused arrow turns the page with Enter", False, [
        ("Tab Tab Tab Return", ["page 0"]),
        ("Tab Tab Tab", ["rightLit", "!zbackLit", "!soundNLit"]),
        ("Return", ["page 1", "rightLit"]),
        ("Tab", ["zbackLit", "!rightLit"]),
        ("shift+Tab shift+Tab", ["leftLit", "!rightLit", "!zbackLit"]),
        # The arrow goes away with the first page, and so does its highlight.
        ("Return", ["page 0", "!left", "!leftLit"]),
        ("Tab", ["zbackLit"]),
    ]),
    ("About and back", False, [
        ("Tab Tab Tab Tab", ["aboutN"]),
        ("Return", ["aboutInfo", "!zbackLit"]),
        ("Tab", ["zbackLit"]),
        ("Right", ["soundNLit", "!zbackLit"]),
        ("Left", ["zbackLit", "!soundNLit"]),
        ("Return", ["startF", "!aboutInfo"]),
    ]),
    ("M switches the sound on every screen and Enter presses the focused switch", False, [
        ("m", ["soundF", "!soundN"]),
        ("m", ["soundN", "!soundF"]),
        ("Left", ["soundNLit"]),
        ("Return", ["soundFLit", "!soundNLit"]),
        ("Return", ["soundNLit", "!soundFLit"]),
        # The focus follows the switch that M turns.
        ("m", ["soundFLit", "!soundNLit"]),
        ("Up", ["dayN", "soundF", "!soundFLit"]),
        ("Up", ["aboutN", "!dayN"]),
        ("Return", ["aboutInfo", "soundF"]),
        ("m", ["aboutInfo", "soundN"]),
        ("Tab Tab", ["soundNLit"]),
        ("space", ["soundFLit", "!soundNLit"]),
        ("Escape", ["startF", "soundF"]),
        ("Tab Return", ["impossibleF", "soundF"]),
        ("m", ["impossibleF", "soundN"]),
    ]),
    ("a known order formed by the keys alone", True, [
        (start_round(formable), ["impossibleF"]),
        (form_the_wanted_order, ["correctAnswer", "!cincorrectAnswer"]),
        ("Escape", ["startF"]),
    ]),
    ("an order that cannot be formed declared impossible with I", True, [
        (start_round(unformable), ["impossibleF"]),
        ("i", ["correctAnswer", "!cincorrectAnswer"]),
    ]),
]


def holds(expectation, shot):
    if expectation.startswith("page "):
        return harness.shown_page(shot) == int(expectation.split()[1])
    if expectation.startswith("!"):
        return harness.shown_difference(shot, expectation[1:]) >= 12
    return harness.shown_difference(shot, expectation) < 12


class KeyboardOnly(harness.GameTestCase):
    def start_parked(self, clocked=False):
        """A game with the pointer parked, at rest on its menu."""
        self.known = KnownGames(self)
        game = self.known.start_game() if clocked else self.start_game()
        game.point_at(*PARKED)
        game.wait_still()
        return game

    def assert_screen(self, game, expected, after, timeout=15):
        # Something must show, or a step whose key was not handled yet would pass.
        self.assertTrue(any(not name.startswith("!") for name in expected))
        if game.wait_until(lambda shot: all(holds(e, shot) for e in expected), timeout=timeout):
            return
        shot = game.screenshot()
        self.fail("after %s: %s" % (after, [e for e in expected if not holds(e, shot)]))

    def test_every_journey_by_the_keys_alone(self):
        for name, clocked, steps in JOURNEYS:
            with self.subTest(name):
                game = self.start_parked(clocked)
                try:
                    for keys, expected in steps:
                        if callable(keys):
                            keys(self, game)
                        else:
                            game.xdotool("key", *keys.split())
                        self.assert_screen(game, expected, getattr(keys, "keys", keys))
                    self.assertEqual(game.close(), 1)
                    self.assertEqual(harness.own_output(game.stderr), "")
                finally:
                    # A window left open would take the next journey's keys.
                    game.kill()

    def test_the_pointer_takes_the_highlight_and_enter_waits_for_the_keyboard(self):
        game = self.start_parked()
        game.key("Tab")
        self.assert_screen(game, ["startN"], "Tab")
        game.point_at(*harness.centre("aboutF"))
        self.assert_screen(game, ["aboutN", "startF", "!startN"], "the pointer moved over About")

        # Enter has no button to press. M, handled after it, shows when it was.
        game.key("Return")
        game.key("m")
        self.assert_screen(game, ["soundF"], "M")
        self.assert_screen(game, ["aboutN", "startF", "!aboutInfo", "!impossibleF"], "Enter", timeout=1)

        # The keyboard takes the highlight back, and Enter presses its button.
        game.key("Tab")
        self.assert_screen(game, ["startN", "aboutF", "!aboutN"], "Tab")
        game.key("Return")
        self.assert_screen(game, ["impossibleF", "!aboutInfo"], "Enter")
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")


if __name__ == "__main__":
    unittest.main()
