"""A long random stream of real X input into the sanitizer build: pointer
moves over the buttons, clicks, the six game keys and Escape. Nothing may
crash or trip a sanitizer, and the window still closes with exit code 1.
MOVRA_SOAK_ACTIONS and MOVRA_SOAK_SEED choose the length and the stream."""
import os
import random
import time

import harness

ACTIONS = int(os.environ.get("MOVRA_SOAK_ACTIONS", "600"))
SEED = int(os.environ.get("MOVRA_SOAK_SEED", "20261215"))
KEYS = ["a", "d", "Up", "Down", "Left", "Right", "Escape"]
TARGETS = ["startF", "howToPlayF", "aboutF", "soundN", "zback", "impossibleF", "left", "right"]


class Soak(harness.GameTestCase):
    def test_random_input_never_breaks_the_game(self):
        game = self.start_game()
        stream = random.Random(SEED)
        for _ in range(ACTIONS):
            roll = stream.random()
            if roll < 0.30:
                game.xdotool("key", stream.choice(KEYS))
            elif roll < 0.55:
                x, y = harness.centre(stream.choice(TARGETS))
                game.xdotool("mousemove", "--window", game.window, str(x), str(y))
            elif roll < 0.70:
                game.xdotool("mousemove", "--window", game.window, str(stream.randrange(1200)),
                             str(stream.randrange(600)))
            else:
                game.xdotool("click", "1")
            # The pauses between actions are part of the stream: the game
            # meets input in bursts and at leisure alike.
            time.sleep(stream.choice([0.0, 0.02, 0.05, 0.2]))
            self.assertIsNone(game.process.poll(), "the game ended during the stream")
        code = game.close(timeout=120)
        self.assertEqual(harness.own_output(game.stderr), "")
        self.assertEqual(code, 1)


if __name__ == "__main__":
    import unittest
    unittest.main()
