"""The menu's Day button, which starts today's order of the level chosen,
and its highlighted twin; and the badges told beside a verdict that set a
record of moves: the fewest moves beyond the fewest yet, alone or with a
new best time.

The button stands at (686, 438), right of About, its twin at (680, 432).
Its label stands in its upper half; the game writes on its lower half,
centred on x 796 with the text's top at y 484, whether today's order is
played and the days in a row, in white at 22 px."""

import os

from common import shade, save_png
from pictures import sprite as picture, NEW_BEST_W, NEW_BEST_H
import sprites as sp

DAY_W, DAY_H, DAY_GROW = 220, 84, 12
LABEL, LABEL_SIZE = "Day's order", 26
# The label's centre above the button's middle, leaving the lower half
# to the game's line.
LABEL_RISE = 16

BADGES = {
    "newBestMoves.png": ("Fewest moves yet!", 24),
    "newBestBoth.png": ("Best time & moves!", 22),
}


def day_button(v, w, h, base, size, hot=False):
    sp.button(v, w, h, "", size, base, hot=hot, r=30)
    cy = h / 2 - LABEL_RISE
    v.text(w / 2, cy + 1.6, LABEL, size, shade(base, -0.5, 200))
    v.text(w / 2, cy, LABEL, size, sp.WHITE)


def write_all(data):
    statics = os.path.join(data, "images", "statics")
    os.makedirs(statics, exist_ok=True)
    big_w, big_h = DAY_W + DAY_GROW, DAY_H + DAY_GROW
    pictures = {
        "dayF.png": picture(DAY_W, DAY_H, lambda v: day_button(v, DAY_W, DAY_H, sp.BUTTON, LABEL_SIZE)),
        "dayN.png": picture(big_w, big_h, lambda v: day_button(
            v, big_w, big_h, shade(sp.BUTTON, 0.18), LABEL_SIZE * 1.06, hot=True)),
    }
    for name, (label, size) in BADGES.items():
        pictures[name] = picture(NEW_BEST_W, NEW_BEST_H, lambda v, label=label, size=size: sp.new_best_badge(
            v, NEW_BEST_W, NEW_BEST_H, label, size))
    out = {}
    for name, im in pictures.items():
        path = os.path.join(statics, name)
        save_png(im, path)
        out[name] = path
    return out
