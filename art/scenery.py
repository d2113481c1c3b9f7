"""Movra's scenery: sky, hills, ground, track, gantry, buildings."""

import math
import random

from common import shade
from sprites import (CRANE_DARK, CRANE_YELLOW, GRASS, GRASS_DARK, GRAVEL, INK,
                     SKY_LOW, SKY_TOP, STEEL, STEEL_DARK, STEEL_LIGHT, TIE,
                     WHITE, CREAM, LOCO_RED)

RAIL_TOP = 570      # wagons' wheels stand on this row


def sky(v, w, h, horizon):
    v.vgrad(0, 0, w, horizon, [(0, SKY_TOP), (1, SKY_LOW)])


def sun(v, x, y, r):
    v.glow(x, y, r * 1.25, (255, 236, 150, 110), blur=r * 0.35)
    v.circle(x, y, r, "#ffd93b", "#ffc21a", 2)
    v.circle(x - r * 0.25, y - r * 0.25, r * 0.55, (255, 240, 150, 160))


def cloud(v, x, y, s=1.0):
    puffs = [(-34, 6, 20), (-14, -6, 26), (12, -10, 30), (36, 2, 22), (0, 8, 22)]
    for dx, dy, r in puffs:
        v.circle(x + dx * s, y + dy * s + 4 * s, r * s, (160, 200, 230, 90))
    for dx, dy, r in puffs:
        v.circle(x + dx * s, y + dy * s, r * s, (255, 255, 255, 240))
    v.rrect(x - 50 * s, y + 2 * s, x + 54 * s, y + 28 * s, 13 * s, (255, 255, 255, 240))


def hills(v, w, base, amp, colour, seed, step=6):
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 6.28) for _ in range(3)]
    pts = [(0, base + 200)]
    for x in range(0, int(w) + step, step):
        y = base - amp * (0.55 * math.sin(x / 170 + phases[0]) +
                          0.3 * math.sin(x / 83 + phases[1]) +
                          0.15 * math.sin(x / 41 + phases[2]))
        pts.append((x, y))
    pts.append((w, base + 200))
    v.poly(pts, colour)


def tree(v, x, y, s=1.0, colour="#4f9e4a"):
    v.rect(x - 2.5 * s, y - 12 * s, x + 2.5 * s, y, "#7a5232")
    v.circle(x, y - 22 * s, 13 * s, colour)
    v.circle(x - 5 * s, y - 27 * s, 6 * s, shade(colour, 0.18))


def pine(v, x, y, s=1.0, colour="#3f8f4b"):
    v.rect(x - 2 * s, y - 8 * s, x + 2 * s, y, "#6d4a2d")
    v.poly([(x, y - 40 * s), (x + 13 * s, y - 8 * s), (x - 13 * s, y - 8 * s)], colour)


def bush(v, x, y, s=1.0, colour="#5aa650"):
    for dx, r in ((-10, 9), (0, 12), (11, 8)):
        v.circle(x + dx * s, y - r * s * 0.7, r * s, colour)


def ground(v, w, top, bottom):
    v.vgrad(0, top, w, bottom, [(0, GRASS), (1, GRASS_DARK)])


def track(v, x0, x1, rail_top=RAIL_TOP, tie_step=16, seed=1):
    """The main line seen from the side: ballast, sleepers, rail."""
    v.poly([(x0, rail_top + 1), (x1, rail_top + 1), (x1, rail_top + 19),
            (x0, rail_top + 19)], GRAVEL)
    rnd = random.Random(seed)
    for _ in range(int((x1 - x0) * 0.5)):
        x = rnd.uniform(x0, x1)
        y = rnd.uniform(rail_top + 6, rail_top + 18)
        v.circle(x, y, rnd.uniform(0.6, 1.4), shade(GRAVEL, rnd.uniform(-0.25, 0.15)))
    x = x0 + 3
    while x < x1:
        v.rect(x, rail_top + 4, x + 9, rail_top + 9, TIE)
        v.rect(x, rail_top + 4, x + 9, rail_top + 5, shade(TIE, 0.2))
        x += tie_step
    v.rect(x0, rail_top, x1, rail_top + 3, STEEL_LIGHT)
    v.rect(x0, rail_top + 2.5, x1, rail_top + 5, STEEL)


def lattice(v, x0, y0, x1, y1, colour, edge, bars=6, vertical=False, width=4):
    """A steel truss between two chords."""
    if vertical:
        n = max(1, int((y1 - y0) / ((x1 - x0) * 1.3)))
        step = (y1 - y0) / n
        for i in range(n):
            ya, yb = y0 + i * step, y0 + (i + 1) * step
            v.line([(x0 + 2, ya), (x1 - 2, yb)], edge, width * 0.55)
            v.line([(x1 - 2, ya), (x0 + 2, yb)], edge, width * 0.55)
        for x in (x0, x1 - width):
            v.rect(x, y0, x + width, y1, colour, edge, 1)
    else:
        n = bars
        step = (x1 - x0) / n
        for i in range(n):
            xa, xb = x0 + i * step, x0 + (i + 1) * step
            v.line([(xa, y1 - 3), ((xa + xb) / 2, y0 + 3), (xb, y1 - 3)], edge, width * 0.6)
        for y in (y0, y1 - width):
            v.rect(x0, y, x1, y + width, colour, edge, 1)


