"""The Share button shown beside the verdict of a game of the day, and its
highlighted twin: a small button in the game's orange, drawn by the game
at (934, 150) and its twin at (928, 144), in the sky right of the new best
time's badge (up to x 920), below the Impossible! button (y 113) and
above either verdict banner (y 222)."""

import os

from common import shade, save_png
from pictures import sprite as picture
import sprites as sp

SHARE_W, SHARE_H, SHARE_GROW = 116, 52, 12
LABEL, LABEL_SIZE = "Share", 26


def write_all(data):
    statics = os.path.join(data, "images", "statics")
    os.makedirs(statics, exist_ok=True)
    out = {}
    rest = picture(SHARE_W, SHARE_H, lambda v: sp.button(
        v, SHARE_W, SHARE_H, LABEL, LABEL_SIZE, sp.BUTTON))
    big_w, big_h = SHARE_W + SHARE_GROW, SHARE_H + SHARE_GROW
    lit = picture(big_w, big_h, lambda v: sp.button(
        v, big_w, big_h, LABEL, LABEL_SIZE * 1.06, shade(sp.BUTTON, 0.18), hot=True))
    for name, im in (("shareF.png", rest), ("shareN.png", lit)):
        path = os.path.join(statics, name)
        save_png(im, path)
        out[name] = path
    return out
