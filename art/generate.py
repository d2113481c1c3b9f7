"""Builds every file under art/data/ (pictures, sounds and the font) and
the desktop's icons under dist/icons/.

Run through ./art/generate, which installs the Debian packages needed.
The output is the same on every run: nothing here is random except
through fixed seeds.
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

DATA = os.path.join(HERE, "data")
DESKTOP_ICONS = os.path.join(os.path.dirname(HERE), "dist", "icons")
EVERYTHING = ["pictures", "share", "day", "sounds", "font", "icons"]
FONT_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"


def font_files():
    fonts = os.path.join(DATA, "fonts")
    os.makedirs(fonts, exist_ok=True)
    shutil.copyfile(FONT_SOURCE, os.path.join(fonts, "badabb.ttf"))
    # The licence text of the font, as Debian ships it (its first part,
    # which covers the font files themselves).
    with open(FONT_COPYRIGHT, encoding="utf-8") as f:
        text = f.read()
    cut = text.find("\nFiles: debian/")
    if cut > 0:
        text = text[:cut].rstrip() + "\n"
    head = ("The game's font, fonts/badabb.ttf, is an unchanged copy of DejaVu Sans\n"
            "Bold (DejaVuSans-Bold.ttf from Debian's fonts-dejavu-core package),\n"
            "under the Bitstream Vera Fonts licence below.\n\n")
    with open(os.path.join(fonts, "LICENSE-font.txt"), "w", encoding="utf-8") as f:
        f.write(head + text)


def main(argv):
    only = argv[1:] or EVERYTHING
    if os.path.isdir(DATA) and only == EVERYTHING:
        shutil.rmtree(DATA)
    os.makedirs(DATA, exist_ok=True)
    if "font" in only:
        font_files()
        print("font: done")
    if "pictures" in only:
        import pictures
        files = pictures.write_all(DATA)
        import levels
        files.update(levels.write_all(DATA))
        print("pictures: %d files" % len(files))
    if "share" in only:
        import share
        files = share.write_all(DATA)
        print("share: %d files" % len(files))
    if "day" in only:
        import day
        files = day.write_all(DATA)
        print("day: %d files" % len(files))
    if "sounds" in only:
        import sounds
        files = sounds.write_all(os.path.join(DATA, "sounds"))
        print("sounds: %d files" % len(files))
    if "icons" in only:
        import icons
        files = icons.write_all(DESKTOP_ICONS)
        print("icons: %d files" % len(files))


if __name__ == "__main__":
    main(sys.argv)
