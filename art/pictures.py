"""Every picture of the game, by file name under art/data/images/."""

import math
import os

from common import Canvas, shade, save_png, save_jpg
import orders
import scenery as sc
import sprites as sp
from sprites import (WHITE, BUTTON, WAGON_COLOURS, CRANE_W, CRANE_H,
                     WAGON_W, WAGON_H, LOCO_W, LOCO_H)

W, H = 1200, 600
ICON_UNITS = 64
LAMP_RED, LAMP_GREEN = "#ff3b30", "#2fd158"

# Button sizes: the highlighted twin is the resting one grown on every
# side, drawn a few pixels up and to the left of it by the game.
BUTTONS = {
    # name: (label, width, height, grow_w, grow_h, text size, colour)
    "start": ("Start", 390, 78, 12, 12, 42, BUTTON),
    "howToPlay": ("How to play", 336, 74, 12, 10, 34, BUTTON),
    "about": ("About", 156, 70, 10, 10, 30, BUTTON),
    "impossible": ("Impossible!", 260, 64, 14, 14, 31, "#e0474c"),
    "showWhy": ("Show why", 214, 58, 12, 12, 28, BUTTON),
}


def sprite(w, h, paint, ss=4):
    c = Canvas(w, h, ss)
    paint(c.view())
    return c.final()


# The verdict banners, by file: text, tick or cross, and the x at which
# the game draws them on the play screen (both at y 222). The crane's
# picture stands at x 234 over the siding and x 499 over the track.
VERDICTS = {
    "correctAnswer.png": ("Correct!", True, 331),
    "incorrectAnswer.png": ("Wrong answer", False, 278),
}
VERDICT_H = 130
CRANE_STATION_XS = (234, 499)
# The banner's coloured plate starts this far in from its edges.
VERDICT_RIM = 10
# Room between the text and whatever hangs left of it, and after the text.
VERDICT_PAD = 18


# The badge shown with "Correct!" for a new best time, drawn at (592, 132):
# above the banner, right of the columns the crane and its wagon pass over
# at the track (up to x 583), below the Impossible! button (y 112) and
# left of the sun.
NEW_BEST_W, NEW_BEST_H = 328, 84

# "Show why", drawn at (592, 362) below either verdict banner (y 222..352),
# its twin at (586, 356): right of the columns the crane and its wagon
# take at the track (up to x 583) and left of the first number plate
# (x 820) and of its mark (x 819), so it hides nothing of the puzzle.
#
# The marks of the three wagons that cannot pass each other. The plate
# mark is drawn at the plate's x - 1, y - 26: its ring stays within the
# 27 px the plates stand apart, its sign above the plate. The wagon mark
# is drawn at the wagon's x - 6, y + 19: its brackets stand 3 px out of
# the wagon's sides and 2 px above its body and below its wheels.
PLATE_MARK_W, PLATE_MARK_H, PLATE_IN_MARK = 27, 58, (1, 26)
WAGON_MARK_W, WAGON_MARK_H, WAGON_IN_MARK = 92, 38, (6, -19)
# Six and seven wagons have shorter wagons and smaller plates, so that
# seven plates stand on the station's rail (146 px) 21 px apart; their
# marks keep the same margins around what they mark.
SHORT_PLATE_W, SHORT_PLATE_H = 19, 25
SHORT_PLATE_MARK_W, SHORT_PLATE_MARK_H, SHORT_PLATE_IN_MARK = 21, 47, (1, 20)
SHORT_WAGON_MARK_W = sp.SHORT_WAGON_W + 12
LONGEST_TRAIN = 7

# The menu's board of records, drawn at (846, 172): right of the buttons,
# below the sun and above the station's plates. The game writes each value
# in DejaVu Sans Bold at 22 px, right-aligned on RECORDS_VALUE_RIGHT, the
# text's top at the row's top, in the labels' colour (sp.RECORD_INK). The
# slots are wide enough for the longest time, "60.0 s", with room to spare.
RECORDS_W, RECORDS_H = 336, 236
RECORDS_ROW_TOPS = (64, 97, 130, 163, 196)
RECORDS_VALUE_RIGHT = RECORDS_W - 26
# The best time's slot is wider: the game writes the fewest extra moves
# beside the time, as "18.4 s · +2".
RECORDS_SLOT_X = (214, 214, 140, 214, 214)
RECORDS_VALUE_SIZE = 22


def records_board(v):
    sp.records_board(v, RECORDS_W, RECORDS_H, RECORDS_ROW_TOPS, RECORDS_SLOT_X,
                     RECORDS_VALUE_RIGHT, RECORDS_VALUE_SIZE)


