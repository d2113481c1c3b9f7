"""The how-to-play strip: five pages of 1200 x 550 side by side."""

from PIL import Image

from common import Canvas
import scenery as sc
import sprites as sp
from sprites import INK, WHITE, BUTTON, BUTTON_DARK

PAGE_W, PAGE_H = 1200, 550
BLUE_TEXT = "#2f5f9e"
RED = "#ff3b30"
GREEN = "#2fd158"


def frame(v, number, heading):
    """Sky, grass band, a white card and the page heading."""
    sc.sky(v, PAGE_W, 530, 530)
    v.rect(0, 530, PAGE_W, PAGE_H, sp.GRASS_DARK)
    v.rect(0, 530, PAGE_W, 534, sp.GRASS)
    for x, y, s in ((150, 60, 0.6), (1040, 70, 0.55)):
        sc.cloud(v, x, y, s)
    v.shadow(lambda s, c: s.rrect(100, 104, 1100, 516, 26, c), blur=5, offset=(0, 4),
             colour=(20, 50, 90, 70))
    v.rrect(100, 104, 1100, 516, 26, "#fffdf6", "#d9cfb8", 2)
    v.circle(160, 150, 24, BUTTON, BUTTON_DARK, 2)
    v.text(160, 151, str(number), 28, WHITE)
    v.text(198, 151, heading, 34, BUTTON_DARK, anchor="lm")


def lines(v, x, y, rows, size=23, gap=1.55, colour=INK, anchor="la"):
    for i, row in enumerate(rows):
        v.text(x, y + i * size * gap, row, size, colour, anchor=anchor)


def big_arrow(v, x0, x1, y, colour=BUTTON):
    v.line([(x0, y), (x1 - 14, y)], colour, 9)
    v.poly([(x1, y), (x1 - 22, y - 17), (x1 - 22, y + 17)], colour)


def plates(v, x, y, order, k=1.0):
    for i, n in enumerate(order):
        sp.plate(v.sub(x + i * 27 * k, y, k), n)


def page_goal(v):
    frame(v, 1, "The goal")
    lines(v, 150, 196, [
        "Five numbered wagons wait on the incoming track.",
        "Send them out to the locomotive, one at a time, in the",
        "order shown on the number plates of the station.",
    ])
    # the yard in miniature
    rail = 460
    sc.track(v, 130, 1070, rail_top=rail, seed=2)
    for i, n in enumerate((5, 4, 3, 2, 1)):
        sp.wagon(v.sub(140 + 82 * i, rail - 53), n)
    v.text(345, rail + 38, "incoming track", 18, BLUE_TEXT)
    big_arrow(v, 565, 665, rail - 22)
    # the first wagon to leave will couple here
    v.rrect(868, rail - 31, 946, rail - 2, 5, None, BUTTON, 2)
    v.text(907, rail - 16, "2 first", 15, BUTTON_DARK)
    sp.loco(v.sub(950, rail - 39))
    v.text(930, rail + 38, "the outgoing train", 18, BLUE_TEXT)
    # the plates with a caption
    v.rrect(690, 300, 1060, 412, 14, "#eef6ff", "#b9d3ef", 2)
    v.text(875, 322, "the number plates: the leaving order", 16, BLUE_TEXT)
    plates(v, 780, 338, (2, 1, 3, 5, 4), 1.4)
    v.text(797, 397, "first", 15, BLUE_TEXT)
    v.text(968, 397, "last", 15, BLUE_TEXT)


def page_controls(v):
    frame(v, 2, "The controls")
    rows = [
        (["A"], "Roll the next wagon in under the crane."),
        (["D"], "Roll the wagon under the crane out\nto the train."),
        (["up", "down"], "Raise or lower the crane. Lowering onto a\n"
                         "wagon hooks it; lowering again sets it down."),
        (["left", "right"], "Move the crane between the track\nand the siding."),
    ]
    y = 196
    for keys, text in rows:
        x = 150
        for key in keys:
            if len(key) == 1:
                sp.key_cap(v, x, y, 58, label=key, size=28)
            else:
                sp.key_cap(v, x, y, 58, arrow=key)
            x += 66
        v.text(300, y + 29, text, 20, INK, anchor="lm", spacing=0.3, align="left")
        y += 78
    # the hook block with its lamp
    v.rrect(850, 196, 1075, 496, 16, "#eef6ff", "#b9d3ef", 2)
    v.text(962, 220, "the crane's hook", 16, BLUE_TEXT)
    sp.crane(v.sub(895 - 44, 320 - 525), GREEN, cable_top=525 - 80)
    sp.crane(v.sub(990 - 4, 340 - 525), RED, cable_top=525 - 100)
    sp.wagon(v.sub(990, 340), 4)
    v.text(895, 430, "green lamp:", 14, BLUE_TEXT)
    v.text(895, 450, "empty", 14, BLUE_TEXT)
    v.text(1030, 430, "red lamp:", 14, BLUE_TEXT)
    v.text(1030, 450, "carrying", 14, BLUE_TEXT)


