"""The desktop's icons of Movra: the window icon's drawing (64 units
square) painted again at each larger size, so edges stay sharp, and
once more as SVG for any size. The 64 pixel one is the window icon
itself, images/system/icon.png."""

import os

from common import Canvas, save_png
from pictures import ICON_UNITS, icon
from svg import SvgCanvas

SIZES = (128, 256)


def picture(size):
    c = Canvas(size, size)
    icon(c.view(k=size / ICON_UNITS))
    return c.final()


def write_all(folder):
    out = []
    for size in SIZES:
        path = os.path.join(folder, "%dx%d" % (size, size), "movra.png")
        save_png(picture(size), path, quantize=False)
        out.append(path)
    c = SvgCanvas(ICON_UNITS, ICON_UNITS)
    icon(c.view())
    path = os.path.join(folder, "scalable", "movra.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(c.document())
    out.append(path)
    return out
