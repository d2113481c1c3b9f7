"""Movra's sprites: wagons, crane, locomotive, lamps, buttons, icons.

Every sprite is a function that paints into a View in sprite units, so
the same wagon or crane can be placed in the game pictures, the
how-to-play pages and the menu at any size.
"""

import math

from common import font, rgb, shade

# -- palette -------------------------------------------------------------
INK = "#26313f"          # outlines and dark text
STEEL = "#59606b"
STEEL_DARK = "#353a42"
STEEL_LIGHT = "#a9b0ba"
WHITE = "#ffffff"
CREAM = "#fff8e7"
CRANE_YELLOW = "#f5b41c"
CRANE_DARK = "#8a5d06"
SKY_TOP = "#62bff0"
SKY_LOW = "#d6f0ff"
GRASS = "#86c96a"
GRASS_DARK = "#5fa84f"
TIE = "#8b5e3c"
GRAVEL = "#b9a88e"
BUTTON = "#ff8a3d"       # friendly orange buttons
BUTTON_HI = "#ffb13b"
BUTTON_DARK = "#c4551b"
BLUE_UI = "#3a8de0"
LOCO_BODY = "#2c4a7c"
LOCO_RED = "#d8413c"
GOLD = "#f2c94c"
GREEN_OK = "#35b46a"
RED_BAD = "#e0474c"

WAGON_COLOURS = {
    1: "#e8484d",   # red
    2: "#f58a27",   # orange
    3: "#f2c21b",   # yellow
    4: "#36b26a",   # green
    5: "#8a5ad6",   # purple
    6: "#2f9fd8",   # sky blue
    7: "#d6479a",   # pink
}

# The wagon picture: 80 x 53, body in the bottom 30 rows (23..52).
WAGON_W, WAGON_H, WAGON_BODY_TOP = 80, 53, 23
# The six- and seven-wagon trains' shorter wagon: the same rows, 60 wide,
# its lug in its middle column like the long one's.
SHORT_WAGON_W = 60
# The crane picture: the wagon it carries hangs 525 rows below its top
# and 4 columns right of its left edge; the hook reaches down to the
# lug on the wagon's roof (wagon row 23 = crane row 548).
CRANE_W, CRANE_H = WAGON_W + 8, 556
WAGON_HANG_X, WAGON_HANG_Y = 4, 525
CRANE_HOOK_X = WAGON_HANG_X + WAGON_W / 2          # 44
LOCO_W, LOCO_H = 110, 39


def digit_colour(n):
    """Digits on yellow read better in dark ink."""
    return INK if n == 3 else WHITE


# -- wagon ---------------------------------------------------------------

def wheel(v, cx, cy, r, rim="#2b2f36", hub=STEEL_LIGHT):
    v.circle(cx, cy, r, rim)
    v.circle(cx, cy, r * 0.62, "#4a505a")
    v.circle(cx, cy, r * 0.28, hub)


