"""Start-up failures of the real binary: the exact message on standard error
and the exit code, for a missing archive, a missing or damaged picture,
sound or font, no sound device, and every library call of start-up that
can fail, each released in order."""
import collections
import os
import random
import tempfile
import time
import unittest
import zipfile

import call_log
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


def made(timers=0, display=0, font=0, samples=0, bitmaps=0):
    return collections.Counter(timer=timers, display=display, font=font, sample=samples, bitmap=bitmaps)


# The font at the clock's size and at the records' size.
BEFORE_AUDIO = dict(timers=3, display=1, font=2)
BEFORE_PICTURES = dict(BEFORE_AUDIO, samples=6)

# Each library call of start-up that can fail, made to fail in turn from
# outside the game: the call and which of the game's calls of it fails, the
# message, the exit code, and what start-up had made before it.
FAILING_CALLS = [
    ("al_install_system", 1, b"failed to initialize allegro!\n", 1, made()),
    ("al_install_keyboard", 1, b"failed to initialize the keyboard!\n", 3, made()),
    ("al_install_mouse", 1, b"failed to initialize the mouse!\n", 3, made()),
    ("al_create_timer", 1, b"failed to create timerDrawing!\n", 4, made()),
    ("al_create_timer", 2, b"failed to create timerPlaying!\n", 4, made(timers=1)),
    ("al_create_timer", 3, b"failed to create timerAnimation!\n", 4, made(timers=2)),
    ("al_create_display", 1, b"failed to create display!\n", 1, made(timers=3)),
    ("al_init_ttf_addon", 1, b"failed to initialize the ttf addon!\n", 3, made(timers=3, display=1)),
    ("al_load_ttf_font", 1, b"failed to initialize the ttf font!\n", 3, made(timers=3, display=1)),
    ("al_load_ttf_font", 2, b"failed to initialize the ttf font!\n", 3, made(timers=3, display=1, font=1)),
    ("al_install_audio", 1, b"failed to initialize audio!\n", 5, made(**BEFORE_AUDIO)),
    ("al_init_acodec_addon", 1, b"failed to initialize audio codecs!\n", 5, made(**BEFORE_AUDIO)),
    ("al_reserve_samples", 1, b"failed to reserve samples!\n", 5, made(**BEFORE_AUDIO)),
    ("al_load_sample", 1, b"failed to load audio clip sample!\n", 5, made(**BEFORE_AUDIO)),
    ("al_load_sample", 6, b"failed to load audio clip sample!\n", 5, made(**BEFORE_AUDIO, samples=5)),
    ("al_init_image_addon", 1, b"failed to initialize image addon!", 2, made(**BEFORE_PICTURES)),
    ("al_load_bitmap", 1, b"failed to load aaabackgroundMenu image", 2, made(**BEFORE_PICTURES)),
    ("al_load_bitmap", 45, b"failed to load wagon0 image", 2, made(**BEFORE_PICTURES, bitmaps=44)),
    ("al_load_bitmap", 74, b"failed to load zback image", 2, made(**BEFORE_PICTURES, bitmaps=73)),
    ("al_load_bitmap", 83, b"failed to load bestTimeBadge image", 2, made(**BEFORE_PICTURES, bitmaps=82)),
    ("al_load_bitmap", 86, b"failed to load dayF image", 2, made(**BEFORE_PICTURES, bitmaps=85)),
    ("al_load_bitmap", 90, b"failed to load shareF image", 2, made(**BEFORE_PICTURES, bitmaps=89)),
    ("al_load_bitmap", 103, b"failed to load zmarkWagonSmall2 image", 2, made(**BEFORE_PICTURES, bitmaps=102)),
    ("al_create_event_queue", 1, b"failed to create _eventQueue!\n", 1, made(**BEFORE_PICTURES, bitmaps=103)),
]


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

    def test_every_failing_start_up_call_gives_its_message_and_code_and_releases_what_was_made(self):
        for function, call, message, code, made_before in FAILING_CALLS:
            case = "%s fails at call %d" % (function, call)
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                calls = call_log.CallLog(folder, fail="%s:%d" % (function, call))
                exit_code, stderr = self.run_until_exit(harness.GAME, env=calls.env(), timeout=PROMPTLY)
                self.assertEqual(harness.own_output(stderr).encode(), message)
                self.assertEqual(exit_code, code)
                self.assertIn(["fail", function, str(call)], calls.lines())
                kinds = collections.Counter(kind for kind, _, _ in calls.created())
                self.assertEqual(kinds, made_before)
                calls.check_released(self)

    def test_a_remembered_window_that_cannot_be_opened_gives_way_to_the_default_one(self):
        cases = [
            ("a window of 800x400", b"width=800\nheight=400\nfullscreen=no\n", "a 800x400 window"),
            ("fullscreen", b"width=1200\nheight=600\nfullscreen=yes\n", "a fullscreen window"),
        ]
        for case, settings, remembered in cases:
            with self.subTest(case), tempfile.TemporaryDirectory() as folder:
                harness.write_settings(folder, settings)
                calls = call_log.CallLog(folder, fail="al_create_display:1")
                env = dict(calls.env(), XDG_CONFIG_HOME=folder)
                game = self.start_game(env=env)
                self.assertIn(["fail", "al_create_display", "1"], calls.lines())
                displays = [details for kind, _, details in calls.created() if kind == "display"]
                self.assertEqual(displays, [["1200", "600"]])
                self.assertEqual(game.close(), 1)
                self.assertEqual(harness.own_output(game.stderr),
                                 "movra: %s cannot be opened; opening a 1200x600 window instead\n" % remembered)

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