def verdict_layout(text, x):
    """Width, icon centre and the left end of the text box of a verdict
    banner drawn at x. A game may end with the crane at either station at
    any height, over the banner, and the wagon on its hook covers more
    columns than the cables, the hook block and its lamp; wagons stacked
    on the siding stand in the same columns as one hanging there. So the
    icon goes between the columns such a wagon takes at the siding and at
    the track, and the text right of those at the track."""
    siding, track = [(s + sp.WAGON_HANG_X - x, s + sp.WAGON_HANG_X + WAGON_W - x)
                     for s in CRANE_STATION_XS]
    icon_x = (max(VERDICT_RIM, siding[1]) + track[0]) / 2
    text_w = Canvas(1, 1).view().text_width(text, sp.VERDICT_TEXT)
    w = track[1] + VERDICT_PAD + text_w + VERDICT_PAD + VERDICT_RIM
    return int(math.ceil(w)), icon_x, track[1]


# -- backgrounds -----------------------------------------------------------

def play_background():
    c = Canvas(W, H, ss=2)
    v = c.view()
    sc.sky(v, W, 480, 480)
    sc.sun(v, 1085, 150, 34)
    for x, y, s in ((95, 265, 0.8), (700, 190, 1.0), (960, 290, 0.7), (380, 120, 0.75),
                    (1110, 380, 0.6)):
        sc.cloud(v, x, y, s)
    sc.hills(v, W, 430, 40, "#b4dba0", seed=3)
    for x in (40, 130, 690, 760, 1010, 1150):
        sc.pine(v, x, 452 + (x % 7), 0.8, "#6fae62")
    sc.hills(v, W, 470, 22, "#9ad182", seed=8)
    sc.ground(v, W, 480, H)
    for x in (1000, 1040, 1180):
        sc.tree(v, x, 520, 1.1)
    sc.bush(v, 1120, 522, 1.2)
    sc.bush(v, 720, 540, 0.9)
    # the overhead crane's bridge over siding and track station
    sc.gantry(v, 168, 656, 0, 34, 446, 566)
    # the sign to the outgoing train
    sc.signpost(v, 735, 512, "TO TRAIN \u2192", 13, "#2f5f9e")
    # main line, with the crane's loading place marked
    sc.track(v, 0, W)
    sc.hazard_strip(v, 503, 583, 584, 6)
    clock_board(v)
    return c.final().convert("RGB")


def clock_board(v):
    """The clock's board, on the play screen and on the paused card at the
    same place: the game writes the seconds centred on x 100, top at y 100."""
    v.shadow(lambda s, col: s.rrect(44, 80, 156, 164, 14, col), blur=3, offset=(0, 3),
             colour=(0, 0, 0, 70))
    v.rrect(44, 80, 156, 164, 14, WHITE, "#3a4a5e", 3)
    v.rrect(52, 104, 148, 156, 8, "#fff0ef")
    v.text(100, 93, "SECONDS LEFT", 9.5, "#3a4a5e")


def paused_picture():
    """Shown in place of the whole play screen while a game is paused: the
    scenery without the yard (nothing of the puzzle), the clock's board
    and a card saying how to go on."""
    c = Canvas(W, H, ss=2)
    v = c.view()
    sc.sky(v, W, 480, 480)
    sc.sun(v, 1085, 150, 34)
    for x, y, s in ((230, 250, 0.75), (1010, 300, 0.8), (380, 60, 0.6), (960, 80, 0.55),
                    (110, 420, 0.6)):
        sc.cloud(v, x, y, s)
    sc.hills(v, W, 430, 40, "#b4dba0", seed=3)
    for x in (40, 130, 1010, 1150):
        sc.pine(v, x, 452 + (x % 7), 0.8, "#6fae62")
    sc.hills(v, W, 470, 22, "#9ad182", seed=8)
    sc.ground(v, W, 480, H)
    for x in (70, 1040, 1180):
        sc.tree(v, x, 520, 1.1)
    sc.bush(v, 1120, 522, 1.2)
    sc.bush(v, 150, 530, 0.9)
    sc.track(v, 0, W)
    clock_board(v)
    # the card
    x0, y0, x1, y1 = 330, 112, 870, 500
    v.shadow(lambda s, col: s.rrect(x0, y0, x1, y1, 30, col), blur=6, offset=(0, 5),
             colour=(20, 50, 90, 90))
    v.rrect(x0, y0, x1, y1, 30, "#fffdf6", "#d9cfb8", 2)
    sp.pause_sign(v, 600, 182, 42)
    v.text(600, 282 + 5, "Paused", 84, shade(BUTTON, -0.5), stroke=7,
           stroke_fill=shade(BUTTON, -0.5))
    v.text(600, 282, "Paused", 84, BUTTON, stroke=7, stroke_fill=WHITE)
    v.rect(380, 340, 820, 342, "#e5dcc6")
    # the keys right-aligned on one column, what they do left-aligned beside it
    keys = ((["P", "Pause", "Space"], "or a click\nanywhere: play on"),
            (["Esc"], "back to the menu"))
    caps_right, y = 610, 358
    for caps, text in keys:
        widths = [46 if len(cap) == 1 else 84 for cap in caps]
        x = caps_right - sum(widths) - 8 * (len(caps) - 1)
        for cap, cw in zip(caps, widths):
            sp.key_cap(v, x, y, cw, label=cap, size=22 if len(cap) == 1 else 18, h=46)
            x += cw + 8
        v.text(caps_right + 12, y + 23, text, 22, sp.INK, anchor="lm", spacing=0.2,
               align="left")
        y += 64
    return c.final().convert("RGB")


