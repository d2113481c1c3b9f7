"""Plays the real game into the scenes the README shows and saves them."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402

WINDOW = (0, 0, 1200, 600)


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


if __name__ == "__main__":
    main(sys.argv[1])
