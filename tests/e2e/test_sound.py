"""What players hear, as the real binary asks the sound library for it: which
file each sound plays, how loud, looping or once, that the music changes
only with the screen's music and that nothing plays with the sound off. A
probe preloaded into the game records its al_play_sample and al_stop_sample
calls."""
import tempfile
import unittest

import call_log
import harness

MENU_MUSIC = "sounds/soundIntro.ogg"
GAME_MUSIC = "sounds/soundPlaying.ogg"
CRANE_DOWN = "sounds/down.ogg"
CRANE_UP = "sounds/up.ogg"
TRAIN = "sounds/train.ogg"
START = "sounds/shock.ogg"

EFFECT_GAIN = call_log.as_float(2.1)


def is_train(call):
    return isinstance(call, call_log.Play) and call.file == TRAIN


class WhatIsHeard(harness.GameTestCase):
    def assert_music(self, play, file):
        self.assertIsInstance(play, call_log.Play)
        self.assertEqual((play.file, play.gain, play.pan, play.speed, play.mode), (file, 1.0, 0.0, 1.0, "loop"))
        self.assertIsNotNone(play.id, "the music is played without an id to stop it by")

    def assert_effect(self, play, file):
        self.assertIsInstance(play, call_log.Play)
        self.assertEqual((play.file, play.gain, play.pan, play.speed, play.mode, play.id),
                         (file, EFFECT_GAIN, 0.0, 1.0, "once", None))

    def without_train(self, heard):
        """The game over screen asks for the train sound again each time the
        last one has ended; the other calls, in order."""
        for call in filter(is_train, heard):
            self.assert_effect(call, TRAIN)
        return [call for call in heard if not is_train(call)]

    def end_game_claiming_impossible(self, game):
        game.click_on("impossibleN")
        shown = lambda shot: game.shows("correctAnswer", shot) or game.shows("cincorrectAnswer", shot)  # noqa: E731
        self.assertTrue(game.wait_until(shown), "no verdict showed")

    def start_playing(self, game):
        game.click_on("startF")
        self.assertTrue(game.wait_to_show("impossibleF", timeout=10), "the play screen never showed")
        game.wait_still()

    def test_each_sound_plays_its_file_as_music_or_effect_and_nothing_plays_with_the_sound_off(self):
        with tempfile.TemporaryDirectory() as folder:
            calls = call_log.CallLog(folder)
            game = self.start_game(env=calls.env())
            player = harness.Player(game)
            self.assertIn(["call", "al_reserve_samples", "2"], calls.lines(),
                          "two instances: the music and one effect at a time")

            # Start-up: the menu music loops.
            [menu_music] = calls.wait_for_sound(0)
            self.assert_music(menu_music, MENU_MUSIC)

            # Escape on the menu chooses the music that plays: it plays on.
            # A new game stops it, loops the game music and plays the start sound.
            mark = calls.mark()
            game.point_at(600, 150)
            game.key("Escape")
            self.start_playing(game)
            heard = calls.sound(mark)
            self.assertEqual(len(heard), 3, heard)
            self.assertEqual(heard[0], call_log.Stop(menu_music.id))
            self.assert_music(heard[1], GAME_MUSIC)
            self.assert_effect(heard[2], START)
            game_music = heard[1]

            # The crane sounds as it goes down and up.
            for key, file in (("Down", CRANE_DOWN), ("Up", CRANE_UP)):
                with self.subTest(key):
                    mark = calls.mark()
                    player.press(key)
                    heard = calls.wait_for_sound(mark)
                    self.assertEqual(len(heard), 1, heard)
                    self.assert_effect(heard[0], file)

            # The verdict comes with the train; the menu brings its music back.
            mark = calls.mark()
            self.end_game_claiming_impossible(game)
            self.assertTrue(any(call.file == TRAIN for call in calls.wait_for_sound(mark)), "no train sound")
            mark = calls.mark()
            game.key("Escape")
            heard = self.without_train(calls.wait_for_sound(mark, count=2))
            self.assertEqual(len(heard), 2, heard)
            self.assertEqual(heard[0], call_log.Stop(game_music.id))
            self.assert_music(heard[1], MENU_MUSIC)
            menu_music = heard[1]

            # The sound switch stops the music; then a whole game is silent.
            mark = calls.mark()
            game.click_on("soundN")
            self.assertEqual(calls.wait_for_sound(mark), [call_log.Stop(menu_music.id)])
            mark = calls.mark()
            self.start_playing(game)
            player.press("Down")
            self.end_game_claiming_impossible(game)
            # With the sound off the verdict needs no timer; once it rests,
            # nothing more is asked for.
            rested = harness.wait_for(calls.resting)
            self.assertEqual(calls.sound(mark), [], "sound played with the sound off")
            self.assertTrue(rested, "the game never came to rest on the verdict")

            # Switched on in the game, the game's music plays, and the train again.
            mark = calls.mark()
            game.click_on("soundF")
            # The next frame asks for the train, after all that the click made.
            heard = calls.wait_for_sound(mark, until=lambda heard: any(map(is_train, heard)))
            self.assertTrue(any(map(is_train, heard)), "no train sound")
            self.assert_music(heard[0], GAME_MUSIC)
            self.assertEqual(self.without_train(heard), heard[:1])
            self.assertEqual(game.close(), 1)


if __name__ == "__main__":
    unittest.main()
