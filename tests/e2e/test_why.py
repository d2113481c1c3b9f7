"""Asking why after the verdict, through the real binary: for an order that
can be formed the crane forms it again from the game's start and a line
above the verdict counts its moves; for one that cannot, the three wagons
that cannot pass each other are marked on their plates and in the scene,
and a sentence says why. The game's records stay as it ended. A key or a
click cuts a replay short, but M does not, and Escape leaves it for the
menu."""
import functools
import itertools
import os
import subprocess
import time
import unittest

from PIL import Image, ImageChops, ImageFont, ImageStat

import harness
import test_keyboard
import test_records

# Inside the window, so that the keys reach it, and on no button.
PARKED = test_keyboard.PARKED

SHOW_WHY = harness.PICTURES["showWhyF"]
SHOW_WHY_LIT = harness.PICTURES["showWhyN"]
MARK_PLATE = "images/statics/markPlate.png"
MARK_WAGON = "images/movables/markWagon.png"
# Where a mark stands from the top-left corner of its plate or its wagon.
PLATE_MARK_OFFSET = (-1, -26)
WAGON_MARK_OFFSET = (-6, 19)

WAGON_Y = 517
# The places of the outgoing train, the one at the locomotive first.
TRAIN_XS = [1013, 938, 863, 788, 713]

# The explanation stands in the sky above the verdict, centred on x 600, in
# the records board's font and blue: a line with its top at y 150, and a
# sentence too long for it goes on at y 180 after its comma before "yet".
WHY_X = 600
WHY_TOPS = (150, 180)
WHY_SIZE = 22
WHY_COLOUR = (47, 95, 158)
MOVES_TEXTS = ["Formed in %d moves" % n for n in range(100)]


def wagon_picture(number):
    return "images/movables/wagon%d.png" % (number - 1)


def start_place(number):
    """Where a wagon stands on the incoming track as a game begins."""
    return 363 - 90 * (number - 1), WAGON_Y


def train_place(slot):
    return TRAIN_XS[slot], WAGON_Y


def plate_place(order, number):
    return harness.PLATE_XS[order.index(number)], harness.PLATE_Y


def train(shot):
    """The wagons' numbers in the outgoing train, from the locomotive on;
    None for a place where no wagon stands."""
    numbers = []
    for x in TRAIN_XS:
        scores = {n: harness.difference(shot, wagon_picture(n), x, WAGON_Y) for n in range(1, 6)}
        best = min(scores, key=scores.get)
        numbers.append(best if scores[best] < 12 else None)
    return numbers


def shows_at(shot, path, place, offset=(0, 0)):
    return harness.difference(shot, path, place[0] + offset[0], place[1] + offset[1]) < 12


# The middle of a wagon's mark: the marks of two wagons side by side in the
# train overlap, the later drawn over the earlier.
MARK_WAGON_MIDDLE = (17, 0, 75, 38)


def wagon_marked(shot, place):
    art = harness.picture(MARK_WAGON).crop(MARK_WAGON_MIDDLE)
    x, y = place[0] + WAGON_MARK_OFFSET[0] + MARK_WAGON_MIDDLE[0], place[1] + WAGON_MARK_OFFSET[1]
    opaque = art.getchannel("A").point(lambda a: 255 if a == 255 else 0)
    region = shot.crop((x, y, x + art.width, y + art.height)).convert("RGB")
    diff = ImageChops.difference(region, art.convert("RGB"))
    return sum(ImageStat.Stat(diff, opaque).mean) / 3 < 12


def plate_marked(shot, order, number):
    return shows_at(shot, MARK_PLATE, plate_place(order, number), PLATE_MARK_OFFSET)


def shortest_moves(order):
    """The fewest commands that form the order, by the game's own search."""
    output = subprocess.run([os.path.join(harness.BIN_DIR, "why_text"), *map(str, order)],
                            capture_output=True, text=True, check=True, timeout=30).stdout.strip()
    return int(output)