def menu_background():
    c = Canvas(W, H, ss=2)
    v = c.view()
    sc.sky(v, W, 470, 470)
    sc.sun(v, 1040, 110, 40)
    for x, y, s in ((180, 90, 1.0), (520, 40, 0.7), (860, 240, 0.8), (90, 330, 0.7),
                    (1120, 330, 0.6)):
        sc.cloud(v, x, y, s)
    sc.hills(v, W, 420, 45, "#b4dba0", seed=5)
    for x in (60, 300, 880, 1150):
        sc.pine(v, x, 440, 0.9, "#6fae62")
    sc.hills(v, W, 465, 25, "#9ad182", seed=11)
    sc.ground(v, W, 470, H)
    for x in (350, 860):
        sc.tree(v, x, 530, 1.2)
    # The menu's order as it is being formed: two wagons at the engine, the
    # crane lifting the third off the siding, the rest stacked below it.
    yard = orders.shunting(orders.leaving("menu"))[2]
    assert not yard.incoming and yard.siding[-1] == yard.wanted and len(yard.siding) == 3
    # left: a gantry crane lifting a wagon off a stacked siding
    g = v.sub(20, 150, 1.25)
    sc.gantry(g, 20, 250, 60, 26, 336, 336, leg_w=16)
    hang_y = 150
    sp.crane(g.sub(85, hang_y - 525), "#ff3b30", cable_top=90 - (hang_y - 525))
    sp.wagon(g.sub(89, hang_y), yard.wanted)
    g.rrect(84, 320, 174, 336, 2, "#9d9486", "#6d655a", 1)
    for i, n in enumerate(yard.siding[:-1]):
        sp.wagon(g.sub(89, 320 - 30 * i - 53), n)
    # right: the station with its plates and a signal
    st = v.sub(915, 446, 1.1)
    sc.station_house(st)
    orders.draw_plates(st, 26, -21, "menu")
    sp.lamp_post(v.sub(1150, 526, 1.1), 40, "#2fd158")
    # the train along the bottom, the first wagon delivered at the engine
    sc.track(v, 0, W, rail_top=575, seed=4)
    k = 1.3
    for i, n in enumerate(yard.delivered):
        sp.wagon(v.sub(704 - 104 * i, 575 - 53 * k, k), n, lug=False)
    sp.loco(v.sub(808, 575 - 39 * k, k))
    # title
    title = "Movra"
    size = 124
    total = v.text_width(title, size) + 8 * (len(title) - 1)
    x = 600 - total / 2
    for i, ch in enumerate(title):
        cw = v.text_width(ch, size)
        col = WAGON_COLOURS[i + 1]
        v.text(x + cw / 2, 138 + 7, ch, size, shade(col, -0.55), stroke=9,
               stroke_fill=shade(col, -0.55))
        v.text(x + cw / 2, 138, ch, size, col, stroke=9, stroke_fill=WHITE)
        x += cw + 8
    v.rrect(415, 206, 785, 242, 18, (255, 255, 255, 215))
    v.text(600, 224, "a little shunting puzzle", 23, "#2f5f9e")
    return c.final().convert("RGB")


GROUND_BAND = 530


