"""What the flip probe preloaded into a program wrote (see flip_probe.c),
read as the program runs, and the time a move takes on the screen as its
flips tell it."""
import bisect
import os
import time


def monotonic_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


class FlipLog:
    """What the flip probe has written so far: the flips as (moment, CPU time,
    fingerprint), the threads by what started them, and once the program has
    ended its single figures by name. It writes as the program runs, so a
    running program can be followed."""

    def __init__(self, path):
        self.path = path
        self.file = None
        self.rest = ""
        self.flips = []
        self.threads = {}
        self.ended = {}
        self.samples = []
        self.figures = {}

    def read(self):
        if self.file is None:
            if not os.path.exists(self.path):
                return self
            self.file = open(self.path)
        *lines, self.rest = (self.rest + self.file.read()).split("\n")
        for line in lines:
            kind, *values = line.split()
            if kind == "flip":
                self.flips.append((int(values[0]), int(values[1]), values[2]))
            elif kind == "thread":
                self.threads[int(values[0])] = values[1]
            elif kind == "thread_end":
                self.ended[int(values[0])] = tuple(int(value) for value in values[1:])
            elif kind == "sample":
                self.samples.append((int(values[0]), values[1] == "1"))
            else:
                self.figures[kind] = int(values[0])
        return self

    def close(self):
        if self.file is not None:
            self.file.close()

    def finish(self):
        self.read()
        self.close()
        os.unlink(self.path)
        return self

    def shown_before(self, moment):
        """The fingerprint of the last frame flipped before a moment."""
        return self.flips[bisect.bisect_left(self.flips, moment, key=lambda flip: flip[0]) - 1][2]

    def first_flip_after(self, moment, wanted, timeout):
        """The time of the first flip after a moment whose fingerprint is
        wanted, or None once the timeout has passed."""
        deadline = monotonic_ns() + timeout * 1e9
        self.read()
        index = bisect.bisect_right(self.flips, moment, key=lambda flip: flip[0])
        while True:
            for flip in self.flips[index:]:
                if wanted(flip[2]):
                    return flip[0]
            index = len(self.flips)
            if monotonic_ns() > deadline:
                return None
            time.sleep(0.002)
            self.read()

    def first_change_after(self, moment, timeout=5.0):
        """The time of the first flip after a moment that shows another frame
        than the last one before it, or None."""
        shown = self.read().shown_before(moment)
        return self.first_flip_after(moment, lambda fingerprint: fingerprint != shown, timeout)

    def wait_for_frame(self, frame, since, timeout):
        """The time of the first flip after a moment that shows a given
        frame, or None."""
        return self.first_flip_after(since, lambda fingerprint: fingerprint == frame, timeout)

    def wait_until_still(self, since, quiet, timeout=10.0):
        """Waits until no flip since a moment has changed the frame for a
        while, and returns the fingerprint of the frame on show."""
        deadline = monotonic_ns() + timeout * 1e9
        while monotonic_ns() < deadline:
            self.read()
            changed = since
            for index in range(len(self.flips) - 1, 0, -1):
                if self.flips[index][0] <= since:
                    break
                if self.flips[index][2] != self.flips[index - 1][2]:
                    changed = self.flips[index][0]
                    break
            if monotonic_ns() - changed >= quiet * 1e9:
                return self.flips[-1][2]
            time.sleep(0.01)
        raise RuntimeError("the picture never came to rest")

    def changes_since(self, moment):
        """The flips after a moment that show another frame than the flip
        before them, as far as the probe has written."""
        self.read()
        index = max(bisect.bisect_right(self.flips, moment, key=lambda flip: flip[0]), 1)
        return [flip for before, flip in zip(self.flips[index - 1:], self.flips[index:]) if flip[2] != before[2]]


def timed_move(player, log, key):
    """Plays the move of a key, followed on the screen to its end, and
    returns how long its frames showed it moving, in seconds, and the frames
    flipped a second meanwhile: from the first flip after the key that
    changed the frame to the last one. The move's first step shows in the
    frame the key is answered with, so the time is that of its other steps,
    whenever the frames come."""
    moment = monotonic_ns()
    player.press(key)
    changes = log.changes_since(moment)
    if len(changes) < 2:
        raise AssertionError("%s showed %d changed frames" % (key, len(changes)))
    begin, end = changes[0][0], changes[-1][0]
    seconds = (end - begin) / 1e9
    flips = sum(1 for flip in log.flips if begin <= flip[0] <= end)
    return seconds, (flips - 1) / seconds