def wagon(v, n, lug=True, w=WAGON_W):
    """A numbered box wagon, w x 53 units (only rows 23..52 are body). The
    long wagon is 80 wide on two bogies; the short one of the longer trains
    (SHORT_WAGON_W) has the same rows, a narrower badge and two axles."""
    c = WAGON_COLOURS[n]
    dark, light = shade(c, -0.38), shade(c, 0.3)
    mid = w / 2
    long_wagon = w == WAGON_W
    # buffers
    for x0, x1 in ((0, 4), (w - 4, w)):
        v.rect(x0 + (1 if x0 == 0 else 0), 39.5, x1 - (1 if x0 else 0), 44, STEEL)
    v.rect(0, 38.5, 1.6, 45, STEEL_DARK)
    v.rect(w - 1.6, 38.5, w, 45, STEEL_DARK)
    # underframe
    v.rect(5, 43.5, w - 5, 48.5, "#3b4048")
    # body
    v.rrect(3, 23.5, w - 3, 45.5, 3, c, dark, 1.3)
    v.rrect(4.2, 24.6, w - 4.2, 27.6, 1.5, light)
    ribs = (12.5, 21, w - 21, w - 12.5) if long_wagon else (11, w - 11)
    for x in ribs:
        v.rect(x - 0.5, 29, x + 0.5, 43.5, shade(c, -0.18))
    # number badge
    half = 12.5 if long_wagon else 10
    v.rrect(mid - half, 27.4, mid + half, 45.2, 5 if long_wagon else 4, WHITE, dark, 1.1)
    v.text(mid, 36.7, str(n), 17.5 if long_wagon else 16.5, dark if n != 3 else INK)
    # wheels
    wheels = (14.5, 25, w - 25, w - 14.5) if long_wagon else (12.5, w - 12.5)
    for x in wheels:
        wheel(v, x, 48.3, 4.7)
    if lug:
        # lifting lug on the roof: the crane's hook takes the wagon here.
        # It stays inside the body rows, so a wagon stacked on top hides
        # nothing of it and it shows nothing through the wagon above.
        v.rect(mid - 4.2, 25.2, mid + 4.2, 26.6, STEEL_DARK)
        v.arc(mid, 26.6, 3.0, 180, 360, STEEL_DARK, 1.6)


def wagon_body_only(v, n):
    wagon(v, n, lug=False)


# -- crane ---------------------------------------------------------------

def crane(v, lamp_colour, cable_top=0):
    """The hoist: two cables from the top down to a hook block with a
    signal lamp; the hook at the bottom catches the lug on a wagon's roof.
    Drawn in the 88 x 540 picture's units; illustrations may start the
    cable lower (cable_top) to hang it from a shorter bridge."""
    cx = CRANE_HOOK_X
    top = cable_top
    # cables
    for x in (cx - 3.2, cx + 3.2):
        v.line([(x, top), (x, 509)], STEEL_DARK, 1.7, round_caps=False)
    # sheave (pulley) on the block
    v.circle(cx, 507, 8.5, STEEL_LIGHT, STEEL_DARK, 1.6)
    v.circle(cx, 507, 2.4, STEEL_DARK)
    # hook block
    v.rrect(cx - 16, 510, cx + 16, 536, 5, CRANE_YELLOW, CRANE_DARK, 1.4)
    for i in range(4):
        x = cx - 14 + i * 8
        v.poly([(x, 532.5), (x + 4, 532.5), (x + 1.5, 535), (x - 2.5, 535)], INK)
    v.rect(cx - 14.5, 531.5, cx + 14.5, 532.3, CRANE_DARK)
    # lamp
    v.glow(cx, 521.5, 7.5, rgb(lamp_colour, 150), blur=3.2)
    v.circle(cx, 521.5, 5.4, lamp_colour, shade(lamp_colour, -0.5), 1)
    v.circle(cx - 1.7, 519.8, 1.6, (255, 255, 255, 220))
    # hook: shank and curve; the curve's bottom passes through the lug
    # of a carried wagon (whose roof is drawn over it)
    v.rect(cx + 2.6, 535.5, cx + 5.8, 547.5, STEEL_DARK)
    v.arc(cx, 547.5, 4.2, -5, 205, STEEL_DARK, 3.0)
    v.circle(cx - 3.9, 546.0, 1.5, STEEL_DARK)


# -- locomotive ----------------------------------------------------------