def band_background(v):
    """Sky over a grass band from y 530: the how-to-play strip and the
    'get ready' screen share it, so the page markers sit on grass."""
    sc.sky(v, W, GROUND_BAND, GROUND_BAND)
    v.rect(0, GROUND_BAND, W, H, sp.GRASS_DARK)
    v.rect(0, GROUND_BAND, W, GROUND_BAND + 4, sp.GRASS)


def ready_background():
    c = Canvas(W, H, ss=2)
    v = c.view()
    band_background(v)
    for x, y, s in ((170, 110, 0.9), (1010, 160, 0.8), (620, 470, 0.6)):
        sc.cloud(v, x, y, s)
    v.text(600, 212, "Get ready!", 96, shade(BUTTON, -0.5), stroke=8,
           stroke_fill=shade(BUTTON, -0.5))
    v.text(600, 205, "Get ready!", 96, BUTTON, stroke=8, stroke_fill=WHITE)
    v.rrect(270, 280, 930, 322, 21, (255, 255, 255, 220))
    v.text(600, 301, "Watch the number plates: the right one leaves first", 21, "#2f5f9e")
    sc.track(v, 0, W, rail_top=440, seed=9)
    for i, n in enumerate((1, 2, 3, 4, 5)):
        sp.wagon(v.sub(250 + 84 * i, 440 - 53), n, lug=False)
    sp.loco(v.sub(680, 440 - 39))
    return c.final().convert("RGB")


# -- writing everything ------------------------------------------------------

