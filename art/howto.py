"""The how-to-play strip: six pages of 1200 x 550 side by side."""

from PIL import Image

from common import Canvas, shade
import levels
import orders
import pictures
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


def key_caps(v, x, y, caps, h=50, gap=6):
    """Key caps side by side from (x, y), h high: a single character or
    an arrow ("up", "left", ...) on a square cap, a word on a wider one."""
    for cap in caps:
        if cap in ("up", "down", "left", "right"):
            sp.key_cap(v, x, y, h, arrow=cap)
            w = h
        elif len(cap) == 1:
            sp.key_cap(v, x, y, h, label=cap, size=h * 0.48)
            w = h
        else:
            w = round(v.text_width(cap, 18) + 26)
            sp.key_cap(v, x, y, w, label=cap, size=18, h=h)
        x += w + gap


def key_rows(v, x, text_x, y, rows, h=50, size=19):
    """Rows of key caps, each with its text at text_x, the text's middle
    on the caps' middle; rows = [(caps, text, height of the row)]."""
    for caps, text, pitch in rows:
        key_caps(v, x, y, caps, h)
        v.text(text_x, y + h / 2 - 1, text, size, INK, anchor="lm", spacing=0.3,
               align="left")
        y += pitch


def clock(v, x, y, k, seconds):
    """The clock's board as the game shows it, its top left at (x, y),
    k times the game's size."""
    v.rrect(x, y, x + 112 * k, y + 84 * k, 14 * k, WHITE, "#3a4a5e", 3)
    v.rrect(x + 8 * k, y + 24 * k, x + 104 * k, y + 76 * k, 8 * k, "#fff0ef")
    v.text(x + 56 * k, y + 13 * k, "SECONDS LEFT", 9.5 * k, "#3a4a5e")
    v.text(x + 56 * k, y + 50 * k, seconds, 40 * k, "#ff0000")


def page_goal(v):
    frame(v, 1, "The goal")
    lines(v, 150, 196, [
        "Five numbered wagons wait on the incoming track. Send them out",
        "to the locomotive one at a time, in the order of the number plates:",
        "the plate at the right, nearest the locomotive, leaves first.",
    ])
    first = orders.leaving("goal")[0]
    # the yard in miniature
    rail = 460
    sc.track(v, 130, 1070, rail_top=rail, seed=2)
    for i, n in enumerate((5, 4, 3, 2, 1)):
        sp.wagon(v.sub(140 + 82 * i, rail - 53), n)
    v.text(345, rail + 38, "incoming track", 18, BLUE_TEXT)
    big_arrow(v, 565, 665, rail - 22)
    # the first wagon to leave will couple here
    v.rrect(868, rail - 31, 946, rail - 2, 5, None, BUTTON, 2)
    v.text(907, rail - 16, "%d first" % first, 15, BUTTON_DARK)
    sp.loco(v.sub(950, rail - 39))
    v.text(930, rail + 38, "the outgoing train", 18, BLUE_TEXT)
    # the plates with a caption, the first wagon's nearest the locomotive
    v.rrect(690, 300, 1060, 412, 14, "#eef6ff", "#b9d3ef", 2)
    v.text(875, 322, "the number plates: the leaving order", 16, BLUE_TEXT)
    orders.draw_plates(v, 780, 338, "goal", 1.4)
    v.text(797, 397, "last", 15, BLUE_TEXT)
    v.text(949, 397, "first", 15, BUTTON_DARK)
    # the clock
    clock(v, 160, 312, 1.1, "60")
    lines(v, 300, 318, [
        "Each puzzle gives you 60",
        "seconds: when the clock runs",
        "out, the answer is wrong.",
    ], size=19, gap=1.4)


