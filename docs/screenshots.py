"""Plays the real game into the scenes the README shows and saves them."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import desktop  # noqa: E402
import harness  # noqa: E402
import Xlib.X  # noqa: E402
from test_games import shunting_plan  # noqa: E402

WINDOW = (0, 0, 1200, 600)
# The wanted order is drawn from the wall clock; starting the game at a fixed
# moment makes the verdict screenshots show the same orders on every run.
CLOCK_START = "@2026-03-14 15:09:26"


def save(game, folder, name):
    game.wait_still()
    game.screenshot().crop(WINDOW).save(os.path.join(folder, name))


def main(folder):
    display = harness.VirtualDisplay()
    game = harness.Game(display).wait_for_window()
    try:
        game.point_at(*harness.centre("startF"))
        save(game, folder, "screenshot-menu.png")

        game.click_on("howToPlayF")
        for page in range(1, 6):
            game.point_at(600, 590)
            save(game, folder, "screenshot-how-to-play-%d.png" % page)
            if page < 5:
                game.click_on("right")
        game.key("Escape")

        game.click_on("startF")
        game.wait_to_show("impossibleF", timeout=30)
        game.point_at(600, 590)
        player = harness.Player(game)
        # Two wagons out to the locomotive, two parked on the siding, one on the hook.
        player.through()
        player.through()
        player.park()
        player.park()
        player.press("a")
        player.crane_to(harness.TRACK)
        player.press("Down")
        player.press("Up")
        save(game, folder, "screenshot-play.png")
        game.close()
    finally:
        game.kill()
        display.stop()
    resized(folder)


def frame_extents(game):
    """The window manager's frame around the window: left, right, top, bottom."""
    window = game.display.x_window(int(game.window, 0))
    atom = game.display.connect().intern_atom("_NET_FRAME_EXTENTS")
    extents = window.get_full_property(atom, Xlib.X.AnyPropertyType)
    return list(extents.value) if extents else [0, 0, 0, 0]


def resized(folder):
    """A small window on a desktop, with its frame, and the same game fullscreen."""
    display = desktop.DesktopDisplay()
    game = desktop.ScaledGame(display).wait_for_window()
    try:
        game.resize(800, 400)
        game.click_on("startF")
        game.wait_to_show("impossibleF", timeout=30)
        game.point_at(600, 590)
        player = harness.Player(game)
        player.through()
        player.park()
        player.press("a")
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
        game.kill()
        display.stop()


def game_with_order(game, suits, tries=25):
    """Starts games from the menu until the wanted order suits."""
    for _ in range(tries):
        game.click_on("startF")
        if not game.wait_to_show("impossibleF", timeout=30):
            raise AssertionError("the play screen never showed")
        game.point_at(600, 590)
        game.wait_still()
        if suits(game.plates()):
            return
        game.key("Escape")
        if not game.wait_to_show("startF"):
            raise AssertionError("the menu never came back")
        time.sleep(0.6)  # the next game draws in another second
    raise AssertionError("no suitable wanted order came up")


def verdict(game, folder, name, shown):
    """Saves the verdict with the crane raised over the track, then lowered."""
    if not game.wait_to_show(shown, timeout=5):
        raise AssertionError(shown + " never showed")
    game.point_at(600, 590)
    game.key("Up")
    save(game, folder, "screenshot-verdict-%s-raised.png" % name)
    game.key("Down")
    save(game, folder, "screenshot-verdict-%s-lowered.png" % name)


def verdicts(folder):
    """Both verdicts with the crane over the track: the right claim that an
    order is impossible, and the wrong one made with wagon 1 on the hook,
    which the crane sets down again as it is lowered."""
    display = harness.VirtualDisplay()
    game = harness.Game(display, clock=CLOCK_START, env={"TZ": "UTC"}).wait_for_window()
    try:
        game_with_order(game, lambda order: shunting_plan(order) is None)
        game.click_on("impossibleF")
        verdict(game, folder, "correct", "correctAnswer")
        game.key("Escape")
        if not game.wait_to_show("startF"):
            raise AssertionError("the menu never came back")

        game_with_order(game, lambda order: shunting_plan(order) is not None)
        player = harness.Player(game)
        player.press("a")
        player.press("Down")
        player.press("Up")
        game.click_on("impossibleF")
        verdict(game, folder, "wrong", "cincorrectAnswer")
        game.close()
    finally:
        game.kill()
        display.stop()


if __name__ == "__main__":
    main(sys.argv[1])
    verdicts(sys.argv[1])
