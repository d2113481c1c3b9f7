"""The game's pace through the real binary, on a screen that makes each flip
wait for its next refresh: every tick of the drawing timer steps the game
once, however many ticks one frame shows, so on a 60 Hz screen the crane
and the wagons take as long to move as with flips that wait for nothing.
How long a move takes is read from the frames the flip probe records
(flip_probe.c), which also makes the flips wait."""
import os
import statistics
import tempfile
import unittest

import flip_log
import harness

PROBE = os.path.join(harness.BIN_DIR, "flip_probe.so")
SCREEN_HZ = 60
# The most by which a move's time on that screen may differ from its time
# with free flips; a move shows in frames a 60th of a second apart.
TOLERANCE = 0.15
# A round: a wagon rolls in under the crane and out to the train, and the
# crane goes to the siding and back. The wagons stand at different places
# and the train grows, so a roll is compared with the same round's roll.
ROUND = [("a", "a roll-in"), ("d", "a roll-out"), ("Left", "the crane's move to the siding"), ("Right", None)]
MOVES = [move for _, move in ROUND if move]
# Four rounds in each of two games, since a fifth wagon delivered would end
# a game. Each move's ratio is the median of the rounds' ratios, since a
# busy machine holds up a frame now and then.
ROUNDS = 4
GAMES = 2


class Pace(harness.GameTestCase):
    def play(self, refresh):
        """Plays the rounds of the games in a process of the game whose
        flips wait for a screen of the given refresh rate, or for nothing;
        returns for each round the seconds each move took and the frames
        flipped a second meanwhile. Every game's wagons stand in the same
        places, so the rounds of two processes pair up."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        log = flip_log.FlipLog(os.path.join(folder.name, "flips"))
        self.addCleanup(log.close)
        env = {"LD_PRELOAD": PROBE, "MOVRA_PROBE_OUT": log.path}
        if refresh:
            env["MOVRA_FLIP_HZ"] = str(refresh)
        game = self.start_game(env=env)
        rounds = []
        for _ in range(GAMES):
            game.click_on("startF")
            self.assertTrue(game.wait_to_show("impossibleF", timeout=30), "the play screen never showed")
            # Until the start sequence is over, its flash changes the frames too.
            self.assertTrue(game.wait_until(harness.clock_started, timeout=30), "the game's clock never started")
            player = harness.Player(game)
            for _ in range(ROUNDS):
                timed = {}
                for key, move in ROUND:
                    figures = flip_log.timed_move(player, log, key)
                    if move:
                        timed[move] = figures
                rounds.append(timed)
            game.key("Escape")
            self.assertTrue(game.wait_to_show("startF"), "Escape did not lead to the menu")
        self.assertEqual(game.close(), 1)
        return rounds

    def test_on_a_60_hz_screen_the_crane_and_the_wagons_keep_the_pace_of_free_flips(self):
        free = self.play(None)
        synced = self.play(SCREEN_HZ)
        for move in MOVES:
            with self.subTest(move=move):
                times = ", ".join("%.3f against %.3f" % (waited[move][0], unwaited[move][0])
                                  for unwaited, waited in zip(free, synced))
                self.assertLessEqual(max(waited[move][1] for waited in synced), SCREEN_HZ,
                                     "the flips did not wait for the refresh in %s" % move)
                ratio = statistics.median(waited[move][0] / unwaited[move][0]
                                          for unwaited, waited in zip(free, synced))
                self.assertLessEqual(abs(ratio - 1), TOLERANCE,
                                     "%s took %.2f times as long on a %d Hz screen as with free flips (s, round "
                                     "by round: %s)" % (move, ratio, SCREEN_HZ, times))


if __name__ == "__main__":
    unittest.main()