def write_all(data):
    st = os.path.join(data, "images", "statics")
    mv = os.path.join(data, "images", "movables")
    sy = os.path.join(data, "images", "system")
    out = {}

    def put(folder, name, im, quantize=False):
        # Full-colour PNGs stay small here (flat shapes and smooth
        # gradients), so only the busiest pictures are worth a palette.
        path = os.path.join(folder, name)
        save_png(im, path, quantize=quantize)
        out[name] = path

    # backgrounds
    put(st, "aaBackgroundMenu.png", menu_background())
    put(st, "aaBackgroundO.png", play_background())
    put(st, "aaBackgroundF.png", ready_background())
    put(st, "paused.png", paused_picture())

    # buttons and their highlighted twins
    for key, (label, w, h, gw, gh, size, colour) in BUTTONS.items():
        put(st, key + "F.png", sprite(w, h, lambda v: sp.button(v, w, h, label, size, colour)))
        put(st, key + "N.png", sprite(w + gw, h + gh, lambda v: sp.button(
            v, w + gw, h + gh, label, size * 1.06, shade(colour, 0.18), hot=True)))
    put(st, "soundN.png", sprite(40, 40, lambda v: sp.sound_icon(v, True)))
    put(st, "soundF.png", sprite(40, 40, lambda v: sp.sound_icon(v, False)))
    put(st, "close.png", sprite(40, 40, sp.back_icon))
    put(st, "left.png", sprite(46, 46, lambda v: sp.arrow_button(v, False)))
    put(st, "right.png", sprite(46, 46, lambda v: sp.arrow_button(v, True)))
    # the keyboard's choice among the buttons that have no highlighted twin
    lit = 40 + sp.LIT_GROW
    put(st, "soundOnLit.png", sprite(lit, lit, lambda v: sp.sound_icon(v, True, hot=True)))
    put(st, "soundOffLit.png", sprite(lit, lit, lambda v: sp.sound_icon(v, False, hot=True)))
    put(st, "closeLit.png", sprite(lit, lit, lambda v: sp.back_icon(v, hot=True)))
    lit = 46 + sp.LIT_GROW
    put(st, "leftLit.png", sprite(lit, lit, lambda v: sp.arrow_button(v, False, hot=True)))
    put(st, "rightLit.png", sprite(lit, lit, lambda v: sp.arrow_button(v, True, hot=True)))
    put(mv, "sliderNodeF.png", sprite(20, 26, lambda v: sp.marker(v, False)))
    put(mv, "sliderNodeN.png", sprite(20, 26, lambda v: sp.marker(v, True)))
    import howto
    gaps = len(howto.PAGES) - 1
    put(st, "sliderSeparator.png", sprite(MARKER_SPACING * (gaps - 1) + 39, 4,
                                          lambda v: separator(v, gaps)))
    put(st, "howPlayBig.png", sprite(426, 84, lambda v: sp.title_ribbon(v, 426, 84,
                                                                        "How to play")))
    for name, (text, good, x) in VERDICTS.items():
        w, icon_x, text_left = verdict_layout(text, x)
        put(st, name, sprite(w, VERDICT_H, lambda v: sp.verdict(
            v, w, VERDICT_H, text, good, icon_x, text_left)))
    put(st, "newBest.png", sprite(NEW_BEST_W, NEW_BEST_H, lambda v: sp.new_best_badge(
        v, NEW_BEST_W, NEW_BEST_H)))
    put(st, "recordsBoard.png", sprite(RECORDS_W, RECORDS_H, records_board))
    put(st, "markPlate.png", sprite(PLATE_MARK_W, PLATE_MARK_H, lambda v: sp.plate_mark(
        v, PLATE_MARK_W, PLATE_MARK_H, *PLATE_IN_MARK)))
    put(mv, "markWagon.png", sprite(WAGON_MARK_W, WAGON_MARK_H, lambda v: sp.wagon_mark(
        v, WAGON_MARK_W, WAGON_MARK_H, *WAGON_IN_MARK)))
    put(st, "markPlateSmall.png", sprite(SHORT_PLATE_MARK_W, SHORT_PLATE_MARK_H, lambda v: sp.plate_mark(
        v, SHORT_PLATE_MARK_W, SHORT_PLATE_MARK_H, *SHORT_PLATE_IN_MARK, SHORT_PLATE_W, SHORT_PLATE_H)))
    put(mv, "markWagonSmall.png", sprite(SHORT_WAGON_MARK_W, WAGON_MARK_H, lambda v: sp.wagon_mark(
        v, SHORT_WAGON_MARK_W, WAGON_MARK_H, *WAGON_IN_MARK, sp.SHORT_WAGON_W)))

    # the yard
    for n in range(1, 6):
        put(st, "n%d.png" % n, sprite(25, 30, lambda v: sp.plate(v, n)))
        put(mv, "wagon%d.png" % (n - 1), sprite(WAGON_W, WAGON_H, lambda v: sp.wagon(v, n)))
    for n in range(1, LONGEST_TRAIN + 1):
        put(st, "nSmall%d.png" % n, sprite(SHORT_PLATE_W, SHORT_PLATE_H, lambda v: sp.plate(
            v, n, SHORT_PLATE_W, SHORT_PLATE_H)))
        put(mv, "wagonSmall%d.png" % (n - 1), sprite(sp.SHORT_WAGON_W, WAGON_H, lambda v: sp.wagon(
            v, n, w=sp.SHORT_WAGON_W)))
    put(st, "lightRed.png", sprite(20, 40, lambda v: sp.lamp_post(v, 40, LAMP_RED)))
    put(st, "lightGreen.png", sprite(20, 34, lambda v: sp.lamp_post(v, 34, LAMP_GREEN)))
    put(st, "station.png", sprite(190, 80, sc.station_house))
    put(st, "platform.png", sprite(320, 93, sc.platform_bank))
    put(mv, "wagon.png", sprite(90, 20, sp.siding_bed))
    put(mv, "loco.png", sprite(LOCO_W, LOCO_H, sp.loco))
    put(mv, "craneGreen.png", sprite(CRANE_W, CRANE_H, lambda v: sp.crane(v, LAMP_GREEN)))
    put(mv, "craneRed.png", sprite(CRANE_W, CRANE_H, lambda v: sp.crane(v, LAMP_RED)))

    # window icon and the long how-to-play strip
    put(sy, "icon.png", sprite(ICON_UNITS, ICON_UNITS, icon))
    put(mv, "howPlayFull.png", howto.strip())
    import about
    path = os.path.join(sy, "aboutInfo.jpg")
    save_jpg(about.about_picture(), path)
    out["aboutInfo.jpg"] = path
    orders.write_record()
    return out


MARKER_SPACING = 87


def separator(v, gaps):
    """Dots in the gaps between the page markers (the markers themselves
    stay clear: this picture is drawn over them)."""
    for g in range(gaps):
        x0 = MARKER_SPACING * g
        for i in range(6):
            v.circle(x0 + 3.5 + i * 6.4, 2, 1.6, (255, 255, 255, 230))


def icon(v):
    """The window icon, ICON_UNITS square; the desktop's icons (icons.py)
    paint it again at their own sizes."""
    v.rrect(1, 1, 63, 63, 14, sp.SKY_TOP)
    v.vgrad(1, 1, 63, 63, [(0, "#7fd0f7"), (1, "#3f9fe0")], 14, "#2a6fb0", 1.5)
    v.rect(1, 52, 63, 55, sp.STEEL)
    k = 0.7
    sp.crane(v.sub(4 - 4 * k, 20 - 525 * k, k), LAMP_RED)
    sp.wagon(v.sub(4, 20, k), 1)
