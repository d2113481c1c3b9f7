"""Plays the real game into the scenes the README shows and saves them.

Every run of the game keeps its settings and its records in folders of its
own that go away afterwards, so taking the pictures neither reads nor
changes the player's own."""
import contextlib
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import desktop  # noqa: E402
import harness  # noqa: E402
import Xlib.X  # noqa: E402
from test_games import plan_until_stuck, shunting_plan  # noqa: E402

WINDOW = (0, 0, 1200, 600)
# The wanted order is drawn from the wall clock; starting the game at a fixed
# moment makes the verdict screenshots show the same orders on every run.
CLOCK_START = "@2026-03-14 15:09:26"
AWAY = (600, 590)  # a place of the picture with no button under it

# A player's earlier games, as the records file keeps them, each with the
# seconds it took: 14 played, 11 won, a best time of 18.4 s, a run of 3
# right answers going and a best of 4.
PAST_GAMES = """\
# Movra's finished games, oldest first: how each ended and the seconds it took
formed 29.6
impossible-right 9.1
impossible-wrong 14.2
formed 24.8
impossible-right 6.5
formed 22.3
impossible-right 11.7
out-of-time 60.0
formed 18.4
impossible-right 4.8
left 41.5
formed 20.9
impossible-right 12.6
formed 19.2
"""
RECORDS_BOARD = (846, 172, 846 + 336, 172 + 236)
# The game in progress: the order the menu's picture shows (3 leaves first,
# so its plate stands at the right), stopped where that picture stops it, as
# the crane first takes a wagon back off the siding: 3 and 5 at the engine,
# 4 on the hook, 2 on 1 below it.
SHOWN_ORDER = [3, 5, 4, 2, 1]
MARGIN = 12
PAUSED_CARD = ("images/statics/paused.png", 0, 0)
NEW_BEST_BADGE = ("images/statics/newBest.png", 592, 132)
SHOW_WHY = ("images/statics/showWhyF.png", 592, 362)
# Show why on the orders of the how-to-play pages: page 1's, which can be
# formed, and page 4's, which cannot (art/orders.txt).
FORMED_ORDER = [2, 4, 5, 3, 1]
STUCK_ORDER = [3, 1, 4, 5, 2]
# A mark stands over a plate at the plate's x - 1, y - 26.
PLATE_MARK = "images/statics/markPlate.png"


@contextlib.contextmanager
def running(display, game_class=harness.Game, records=None, **kwargs):
    """A game whose records folder is a fresh one, holding the given records
    file if any; the harness gives each game a settings folder of its own."""
    with tempfile.TemporaryDirectory() as data_home:
        if records is not None:
            os.makedirs(os.path.join(data_home, "movra"))
            with open(os.path.join(data_home, "movra", "records"), "w") as kept:
                kept.write(records)
        env = dict(kwargs.pop("env", {}), XDG_DATA_HOME=data_home)
        game = game_class(display, env=env, **kwargs)
        try:
            yield game.wait_for_window()
        finally:
            game.kill()


def save(game, folder, name, box=WINDOW):
    game.wait_still()
    game.screenshot().crop(box).save(os.path.join(folder, name))


def shows(game, picture, timeout=10):
    return game.wait_until(lambda shot: harness.difference(shot, *picture) < 12, timeout)


def main(folder):
    display = harness.VirtualDisplay()
    try:
        with running(display, records=PAST_GAMES, clock=CLOCK_START, env={"TZ": "UTC"}) as game:
            menu(game, folder)
            how_to_play(game, folder)
            play_and_pause(game, folder)
            game.close()
    finally:
        display.stop()
    resized(folder)


def menu(game, folder):
    """The menu over a player's records: chosen with the keyboard, then
    with the pointer, and its records board alone."""
    game.point_at(*AWAY)
    game.key("Tab")
    game.key("Tab")
    game.key("Tab")
    if not game.wait_to_show("howToPlayN"):
        raise AssertionError("Tab never reached How to play")
    save(game, folder, "screenshot-menu-keyboard.png")

    game.point_at(*harness.centre("startF"))
    save(game, folder, "screenshot-menu.png")
    left, top, right, bottom = RECORDS_BOARD
    save(game, folder, "screenshot-records.png", (left - MARGIN, top - MARGIN, right + MARGIN, bottom + MARGIN))


def how_to_play(game, folder):
    game.click_on("howToPlayF", until=lambda shot: harness.shown_page(shot) == 0)
    for page in range(1, 7):
        game.point_at(*AWAY)
        save(game, folder, "screenshot-how-to-play-%d.png" % page)
        if page < 6:
            game.click_on("right", until=lambda shot: harness.shown_page(shot) == page)
    back_to_menu(game)


