"""Composes preview screenshots of Movra from the generated pictures,
with every picture at its place on the screen and the screens' drawing
order (by drawing name). Writes docs/preview-*.png.

    /usr/bin/python3 art/preview.py [page]     (page of the how-to strip, 1..5)
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

import orders

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data", "images")
DOCS = os.path.join(os.path.dirname(HERE), "docs")
FONT = os.path.join(HERE, "data", "fonts", "badabb.ttf")

# Drawing name -> picture file, as the game loads them.
FILES = {
    "aaabackgroundMenu": "statics/aaBackgroundMenu.png",
    "aaabackgroundF": "statics/aaBackgroundF.png",
    "aaabackgroundO": "statics/aaBackgroundO.png",
    "aboutInfo": "system/aboutInfo.jpg",
    "zhowPlayBig": "statics/howPlayBig.png",
    "cincorrectAnswer": "statics/incorrectAnswer.png",
    "ccorrectAnswer": "statics/correctAnswer.png",
    "cnewBest": "statics/newBest.png",
    "zback": "statics/close.png",
    "light1N": "statics/lightGreen.png", "light2N": "statics/lightGreen.png",
    "light1F": "statics/lightRed.png", "light2F": "statics/lightRed.png",
    "craneGreenComp": "movables/craneGreen.png",
    "craneRedComp": "movables/craneRed.png",
}
for n in range(1, 6):
    FILES["tn%d" % n] = "statics/n%d.png" % n
for name in ("howPlayFull", "loco", "wagon", "wagon0", "wagon1", "wagon2", "wagon3",
             "wagon4"):
    FILES[name] = "movables/%s.png" % name
for i in range(3):
    FILES["zmarkPlate%d" % i] = "statics/markPlate.png"
    FILES["zmarkWagon%d" % i] = "movables/markWagon.png"
for i in range(5):
    FILES["sliderNode%dN" % i] = "movables/sliderNodeN.png"
    FILES["sliderNode%dF" % i] = "movables/sliderNodeF.png"


def picture(name):
    rel = FILES.get(name)
    if rel is None:
        folder = "statics"
        rel = "%s/%s.png" % (folder, name)
    return Image.open(os.path.join(DATA, rel)).convert("RGBA")


def compose(drawings):
    """drawings: {name: (x, y)}, drawn in byte order of the names."""
    screen = Image.new("RGBA", (1200, 600), (0, 0, 0, 255))
    for name in sorted(drawings, key=lambda s: s.encode()):
        x, y = drawings[name]
        pic = picture(name)
        layer = Image.new("RGBA", screen.size, (0, 0, 0, 0))
        layer.paste(pic, (x, y))
        screen.alpha_composite(layer)
    return screen


# The game's text: DejaVu Sans Bold, drawn with its top (the font's
# ascent above the baseline) at the given y, as Allegro draws it.
def write(screen, xy, text, size, colour, anchor):
    ImageDraw.Draw(screen).text(xy, text, font=ImageFont.truetype(FONT, size), fill=colour,
                                anchor=anchor)


# The records board on the menu and where the game writes the values:
# right-aligned on x 1156, text tops at these y, 22 px, in the labels' blue.
RECORDS_AT = (846, 172)
RECORD_VALUES_RIGHT = 1156
RECORD_VALUE_TOPS = (236, 269, 302, 335, 368)
RECORD_COLOUR = (47, 95, 158)

# The number plates on the play screen: the leftmost one's place.
PLATES_LEFT, PLATES_Y = 820, 417


def menu():
    screen = compose({
        "aaabackgroundMenu": (0, 0), "startF": (405, 263), "howToPlayF": (432, 355),
        "aboutF": (522, 445), "soundN": (1150, 10), "recordsBoard": RECORDS_AT,
    })
    for y, value in zip(RECORD_VALUE_TOPS, ("12", "10", "21.7 s", "3", "7")):
        write(screen, (RECORD_VALUES_RIGHT, y), value, 22, RECORD_COLOUR, "ra")
    return screen


def clock(screen, seconds):
    """The game's clock: red, centred on x 100, top at y 100."""
    write(screen, (100, 100), "%2d" % seconds, 50, (255, 0, 0), "ma")


def plates(d, name):
    """The number plates of a taught order, where the game puts them."""
    for x, n in zip(orders.plate_xs(5, PLATES_LEFT), orders.leaving(name)):
        d["tn%d" % n] = (x, PLATES_Y)


def play():
    # The goal page's order half formed: two wagons have left, two wait on
    # the siding and the raised crane carries the next one over the track.
    yard = orders.shunting(orders.leaving("goal"))[2]
    assert len(yard.delivered) == 2 and len(yard.siding) == 2 and yard.incoming[0] == yard.wanted
    d = {
        "aaabackgroundMenu": (0, 0), "aaabackgroundO": (0, 0), "impossibleF": (761, 49),
        "light1F": (470, 529), "light2F": (611, 529), "loco": (1090, 531),
        "platform": (27, 427), "soundN": (1150, 10), "station": (794, 438),
        "wagon": (239, 435), "zback": (20, 10),
        "craneRedComp": (499, -283),
        "wagon%d" % (yard.wanted - 1): (503, -283 + 525),      # on the hook
    }
    for i, n in enumerate(yard.delivered):                      # the first at the engine
        d["wagon%d" % (n - 1)] = (1013 - 75 * i, 517)
    for i, n in enumerate(yard.siding):                         # bottom first
        d["wagon%d" % (n - 1)] = (238, 382 - 30 * i)
    plates(d, "goal")
    screen = compose(d)
    clock(screen, 42)
    return screen