def gantry(v, x0, x1, top, beam_h, left_foot, right_foot, leg_w=20):
    """The overhead crane's bridge and its two legs."""
    # legs
    for lx, foot in ((x0 + 8, left_foot), (x1 - 8 - leg_w, right_foot)):
        lattice(v, lx, top + beam_h - 2, lx + leg_w, foot, CRANE_YELLOW, CRANE_DARK,
                vertical=True, width=5)
        v.rrect(lx - 6, foot - 6, lx + leg_w + 6, foot + 2, 2, STEEL_DARK)
    # beam
    v.rect(x0, top, x1, top + beam_h, (250, 210, 120, 255))
    lattice(v, x0, top, x1, top + beam_h, CRANE_YELLOW, CRANE_DARK,
            bars=int((x1 - x0) / 40), width=7)
    v.rect(x0, top + beam_h, x1, top + beam_h + 4, STEEL_DARK)


def hazard_strip(v, x0, x1, y, h):
    """Yellow and black warning stripes marking the crane's track station."""
    v.rect(x0, y, x1, y + h, "#ffd43b")
    x = x0 - h
    while x < x1:
        pts = [(x, y + h), (x + h * 0.8, y + h), (x + h * 1.6, y), (x + h * 0.8, y)]
        v.poly([(min(max(px, x0), x1), py) for px, py in pts], INK)
        x += h * 1.6
    v.rect(x0, y, x1, y + h, None, INK, 0.8)


def signpost(v, x, y, text, size=15, colour="#2f7d46", w=None):
    """A small sign on two posts, centred at x with its foot at y."""
    w = w or v.text_width(text, size) + 22
    h = size + 14
    for px in (x - w / 2 + 8, x + w / 2 - 11):
        v.rect(px, y - h - 12, px + 3, y, "#6d4a2d")
    v.rrect(x - w / 2, y - h - 18, x + w / 2, y - 16, 5, colour, WHITE, 2)
    v.text(x, y - h / 2 - 17, text, size, WHITE)


def station_house(v, with_board=True):
    """The station's signal box, 190 x 80; its roof carries the rail on
    which the number plates stand (columns 26..159)."""
    wall, wall_dark = CREAM, "#d9cdb0"
    roof, roof_dark = "#c9563f", "#8e3526"
    # walls
    v.rect(10, 34, 180, 78, wall, wall_dark, 1.5)
    for y in range(40, 78, 6):
        v.rect(11, y, 179, y + 0.6, shade(wall, -0.06))
    # plinth
    v.rect(6, 72, 184, 80, "#9c9284")
    # door and windows
    v.rrect(80, 44, 104, 74, 3, "#2e7d5b", shade("#2e7d5b", -0.4), 1.2)
    v.circle(99, 60, 1.3, GOLD_C)
    for x in (26, 126):
        v.rrect(x, 44, x + 38, 64, 3, "#bfe6ff", "#5e6b7a", 1.5)
        v.rect(x + 18.5, 44.5, x + 19.5, 63.5, "#5e6b7a")
        v.rect(x - 2, 64, x + 40, 67, wall_dark)
    # roof
    v.poly([(0, 36), (16, 14), (174, 14), (190, 36)], roof, roof_dark, 1.5)
    for y in (21, 28):
        v.line([(16 - (y - 14) * 0.73, y), (174 + (y - 14) * 0.73, y)], roof_dark, 0.9)
    v.rect(0, 34, 190, 38, roof_dark)
    # clock on the gable
    v.circle(95, 26, 6.5, WHITE, INK, 1.2)
    v.line([(95, 26), (95, 22)], INK, 1.1)
    v.line([(95, 26), (98, 27)], INK, 1.1)
    if with_board:
        # rail and posts for the number plates
        for x in (36, 150):
            v.rect(x, 8, x + 4, 16, STEEL_DARK)
        v.rrect(20, 0, 166, 9, 2, "#2f3b4c", INK, 1)


GOLD_C = "#f2c94c"


def platform_bank(v):
    """The raised siding's bank, 320 x 93 from (27, 427): a stone wall
    with a gravel top, the siding rails and a buffer stop."""
    top = 8            # y 435: the siding rails' top
    # wall
    v.rect(0, top + 10, 318, 93, "#b7a58c")
    rows = range(top + 10, 93, 9)
    for i, y in enumerate(rows):
        v.rect(0, y, 318, y + 1, "#9a8870")
        off = 0 if i % 2 == 0 else 14
        for x in range(off, 318, 28):
            v.rect(x, y, x + 1, y + 9, "#9a8870")
    v.rect(0, top + 10, 318, top + 14, "#8f7d65")
    v.rect(316, top + 10, 320, 93, "#8f7d65")
    # gravel top and siding rails (the bed picture continues them)
    v.rect(0, top + 4, 320, top + 11, "#a99a82")
    v.rect(0, top + 4, 320, top + 5.5, shade(GRAVEL, 0.2))
    from sprites import rails
    rails(v, 180, 320, top, tie_gap=11)
    # buffer stop at the siding's end
    bx = 198
    v.poly([(bx, top + 4), (bx + 3, top - 7), (bx + 10, top - 7), (bx + 14, top + 4)],
           STEEL_DARK)
    v.rrect(bx + 4, top - 8, bx + 16, top + 1, 1.5, LOCO_RED, shade(LOCO_RED, -0.4), 1)
    v.rect(bx + 5, top - 5, bx + 15, top - 3, WHITE)
    # a name board on the wall
    v.rrect(40, 33, 150, 58, 5, "#2f7d46", WHITE, 2)
    v.text(95, 45.5, "SIDING", 15, WHITE)
