"""The game played by the keyboard alone through the real binary: Tab, the
arrows, Enter and Space on the menu, the how-to-play pages and the about
page, M for the sound, whole games with the crane keys and I. The pointer
waits in a corner of the window, away from every button, since the keys go
to the window under it. Last, the pointer and the keyboard share the
highlight."""
import time
import unittest

from PIL import ImageChops, ImageStat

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
        player = SteadyPlayer(game)
        for move in test_games.shunting_plan(order):
            shot = game.screenshot()
            self.test.assertFalse(game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot),
                                  "the game ended before the last delivery")
            getattr(player, move)()


def beside_the_clock(shot):
    """The screen's pixels but the clock's, which changes on its own."""
    shot.paste((0, 0, 0), harness.CLOCK_BOX)
    return shot.tobytes()


def red_signal(shot, name):
    """Whether the signal shows red: its lamp's upper part, which the wagons
    passing in front never cover, is the red picture's."""
    _, x, y = harness.PICTURES[name]
    return harness.part_difference(shot, name, (x + 10, y + 5, x + 17, y + 11)) < 12


# The crane's picture, green while it carries nothing and red while it
# carries a wagon, and the box of its hook in the picture, which no wagon
# covers where the crane stops.
CRANE = {False: "images/movables/craneGreen.png", True: "images/movables/craneRed.png"}
HOOK = (27, 497, 61, 535)


def hook_at(shot, carrying, x, y):
    """Whether the crane stands at (x, y), loaded or not. Its picture stands
    a pixel below it until the crane first sets down or takes a wagon."""
    art = harness.picture(CRANE[carrying]).crop(HOOK)
    opaque = art.getchannel("A").point(lambda a: 255 if a == 255 else 0)
    for below in (0, 1):
        box = (x + HOOK[0], y + below + HOOK[1], x + HOOK[2], y + below + HOOK[3])
        diff = ImageChops.difference(shot.crop(box).convert("RGB"), art.convert("RGB"))
        if sum(ImageStat.Stat(diff, opaque).mean) / 3 < 12:
            return True
    return False


class SteadyPlayer(harness.Player):
    """The harness's player for a slowed game on a busy machine, where the
    game may stall for seconds within a move: a key sent before a move is
    over would be refused. Each move is followed to the end that shows it is
    over: a wagon's roll ends as its signal turns red again, and lowering
    the crane as it takes or sets down a wagon, which changes its colour.
    The crane's other moves stop a frame before the crane is free again, so
    after them the player waits a little. A key that moved nothing is sent
    again, but for lowering: the others, sent once more, change nothing."""

    SIGNALS = {"a": "light1F", "d": "light2F"}
    INTERVAL = 0.1
    # How long the player waits once the crane has stopped; the slowed game
    # takes that much longer than a frame to free it.
    SETTLE = 1.0
    # The crane's two stations.
    TRACK_X, SIDING_X = 499, 234

    def __init__(self, game):
        super().__init__(game)
        self.x, self.y = self.TRACK_X, -258
        self.carrying = False
        self.on_siding = 0

    def press(self, key):
        game = self.game
        if key in self.SIGNALS:
            self.send_until_moving(key)
            self.wait_for(lambda shot: red_signal(shot, self.SIGNALS[key]), "the wagon's roll to end after " + key)
            return
        self.follow_crane(key)
        at = (self.carrying, self.x, self.y)
        if key == "Down":
            game.key(key, pause=0.0)
            self.wait_for(lambda shot: hook_at(shot, *at), "the crane to take or set down a wagon")
            return
        self.send_until_moving(key, lambda shot: hook_at(shot, *at))
        self.wait_for(lambda shot: hook_at(shot, *at), "the crane to stop after " + key)
        time.sleep(self.SETTLE)

    def follow_crane(self, key):
        """Where the crane stops after the key, as the game moves it, 5 pixels a frame."""
        if key == "Up":
            while self.y >= -278:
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
            self.carrying = not self.carrying
        else:
            limit = (-145 if self.carrying else -115) - 30 * self.on_siding
            while self.y < limit:
                self.y += 5
            self.on_siding += 1 if self.carrying else -1
            self.carrying = not self.carrying

    def send_until_moving(self, key, arrived=lambda shot: False):
        game = self.game
        for _ in range(3):
            before = beside_the_clock(game.screenshot())
            game.key(key, pause=0.0)
            if game.wait_until(lambda shot: arrived(shot) or beside_the_clock(shot) != before, timeout=5,
                               interval=self.INTERVAL):
                return
        raise AssertionError("nothing moved after %s; the clock shows %s" % (key, self.clock()))

    def wait_for(self, condition, what):
        if not self.game.wait_until(condition, timeout=60, interval=self.INTERVAL):
            raise AssertionError("waited in vain for %s; the clock shows %s" % (what, self.clock()))

    def clock(self):
        return harness.clock_seconds(self.game.screenshot())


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
        ("Left", ["aboutN", "!soundNLit"]),
        ("Up", ["howToPlayN", "aboutF"]),
        ("Up", ["startN", "howToPlayF"]),
        ("Down Down Down", ["soundNLit", "startF"]),
        ("Right", ["startN", "!soundNLit"]),
        ("space", ["impossibleF", "!startN"]),
    ]),
    ("Shift+Tab walks back from the last button", False, [
        ("shift+Tab", ["soundNLit", "startF"]),
        ("shift+Tab", ["aboutN", "!soundNLit"]),
        ("KP_Enter", ["aboutInfo", "!aboutN"]),
    ]),
    ("how to play: Left and Right turn the pages, Tab and Enter lead back", False, [
        ("Tab Tab", ["howToPlayN"]),
        ("Return", ["page 0", "right", "!left", "!zbackLit"]),
        ("Right", ["page 1", "left", "right"]),
        ("Right Right Right", ["page 4", "left", "!right"]),
        ("Left", ["page 3", "right"]),
        ("Tab", ["zbackLit", "page 3"]),
        ("Return", ["startF", "!startN", "recordsBoard"]),
        ("Tab Tab Return", ["page 0", "!zbackLit"]),
    ]),
    ("how to play: a focused arrow turns the page with Enter", False, [
        ("Tab Tab Return", ["page 0"]),
        ("Tab Tab Tab", ["rightLit", "!zbackLit", "!soundNLit"]),
        ("Return", ["page 1", "rightLit"]),
        ("Tab", ["zbackLit", "!rightLit"]),
        ("shift+Tab shift+Tab", ["leftLit", "!rightLit", "!zbackLit"]),
        # The arrow goes away with the first page, and so does its highlight.
        ("Return", ["page 0", "!left", "!leftLit"]),
        ("Tab", ["zbackLit"]),
    ]),
    ("About and back", False, [
        ("Tab Tab Tab", ["aboutN"]),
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
        ("Up", ["aboutN", "soundF", "!soundFLit"]),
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
        return harness.difference(shot, *harness.PICTURES[expectation[1:]]) >= 12
    return harness.difference(shot, *harness.PICTURES[expectation]) < 12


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
