"""Start-up failures of the real binary: the exact message on standard error
and the exit code, for a missing archive, a missing or damaged picture,
sound or font, and no sound device."""
import os
import random
import tempfile
import time
import unittest
import zipfile

import harness


LOCO = "images/movables/loco.png"
FONT = "fonts/badabb.ttf"


def truncated(length):
    return lambda data: data[:length]


def random_bytes(seed):
    return lambda data: random.Random(seed).randbytes(len(data))


# Damaged archives: the entry, how it is damaged, the message and the code.
# A damaged picture used to leave the game spinning for ever as it closed
# its window; every one of these must end at once.
DAMAGED = [
    ("picture cut inside its header", LOCO, truncated(30), b"failed to load loco image", 2),
    ("picture cut in its image data", LOCO, truncated(300), b"failed to load loco image", 2),
    ("picture cut short of its end", LOCO, truncated(-20), b"failed to load loco image", 2),
    ("the last picture as random bytes", "images/statics/close.png", random_bytes(1),
     b"failed to load zback image", 2),
    ("a sound as random bytes", "sounds/shock.ogg", random_bytes(2), b"failed to load audio clip sample!\n", 5),
    ("the font cut inside its table directory", FONT, truncated(100), b"failed to initialize the ttf font!\n", 3),
    ("the font cut to half", FONT, lambda data: data[:len(data) // 2], b"failed to initialize the ttf font!\n", 3),
]

# Seconds within which a failed start-up must have ended. It takes about one
# on a quiet machine; the limit leaves room for the sanitizer build on a
# machine busy with other tests, while a game that hangs never ends.
PROMPTLY = 60


def damaged_archive(folder, entry, damage):
    """The game beside a copy of its archive with one entry damaged."""
    binary = harness.copy_game(folder)
    with zipfile.ZipFile(os.path.join(harness.BIN_DIR, "data.dat")) as full, \
            zipfile.ZipFile(os.path.join(folder, "data.dat"), "w") as damaged:
        for item in full.infolist():
            data = full.read(item)
            damaged.writestr(item, damage(data) if item.filename == entry else data)
    return binary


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

    def test_a_damaged_file_ends_the_game_at_once_with_its_message_and_code(self):
        for case, entry, damage, message, code in DAMAGED:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                started = time.monotonic()
                exit_code, stderr = self.run_until_exit(damaged_archive(folder, entry, damage), timeout=PROMPTLY)
                self.assertEqual(harness.own_output(stderr).encode(), message)
                self.assertEqual(exit_code, code)
                print("%s: ended in %.1f s" % (case, time.monotonic() - started))

    def test_a_jpeg_under_a_pictures_name_is_read_by_its_content(self):
        with tempfile.TemporaryDirectory() as folder:
            with zipfile.ZipFile(os.path.join(harness.BIN_DIR, "data.dat")) as full:
                jpeg = full.read("images/system/aboutInfo.jpg")
            binary = damaged_archive(folder, LOCO, lambda data: jpeg)
            game = self.start_game(binary=binary)
            self.assertEqual(game.close(), 1)
            self.assertEqual(harness.own_output(game.stderr), "")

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
