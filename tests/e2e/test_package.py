"""The .deb package: built by CPack from this build, unpacked into a fresh
root, and the installed game started from another folder."""
import glob
import os
import subprocess
import tempfile

import harness

BUILD_DIR = os.environ["MOVRA_BUILD_DIR"]


class Package(harness.GameTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.workdir = tempfile.TemporaryDirectory()
        subprocess.run(["cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                        "-B", cls.workdir.name], check=True, capture_output=True)
        cls.deb = glob.glob(os.path.join(cls.workdir.name, "movra_*.deb"))[0]
        cls.root = os.path.join(cls.workdir.name, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.workdir.cleanup()
        super().tearDownClass()

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True,
                              check=True).stdout.strip()

    def test_the_package_names_the_libraries_the_game_needs(self):
        depends = self.field("Depends")
        for library in ("liballegro5.2", "liballegro-image5.2", "liballegro-ttf5.2", "liballegro-audio5.2",
                        "liballegro-acodec5.2", "liballegro-physfs5.2", "libphysfs1"):
            self.assertIn(library, depends)
        self.assertEqual(self.field("Section"), "games")

    def test_the_package_installs_the_game_for_a_desktop(self):
        for path in ("usr/lib/movra/movra", "usr/lib/movra/data.dat", "usr/share/applications/movra.desktop",
                     "usr/share/icons/hicolor/64x64/apps/movra.png", "usr/share/man/man6/movra.6.gz",
                     "usr/share/doc/movra/LICENSE"):
            self.assertTrue(os.path.isfile(os.path.join(self.root, path)), path)
        command = os.path.join(self.root, "usr/games/movra")
        self.assertEqual(os.readlink(command), "../lib/movra/movra")
        with open(os.path.join(self.root, "usr/share/applications/movra.desktop")) as entry:
            self.assertIn("Exec=movra\n", entry.read())

    def test_the_installed_game_starts_from_any_folder(self):
        game = self.start_game(binary=os.path.join(self.root, "usr/games/movra"), cwd="/")
        self.assertEqual(game.close(), 1)


if __name__ == "__main__":
    import unittest
    unittest.main()
