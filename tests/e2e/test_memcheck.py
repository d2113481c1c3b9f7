"""valgrind's memcheck over the real binary: a start-up, a played game and a
close, and each start-up failure: no invalid access and no lost memory in
the game's own code. Third-party libraries' own keepings are listed in
tests/support/valgrind.supp. memcheck must also see the pictures' buffers,
however big, or a leaked picture would go unseen."""
import os
import subprocess
import tempfile
import zipfile

import harness

SUPPRESSIONS = os.path.join(harness.SOURCE_DIR, "tests", "support", "valgrind.supp")
FOUND_ERRORS = 99


def memcheck(binary):
    # Valgrind runs one thread at a time. Its fair scheduling keeps the sound
    # mixer, which spins on the silent device, from starving the thread that
    # decodes the pictures.
    return ["valgrind", "--tool=memcheck", "--fair-sched=yes", "--leak-check=full", "--show-leak-kinds=definite,possible",
            "--errors-for-leak-kinds=definite,possible", "--error-exitcode=%d" % FOUND_ERRORS,
            "--num-callers=40", "--suppressions=" + SUPPRESSIONS, binary]


class Memcheck(harness.GameTestCase):
    def run_game(self, binary, **kwargs):
        # Under valgrind a frame takes long, and so does the answer to input.
        return harness.Game(self.display, command=memcheck(binary), answer_timeout=300, **kwargs)

    def assert_clean(self, game, code):
        report = game.stderr.decode(errors="replace")
        self.assertNotEqual(code, FOUND_ERRORS, report)
        return report

    def test_a_played_game_and_a_close_are_clean(self):
        game = self.run_game(harness.GAME)
        self.addCleanup(game.kill)
        game.wait_for_window(timeout=600)
        game.click_on("startF")
        self.assertTrue(game.wait_to_show("impossibleF", timeout=120))
        # Under valgrind a frame takes long, so the game is short: roll a wagon
        # in, hook it, and declare the order impossible.
        for key in ("a", "Down"):
            game.key(key, until=harness.moved_from(game.screenshot()))
            game.wait_still(timeout=600)
        game.click_on("impossibleF")
        self.assertTrue(game.wait_until(lambda shot: game.shows("correctAnswer", shot)
                                        or game.shows("cincorrectAnswer", shot), timeout=300))
        game.key("Escape")
        self.assertTrue(game.wait_to_show("startF", timeout=120))
        code = game.close(timeout=600)
        self.assert_clean(game, code)
        self.assertEqual(code, 1)

    def test_start_up_failures_are_clean(self):
        with tempfile.TemporaryDirectory() as folder:
            binary = harness.copy_game(folder)
            no_archive = self.run_game(binary)
            self.addCleanup(no_archive.kill)
            code = no_archive.wait(timeout=600)
            self.assertIn("failed to initialize the ttf font!\n", self.assert_clean(no_archive, code))
            self.assertEqual(code, 3)

            with zipfile.ZipFile(os.path.join(harness.BIN_DIR, "data.dat")) as full, \
                    zipfile.ZipFile(os.path.join(folder, "data.dat"), "w") as partial:
                for entry in full.infolist():
                    if entry.filename != "images/statics/startF.png":
                        partial.writestr(entry, full.read(entry))
            no_picture = self.run_game(binary)
            self.addCleanup(no_picture.kill)
            code = no_picture.wait(timeout=600)
            self.assertIn("failed to load startF image", self.assert_clean(no_picture, code))
            self.assertEqual(code, 2)

            broken = os.path.join(folder, "no-sound.conf")
            with open(broken, "w") as conf:
                conf.write("pcm.!default { type hw card 99 }\n")
            no_sound = self.run_game(harness.GAME, env={"ALSA_CONFIG_PATH": broken, "ALSOFT_LOGLEVEL": "0"})
            self.addCleanup(no_sound.kill)
            code = no_sound.wait(timeout=600)
            self.assertIn("failed to initialize audio!\n", self.assert_clean(no_sound, code))
            self.assertEqual(code, 5)

    def test_memcheck_keeps_a_pictures_pixels_on_its_books(self):
        unit_tests = os.path.join(harness.BIN_DIR, "movra_tests")
        run = subprocess.run(memcheck(unit_tests) + ["--gtest_filter=PixelMemory.UnderMemcheck*"],
                             capture_output=True, text=True, timeout=600)
        report = run.stdout + run.stderr
        self.assertEqual(run.returncode, 0, report)
        self.assertIn("[  PASSED  ] 1 test.", run.stdout)
        self.assertNotIn("SKIPPED", run.stdout)


if __name__ == "__main__":
    import unittest
    unittest.main()