def play_and_pause(game, folder):
    """A game played the right way for its wanted order, half-way through,
    then the same game paused."""
    game_with_order(game, lambda order: order == SHOWN_ORDER, tries=100)
    player = harness.Player(game)
    plan = shunting_plan(SHOWN_ORDER)
    for move in plan[:plan.index("fetch")]:
        getattr(player, move)()
    player.crane_to(harness.SIDING)
    player.press("Down")
    player.press("Up")
    save(game, folder, "screenshot-play.png")

    game.key("p")
    if not shows(game, PAUSED_CARD):
        raise AssertionError("P never paused the game")
    save(game, folder, "screenshot-paused.png")
    back_to_menu(game)


def frame_extents(game):
    """The window manager's frame around the window: left, right, top, bottom."""
    window = game.display.x_window(int(game.window, 0))
    atom = game.display.connect().intern_atom("_NET_FRAME_EXTENTS")
    extents = window.get_full_property(atom, Xlib.X.AnyPropertyType)
    return list(extents.value) if extents else [0, 0, 0, 0]


def resized(folder):
    """A small window on a desktop, with its frame, and the same game fullscreen."""
    display = desktop.DesktopDisplay()
    try:
        with running(display, game_class=desktop.ScaledGame) as game:
            game.resize(800, 400)
            order = game_with_order(game, lambda order: shunting_plan(order) is not None, tries=60)
            player = harness.Player(game)
            for move in shunting_plan(order)[:2]:
                getattr(player, move)()
            game.wait_still()
            x, y, width, height = game.geometry()
            left, right, top, bottom = frame_extents(game)
            game.screen().crop((x - left, y - top, x + width + right, y + height + bottom)).save(
                os.path.join(folder, "screenshot-small-window.png"))
            game.key("F11")
            game.wait_for_size(*desktop.SCREEN)
            game.wait_still()
            game.screen().save(os.path.join(folder, "screenshot-fullscreen.png"))
            game.close()
    finally:
        display.stop()


def game_with_order(game, suits, tries=25):
    """Starts games from the menu until the wanted order suits; returns it."""
    for _ in range(tries):
        game.click_on("startF")
        if not game.wait_to_show("impossibleF", timeout=30):
            raise AssertionError("the play screen never showed")
        game.point_at(*AWAY)
        game.wait_still()
        order = game.plates()
        if suits(order):
            return order
        back_to_menu(game)
        # The order comes from the second the game begins in: the wall
        # clock must move on, or the next game draws the same order.
        time.sleep(0.6)
    raise AssertionError("no suitable wanted order came up")


def claim_impossible(game):
    """Clicks Impossible!, which waits for the game clock: the start
    sequence shows the play screen for a moment too."""
    if not game.wait_until(harness.clock_started, timeout=30):
        raise AssertionError("the game clock never ran")
    game.click_on("impossibleF")


def back_to_menu(game):
    game.key("Escape")
    if not game.wait_to_show("startF"):
        raise AssertionError("the menu never came back")


def verdict(game, folder, name, shown, player):
    """Saves the verdict with the crane raised over the track, then lowered."""
    if not game.wait_to_show(shown, timeout=5):
        raise AssertionError(shown + " never showed")
    game.point_at(*AWAY)
    player.press("Up")
    save(game, folder, "screenshot-verdict-%s-raised.png" % name)
    player.press("Down")
    save(game, folder, "screenshot-verdict-%s-lowered.png" % name)


def quick_to_form(order):
    """An order that takes few moves: the player's keys must beat the clock
    even on a busy machine."""
    plan = shunting_plan(order)
    return plan is not None and plan.count("park") <= 2


def form_an_order(game, tries=5):
    """Forms an order; the first one formed in the records is a new best
    time. A busy machine may let the clock run out first, so it tries again."""
    for _ in range(tries):
        order = game_with_order(game, quick_to_form, tries=60)
        player = harness.Player(game)
        for move in shunting_plan(order):
            getattr(player, move)()
        if shows(game, NEW_BEST_BADGE, timeout=5):
            return
        back_to_menu(game)
    raise AssertionError("no order was formed in time")


def verdicts(folder):
    """Both verdicts with the crane over the track: the right claim that an
    order is impossible, and the wrong one made with wagon 1 on the hook,
    which the crane sets down again as it is lowered. Then an order formed
    for the first time in the records, which is a new best time."""
    display = harness.VirtualDisplay()
    try:
        with running(display, clock=CLOCK_START, env={"TZ": "UTC"}) as game:
            game_with_order(game, lambda order: shunting_plan(order) is None)
            claim_impossible(game)
            verdict(game, folder, "correct", "correctAnswer", harness.Player(game))
            back_to_menu(game)

            game_with_order(game, lambda order: shunting_plan(order) is not None)
            player = harness.Player(game)
            player.press("a")
            player.press("Down")
            player.press("Up")
            claim_impossible(game)
            verdict(game, folder, "wrong", "cincorrectAnswer", player)
            back_to_menu(game)

            form_an_order(game)
            game.point_at(*AWAY)
            save(game, folder, "screenshot-new-best.png")
            game.close()
    finally:
        display.stop()


def stuck_plan(order):
    """For an order that cannot be formed, the moves of shunting_plan as far
    as they go: until the next wagon wanted lies under another one on the
    siding. None for an order that can be formed."""
    plan, formed = plan_until_stuck(order)
    return None if formed else plan