def loco(v):
    """A small tank engine facing left, 110 x 39 units."""
    # frame and buffer beam
    v.rect(6, 26, 108, 31, LOCO_RED)
    v.rect(0.5, 25, 2.5, 32, STEEL_DARK)
    v.rect(2, 26.5, 7, 30.5, STEEL)
    v.rect(4, 30, 9, 33, STEEL_DARK)       # coupling hook
    # boiler
    v.rrect(11, 10, 76, 26.5, 5, LOCO_BODY, shade(LOCO_BODY, -0.45), 1.2)
    v.rrect(9, 9, 19, 27, 3, shade(LOCO_BODY, -0.3))     # smokebox
    v.circle(12.8, 17, 2.4, GOLD)                        # lamp
    for x in (33, 53):
        v.rect(x, 10.5, x + 2, 26, GOLD)
    # chimney and dome
    v.rect(14, 1.5, 21, 10, "#22272e")
    v.rrect(12, 0, 23, 3.2, 1.2, "#22272e")
    v.ellipse(44, 10.5, 6, 4.5, GOLD, shade(GOLD, -0.45), 1)
    # cab
    v.rect(72, 3, 108, 27, LOCO_BODY, shade(LOCO_BODY, -0.45), 1.2)
    v.rrect(69, 0, 110, 4, 1.5, LOCO_RED, shade(LOCO_RED, -0.4), 1)
    v.rrect(78, 7, 101, 16, 2, "#bfe6ff", shade(LOCO_BODY, -0.5), 1.2)
    v.rect(89, 7.5, 90.2, 15.5, shade(LOCO_BODY, -0.5))
    # wheels and rod
    for x in (30, 47, 64):
        v.circle(x, 32.3, 6.6, LOCO_RED, "#2b2f36", 1.6)
        v.circle(x, 32.3, 1.8, "#2b2f36")
    v.circle(16, 34.6, 4.3, LOCO_RED, "#2b2f36", 1.4)
    v.circle(94, 34.6, 4.3, LOCO_RED, "#2b2f36", 1.4)
    v.line([(30, 35), (64, 35)], STEEL_LIGHT, 1.8)


# -- signal lamps ----------------------------------------------------------

def lamp_post(v, h, colour, lit=True):
    """A dwarf signal: head with one lamp on a post, 20 wide, h high."""
    v.rect(8.6, 14, 11.4, h - 2, STEEL_DARK)
    v.rrect(4, h - 3, 16, h, 1, STEEL_DARK)
    v.rrect(2, 0.5, 18, 18.5, 5, "#2b2f36")
    if lit:
        v.glow(10, 9.5, 7, rgb(colour, 170), blur=2.5)
    v.circle(10, 9.5, 5.2, colour, shade(colour, -0.5), 1)
    v.circle(8.4, 8, 1.5, (255, 255, 255, 210))


# -- siding bed ------------------------------------------------------------

def rails(v, x0, x1, y, tie_gap=10):
    """A short track seen from the side: rail on sleepers, top at y."""
    x = x0 + 2
    while x < x1 - 4:
        v.rect(x, y + 3, x + 6, y + 7, TIE)
        x += tie_gap
    v.rect(x0, y, x1, y + 3.4, STEEL_LIGHT)
    v.rect(x0, y + 2.2, x1, y + 3.6, STEEL)


def siding_bed(v):
    """The siding's bed under the stacked wagons: rails on a stone
    sill, 90 x 20."""
    v.rrect(0, 7, 90, 20, 2, "#9d9486", "#6d655a", 1.2)
    for x in (10, 30, 50, 70):
        v.rect(x, 8.5, x + 0.9, 19, "#847b6e")
    v.rect(0, 4, 90, 8, GRAVEL)
    rails(v, 0, 90, 0, tie_gap=11)


# -- buttons ---------------------------------------------------------------

