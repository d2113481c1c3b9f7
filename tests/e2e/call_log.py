"""The library calls the game's own code made in one run, as the call probe
preloaded into the real binary recorded them (see call_probe.c), and the
checks that read them."""
import os
import struct
import time
from collections import namedtuple

import harness

PROBE = os.path.join(harness.BIN_DIR, "call_probe.so")

# What shutdown releases, in its order; bitmaps go by their drawings' names.
SHUTDOWN_ORDER = ["timer", "display", "queue", "sample", "font", "bitmap"]

Play = namedtuple("Play", "file gain pan speed mode id played")
Stop = namedtuple("Stop", "id")
Timer = namedtuple("Timer", "running period")


def as_float(value):
    """A number as the game's float holds it."""
    return struct.unpack("f", struct.pack("f", value))[0]


class CallLog:
    def __init__(self, folder, fail=None):
        """A record in the folder; fail="function:n" makes the game's n-th
        call of that function fail."""
        self.path = os.path.join(folder, "calls.log")
        self.fail = fail

    def env(self):
        env = {"LD_PRELOAD": PROBE, "MOVRA_PROBE_LOG": self.path,
               # The sanitizer build wants its runtime first; the probe
               # intercepts nothing of it.
               "ASAN_OPTIONS": "verify_asan_link_order=0"}
        if self.fail:
            env["MOVRA_PROBE_FAIL"] = self.fail
        return env

    def lines(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path) as record:
            return [line.split() for line in record.read().splitlines()]

    def created(self):
        """Every object made: (kind, handle, details), in the order made."""
        return [(line[1], line[2], line[3:]) for line in self.lines() if line[0] == "create"]

    def destroyed(self):
        """Every object destroyed: (kind, handle), in the order destroyed."""
        return [(line[1], line[2]) for line in self.lines() if line[0] == "destroy"]

    def sound(self, start=0):
        """What the game asked the sound library to play and stop, from the
        given line on, with each sample named by its file. The probe prints
        the float arguments exactly enough to read them back as floats."""
        lines = self.lines()
        files = {line[2]: line[3] for line in lines if line[:2] == ["create", "sample"]}
        heard = []
        for line in lines[start:]:
            if line[0] == "play":
                sample, gain, pan, speed, mode, sample_id, played = line[1:]
                heard.append(Play(files.get(sample, sample), as_float(float(gain)), as_float(float(pan)),
                                  as_float(float(speed)), mode,
                                  None if sample_id == "-" else sample_id, played == "1"))
            elif line[0] == "stop":
                heard.append(Stop(line[1]))
        return heard

    def timers(self, start=0):
        """Each timer the game made, by the period it was made with to the
        microsecond, as the record leaves it from the given line on: whether
        it runs, and its period then."""
        lines = self.lines()
        made = {line[2]: round(float(line[3]), 6) for line in lines if line[:2] == ["create", "timer"]}
        state = {handle: Timer(False, period) for handle, period in made.items()}
        for line in lines[start:]:
            if line[0] == "timer" and line[2] in state:
                running, period = state[line[2]]
                if line[1] == "speed":
                    period = float(line[3])
                else:
                    running = line[1] == "start"
                state[line[2]] = Timer(running, period)
        return {made[handle]: timer for handle, timer in state.items()}

    def resting(self):
        """Whether no timer runs, as the record leaves them: a game at rest,
        which asks for nothing more until input comes."""
        return not any(timer.running for timer in self.timers().values())

    def mark(self):
        """The place in the record from which later calls are read."""
        return len(self.lines())

    def wait_for_sound(self, start, count=1, timeout=10, until=None):
        """Waits until at least count sound calls follow the mark, or until
        the calls that follow it meet a condition; returns them."""
        enough = until or (lambda heard: len(heard) >= count)
        deadline = time.time() + timeout
        while time.time() < deadline:
            heard = self.sound(start)
            if enough(heard):
                return heard
            time.sleep(0.05)
        return self.sound(start)

    def check_released(self, test):
        """Everything the game made was destroyed by the game, once, in its
        shutdown order: the timers and the samples in the order made."""
        created = self.created()
        destroyed = self.destroyed()
        test.assertEqual(sorted(destroyed), sorted((kind, handle) for kind, handle, _ in created),
                         "made and destroyed differ")
        expected = [(kind, handle) for order in SHUTDOWN_ORDER
                    for kind, handle, _ in created if kind == order]
        kinds = lambda calls: [kind for kind, _ in calls]  # noqa: E731
        test.assertEqual(kinds(destroyed), kinds(expected), "released out of the shutdown order")
        ordered = [call for call in expected if call[0] != "bitmap"]
        test.assertEqual([call for call in destroyed if call[0] != "bitmap"], ordered)
        lines = self.lines()
        if destroyed:
            first = next(i for i, line in enumerate(lines) if line[0] == "destroy")
            test.assertFalse([line for line in lines[first:] if line[0] != "destroy"],
                             "calls after shutdown began")
