"""The .deb package: a packager's plain build of the game, packed by CPack,
unpacked into a fresh root, checked with Debian's own tools, and the
installed game started from another folder."""
import glob
import gzip
import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ElementTree

from PIL import Image

import harness

# lintian reads the whole package and is slow on a busy machine.
TOOL_TIMEOUT = 600
# The packager's build compiles the game beside the other tests.
BUILD_TIMEOUT = 900
DESKTOP_ENTRY = "usr/share/applications/movra.desktop"
METAINFO = "usr/share/metainfo/movra.metainfo.xml"
ICON_SIZES = (64, 128, 256)
SVG_ICON = "usr/share/icons/hicolor/scalable/apps/movra.svg"
# The project owns no domain, so its component id is the desktop file's
# plain name rather than a reverse domain name.
ACCEPTED_METAINFO_WARNINGS = {"cid-desktopapp-is-not-rdns"}
GAME = "usr/lib/movra/movra"


def run_tool(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=TOOL_TIMEOUT)


def words(text):
    """A licence text with its layout and Debian's paragraph dots taken out."""
    return " ".join(word for word in text.split() if word != ".")


def copyright_paragraphs(text):
    """The paragraphs of a machine-readable copyright file, each a dict of
    its fields; a field's value keeps its continuation lines."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")):
                fields[name] += "\n" + line
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


def licence_text(value):
    """The text of a License field after its first line, as the file holds it."""
    return "\n".join(line[1:] if line != " ." else "" for line in value.split("\n")[1:])


def source_file(*path):
    with open(os.path.join(harness.SOURCE_DIR, *path), encoding="utf-8") as f:
        return f.read()


class Package(harness.GameTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.workdir = tempfile.TemporaryDirectory()
        # The package is built as the README tells a packager: a plain
        # configure, which makes the game alone.
        cls.build = os.path.join(cls.workdir.name, "build")
        for command in (["cmake", "-S", harness.SOURCE_DIR, "-B", cls.build, "-DCMAKE_BUILD_TYPE=Release"],
                        ["cmake", "--build", cls.build, "-j%d" % os.cpu_count()],
                        ["cpack", "--config", os.path.join(cls.build, "CPackConfig.cmake"), "-B", cls.workdir.name]):
            subprocess.run(command, check=True, capture_output=True, timeout=BUILD_TIMEOUT)
        cls.deb = glob.glob(os.path.join(cls.workdir.name, "movra_*.deb"))[0]
        cls.root = os.path.join(cls.workdir.name, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True, timeout=TOOL_TIMEOUT)
        # lintian is slow, so it runs once for every test that reads it. It
        # tells of missing hardening only as information, so that is asked for.
        cls.lintian = run_tool("lintian", "--display-info", cls.deb)

    @classmethod
    def tearDownClass(cls):
        cls.workdir.cleanup()
        super().tearDownClass()

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True,
                              check=True, timeout=TOOL_TIMEOUT).stdout.strip()

    def installed(self, path):
        return os.path.join(self.root, path)

    def read(self, path):
        with open(self.installed(path), encoding="utf-8") as f:
            return f.read()

    def test_a_plain_build_makes_the_game_alone(self):
        self.assertEqual(sorted(os.listdir(os.path.join(self.build, "bin"))), ["data.dat", "movra"])

    def test_the_package_names_the_libraries_the_game_needs(self):
        depends = self.field("Depends")
        for library in ("liballegro5.2", "liballegro-image5.2", "liballegro-ttf5.2", "liballegro-audio5.2",
                        "liballegro-acodec5.2", "liballegro-physfs5.2", "libphysfs1"):
            self.assertIn(library, depends)
        self.assertEqual(self.field("Section"), "games")

    def test_the_package_installs_the_game_for_a_desktop(self):
        for path in (GAME, "usr/lib/movra/data.dat", DESKTOP_ENTRY, METAINFO,
                     "usr/share/man/man6/movra.6.gz", "usr/share/doc/movra/copyright",
                     "usr/share/doc/movra/changelog.gz", "usr/share/doc/movra/LICENSE"):
            self.assertTrue(os.path.isfile(self.installed(path)), path)
        self.assertIn("Exec=movra\n", self.read(DESKTOP_ENTRY))

    def test_the_command_is_a_link_among_the_games(self):
        self.assertEqual(os.readlink(self.installed("usr/games/movra")), "../lib/movra/movra")
        self.assertFalse(os.path.lexists(self.installed("usr/bin")))

    def test_lintian_finds_no_errors_or_warnings(self):
        complaints = [line for line in self.lintian.stdout.splitlines() if line.startswith(("E:", "W:"))]
        self.assertEqual(complaints, [])
        self.assertEqual(self.lintian.returncode, 0, self.lintian.stdout + self.lintian.stderr)

    def test_lintian_finds_the_game_hardened(self):
        missing = [line for line in self.lintian.stdout.splitlines() if ": hardening-" in line]
        self.assertEqual(missing, [])

    def test_the_game_is_a_position_independent_executable_bound_at_start(self):
        elf = run_tool("readelf", "--file-header", "--program-headers", "--dynamic", "--wide",
                       self.installed(GAME)).stdout
        self.assertEqual(re.findall(r"^\s*Type:\s+(\S+)", elf, re.M), ["DYN"])
        flags = " ".join(re.findall(r"\(FLAGS_1\)\s+Flags:(.*)", elf)).split()
        self.assertLessEqual({"NOW", "PIE"}, set(flags))
        # Bound at start, the table of library addresses joins the data made
        # read-only once relocated.
        segments = re.findall(r"^\s+([A-Z_]+)\s+0x", elf, re.M)
        self.assertIn("GNU_RELRO", segments)

    def test_the_game_calls_the_checked_functions(self):
        symbols = run_tool("readelf", "--dyn-syms", "--wide", self.installed(GAME)).stdout
        names = {line.split()[7].split("@")[0] for line in symbols.splitlines() if len(line.split()) >= 8}
        fortified = [name for name in names if re.fullmatch(r"__\w+_chk", name)]
        self.assertNotEqual(fortified, [], "no fortified copy or print")
        self.assertTrue("__stack_chk_fail" in names, "no stack protector")

    def test_the_desktop_entry_is_valid(self):
        result = run_tool("desktop-file-validate", self.installed(DESKTOP_ENTRY))
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_the_metainfo_is_valid(self):
        result = run_tool("appstreamcli", "validate", "--no-net", self.installed(METAINFO))
        issues = [line for line in result.stdout.splitlines() if re.match(r"[EWI]: ", line)]
        self.assertIn("Validation", result.stdout, result.stderr)
        unexpected = [line for line in issues if line.split()[2] not in ACCEPTED_METAINFO_WARNINGS]
        self.assertEqual(unexpected, [])

    def test_the_metainfo_describes_the_packaged_game(self):
        component = ElementTree.fromstring(self.read(METAINFO))
        desktop_id = os.path.basename(DESKTOP_ENTRY)
        self.assertEqual(component.findtext("id") + ".desktop", desktop_id)
        self.assertEqual(component.findtext("launchable[@type='desktop-id']"), desktop_id)
        self.assertEqual(component.find("releases/release").get("version"), self.field("Version"))
        self.assertIsNotNone(component.find("content_rating[@type='oars-1.1']"))
        screenshots = component.findall("screenshots/screenshot")
        self.assertGreaterEqual(len(screenshots), 3)
        for screenshot in screenshots:
            self.assertTrue(screenshot.findtext("caption"))
            self.assertTrue(screenshot.findtext("image").startswith("https://"))

    def test_the_changelog_is_for_the_packaged_version(self):
        with gzip.open(self.installed("usr/share/doc/movra/changelog.gz"), "rt") as f:
            first = f.readline()
        self.assertEqual(first.split()[:2], ["movra", "(%s)" % self.field("Version")])

    def test_the_icons_are_pictures_of_their_size(self):
        for size in ICON_SIZES:
            path = self.installed("usr/share/icons/hicolor/%dx%d/apps/movra.png" % (size, size))
            with Image.open(path) as icon:
                self.assertEqual((icon.format, icon.size), ("PNG", (size, size)), path)
        with open(os.path.join(harness.ART_DIR, "images/system/icon.png"), "rb") as window_icon, \
                open(self.installed("usr/share/icons/hicolor/64x64/apps/movra.png"), "rb") as icon:
            self.assertEqual(icon.read(), window_icon.read())
        svg = ElementTree.fromstring(self.read(SVG_ICON))
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")
        self.assertEqual(svg.get("viewBox"), "0 0 64 64")
        self.assertGreater(len(svg.findall("{http://www.w3.org/2000/svg}path")), 0)

    def test_the_copyright_file_carries_every_licence_text_in_full(self):
        paragraphs = copyright_paragraphs(self.read("usr/share/doc/movra/copyright"))
        licences = {p["License"].split("\n")[0]: licence_text(p["License"]) for p in paragraphs
                    if "License" in p and "Files" not in p}
        used = {p["License"].split("\n")[0] for p in paragraphs if "Files" in p}
        self.assertEqual(used, {"Expat", "CC-BY-4.0", "bitstream-vera"})
        self.assertEqual(set(licences), used, "each licence named once, with its text")

        code = source_file("LICENSE")
        self.assertEqual(words(licences["Expat"]),
                         words(code[code.index("Permission is hereby granted"):code.index("SOFTWARE.\n") + 9]))
        font = source_file("art", "data", "fonts", "LICENSE-font.txt")
        self.assertEqual(words(licences["bitstream-vera"]),
                         words(re.search(r"^License: bitstream-vera\n((?: .*\n)+)", font, re.M).group(1)))
        # The pictures' and sounds' licence is not among Debian's common
        # licences, so its whole legal code is there, as in the art's own
        # licence file: every section, to the last words.
        art = source_file("art", "LICENSE-art.txt")
        legal_code = art[art.index("Creative Commons Attribution 4.0 International\n\nCreative Commons Corporation"):]
        self.assertEqual(words(licences["CC-BY-4.0"]), words(legal_code))
        for heading in ("Section 1 – Definitions.", "Section 2 – Scope.", "Section 3 – License Conditions.",
                        "Section 4 – Sui Generis Database Rights.",
                        "Section 5 – Disclaimer of Warranties and Limitation of Liability.",
                        "Section 6 – Term and Termination.", "Section 7 – Other Terms and Conditions.",
                        "Section 8 – Interpretation.", "Creative Commons may be contacted at creativecommons.org."):
            self.assertIn(heading, licences["CC-BY-4.0"])

    def test_the_installed_game_starts_from_any_folder(self):
        game = self.start_game(binary=self.installed("usr/games/movra"), cwd="/")
        self.assertEqual(game.close(), 1)


if __name__ == "__main__":
    import unittest
    unittest.main()
