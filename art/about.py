"""The about screen: one 1200 x 600 picture (saved as JPEG)."""

from common import Canvas, shade
import scenery as sc
import sprites as sp
from sprites import INK, WHITE, BUTTON_DARK, WAGON_COLOURS

W, H = 1200, 600
BLUE_TEXT = "#2f5f9e"


def about_picture():
    c = Canvas(W, H, ss=2)
    v = c.view()
    sc.sky(v, W, 500, 500)
    for x, y, s in ((210, 95, 0.7), (1000, 120, 0.65), (90, 420, 0.5)):
        sc.cloud(v, x, y, s)
    sc.hills(v, W, 480, 22, "#9ad182", seed=21)
    sc.ground(v, W, 500, H)
    sc.track(v, 0, W, rail_top=560, seed=6)
    for i, n in enumerate((1, 2, 3, 4, 5)):
        sp.wagon(v.sub(330 + 84 * i, 560 - 53), n, lug=False)
    sp.loco(v.sub(752, 560 - 39))
    # the card
    v.shadow(lambda s, col: s.rrect(190, 40, 1010, 480, 28, col), blur=6, offset=(0, 5),
             colour=(20, 50, 90, 80))
    v.rrect(190, 40, 1010, 480, 28, "#fffdf6", "#d9cfb8", 2)
    title = "Movra"
    size = 76
    total = v.text_width(title, size) + 5 * (len(title) - 1)
    x = 600 - total / 2
    for i, ch in enumerate(title):
        cw = v.text_width(ch, size)
        col = WAGON_COLOURS[i + 1]
        v.text(x + cw / 2, 108 + 4, ch, size, shade(col, -0.55), stroke=6,
               stroke_fill=shade(col, -0.55))
        v.text(x + cw / 2, 108, ch, size, col, stroke=6, stroke_fill=WHITE)
        x += cw + 5
    v.text(600, 170, "Version 1.0.0", 22, BUTTON_DARK)
    v.text(600, 214, "A little shunting puzzle: send five numbered wagons to the",
           20, INK)
    v.text(600, 242, "locomotive in the wanted order, with a crane and one siding.",
           20, INK)
    v.rect(260, 276, 940, 278, "#e5dcc6")
    rows = [
        ("Code", "MIT licence"),
        ("Art and sounds", "CC BY 4.0, \u00a9 2026 the Movra developers"),
        ("Font", "DejaVu Sans Bold, Bitstream Vera Fonts licence"),
    ]
    y = 312
    for label, text in rows:
        v.text(440, y, label, 19, BLUE_TEXT, anchor="rm")
        v.text(460, y, text, 19, INK, anchor="lm")
        y += 42
    v.text(600, 446, "Made with Allegro 5 \u2022 Press Esc or the arrow to go back",
           15, "#7a8391")
    return c.final()