def button(v, w, h, label, size, base=BUTTON, hot=False, r=None):
    """A rounded, friendly button filling (0,0)-(w,h)."""
    r = h * 0.42 if r is None else r
    pad = 2.5
    top = shade(base, 0.28 if not hot else 0.42)
    bot = shade(base, -0.08 if not hot else 0.05)
    edge = shade(base, -0.42)
    v.shadow(lambda s, col: s.rrect(pad, pad, w - pad, h - pad, r, col),
             blur=2.2, offset=(0, 2.2), colour=(40, 30, 20, 110))
    if hot:
        v.rrect(0.5, 0.5, w - 0.5, h - 0.5, r + 2, (255, 255, 255, 255))
    v.vgrad(pad, pad, w - pad, h - pad, [(0, top), (0.55, base), (1, bot)], r,
            edge, 1.6)
    # a soft light edge along the top
    v.arc(pad + r, pad + r, r - 2.2, 180, 270, (255, 255, 255, 120), 1.6)
    v.arc(w - pad - r, pad + r, r - 2.2, 270, 360, (255, 255, 255, 120), 1.6)
    v.rect(pad + r, pad + 2.2 - 0.8, w - pad - r, pad + 2.2 + 0.8, (255, 255, 255, 120))
    cy = h / 2 + 0.5
    v.text(w / 2, cy + 1.6, label, size, shade(base, -0.5, 200))
    v.text(w / 2, cy, label, size, WHITE)


# A lit icon (the keyboard's choice) is this much wider and higher than
# the icon at rest, and its sign this much bigger: like a big button's
# highlighted twin, grown on every side, lighter and rimmed in white.
LIT_GROW = 12
LIT_SIGN = 1.12
LIT_LIGHTEN = 0.18


def round_icon(v, d, base=BLUE_UI, hot=False):
    """A round icon button of diameter d; hot is its lit look."""
    pad = 2.5 if hot else 1.5
    v.shadow(lambda s, col: s.circle(d / 2, d / 2, d / 2 - pad, col),
             blur=1.5, offset=(0, 1.5), colour=(20, 30, 50, 110))
    if hot:
        v.circle(d / 2, d / 2, d / 2 - 0.5, WHITE)
        stops = [(0, shade(base, 0.42)), (1, shade(base, 0.05))]
    else:
        stops = [(0, shade(base, 0.3)), (1, shade(base, -0.1))]
    v.vgrad(pad, pad, d - pad, d - pad, stops, d / 2, shade(base, -0.45), 1.3)


def icon_face(v, d, base, hot):
    """The round face of an icon of diameter d at rest (grown by LIT_GROW
    when hot); returns the view to paint its sign in, in the units of the
    icon at rest."""
    if not hot:
        round_icon(v, d, base)
        return v
    lit = d + LIT_GROW
    round_icon(v, lit, shade(base, LIT_LIGHTEN), hot=True)
    o = (lit - d * LIT_SIGN) / 2
    return v.sub(o, o, LIT_SIGN)


def speaker(v, cx, cy, s, colour=WHITE):
    v.rrect(cx - 8 * s, cy - 4 * s, cx - 3 * s, cy + 4 * s, 1 * s, colour)
    v.poly([(cx - 4 * s, cy - 4 * s), (cx + 2 * s, cy - 9 * s),
            (cx + 2 * s, cy + 9 * s), (cx - 4 * s, cy + 4 * s)], colour)


def sound_icon(v, on, hot=False):
    v = icon_face(v, 40, BLUE_UI if on else "#8a94a3", hot)
    speaker(v, 17, 20, 1.0)
    if on:
        v.arc(19.5, 20, 6, -50, 50, WHITE, 2.2)
        v.arc(19.5, 20, 11, -50, 50, WHITE, 2.2)
    else:
        v.line([(23.5, 15), (32.5, 25)], WHITE, 2.6)
        v.line([(32.5, 15), (23.5, 25)], WHITE, 2.6)


def back_icon(v, hot=False):
    v = icon_face(v, 40, BUTTON, hot)
    v.line([(28, 20), (14, 20)], WHITE, 3.6)
    v.line([(20.5, 13), (13.2, 20), (20.5, 27)], WHITE, 3.6)