def conflict(order):
    """The three wagons that make the order impossible: the one leaving first
    outnumbers two that come after it, the lower of them leaving before the
    higher; of several such three, the one whose wagons leave earliest."""
    for a, b, c in itertools.combinations(order, 3):
        if b < c < a:
            return a, b, c
    return None


def sentence(a, b, c):
    """Why the three make the order impossible, as two lines."""
    return ("%d leaves before %d and %d, so %d waits in the siding on top of %d," % (a, b, c, c, b),
            "yet %d must leave before %d." % (b, c))


SENTENCES = [sentence(*three) for three in itertools.permutations(range(1, 6), 3)]


def text_pixels(image):
    """Where an image shows the explanation's colour itself: a glyph's
    inside, which the scene behind it never tints, be it sky, cloud, the
    crane's cables or a mark."""
    away = ImageChops.difference(image.convert("RGB"), Image.new("RGB", image.size, WHY_COLOUR))
    return functools.reduce(ImageChops.lighter, away.split()).point(lambda v: 255 if v <= 2 else 0)


_font = []
_drawn = {}


def drawn_pixels(text, size):
    """The glyphs' insides of a line drawn as the game draws it, in a box of
    this size whose top is the line's top."""
    if text not in _drawn:
        if not _font:
            _font.append(ImageFont.truetype(harness.FONT, WHY_SIZE))
        canvas = Image.new("RGB", size, (255, 255, 255))
        # A centred line starts on the whole pixel left of half its width.
        width = harness.text_width(text, WHY_SIZE)
        harness.draw_as_the_game_does(canvas, text, _font[0], WHY_COLOUR, (WHY_X - (width + 1) // 2, 0), "la")
        _drawn[text] = text_pixels(canvas)
    return _drawn[text]


def why_line(shot, top, candidates):
    """Which of the candidate lines, or none (""), stands with its top at
    this height; None when the line there is none of them."""
    box = (0, top, 1200, top + WHY_TOPS[1] - WHY_TOPS[0])
    shown = text_pixels(shot.crop(box))
    size = (box[2] - box[0], box[3] - box[1])
    scores = {}
    for text in [""] + candidates:
        drawn = drawn_pixels(text, size)
        scores[text] = ImageChops.difference(shown, drawn).histogram()[255] / max(1, drawn.histogram()[255])
    best = min(scores, key=scores.get)
    # The game's font library and this one lay a few pixels differently at
    # a glyph's edge; a digit apart, two lines differ in twice as many.
    return best if scores[best] <= 0.06 else None


def why_text(shot):
    """The explanation's lines as the screen shows them."""
    first = why_line(shot, WHY_TOPS[0], MOVES_TEXTS + [line for line, _ in SENTENCES])
    second = why_line(shot, WHY_TOPS[1], sorted({line for _, line in SENTENCES}))
    return first, second


def verdict_shows(shot):
    return any(harness.difference(shot, *harness.PICTURES[name]) < 12 for name in ("correctAnswer", "cincorrectAnswer"))


def button_shows(shot):
    return shows_at(shot, SHOW_WHY[0], SHOW_WHY[1:]) or shows_at(shot, SHOW_WHY_LIT[0], SHOW_WHY_LIT[1:])


# The ways a game reaches its verdict: each plays the game started with the
# known order to its end.
def form(test, game, order):
    test.known.form(game, order)


def call_impossible(test, game, order):
    game.key("i")


def let_time_run_out(test, game, order):
    # The clock runs four times as fast here, so the minute is up in fifteen seconds.
    pass


def deliver_as_they_come(test, game, order):
    player = harness.Player(game)
    for _ in order:
        player.through()


# The ways to ask why once the verdict shows.
def by_w(test, game):
    game.key("w")


def by_focus(confirm):
    def ask(test, game):
        game.key("Tab")
        test.assertTrue(game.wait_until(lambda shot: shows_at(shot, SHOW_WHY_LIT[0], SHOW_WHY_LIT[1:]), timeout=5),
                        "Tab did not light the button")
        game.key(confirm)
    ask.__name__ = "Tab then " + confirm
    return ask


def by_click(test, game):
    game.point_at(*harness.centre("showWhyF"))
    game.xdotool("click", "1")
    # Away again, so that no highlight stands in the pictures compared later.
    game.point_at(*PARKED)


# Each journey: its name, the wanted orders it takes, the game clock's pace,
# how the game ends, the verdict and the ending recorded, how why is asked,
# and where the wagons stand once the game is over (a wagon's number to its
# place), for an order that cannot be formed.
JOURNEYS = [
    ("an order formed, asked with W", test_keyboard.formable, 1, form, "correctAnswer", "formed", by_w, None),
    ("a formable order called impossible, asked by Tab and Enter", test_records.solvable, 1, call_impossible,
     "cincorrectAnswer", "impossible-wrong", by_focus("Return"), None),
    ("a formable order out of time, asked by a click", test_records.solvable, 4, let_time_run_out,
     "cincorrectAnswer", "out-of-time", by_click, None),
    ("an impossible order called impossible, asked by a click", test_keyboard.unformable, 1, call_impossible,
     "correctAnswer", "impossible-right", by_click, start_place),
    ("an impossible order delivered as it came, asked by Tab and Space", test_keyboard.unformable, 1,
     deliver_as_they_come, "cincorrectAnswer", "wrong-order", by_focus("space"), lambda n: train_place(n - 1)),
]


class WhyTestCase(harness.GameTestCase):
    def begin(self, wanted, pace=1):
        """A game begun with a known order that satisfies `wanted`, the pointer parked; returns it and the order."""
        self.known = test_keyboard.KnownGames(self, pace=pace)
        game = self.known.start_game()
        order = self.known.start_round(game, wanted, test_records.by_click)
        game.point_at(*PARKED)
        return game, order

    def reach_verdict(self, game, verdict, ending):
        """Waits for the verdict and the button beside it; returns the one
        game recorded, of this ending, and the seconds the clock stands at."""
        self.assertTrue(game.wait_to_show(verdict, timeout=60), "no %s verdict" % verdict)
        game.wait_still()
        shot = game.screenshot()
        self.assertTrue(shows_at(shot, SHOW_WHY[0], SHOW_WHY[1:]), "no button to ask why beside the verdict")
        games = test_records.recorded(game.data_home)
        self.assertEqual(len(games), 1, games)
        test_records.time_taken(games[0], ending)
        seconds = harness.clock_seconds(shot)
        self.assertIsNotNone(seconds, "no clock beside the verdict")
        return games, seconds

    def replay_begins(self, game, seconds):
        """Waits until the verdict gives way to the replay, which starts from
        the game's start; returns the first screenshot without the verdict."""
        shots = []
        self.assertTrue(game.wait_until(lambda shot: shots.append(shot) or not verdict_shows(shot), timeout=5),
                        "the verdict stayed after asking why")
        first = shots[-1]
        self.assertFalse(button_shows(first), "the button stayed through the replay")
        # The first wagon needs a second to reach the train, and the last
        # three stand until the first two have left the incoming track.
        self.assertEqual(train(first), [None] * 5, "the replay did not begin with an empty train")
        for number in (3, 4, 5):
            self.assertTrue(shows_at(first, wagon_picture(number), start_place(number)),
                            "wagon %d is not back at the start" % number)
        self.assertEqual(harness.clock_seconds(first), seconds, "the clock moved in the replay")
        return first

    def assert_formed(self, shot, order, seconds):
        self.assertEqual(train(shot), order, "the replay ended with another train")
        self.assertEqual(why_text(shot), ("Formed in %d moves" % shortest_moves(order), ""))
        self.assertFalse(verdict_shows(shot), "the verdict came back after the replay")
        self.assertFalse(button_shows(shot), "the button came back after the replay")
        self.assertEqual(harness.clock_seconds(shot), seconds, "the clock moved in the replay")

    def assert_still(self, game, what):
        """Nothing on the screen changes, and asking again changes nothing either."""
        first = game.screenshot().tobytes()
        # Time must pass for a screen to show that nothing moves on it.
        self.assertTrue(game.keeps(lambda shot: shot.tobytes() == first, 0.5), "the screen moves after " + what)
        # M, handled after W, shows when W was; M again switches the sound back.
        game.xdotool("key", "w", "m")
        self.assertTrue(game.wait_to_show("soundF"), "M did not switch the sound off")
        game.key("m", until="soundN")
        self.assertEqual(first, game.screenshot().tobytes(), "asking again changed the screen")

    def watch_replay(self, game, order, seconds):
        """Follows the replay from the game's start to the train formed."""
        self.replay_begins(game, seconds)
        trains = set()
        deadline = time.time() + 60
        while True:
            shot = game.screenshot()
            trains.add(tuple(train(shot)))
            if train(shot) == order:
                break
            self.assertTrue(time.time() < deadline, "the replay never formed the train; it shows %s" % train(shot))
        # Polled as it runs, however slowly a busy machine reads the screen, a
        # replay that moves shows its train growing one wagon at a time for
        # seconds on the way, each part standing until the next wagon comes.
        partly_formed = [seen for seen in trains if any(seen) and list(seen) != order]
        self.assertTrue(partly_formed, "the replay jumped to its end: it showed only %s" % sorted(map(str, trains)))
        self.assert_formed(game.screenshot(), order, seconds)
        self.assert_still(game, "the replay")

    def assert_marks(self, game, order, place_of):
        """The three wagons that cannot pass each other are marked, on their
        plates and where they stand, and the sentence says why."""
        three = conflict(order)
        self.assertIsNotNone(three)
        self.assertTrue(game.wait_until(lambda shot: plate_marked(shot, order, three[0]), timeout=5),
                        "no mark over the plate of %d" % three[0])
        game.wait_still()
        shot = game.screenshot()
        for number in range(1, 6):
            marked = number in three
            self.assertEqual(plate_marked(shot, order, number), marked, "the plate of %d" % number)
            self.assertEqual(wagon_marked(shot, place_of(number)), marked, "the wagon %d" % number)
        self.assertEqual(why_text(shot), sentence(*three))
        self.assertTrue(verdict_shows(shot), "the verdict went with the marks")
        self.assertFalse(button_shows(shot), "the button stayed with the marks")
        self.assert_still(game, "the marks")

    def assert_next_game_clean(self, game):
        """A game begun after the explanation shows none of it."""
        game.click_on("startF")
        game.point_at(*PARKED)
        self.assertTrue(game.wait_to_show("impossibleF", timeout=15), "the play screen never showed")
        self.assertTrue(game.wait_until(harness.clock_started, timeout=30), "the game clock never ran")
        shot = game.screenshot()
        order = game.plates()
        self.assertEqual(why_text(shot), ("", ""), "the explanation stayed")
        for number in range(1, 6):
            self.assertFalse(plate_marked(shot, order, number), "a mark stayed over the plate of %d" % number)
            self.assertFalse(wagon_marked(shot, start_place(number)), "a mark stayed over the wagon %d" % number)
        self.assertFalse(button_shows(shot), "the button stayed in the next game")

    def assert_board_counts(self, game, line):
        """The menu's board counts the one game recorded, as it ended."""
        self.assertTrue(game.wait_to_show("startF", timeout=10), "no menu")
        self.assertTrue(game.wait_to_show("recordsBoard"), "no records board")
        game.wait_still()
        ending = line.split()[0]
        right = ending in ("formed", "impossible-right")
        best = test_records.board_best([line])
        run = "1" if right else "0"
        self.assertEqual(harness.board_figures(game.screenshot()), ["1", run, best, run, run])

    def finish(self, game):
        self.assertEqual(game.close(), 1)
        self.assertEqual(harness.own_output(game.stderr), "")


class Journeys(WhyTestCase):
    def test_each_way_of_ending_a_game_then_asking_why(self):
        for name, wanted, pace, end, verdict, ending, ask, place_of in JOURNEYS:
            with self.subTest(name):
                game, order = self.begin(wanted, pace)
                try:
                    end(self, game, order)
                    games, seconds = self.reach_verdict(game, verdict, ending)
                    ask(self, game)
                    if place_of is None:
                        self.watch_replay(game, order, seconds)
                    else:
                        self.assert_marks(game, order, place_of)
                    self.assertEqual(test_records.recorded(game.data_home), games, "the explanation was recorded")
                    game.key("Escape")
                    self.assert_board_counts(game, games[0])
                    self.assertEqual(test_records.recorded(game.data_home), games, "leaving was recorded")
                    self.assert_next_game_clean(game)
                    self.finish(game)
                finally:
                    # A window left open would take the next journey's keys.
                    game.kill()


def press(key):
    def cut(game):
        game.xdotool("key", key)
    cut.__name__ = key
    return cut


def click_at(place):
    def cut(game):
        game.xdotool("mousemove", "--window", game.window, str(place[0]), str(place[1]), "click", "1")
    return cut


# The ways to cut a replay short, each of which must show its end at once;
# P too, which must not pause the game that is over.
CUTS = [
    ("A", press("a")),
    ("P", press("p")),
    ("a click on the scene", click_at(PARKED)),
    ("a click on the Impossible! button", click_at(harness.centre("impossibleF"))),
]


class CutShort(WhyTestCase):
    def replay_under_way(self):
        """A formable order called impossible and its replay asked for, well
        before its end; returns the game, the order, the game recorded and
        the seconds on the clock."""
        game, order = self.begin(test_records.solvable)
        game.key("i")
        games, seconds = self.reach_verdict(game, "cincorrectAnswer", "impossible-wrong")
        game.key("w")
        first = self.replay_begins(game, seconds).tobytes()
        # The first wagon on its way; the whole train takes seconds more.
        self.assertTrue(game.wait_until(lambda shot: shot.tobytes() != first, timeout=5), "the replay never moved")
        self.assertNotEqual(train(game.screenshot()), order)
        return game, order, games, seconds

    def test_a_key_or_a_click_shows_the_formed_train_at_once(self):
        for name, cut in CUTS:
            with self.subTest(name):
                game, order, games, seconds = self.replay_under_way()
                try:
                    sent = time.time()
                    cut(game)
                    while True:
                        shot = game.screenshot()
                        shown = time.time()
                        if train(shot) == order or shown - sent > 5:
                            break
                    # A frame or two, and the time to read the screen, which a
                    # busy machine makes a few tenths of a second; the rest
                    # of the replay would take seconds more.
                    self.assertLess(shown - sent, 1.0, "the formed train took %.2f s to show" % (shown - sent))
                    game.point_at(*PARKED)
                    game.wait_still()
                    shot = game.screenshot()
                    self.assert_formed(shot, order, seconds)
                    self.assertFalse(game.shows("pausedCard", shot), "the key paused the game")
                    self.assert_still(game, "the replay was cut short")
                    self.assertEqual(test_records.recorded(game.data_home), games, "the replay was recorded")
                    self.finish(game)
                finally:
                    game.kill()

    def test_m_in_a_replay_switches_the_sound_and_the_replay_goes_on(self):
        game, order, _, _ = self.replay_under_way()
        game.key("m")
        self.assertTrue(game.wait_to_show("soundF", timeout=5), "M did not switch the sound off")
        first = game.screenshot()
        self.assertNotEqual(train(first), order, "M cut the replay short")
        self.assertTrue(game.wait_until(lambda shot: shot.tobytes() != first.tobytes(), timeout=5),
                        "the replay stopped after M")
        self.assertTrue(game.wait_until(lambda shot: train(shot) == order, timeout=60), "the replay never ended")
        self.finish(game)

    def test_escape_in_a_replay_leads_to_the_menu_and_the_board_counts_one_game(self):
        game, _, games, _ = self.replay_under_way()
        game.key("Escape")
        self.assert_board_counts(game, games[0])
        self.assertEqual(test_records.recorded(game.data_home), games, "leaving the replay was recorded")
        self.assert_next_game_clean(game)
        self.finish(game)


if __name__ == "__main__":
    unittest.main()
