"""Start-up failures of the real binary: the exact message on standard error
and the exit code, for a missing archive, a missing picture and no sound."""
import os
import tempfile
import unittest
import zipfile

import harness


class StartupFailures(harness.GameTestCase):
    def run_until_exit(self, binary, env=None, timeout=60):
        game = harness.Game(self.display, binary=binary, env=env)
        self.addCleanup(game.kill)
        code = game.wait(timeout)
        return code, game.stderr

    def test_without_an_archive_the_font_fails_with_code_3(self):
        with tempfile.TemporaryDirectory() as folder:
            code, stderr = self.run_until_exit(harness.copy_game(folder))
        self.assertEqual(stderr, b"failed to initialize the ttf font!\n")
        self.assertEqual(code, 3)

    def test_an_archive_without_one_picture_names_that_drawing_with_code_2(self):
        with tempfile.TemporaryDirectory() as folder:
            binary = harness.copy_game(folder)
            with zipfile.ZipFile(os.path.join(harness.BIN_DIR, "data.dat")) as full, \
                    zipfile.ZipFile(os.path.join(folder, "data.dat"), "w") as partial:
                for entry in full.infolist():
                    if entry.filename != "images/statics/station.png":
                        partial.writestr(entry, full.read(entry))
            code, stderr = self.run_until_exit(binary)
        self.assertEqual(stderr, b"failed to load station image")
        self.assertEqual(code, 2)

    def test_without_a_sound_device_audio_fails_with_code_5(self):
        with tempfile.TemporaryDirectory() as folder:
            broken = os.path.join(folder, "no-sound.conf")
            with open(broken, "w") as conf:
                conf.write("pcm.!default { type hw card 99 }\n")
            # OpenAL, tried after ALSA, would log its own failure too.
            quiet = {"ALSA_CONFIG_PATH": broken, "ALSOFT_LOGLEVEL": "0"}
            code, stderr = self.run_until_exit(harness.GAME, env=quiet)
        self.assertEqual(stderr, b"failed to initialize audio!\n")
        self.assertEqual(code, 5)


if __name__ == "__main__":
    unittest.main()