def arrow_button(v, right, hot=False):
    v = icon_face(v, 46, BUTTON, hot)
    if right:
        v.line([(19, 12.5), (29.5, 23), (19, 33.5)], WHITE, 4.5)
    else:
        v.line([(27, 12.5), (16.5, 23), (27, 33.5)], WHITE, 4.5)


def marker(v, active):
    """Page marker dot, 20 x 26 with the dot centred at (10, 13)."""
    if active:
        v.circle(10, 13, 9.3, BUTTON, BUTTON_DARK, 1.6)
        v.circle(10, 13, 3.6, WHITE)
    else:
        v.circle(10, 13, 7.2, (255, 255, 255, 235), "#7f8a99", 1.6)


def plate(v, n, w=25, h=30):
    """A number plate, 25 x 30 (or smaller, for the longer trains), in the
    wagon's colour."""
    c = WAGON_COLOURS[n]
    v.rrect(0.5, 0.5, w - 0.5, h - 0.5, 4 if w == 25 else 3.5, WHITE, INK, 1.2)
    v.rrect(2.6, 2.6, w - 2.6, h - 2.6, 3 if w == 25 else 2.5, c)
    v.text(w / 2, h / 2 + 0.5, str(n), 20 if w == 25 else 16.5, digit_colour(n),
           stroke=0.9 if n != 3 else 0, stroke_fill=shade(c, -0.45))


# -- banners -------------------------------------------------------------

def check_mark(v, cx, cy, s, colour=WHITE, width=None):
    v.line([(cx - 10 * s, cy), (cx - 3 * s, cy + 7 * s), (cx + 11 * s, cy - 8 * s)],
           colour, width or 4.5 * s)


def cross_mark(v, cx, cy, s, colour=WHITE, width=None):
    v.line([(cx - 8 * s, cy - 8 * s), (cx + 8 * s, cy + 8 * s)], colour, width or 4.5 * s)
    v.line([(cx + 8 * s, cy - 8 * s), (cx - 8 * s, cy + 8 * s)], colour, width or 4.5 * s)


VERDICT_TEXT = 56


def verdict(v, w, h, text, good, icon_x=68, text_left=128):
    """The banner that says how a game ended: the tick or the cross on a
    white disc centred on icon_x, the text centred between text_left and
    the right edge. The defaults pack both to the left, for a banner that
    no crane hangs over, as on the how-to-play page."""
    base = GREEN_OK if good else RED_BAD
    v.shadow(lambda s, col: s.rrect(6, 6, w - 6, h - 6, 26, col), blur=4,
             offset=(0, 4), colour=(0, 0, 0, 120))
    v.rrect(3, 3, w - 3, h - 3, 28, WHITE)
    v.vgrad(10, 10, w - 10, h - 10, [(0, shade(base, 0.25)), (1, shade(base, -0.12))],
            22, shade(base, -0.4), 2)
    v.circle(icon_x, h / 2, 40, WHITE)
    if good:
        check_mark(v, icon_x, h / 2 + 2, 1.9, base, 9)
    else:
        cross_mark(v, icon_x, h / 2, 1.8, base, 9)
    tx = text_left + (w - 10 - text_left) / 2
    v.text(tx, h / 2 + 3.5, text, VERDICT_TEXT, shade(base, -0.5, 160))
    v.text(tx, h / 2, text, VERDICT_TEXT, WHITE)


def title_ribbon(v, w, h, text):
    """The 'How to play' heading: a ribbon banner."""
    v.shadow(lambda s, col: s.rrect(20, 4, w - 20, h - 6, 18, col), blur=3,
             offset=(0, 3), colour=(0, 0, 0, 90))
    for side in (0, 1):
        x0 = 0 if side == 0 else w
        sgn = 1 if side == 0 else -1
        v.poly([(x0, 18), (x0 + sgn * 42, 18), (x0 + sgn * 42, h - 8),
                (x0, h - 8), (x0 + sgn * 14, (18 + h - 8) / 2)], BUTTON_DARK)
    v.vgrad(22, 4, w - 22, h - 14, [(0, shade(BUTTON, 0.3)), (1, BUTTON)], 16,
            BUTTON_DARK, 1.6)
    v.text(w / 2, (h - 10) / 2 + 6, text, 40, shade(BUTTON, -0.5, 170))
    v.text(w / 2, (h - 10) / 2 + 4, text, 40, WHITE)