def page_stack(v):
    frame(v, 3, "The siding is a stack")
    lines(v, 150, 196, [
        "Wagons set down on the siding stand on top of each other.",
        "Last in, first out: only the top wagon can be lifted back.",
    ])
    # a stack of three, the crane about to take the top one
    k = 1.3
    base, x = 466, 300
    v.rrect(x - 5 * k, base, x + 85 * k, base + 16, 3, "#9d9486", "#6d655a", 1.2)
    tops = []
    for i, n in enumerate((1, 4, 2)):
        top = base - 53 * k - 30 * k * i
        sp.wagon(v.sub(x, top, k), n, lug=(i == 2))
        tops.append(top)
    sp.crane(v.sub(x - 4 * k, tops[2] - 525 * k, k), GREEN,
             cable_top=(258 - (tops[2] - 525 * k)) / k)
    v.text(x + 40 * k, base + 32, "the siding", 17, BLUE_TEXT)
    # what can and cannot be taken
    ya, yb = tops[2] + 23 * k + 15 * k, tops[0] + 23 * k + 15 * k
    v.line([(x + 92 * k, ya), (560, ya)], sp.GREEN_OK, 3)
    sp.check_mark(v, 585, ya, 1.0, sp.GREEN_OK, 5)
    v.text(615, ya - 12, "Wagon 2 came last: it is on top,", 19, INK, anchor="lm")
    v.text(615, ya + 14, "so the crane can take it first.", 19, INK, anchor="lm")
    v.line([(x + 92 * k, yb), (560, yb)], sp.RED_BAD, 3)
    sp.cross_mark(v, 585, yb, 1.0, sp.RED_BAD, 5)
    v.text(615, yb - 12, "Wagon 1 came first: it has to wait", 19, INK, anchor="lm")
    v.text(615, yb + 14, "until 4 and 2 are gone.", 19, INK, anchor="lm")


def page_impossible(v):
    frame(v, 4, "Impossible orders")
    lines(v, 150, 196, [
        "Some orders can't be made with a single siding. Here 3 must",
        "leave first, so 1 and 2 wait on the siding, 2 on top of 1 –",
        "and then 1 can't leave before 2.",
    ], size=22)
    plates(v, 170, 330, (3, 1, 2, 4, 5), 1.6)
    v.rrect(162, 322, 162 + 27 * 1.6 * 5 + 10, 322 + 30 * 1.6 + 16, 10, None, sp.RED_BAD, 3)
    v.text(256, 410, "wanted order", 17, BLUE_TEXT)
    # the stuck stack
    v.rrect(420, 448, 510, 464, 2, "#9d9486", "#6d655a", 1.2)
    sp.wagon(v.sub(425, 448 - 53), 1, lug=False)
    sp.wagon(v.sub(425, 418 - 53), 2)
    sp.cross_mark(v, 540, 420, 0.9, sp.RED_BAD, 5)
    # the button
    v.text(810, 330, "Then press", 22, INK)
    sp.button(v.sub(680, 356), 260, 64, "Impossible!", 31, "#e0474c")
    lines(v, 810, 446, [
        "Right if the order really is impossible,",
        "wrong if it could have been made.",
    ], size=17, gap=1.4, colour=BLUE_TEXT, anchor="ma")


def page_clock(v):
    frame(v, 5, "Beat the clock")
    lines(v, 150, 196, [
        "Each puzzle gives you 60 seconds. Form the order, or press",
        "Impossible!, before the clock runs out.",
    ])
    # the clock board as in the game
    v.rrect(170, 300, 330, 420, 18, WHITE, "#3a4a5e", 3)
    v.rrect(182, 334, 318, 408, 10, "#fff0ef")
    v.text(250, 318, "SECONDS LEFT", 12, "#3a4a5e")
    v.text(250, 372, "60", 58, "#ff0000")
    # verdicts in miniature
    sp.verdict(v.sub(420, 300, 0.62), 538, 130, "Correct!", True)
    sp.verdict(v.sub(420, 400, 0.62), 644, 130, "Wrong answer", False)
    v.text(940, 340, "the order was", 17, BLUE_TEXT)
    v.text(940, 362, "made or rightly", 17, BLUE_TEXT)
    v.text(940, 384, "called impossible", 17, BLUE_TEXT)
    v.text(940, 440, "a wrong order, a", 17, BLUE_TEXT)
    v.text(940, 462, "wrong call, or time up", 17, BLUE_TEXT)


PAGES = (page_goal, page_controls, page_stack, page_impossible, page_clock)


def page(i):
    c = Canvas(PAGE_W, PAGE_H, ss=2)
    PAGES[i](c.view())
    return c.final().convert("RGB")


def strip():
    full = Image.new("RGB", (PAGE_W * len(PAGES), PAGE_H))
    for i in range(len(PAGES)):
        full.paste(page(i), (PAGE_W * i, 0))
    return full
