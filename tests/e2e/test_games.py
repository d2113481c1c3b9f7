"""Whole games through the real binary: the wanted order is read from the
number plates and checked against the order the game's own shuffle draws
under the same fixed clock; then the game is played with real key presses
and clicks, and the verdict is read from the screen."""
import contextlib
import glob
import os
import subprocess
import time
import unittest

import harness

# The game runs with its wall clock starting at this moment, so the wanted
# order of each game follows from how long after start-up it begins.
CLOCK_START = "2026-03-14 15:09:26"
CLOCK_EPOCH = 1773500966  # the same moment in seconds since 1970, UTC

def wanted_order_at(epoch):
    """The order a game started at this second draws, by the game's own puzzle."""
    stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch))
    # The clock library is preloaded rather than run through its wrapper:
    # the wrapper refuses to start when a killed process of the same number
    # left its shared memory behind.
    clock = dict(os.environ, TZ="UTC", LD_PRELOAD=harness.FAKETIME_LIBRARY, FAKETIME=stamp)
    output = subprocess.run([os.path.join(harness.BIN_DIR, "wanted_order")],
                            env=clock, capture_output=True, text=True, check=True,
                            timeout=harness.TOOL_TIMEOUT).stdout
    return [int(n) for n in output.split()]


def plan_until_stuck(order):
    """The moves that form the wanted order with a stack for a siding, as far
    as they go, and whether they form it: they stop where the next wagon
    wanted lies under another one on the siding. Each move is "through"
    (incoming straight out), "park" (incoming onto the siding) or "fetch"
    (the siding's top out)."""
    incoming = list(range(1, len(order) + 1))
    siding = []
    plan = []
    for wanted in order:
        if siding and siding[-1] == wanted:
            siding.pop()
            plan.append("fetch")
            continue
        if wanted in siding:
            return plan, False
        while incoming[0] != wanted:
            siding.append(incoming.pop(0))
            plan.append("park")
        incoming.pop(0)
        plan.append("through")
    return plan, True


def shunting_plan(order):
    """The moves that form the wanted order, or None where a stack cannot."""
    plan, formed = plan_until_stuck(order)
    return plan if formed else None


class WholeGames(harness.GameTestCase):
    def start_clocked_game(self):
        self.started = time.time()
        return self.start_game(clock="@" + CLOCK_START, env={"TZ": "UTC"})

    def begin_round(self, game):
        """Starts a game from the menu; returns the wanted order shown on the plates."""
        clicked = time.time() - self.started
        game.click_on("startF")
        self.assertTrue(game.wait_to_show("impossibleF", timeout=5), "the play screen never showed")
        game.wait_still()
        order = game.plates()
        seconds = int(clicked)
        candidates = [wanted_order_at(CLOCK_EPOCH + s) for s in range(seconds - 1, seconds + 3)]
        self.assertIn(order, candidates, "the plates show an order the shuffle does not draw then")
        return order

    def wait_for_clock(self, game):
        """Waits until the clock runs, as the Impossible! button does: the
        start sequence shows the play screen for a moment too."""
        self.assertTrue(game.wait_until(harness.clock_started, timeout=30), "the game clock never ran")

    def round_until(self, game, wanted, tries=25):
        """Starts games until one's order satisfies `wanted`; returns that order."""
        for _ in range(tries):
            order = self.begin_round(game)
            if wanted(order):
                return order
            game.key("Escape")
            self.assertTrue(game.wait_to_show("startF"))
            # The order comes from the second the game begins in: the wall
            # clock must move on, or the next game draws the same order.
            time.sleep(0.6)
        self.fail("no suitable wanted order came up")

    def test_a_killed_clocked_game_leaves_no_clock_behind(self):
        # The clock library keeps its state in shared memory named by the
        # process number, and cannot remove it when killed; left behind, it
        # would stay in /dev/shm for good.
        game = self.start_clocked_game()
        game.kill()
        self.assertEqual(glob.glob("/dev/shm/*faketime_*_%d" % game.process.pid), [])

    def test_the_order_is_known_whatever_killed_processes_left_behind(self):
        # A run cut short leaves such shared memory too; the next processes
        # must still learn their order. It is laid out for the process
        # numbers that come next.
        with open("/proc/sys/kernel/ns_last_pid") as last, open("/proc/sys/kernel/pid_max") as most:
            after, pid_max = int(last.read()), int(most.read())
        planted = []
        try:
            for pid in range(after + 1, min(after + 400, pid_max)):
                for name in ("faketime_shm_%d", "sem.faketime_sem_%d"):
                    path = os.path.join("/dev/shm", name % pid)
                    with contextlib.suppress(FileExistsError):
                        os.close(os.open(path, os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o600))
                        planted.append(path)
            for second in range(3):
                self.assertEqual(sorted(wanted_order_at(CLOCK_EPOCH + second)), [1, 2, 3, 4, 5])
        finally:
            for path in planted:
                with contextlib.suppress(FileNotFoundError):
                    os.unlink(path)

    def test_forming_a_solvable_order_wins(self):
        game = self.start_clocked_game()
        order = self.round_until(game, lambda order: shunting_plan(order) is not None)
        player = harness.Player(game)
        for move in shunting_plan(order):
            self.assertFalse(game.shows("correctAnswer"), "the game ended before the last delivery")
            getattr(player, move)()
        self.assertTrue(game.wait_to_show("correctAnswer", timeout=5))
        self.assertFalse(game.shows("cincorrectAnswer"))

    def test_declaring_an_unsolvable_order_impossible_is_right(self):
        game = self.start_clocked_game()
        self.round_until(game, lambda order: shunting_plan(order) is None)
        self.wait_for_clock(game)
        game.click_on("impossibleF")
        self.assertTrue(game.wait_to_show("correctAnswer", timeout=5))

    def test_declaring_a_solvable_order_impossible_is_wrong(self):
        game = self.start_clocked_game()
        self.round_until(game, lambda order: shunting_plan(order) is not None)
        self.wait_for_clock(game)
        game.click_on("impossibleF")
        self.assertTrue(game.wait_to_show("cincorrectAnswer", timeout=5))

    def test_delivering_a_wrong_order_is_wrong(self):
        game = self.start_clocked_game()
        self.begin_round(game)
        player = harness.Player(game)
        # No wagon keeps its place in a wanted order, so the incoming order is always wrong.
        for _ in range(5):
            player.through()
        self.assertTrue(game.wait_to_show("cincorrectAnswer", timeout=5))
        self.assertFalse(game.shows("correctAnswer"))

    def test_the_clock_running_out_loses(self):
        game = self.start_clocked_game()
        self.begin_round(game)
        # The game's clock runs on the wall clock's time: most of its minute must pass.
        time.sleep(45)
        self.assertFalse(game.shows("cincorrectAnswer"), "the game ended before its minute was up")
        self.assertTrue(game.wait_to_show("cincorrectAnswer", timeout=30))
        # The clock stands still once the game is over: a running one would
        # show another second within the watch.
        first = game.screenshot().crop(harness.CLOCK_BOX).tobytes()
        self.assertTrue(game.keeps(lambda shot: shot.crop(harness.CLOCK_BOX).tobytes() == first, 1.5),
                        "the clock ran on after the game was over")


if __name__ == "__main__":
    unittest.main()