def key_cap(v, x, y, w, label=None, arrow=None, size=26, h=None):
    """A keyboard key at (x, y), w wide; label text or an arrow direction."""
    h = h or w
    v.rrect(x, y + 3, x + w, y + h + 3, 9, "#9aa4b2")
    v.rrect(x, y, x + w, y + h, 9, "#f4f6fa", "#7b8696", 1.5)
    v.rrect(x + 5, y + 4, x + w - 5, y + h - 7, 6, WHITE)
    cx, cy = x + w / 2, y + h / 2 - 1
    if label:
        v.text(cx, cy, label, size, INK)
    if arrow:
        a = {"up": -90, "down": 90, "left": 180, "right": 0}[arrow]
        s = w * 0.22
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))

        def p(u, t):
            return (cx + u * ca - t * sa, cy + u * sa + t * ca)
        v.poly([p(s, 0), p(-0.1 * s, -s * 0.9), p(-0.1 * s, -s * 0.35),
                p(-s, -s * 0.35), p(-s, s * 0.35), p(-0.1 * s, s * 0.35),
                p(-0.1 * s, s * 0.9)], INK)


def star(v, cx, cy, r, fill, outline=None, width=0, inner=0.45, points=5):
    """A star with its top point up; inner is the inner radius' share."""
    pts = []
    for i in range(points * 2):
        a = math.radians(-90 + i * 180 / points)
        k = r if i % 2 == 0 else r * inner
        pts.append((cx + k * math.cos(a), cy + k * math.sin(a)))
    v.poly(pts, fill, outline, width)


def pause_sign(v, cx, cy, r):
    """The pause sign: two white bars on an orange disc of radius r."""
    v.shadow(lambda s, col: s.circle(cx, cy, r, col), blur=2.5, offset=(0, 3),
             colour=(40, 30, 20, 110))
    v.vgrad(cx - r, cy - r, cx + r, cy + r, [(0, shade(BUTTON, 0.28)), (1, shade(BUTTON, -0.08))],
            r, BUTTON_DARK, 2)
    for dx in (-0.32, 0.14):
        v.rrect(cx + dx * r, cy - 0.4 * r, cx + (dx + 0.18) * r, cy + 0.4 * r, 0.05 * r, WHITE)


# -- records -----------------------------------------------------------------

RECORD_LABELS = ("Games played", "Games won", "Best time", "Current run", "Best run")
RECORD_INK = "#2f5f9e"


def records_board(v, w, h, row_tops, slot_x, value_right, value_size):
    """The menu's board of records: a heading band, then a row for each
    record, its label on the left and a white slot on the right where the
    game writes the value, right-aligned on value_right, the text's top
    at the row's top; slot_x is each row's slot's left edge. Labels stand
    on the values' baseline."""
    ascent = font(value_size).getmetrics()[0]
    v.shadow(lambda s, col: s.rrect(4, 5, w - 4, h - 2, 22, col), blur=4, offset=(0, 4),
             colour=(20, 50, 90, 90))
    v.rrect(2, 2, w - 2, h - 2, 22, "#fffdf6", "#d9cfb8", 2)
    v.vgrad(10, 10, w - 10, 52, [(0, shade(BUTTON, 0.3)), (1, BUTTON)], 15, BUTTON_DARK, 1.6)
    v.text(w / 2, 33, "Records", 28, shade(BUTTON, -0.5, 170))
    v.text(w / 2, 31, "Records", 28, WHITE)
    for sx in (w / 2 - 88, w / 2 + 88):
        star(v, sx, 31, 13, GOLD, shade(GOLD, -0.45), 1.4)
    for i, (label, top) in enumerate(zip(RECORD_LABELS, row_tops)):
        if i % 2 == 0:
            v.rrect(12, top - 3, w - 12, top + 28, 9, "#f5eedd")
        v.rrect(slot_x[i], top - 2, value_right + 10, top + 27, 8, WHITE, "#ddd2b9", 1.4)
        v.text(24, top + ascent, label, value_size - 2, RECORD_INK, anchor="ls")