def page_controls(v):
    frame(v, 2, "The controls")
    key_rows(v, 140, 262, 196, [
        (["A"], "Roll the next wagon in\nunder the crane.", 68),
        (["D"], "Roll the wagon under the\ncrane out to the train.", 76),
        (["up", "down"], "Raise or lower the crane.\nLower onto a wagon to hook\n"
                         "it, lower again to set it down.", 84),
        (["left", "right"], "Move the crane between\nthe track and the siding.", 0),
    ])
    v.rect(597, 200, 599, 490, "#e5dcc6")
    key_rows(v, 618, 764, 186, [
        (["I"], "Call the order impossible\n(the Impossible! button).", 47),
        (["W"], "After the verdict: show why\n(the Show why button).", 47),
        (["P", "Pause"], "Pause or play on. Leaving the\nwindow pauses the game too.", 47),
        (["Space"], "or a click anywhere:\nplay on from a pause.", 47),
        (["Esc"], "Back to the menu.", 43),
        (["Ctrl", "Q"], "Quit the game, anywhere.", 43),
        (["M"], "Sound on or off, anywhere.", 0),
    ], h=40, size=17)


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
    # the hook's lamp
    for i, (colour, text) in enumerate(((GREEN, "green lamp: the hook is empty"),
                                        (RED, "red lamp: it carries a wagon"))):
        ly = 292 + 26 * i
        v.circle(448, ly, 7, colour, shade(colour, -0.5), 1)
        v.text(466, ly, text, 17, BLUE_TEXT, anchor="lm")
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
    # The example gets stuck at its second wagon, buried under another one
    # on the siding.
    stuck = orders.shunting(orders.leaving("impossible"))[-1]
    (first,), (bottom, top) = stuck.delivered, stuck.siding
    assert stuck.stuck and stuck.wanted == bottom
    lines(v, 150, 196, [
        "Some orders can't be made with a single siding. Here %d must leave" % first,
        "first (its plate stands at the right), so %d and %d wait on the siding,"
        % (bottom, top),
        "%d on top of %d – and then %d can't leave before %d." % (top, bottom, bottom, top),
    ], size=22)
    # the wanted order
    k = 1.6
    px, py = 170, 312
    orders.draw_plates(v, px, py, "impossible", k)
    v.rrect(px - 8, py - 8, px + 27 * k * 5 + 2, py + 30 * k + 8, 10, None, sp.RED_BAD, 3)
    v.text(px + 20, py + 66, "last", 15, BLUE_TEXT)
    v.text(px + 27 * k * 4 + 20, py + 66, "first", 15, BUTTON_DARK)
    v.text(px + 86, py + 89, "wanted order", 17, BLUE_TEXT)
    # the stuck stack
    base = 386
    v.rrect(420, base, 510, base + 16, 2, "#9d9486", "#6d655a", 1.2)
    sp.wagon(v.sub(425, base - 53), bottom, lug=False)
    sp.wagon(v.sub(425, base - 30 - 53), top)
    sp.cross_mark(v, 540, base - 28, 0.9, sp.RED_BAD, 5)
    # the button
    v.text(742, 336, "Then press", 22, INK, anchor="rm")
    sp.key_cap(v, 752, 315, 40, label="I", size=21)
    v.text(802, 336, "or", 22, INK, anchor="lm")
    sp.button(v.sub(840, 307), 220, 56, "Impossible!", 27, "#e0474c")
    lines(v, 850, 376, [
        "Right if the order really is impossible,",
        "wrong if it could have been made.",
    ], size=16, gap=1.35, colour=BLUE_TEXT, anchor="ma")
    # why, after the verdict
    v.rrect(138, 428, 1068, 502, 14, "#eef6ff", "#b9d3ef", 2)
    sp.key_cap(v, 156, 445, 40, label="W", size=21)
    v.text(208, 465, "or", 20, INK, anchor="lm")
    label, w, h, _, _, size, colour = pictures.BUTTONS["showWhy"]
    sp.button(v.sub(236, 445, 0.72), w, h, label, size, colour)
    lines(v, 402, 439, [
        "After the verdict: for an impossible order, the three wagons that can't",
        "pass each other are marked, and a sentence says why; for one that can",
        "be made, the crane starts over and forms it in the fewest moves.",
    ], size=16, gap=1.3, colour=INK)


# What each figure of the menu's records board counts.
RECORD_MEANINGS = (
    "every game whose clock ran,\nwon, lost or left",
    "right answers: orders formed,\nimpossible ones called impossible",
    "the fastest order formed, and\n+N: the fewest extra moves",
    "right answers in a row, up to now",
    "the most right answers in a row",
)