def paused():
    """A paused game: its card in place of the whole scene, the clock
    standing still over it."""
    screen = compose({"paused": (0, 0)})
    clock(screen, 37)
    return screen


def verdict():
    """A game won with a new best time: the crane lowered over the track
    with the last wagon gone, "Correct!" and the badge above it."""
    d = {
        "aaabackgroundMenu": (0, 0), "aaabackgroundO": (0, 0), "impossibleF": (761, 49),
        "light1F": (470, 529), "light2F": (611, 529), "loco": (1090, 531),
        "platform": (27, 427), "soundN": (1150, 10), "station": (794, 438),
        "wagon": (239, 435), "zback": (20, 10), "craneGreenComp": (499, -8),
        "ccorrectAnswer": (331, 222), "cnewBest": (592, 132),
    }
    plates(d, "goal")
    for n in range(1, 6):
        d["wagon%d" % (n - 1)] = (365 - 90 * (n - 1), 517)
    screen = compose(d)
    clock(screen, 41)
    return screen


# "Show why" below the verdict, and where a mark stands from the top-left
# corner of its plate or wagon.
SHOW_WHY_AT = (592, 362)
PLATE_MARK_OFFSET = (-1, -26)
WAGON_MARK_OFFSET = (-6, 19)


def why():
    """Why page 4's order cannot be formed, after a game that ran out of
    time stuck on it: 3 has left, 1 lies under 2 on the siding. The three
    wagons that cannot pass each other are marked on their plates and in
    the yard, and "Show why" stands below the verdict."""
    yard = orders.shunting(orders.leaving("impossible"))[-1]
    assert yard.stuck and yard.delivered == [3] and yard.siding == [1, 2]
    d = {
        "aaabackgroundMenu": (0, 0), "aaabackgroundO": (0, 0), "impossibleF": (761, 49),
        "light1F": (470, 529), "light2F": (611, 529), "loco": (1090, 531),
        "platform": (27, 427), "soundN": (1150, 10), "station": (794, 438),
        "wagon": (239, 435), "zback": (20, 10), "craneRedComp": (499, -283),
        "cincorrectAnswer": (278, 222), "showWhyF": SHOW_WHY_AT,
    }
    plates(d, "impossible")
    wagons = {}
    for i, n in enumerate(yard.delivered):
        wagons[n] = (1013 - 75 * i, 517)
    for i, n in enumerate(yard.siding):
        wagons[n] = (238, 382 - 30 * i)
    for n in yard.incoming:
        wagons[n] = (363 - 90 * (n - 1), 517)
    for n, at in wagons.items():
        d["wagon%d" % (n - 1)] = at
    for i, n in enumerate(yard.delivered + yard.siding):
        px, py = d["tn%d" % n]
        d["zmarkPlate%d" % i] = (px + PLATE_MARK_OFFSET[0], py + PLATE_MARK_OFFSET[1])
        wx, wy = wagons[n]
        d["zmarkWagon%d" % i] = (wx + WAGON_MARK_OFFSET[0], wy + WAGON_MARK_OFFSET[1])
    screen = compose(d)
    clock(screen, 0)
    return screen


def howto(page=2):
    i = page - 1
    d = {
        "aaabackgroundF": (0, 0), "zhowPlayBig": (387, 20), "right": (1130, 262),
        "sliderSeparator": (444, 565), "soundN": (1150, 10), "zback": (20, 10),
    }
    if i > 0:
        d["left"] = (23, 262)
    for k in range(5):
        d["sliderNode%dF" % k] = (410 + 87 * k, 553)
    d["sliderNode%dN" % i] = (410 + 87 * i, 553)
    strip = picture("howPlayFull")
    page_pic = strip.crop((1200 * i, 0, 1200 * (i + 1), strip.height))
    # the strip lies under everything but the background
    base = compose({"aaabackgroundF": (0, 0)})
    base.alpha_composite(page_pic, (0, 0))
    top = {k: v for k, v in d.items() if k != "aaabackgroundF"}
    for name in sorted(top, key=lambda s: s.encode()):
        pic = picture(name)
        layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
        layer.paste(pic, top[name])
        base.alpha_composite(layer)
    return base


def about():
    return compose({"aaabackgroundMenu": (0, 0), "aboutInfo": (0, 0), "soundN": (1150, 10),
                    "zback": (20, 10)})


def main(argv):
    os.makedirs(DOCS, exist_ok=True)
    page = int(argv[1]) if len(argv) > 1 else 2
    shots = {"menu": menu(), "play": play(), "paused": paused(), "verdict": verdict(), "why": why(),
             "howto": howto(page), "about": about()}
    for name, im in shots.items():
        im.convert("RGB").save(os.path.join(DOCS, "preview-%s.png" % name), optimize=True)
    if len(argv) > 2:  # every how-to page, for checking the strip
        for p in range(1, 6):
            howto(p).convert("RGB").save(os.path.join(argv[2], "howto-%d.png" % p))


if __name__ == "__main__":
    main(sys.argv)