def new_best_badge(v, w, h, label="New best time!", size=24):
    """'New best time!', or the label given: a gold rosette with a star on
    the left end of an orange ribbon, whose right end is cut in a
    swallowtail."""
    cy = h / 2
    r = h / 2 - 4
    cx = r + 4
    notch = 16

    def ribbon(view, inset, colour):
        t, b, x1 = cy - 22 + inset, cy + 22 - inset, w - 4 - inset
        view.poly([(30, t), (x1, t), (x1 - notch + inset * 0.7, cy), (x1, b), (30, b)], colour)

    v.shadow(lambda s, col: ribbon(s, 0, col), blur=3, offset=(0, 3), colour=(0, 0, 0, 100))
    ribbon(v, 0, WHITE)
    ribbon(v, 3, BUTTON_DARK)
    ribbon(v, 4.5, BUTTON)
    # a lighter upper half, cut along the swallowtail like the ribbon
    t, x1 = cy - 17.5, w - 8.5
    tip = x1 - notch + 4.5 * 0.7
    mid = cy - 5
    v.poly([(30, t), (x1, t), (x1 + (tip - x1) * (mid - t) / (cy - t), mid), (30, mid)],
           shade(BUTTON, 0.22))
    left, right = cx + r + 2, tip - 4
    tx = (left + right) / 2
    # a longer label comes smaller, rather than under the rosette
    while v.text_width(label, size) > right - left - 8:
        size -= 0.5
    v.text(tx, cy + 2, label, size, shade(BUTTON, -0.5, 170))
    v.text(tx, cy, label, size, WHITE)
    # the rosette
    v.shadow(lambda s, col: s.circle(cx, cy, r, col), blur=2.5, offset=(0, 2.5),
             colour=(0, 0, 0, 110))
    for i in range(16):
        a = math.radians(i * 360 / 16)
        v.circle(cx + (r - 5) * math.cos(a), cy + (r - 5) * math.sin(a), 5,
                 shade(GOLD, -0.1), shade(GOLD, -0.45), 1)
    v.circle(cx, cy, r - 5, GOLD, shade(GOLD, -0.45), 1.4)
    v.circle(cx, cy, r - 11, WHITE)
    star(v, cx, cy + 1, r - 15, GOLD, shade(GOLD, -0.45), 1.4)


# -- the marks of the wagons that cannot pass each other ---------------------

# Both marks say "one of the three" by shape as well as colour: a band of
# black and yellow hazard stripes, the track's own warning, around the
# plate or at the wagon's corners, and a warning sign with "!", so they
# read without colour and in grey.
MARK_INK = INK
MARK_YELLOW = "#ffd21f"
MARK_BAND = 4.6
MARK_STRIPE = 5.0


def hazard_stripes(v, x0, y0, x1, y1):
    """Diagonal black and yellow stripes over the box (x0, y0)-(x1, y1)."""
    v.rect(x0, y0, x1, y1, MARK_YELLOW)
    h = y1 - y0
    x = x0 - h
    while x < x1:
        half = MARK_STRIPE / 2
        v.poly([(x, y1), (x + half, y1), (x + half + h, y0), (x + h, y0)], MARK_INK)
        x += MARK_STRIPE


def hazard_band(v, box, band_shape):
    """Stripes over box, shown only inside band_shape(view, colour)."""
    v.masked(lambda s: hazard_stripes(s, *box), band_shape)