def page_menus(v):
    frame(v, 5, "Menus and records")
    v.text(140, 200, "On the menu, these pages and the about page:", 17, BLUE_TEXT,
           anchor="lm")
    key_rows(v, 140, 262, 220, [
        (["Tab"], "or the arrow keys: move the\nhighlight between the buttons.", 56),
        (["Enter"], "or Space: press the\nhighlighted button.", 56),
        (["left", "right"], "turn the pages here; Up, Down\nand Tab move the highlight.", 62),
        (["F11"], "or Alt+Enter: fullscreen.", 52),
        (["Ctrl", "Q"], "quit the game, anywhere.", 0),
    ], h=44, size=18)
    v.rect(603, 200, 605, 490, "#e5dcc6")
    # the records, named as on the menu's board, and what each one counts
    v.text(628, 200, "The menu shows your records:", 17, BLUE_TEXT, anchor="lm")
    y = 218
    for i, (label, meaning) in enumerate(zip(sp.RECORD_LABELS, RECORD_MEANINGS)):
        rows = meaning.count("\n") + 1
        h = 8 + 20 * rows
        if i % 2 == 0:
            v.rrect(622, y, 1080, y + h, 8, "#f5eedd")
        v.text(632, y + 4, label, 16, sp.RECORD_INK, anchor="la")
        v.text(770, y + 4, meaning, 15, INK, anchor="la", spacing=0.33, align="left")
        y += h + 2
    k = 0.55
    sp.new_best_badge(v.sub(628, 444, k), pictures.NEW_BEST_W, pictures.NEW_BEST_H)
    v.text(820, 467, "marks a new best time\non the verdict", 15, BLUE_TEXT, anchor="lm",
           spacing=0.33, align="left")


def page_levels(v):
    frame(v, 6, "Levels and the day's order")
    lines(v, 150, 188, [
        "Choose the level on the menu with the arrows beside its name, or with Left and",
        "Right while its board is highlighted. Each level keeps its own records.",
    ], size=17, gap=1.35)
    # the levels as the game's table has them
    table = levels.read()
    columns = ((150, "level"), (380, "wagons"), (480, "clock"), (580, "orders dealt"),
               (800, "the deal"))
    top = 246
    for x, heading in columns:
        v.text(x, top, heading, 15, BLUE_TEXT, anchor="lm")
    for i, level in enumerate(table):
        y = top + 27 + 28 * i
        if i % 2 == 0:
            v.rrect(138, y - 13, 1068, y + 13, 7, "#f5eedd")
        dealt, formable = levels.dealt_orders(level)
        if level["deal"] == "cycle":
            deal = "no wagon keeps its place"
        else:
            deal = "one in two can be formed"
        share = "%d, %d formable" % (dealt, formable)
        row = ((150, level["name"], 17, sp.RECORD_INK), (380, str(level["wagons"]), 17, INK),
               (480, levels.clock_text(level["clock"]), 17, INK), (580, share, 15, INK),
               (800, deal, 15, INK))
        for x, text, size, colour in row:
            v.text(x, y, text, size, colour, anchor="lm")
    # what the deal means for a guess
    y = top + 27 + 28 * (len(table) - 1) + 20
    v.rrect(138, y, 1068, y + 30, 12, "#eef6ff", "#b9d3ef", 2)
    v.text(603, y + 15, "In the classic few orders can be formed; elsewhere \u201cImpossible!\u201d "
           "is right half the time.", 15, INK, anchor="mm")
    # the moves and the fewest, and the day's order with its line to share
    y += 38
    v.rect(603, y, 605, 500, "#e5dcc6")
    for x, heading, text in (
            (150, "Moves", "Each crane move counts. A formed order shows\n"
                           "\u201c23 moves \u00b7 fewest 19\u201d, and the board keeps the\n"
                           "fewest moves beyond the fewest: \u201c18.4 s \u00b7 +4\u201d."),
            (628, "The day's order", "The Day's order button deals today's order (UTC)\n"
                                     "of the level, the same for everyone; its first game\n"
                                     "alone is recorded. After it, C or Share copies a\n"
                                     "line that tells how it went, never the order.")):
        v.text(x, y, heading, 16, BLUE_TEXT, anchor="la")
        v.text(x, y + 21, text, 14, INK, anchor="la", spacing=0.25, align="left")


PAGES = (page_goal, page_controls, page_stack, page_impossible, page_menus, page_levels)


def page(i):
    c = Canvas(PAGE_W, PAGE_H, ss=2)
    PAGES[i](c.view())
    return c.final().convert("RGB")


def strip():
    full = Image.new("RGB", (PAGE_W * len(PAGES), PAGE_H))
    for i in range(len(PAGES)):
        full.paste(page(i), (PAGE_W * i, 0))
    return full