def blocking_three(order):
    """The three wagons the game marks for an order that cannot be formed:
    the first wagon to leave before two lower ones that must leave in
    ascending order, then those two, each the earliest found."""
    for i, first in enumerate(order):
        for j in range(i + 1, len(order)):
            for k in range(j + 1, len(order)):
                if order[j] < order[k] < first:
                    return [first, order[j], order[k]]
    return None


def ask_why(game):
    if not shows(game, SHOW_WHY, timeout=5):
        raise AssertionError("Show why never showed below the verdict")


def show_why(folder):
    """Show why after both kinds of order. One that can be formed, wrongly
    called impossible at once: W sets the game back to its start and the
    crane forms the order in the fewest moves; the picture shows the end of
    that replay. One that cannot, played until it is stuck and rightly
    called impossible: a click on the button marks its three wagons and
    says why."""
    display = harness.VirtualDisplay()
    try:
        with running(display, clock=CLOCK_START, env={"TZ": "UTC"}) as game:
            game_with_order(game, lambda order: order == FORMED_ORDER, tries=100)
            claim_impossible(game)
            if not game.wait_to_show("cincorrectAnswer", timeout=5):
                raise AssertionError("the wrong answer's verdict never showed")
            game.point_at(*AWAY)
            ask_why(game)
            game.key("w", until=lambda shot: not game.shows("cincorrectAnswer", shot))
            # The replay runs at twice a player's speed, with no pause
            # between its moves; the screen rests once the train is formed.
            game.wait_still(timeout=90, quiet=1.5)
            shot = game.screenshot()
            if game.shows("cincorrectAnswer", shot) or harness.difference(shot, *SHOW_WHY) < 12:
                raise AssertionError("the replay never began")
            save(game, folder, "screenshot-why-formed.png")
            back_to_menu(game)

            order = game_with_order(game, lambda order: order == STUCK_ORDER, tries=100)
            player = harness.Player(game)
            for move in stuck_plan(order):
                getattr(player, move)()
            claim_impossible(game)
            if not game.wait_to_show("correctAnswer", timeout=5):
                raise AssertionError("the right answer's verdict never showed")
            ask_why(game)
            game.point_at(*centre_of(SHOW_WHY))
            game.xdotool("click", "1")
            game.point_at(*AWAY)
            marked = [harness.PLATE_XS[order.index(n)] for n in blocking_three(order)]
            if not game.wait_until(lambda shot: all(
                    harness.difference(shot, PLATE_MARK, x - 1, harness.PLATE_Y - 26) < 12 for x in marked)):
                raise AssertionError("the three wagons' plates were never marked")
            save(game, folder, "screenshot-why-impossible.png")
            game.close()
    finally:
        display.stop()


# A seven-wagon game shown half-way: 3 leaves first, so 1 and 2 wait on the
# siding while 3 goes through, and 2 stands on the crane's hook after it.
SEVEN_ORDER = [3, 2, 1, 4, 6, 5, 7]


def levels(folder):
    """The menu with the level's board lit by the keyboard and the longest
    train chosen, and a game of that train under way."""
    display = harness.VirtualDisplay()
    try:
        with running(display) as game:
            game.point_at(*AWAY)
            game.xdotool("key", "Tab", "Tab", "Left")
            longest = harness.LEVELS[-1]
            expected = (longest[1], harness.clock_text(longest[3]))
            if not game.wait_until(lambda shot: harness.level_shown(shot) == expected):
                raise AssertionError("the board never showed " + longest[1])
            save(game, folder, "screenshot-levels-menu.png")
            game.close()
        with running(display, args=["--order", ",".join(map(str, SEVEN_ORDER))]) as game:
            game.click_on("startF")
            if not game.wait_until(lambda shot: harness.clock_started(shot, longest[3]), timeout=30):
                raise AssertionError("the game clock never ran")
            player = harness.Player(game, wagons=len(SEVEN_ORDER))
            plan = shunting_plan(SEVEN_ORDER)
            for move in plan[:plan.index("fetch")]:
                getattr(player, move)()
            player.crane_to(harness.SIDING)
            player.press("Down")
            player.press("Up")
            game.point_at(*AWAY)
            save(game, folder, "screenshot-seven-wagons.png")
            game.close()
    finally:
        display.stop()


def centre_of(shown):
    path, x, y = shown
    width, height = harness.picture(path).size
    return x + width // 2, y + height // 2


# The pictures each part takes; scripts/screenshots takes them all, or the
# parts it is given, as in "scripts/screenshots why".
PARTS = {"screens": main, "verdicts": verdicts, "why": show_why, "levels": levels}

if __name__ == "__main__":
    folder, parts = sys.argv[1], sys.argv[2:] or list(PARTS)
    unknown = [part for part in parts if part not in PARTS]
    if unknown:
        sys.exit("no such part: %s (the parts: %s)" % (" ".join(unknown), " ".join(PARTS)))
    for part in parts:
        PARTS[part](folder)
