"""Shutdown of the real binary, seen from outside: when the window is closed
during a game, everything start-up made is destroyed by the game itself
before it exits, in its shutdown order. A probe preloaded into the game
records what it makes and destroys. In the sanitizer build a leak ends the
game with the sanitizers' own exit code, which a clean close never gives."""
import collections
import glob
import os
import tempfile
import unittest

import call_log
import harness

# What start-up makes: three timers, the window, the event queue, the font
# at its two sizes, the six samples and the 103 pictures.
STARTED = collections.Counter(timer=3, display=1, queue=1, font=2, sample=6, bitmap=103)

# Leaks blocks that no suppression covers (plant_leak.c).
PLANT_LEAK = os.path.join(harness.BIN_DIR, "plant_leak.so")


class Shutdown(harness.GameTestCase):
    def test_closing_the_window_releases_everything_start_up_made_in_order(self):
        with tempfile.TemporaryDirectory() as folder:
            calls = call_log.CallLog(folder)
            game = self.start_game(env=calls.env())
            game.click_on("startF")
            self.assertTrue(game.wait_to_show("impossibleF", timeout=10), "the play screen never showed")
            self.assertEqual(calls.destroyed(), [], "released before the window closed")

            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")
            self.assertEqual(collections.Counter(kind for kind, _, _ in calls.created()), STARTED)
            calls.check_released(self)

    def test_a_clocked_game_closed_leaves_no_clock_behind(self):
        # The sanitizer build ends after its leak report without running the
        # clock library's clean-up, which would leave its shared memory in
        # /dev/shm for good.
        game = self.start_game(clock="@2026-03-14 15:09:26", env={"TZ": "UTC"})
        self.assertEqual(game.close(), 1)
        game.kill()
        self.assertEqual(glob.glob("/dev/shm/*faketime_*_%d" % game.process.pid), [])

    @unittest.skipUnless(harness.sanitizer_runtime(harness.GAME), "only the sanitizer build checks for leaks")
    def test_a_leak_ends_the_game_with_the_sanitizers_code_not_with_the_close_code(self):
        # Every other test here closes the same game with no leak and gets 1.
        preloads = harness.sanitizer_runtime(harness.GAME) + [PLANT_LEAK]
        game = self.start_game(env={"LD_PRELOAD": ":".join(preloads)})
        code = game.close(expect_findings=True)
        report = game.stderr.decode(errors="replace")
        self.assertEqual(code, harness.SANITIZER_CODE, report)
        self.assertIn("ERROR: LeakSanitizer: detected memory leaks", report)
        self.assertIn("plant_leak", report)
        self.assertEqual(harness.own_output(game.stderr), "")


if __name__ == "__main__":
    unittest.main()
