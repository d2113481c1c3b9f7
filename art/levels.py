"""The levels as the art knows them, read from the game's own table
(src/puzzle/Levels.def), and the pictures of the menu's level control: the
board the game writes the chosen level's name and clock on, its lit look
(the keyboard's choice) and the arrows beside the name with their
highlighted twins."""

import itertools
import os
import re

from common import Canvas, save_png
import sprites as sp
from sprites import WHITE, BUTTON

LEVELS_DEF = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                          "src", "puzzle", "Levels.def")
ROW = re.compile(r'^MOVRA_LEVEL\((\w+),\s*"([^"]*)",\s*(\d+),\s*(\w+),\s*(\d+)\)')

# The board, drawn on the menu at (28, 146), and its lit look, drawn over
# it at (22, 140). The game writes the name centred on x 186 with its top
# at y 151, the clock with its top at y 182, between the arrows: the
# resting ones at (38, 161) and (294, 161), their twins 3 px up and left.
BOARD_W, BOARD_H = 316, 70
ARROW = 40
ARROW_HOT = 46


def read():
    """Each level as a dict, in the menu's order: key, name, wagons, deal
    ("cycle" or "balanced") and clock (seconds)."""
    levels = []
    with open(LEVELS_DEF, encoding="utf-8") as f:
        for line in f:
            m = ROW.match(line)
            if m:
                key, name, wagons, deal, clock = m.groups()
                levels.append({"key": key, "name": name, "wagons": int(wagons), "deal": deal,
                               "clock": int(clock)})
    assert levels and levels[0]["key"] == "classic", "the classic comes first"
    return levels


def formable(order):
    """Whether the order, first wagon to leave first, can be formed through
    the siding: wagons come in 1, 2, 3, ... and the siding is a stack."""
    siding, incoming = [], 1
    for wanted in order:
        while not siding or siding[-1] != wanted:
            if incoming > len(order):
                return False
            siding.append(incoming)
            incoming += 1
        siding.pop()
    return True


def one_cycle(order):
    """The classic's shuffle takes every wagon round one cycle of all places."""
    place, steps = 0, 0
    while True:
        place = order[place] - 1
        steps += 1
        if place == 0:
            return steps == len(order)


def dealt_orders(level):
    """How many orders the level deals, and how many of them can be formed."""
    orders = [p for p in itertools.permutations(range(1, level["wagons"] + 1))
              if level["deal"] == "balanced" or one_cycle(p)]
    return len(orders), sum(1 for p in orders if formable(p))


def clock_text(seconds):
    return "%d:%02d" % (seconds // 60, seconds % 60)


def board(v, hot=False):
    """A cream board like the records board; lit, it is rimmed in white and
    the button's orange, grown by sp.LIT_GROW on every side."""
    if hot:
        w, h = BOARD_W + sp.LIT_GROW, BOARD_H + sp.LIT_GROW
        v.shadow(lambda s, col: s.rrect(3, 4, w - 3, h - 2, 24, col), blur=4, offset=(0, 3),
                 colour=(20, 50, 90, 90))
        v.rrect(0.5, 0.5, w - 0.5, h - 0.5, 26, WHITE)
        v.rrect(3, 3, w - 3, h - 3, 23, "#fff4e4", BUTTON, 3)
        return
    w, h = BOARD_W, BOARD_H
    v.shadow(lambda s, col: s.rrect(4, 5, w - 4, h - 2, 20, col), blur=4, offset=(0, 4),
             colour=(20, 50, 90, 90))
    v.rrect(2, 2, w - 2, h - 2, 20, "#fffdf6", "#d9cfb8", 2)


def arrow(v, right, hot=False):
    """The arrow at rest (ARROW across) or highlighted (ARROW_HOT across),
    the how-to-play pages' arrow drawn smaller."""
    if hot:
        sp.arrow_button(v.sub(0, 0, ARROW_HOT / (46 + sp.LIT_GROW)), right, hot=True)
    else:
        sp.arrow_button(v.sub(0, 0, ARROW / 46), right)


def sprite(w, h, paint):
    c = Canvas(w, h, 4)
    paint(c.view())
    return c.final()


def write_all(data):
    st = os.path.join(data, "images", "statics")
    pictures = {
        "levelBoard.png": sprite(BOARD_W, BOARD_H, board),
        "levelBoardLit.png": sprite(BOARD_W + sp.LIT_GROW, BOARD_H + sp.LIT_GROW,
                                    lambda v: board(v, hot=True)),
        "levelPreviousF.png": sprite(ARROW, ARROW, lambda v: arrow(v, False)),
        "levelPreviousN.png": sprite(ARROW_HOT, ARROW_HOT, lambda v: arrow(v, False, hot=True)),
        "levelNextF.png": sprite(ARROW, ARROW, lambda v: arrow(v, True)),
        "levelNextN.png": sprite(ARROW_HOT, ARROW_HOT, lambda v: arrow(v, True, hot=True)),
    }
    out = {}
    for name, im in pictures.items():
        path = os.path.join(st, name)
        save_png(im, path, quantize=False)
        out[name] = path
    return out