def warning_sign(v, cx, bottom, w):
    """A yellow warning triangle with "!", w wide, standing on y bottom."""
    h = w * 0.87
    pts = [(cx, bottom - h), (cx + w / 2, bottom), (cx - w / 2, bottom)]
    v.poly(pts, WHITE, WHITE, 3.2)
    v.poly(pts, MARK_YELLOW, MARK_INK, 1.6)
    bar_top, bar_bottom = bottom - h * 0.68, bottom - h * 0.36
    v.line([(cx, bar_top), (cx, bar_bottom)], MARK_INK, w * 0.13)
    v.circle(cx, bottom - h * 0.2, w * 0.075, MARK_INK)


def plate_mark(v, w, h, plate_x, plate_y, plate_w=25, plate_h=30):
    """The mark over a number plate (25 x 30) whose top-left corner lies
    at (plate_x, plate_y) in the mark: a hazard ring over the plate's white
    rim, leaving its number and colour clear, and the warning sign above.
    The ring is as wide as the plates stand apart (27), so the rings of
    neighbouring plates touch without covering each other."""
    x0, y0 = plate_x - 1, plate_y - 2
    x1, y1 = plate_x + plate_w + 1, plate_y + plate_h + 2

    def band(s, colour):
        s.rrect(x0, y0, x1, y1, 5.5, None, colour, MARK_BAND)

    hazard_band(v, (x0, y0, x1, y1), band)
    v.rrect(x0, y0, x1, y1, 5.5, None, MARK_INK, 1.2)
    inner = MARK_BAND - 0.6
    v.rrect(x0 + inner, y0 + inner, x1 - inner, y1 - inner, 2.5, None, MARK_INK, 1.0)
    warning_sign(v, w / 2, y0 + 0.5, w - 4)


def wagon_mark(v, w, h, wagon_x, wagon_y, wagon_w=WAGON_W):
    """The mark over a wagon (80 x 53, its body in rows 23..52) whose
    top-left corner lies at (wagon_x, wagon_y) in the mark: hazard brackets
    at the four corners of the body and wheels, and the warning sign on the
    body's left end, clear of its number. Nothing reaches more than 2 rows
    above the body, so a marked wagon in a stack hides nothing of the one
    standing on it."""
    x0, y0 = wagon_x - 3, wagon_y + WAGON_BODY_TOP - 2
    x1, y1 = wagon_x + wagon_w + 3, wagon_y + WAGON_H + 2
    arm_x, arm_y, t = (20 if wagon_w == WAGON_W else 15), 13, MARK_BAND

    def bracket(s, colour, cx, cy, dx, dy, e=0.0):
        s.poly([(cx + dx * e, cy + dy * e), (cx + dx * (arm_x - e), cy + dy * e),
                (cx + dx * (arm_x - e), cy + dy * (t - e)), (cx + dx * (t - e), cy + dy * (t - e)),
                (cx + dx * (t - e), cy + dy * (arm_y - e)), (cx + dx * e, cy + dy * (arm_y - e))],
               colour)

    corners = [(cx, cy, dx, dy) for cx, dx in ((x0, 1), (x1, -1)) for cy, dy in ((y0, 1), (y1, -1))]
    v.shadow(lambda s, col: [bracket(s, col, *c) for c in corners], blur=1.2, offset=(0, 1),
             colour=(0, 0, 0, 110))
    for c in corners:
        bracket(v, MARK_INK, *c)
        # the stripes inside the bracket's ink rim
        hazard_band(v, (x0, y0, x1, y1), lambda s, col, c=c: bracket(s, col, *c, e=1.0))
    if wagon_w == WAGON_W:
        warning_sign(v, wagon_x + 14, wagon_y + 44, 19)
    else:
        warning_sign(v, wagon_x + 10.5, wagon_y + 44, 15)
