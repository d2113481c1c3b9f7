"""The wanted orders the pictures teach (orders.txt), their number plates
laid out as the game lays them out, and the yard as each order is formed.

The game puts the plate of the first wagon to leave at the right, nearest
the locomotive, and each next one a plate further left; the first wagon
delivered stops against the locomotive. So the plates read from the left
as the finished train stands.
"""

import os

import sprites as sp

HERE = os.path.dirname(os.path.abspath(__file__))
ORDERS = os.path.join(HERE, "orders.txt")
RECORD = os.path.join(HERE, "plate_rows.txt")
PLATE_STEP = 27
ENDINGS = ("formed", "impossible")


def _read():
    orders = {}
    with open(ORDERS, encoding="utf-8") as f:
        for line in f:
            words = line.split("#")[0].split()
            if not words:
                continue
            name, numbers, ending = words[0], tuple(int(w) for w in words[1:-1]), words[-1]
            if ending not in ENDINGS or sorted(numbers) != list(range(1, len(numbers) + 1)):
                raise ValueError("%s: not an order and its ending: %s" % (ORDERS, line.strip()))
            if (shunting(numbers)[-1].stuck) != (ending == "impossible"):
                raise ValueError("%s: %s is not %s" % (ORDERS, name, ending))
            orders[name] = numbers
    return orders


def leaving(name):
    """The named order, the first wagon to leave first."""
    return _read()[name]


def plate_xs(count, left=0.0, step=PLATE_STEP):
    """The x of each wanted wagon's plate, the first wagon's first: the
    first at the right, each next one a step to its left."""
    return [left + step * (count - 1 - j) for j in range(count)]


# Every row of plates drawn in this run, by order name: (x, number) pairs.
_drawn = {}


def draw_plates(v, x, y, name, k=1.0):
    """The named order's plates as the game shows them, the leftmost at
    (x, y), k times the game's size."""
    order = leaving(name)
    row = _drawn.setdefault(name, [])
    row.clear()
    for px, n in zip(plate_xs(len(order), x, PLATE_STEP * k), order):
        sp.plate(v.sub(px, y, k), n)
        row.append((px, n))


def write_record():
    """Writes the rows of plates drawn in this run, read from the left."""
    with open(RECORD, "w", encoding="utf-8") as f:
        f.write("# Written by art/generate: the number plates of each order the pictures\n"
                "# show, from the left, as they were drawn.\n")
        for name in sorted(_drawn):
            f.write("%s %s\n" % (name, " ".join(str(n) for _, n in sorted(_drawn[name]))))


class Yard:
    """The yard before a wagon leaves: the wagons delivered (the first at
    the engine), the siding (bottom first), those still coming in and the
    wagon wanted next; stuck when that one is buried in the siding."""

    def __init__(self, delivered, siding, incoming, wanted, stuck):
        self.delivered, self.siding, self.incoming = list(delivered), list(siding), list(incoming)
        self.wanted, self.stuck = wanted, stuck


def shunting(order):
    """The yard before each wagon of the order leaves, as it is formed with
    the fewest moves; it ends with a stuck yard if the order can't be formed."""
    incoming, siding, delivered, yards = sorted(order), [], [], []
    for n in order:
        while n in incoming and incoming[0] != n:
            siding.append(incoming.pop(0))
        stuck = n not in incoming and siding[-1] != n
        yards.append(Yard(delivered, siding, incoming, n, stuck))
        if stuck:
            break
        if n in incoming:
            incoming.remove(n)
        else:
            siding.pop()
        delivered.append(n)
    return yards
