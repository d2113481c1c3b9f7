"""Movra's music and sound effects, synthesised with numpy and encoded
to Ogg Vorbis with oggenc.

The two music pieces are seamless loops: every note that rings past the
end of the loop is wrapped round to its start, so the last sample flows
into the first one.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 22050
QUALITY = "3"


def midi(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def env(n, attack, release, sustain_curve=None):
    """Attack ramp, then exponential-ish decay to zero at the end."""
    e = np.ones(n)
    a = max(1, int(attack * RATE))
    e[:a] = np.linspace(0, 1, a)
    r = max(1, min(n, int(release * RATE)))
    e[-r:] *= np.linspace(1, 0, r) ** 1.5
    if sustain_curve is not None:
        e *= sustain_curve
    return e


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


# -- instruments ------------------------------------------------------------

def bell(freq, seconds, decay=3.0):
    t = t_axis(seconds)
    w = (np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(2 * np.pi * 2 * freq * t) * np.exp(-t * 4)
         + 0.12 * np.sin(2 * np.pi * 3.01 * freq * t) * np.exp(-t * 7))
    return w * env(len(t), 0.004, 0.05, np.exp(-t * decay))


def marimba(freq, seconds):
    t = t_axis(seconds)
    w = np.sin(2 * np.pi * freq * t) + 0.25 * np.sin(2 * np.pi * 4 * freq * t) * np.exp(-t * 30)
    return w * env(len(t), 0.002, 0.04, np.exp(-t * 9))


def soft_lead(freq, seconds):
    """A rounded square-ish tone with a little vibrato."""
    t = t_axis(seconds)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.2 * t) * np.clip(t * 3, 0, 1)
    phase = 2 * np.pi * freq * np.cumsum(vib) / RATE
    w = sum(np.sin(k * phase) / k * (0.8 ** k) for k in (1, 3, 5, 7))
    return w * env(len(t), 0.02, min(0.12, seconds * 0.4), np.exp(-t * 0.8))


def bass(freq, seconds):
    t = t_axis(seconds)
    phase = 2 * np.pi * freq * t
    w = np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.1 * np.sin(3 * phase)
    return w * env(len(t), 0.006, 0.06, np.exp(-t * 2.2))


def pad(freqs, seconds):
    t = t_axis(seconds)
    w = np.zeros(len(t))
    for f in freqs:
        for d in (-0.15, 0.15):
            ph = 2 * np.pi * (f + d) * t
            w += np.sin(ph) + 0.2 * np.sin(2 * ph)
    a = np.clip(t / 0.35, 0, 1)
    r = np.clip((seconds - t) / 0.4, 0, 1)
    return w * a * r / (2 * len(freqs))


def noise(seconds, seed, lo, hi):
    """Band-limited noise (an FFT mask keeps lo..hi Hz)."""
    n = int(seconds * RATE)
    rng = np.random.default_rng(seed)
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum[(f < lo) | (f > hi)] = 0
    w = np.fft.irfft(spectrum, n)
    return w / (np.abs(w).max() + 1e-9)


def tick(seconds, seed, lo=5000, hi=10000, decay=60):
    t = t_axis(seconds)
    return noise(seconds, seed, lo, hi) * np.exp(-t * decay)


def kick(seconds=0.25):
    t = t_axis(seconds)
    f = 50 + 70 * np.exp(-t * 25)
    return np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t * 14)


# -- mixing -------------------------------------------------------------------

class Loop:
    """A buffer of fixed length whose notes wrap round at the end."""

    def __init__(self, seconds):
        self.buf = np.zeros(int(round(seconds * RATE)))

    def add(self, at, sig, gain):
        n = len(self.buf)
        start = int(round(at * RATE)) % n
        idx = (start + np.arange(len(sig))) % n
        np.add.at(self.buf, idx, sig * gain)


class Clip:
    def __init__(self, seconds):
        self.buf = np.zeros(int(round(seconds * RATE)))

    def add(self, at, sig, gain):
        start = int(round(at * RATE))
        end = min(len(self.buf), start + len(sig))
        self.buf[start:end] += sig[:end - start] * gain


def finish(buf, peak=0.85, fade=True):
    buf = buf - buf.mean()
    buf = np.tanh(buf / (np.abs(buf).max() + 1e-9) * 1.2) / np.tanh(1.2) * peak
    if fade:
        n = int(0.01 * RATE)
        buf[:n] *= np.linspace(0, 1, n)
        buf[-n * 3:] *= np.linspace(1, 0, n * 3)
    return buf


# -- music ----------------------------------------------------------------------

def chord(root, kind):
    steps = {"maj": (0, 4, 7), "min": (0, 3, 7), "dom7": (0, 4, 7, 10),
             "min7": (0, 3, 7, 10)}[kind]
    return [root + s for s in steps]


def menu_music():
    """A sunny little tune, 120 beats a minute, 8 bars: 16 seconds."""
    beat = 0.5
    song = Loop(32 * beat)
    bars = [(60, "maj"), (57, "min"), (53, "maj"), (55, "maj"),
            (60, "maj"), (57, "min"), (50, "min7"), (55, "dom7")]
    for b, (root, kind) in enumerate(bars):
        notes = chord(root, kind)
        t0 = b * 4 * beat
        song.add(t0, pad([midi(n) for n in notes], 4 * beat + 0.3), 0.10)
        song.add(t0, bass(midi(root - 12), 1.6 * beat), 0.30)
        song.add(t0 + 2 * beat, bass(midi(root - 12 + 7), 1.6 * beat), 0.22)
        arp = [notes[0], notes[1], notes[2], notes[1] + 12, notes[2], notes[1],
               notes[0] + 12, notes[2]]
        for i, n in enumerate(arp):
            song.add(t0 + i * beat / 2, marimba(midi(n + 12), 0.5), 0.10)
    melody = [(0, 1, 76), (1, 1, 79), (2, 1.5, 81), (3.5, 0.5, 79),
              (4, 1, 76), (5, 1, 72), (6, 2, 74),
              (8, 1, 72), (9, 1, 74), (10, 1, 76), (11, 1, 77),
              (12, 1.5, 79), (13.5, 0.5, 77), (14, 2, 74),
              (16, 1, 76), (17, 1, 79), (18, 1.5, 84), (19.5, 0.5, 81),
              (20, 1, 79), (21, 1, 76), (22, 2, 81),
              (24, 1, 77), (25, 1, 76), (26, 1, 74), (27, 1, 72),
              (28, 2, 74), (30, 1, 71), (31, 1, 74)]
    for start, length, n in melody:
        song.add(start * beat, bell(midi(n), length * beat + 0.6, decay=2.2), 0.20)
    return finish(song.buf, peak=0.6, fade=False)


def game_music():
    """A busier thinking tune with a ticking clock, 120 beats a minute,
    8 bars: 16 seconds."""
    beat = 0.5
    song = Loop(32 * beat)
    bars = [(57, "min"), (53, "maj"), (60, "maj"), (55, "maj"),
            (57, "min"), (53, "maj"), (50, "min"), (52, "maj")]
    for b, (root, kind) in enumerate(bars):
        notes = chord(root, kind)
        t0 = b * 4 * beat
        song.add(t0, pad([midi(n) for n in notes], 4 * beat + 0.3), 0.07)
        for i, step in enumerate((0, 0, 7, 0, 12, 0, 7, 5)):
            song.add(t0 + i * beat / 2, bass(midi(root - 12 + step), 0.22), 0.26)
        for i in range(4):
            song.add(t0 + i * beat, kick(), 0.25 if i % 2 == 0 else 0.12)
            song.add(t0 + i * beat + beat / 2, tick(0.08, seed=b * 4 + i), 0.08)
    motif = [(0, 0.5, 0), (0.5, 0.5, 2), (1, 0.5, 4), (1.5, 1, 7), (3, 0.5, 4),
             (3.5, 0.5, 2)]
    keys = [69, 69, 72, 71, 69, 69, 74, 68]
    for b in range(8):
        for start, length, step in motif:
            n = keys[b] + step + 12
            if b % 2 == 1 and start >= 3:
                n -= 2
            song.add(b * 4 * beat + start * beat, marimba(midi(n), length * beat + 0.3), 0.15)
    # a light lead over the second half
    lead = [(16, 2, 76), (18, 1, 74), (19, 1, 72), (20, 3, 77), (23, 1, 76),
            (24, 2, 74), (26, 1, 72), (27, 1, 71), (28, 3, 71), (31, 1, 72)]
    for start, length, n in lead:
        song.add(start * beat, soft_lead(midi(n), length * beat), 0.09)
    return finish(song.buf, peak=0.6, fade=False)


# -- effects --------------------------------------------------------------------

def whirr(f0, f1, seconds=0.9):
    """The crane's winch: a motor hum and a soft whine gliding f0 -> f1."""
    t = t_axis(seconds)
    f = f0 + (f1 - f0) * (t / seconds)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    hum = sum(np.sin(k * ph) / k for k in (1, 2, 3, 4, 5))
    hum *= 1 + 0.35 * np.sin(2 * np.pi * 22 * t)
    whine = np.sin(4 * ph) * 0.25
    e = np.clip(t / 0.08, 0, 1) * np.clip((seconds - t) / 0.25, 0, 1)
    clip = Clip(seconds)
    clip.add(0, (hum * 0.6 + whine) * e, 1.0)
    clip.add(0, noise(seconds, 7, 200, 1500) * e * 0.15, 1.0)
    return finish(clip.buf, peak=0.6)


def train_sound():
    """Two chuffs and a two-note whistle: 'toot-toot'."""
    clip = Clip(1.7)
    for i, at in enumerate((0.0, 0.22)):
        t = t_axis(0.2)
        clip.add(at, noise(0.2, 20 + i, 300, 3000) * np.exp(-t * 18), 0.5)
    for at, length in ((0.45, 0.38), (0.9, 0.7)):
        t = t_axis(length)
        vib = 1 + 0.006 * np.sin(2 * np.pi * 6 * t)
        w = np.zeros(len(t))
        for f, g in ((587.3, 1.0), (740.0, 0.8), (880.0, 0.7)):
            ph = 2 * np.pi * f * np.cumsum(vib) / RATE
            w += g * (np.sin(ph) + 0.2 * np.sin(2 * ph))
        w += noise(length, 31, 1500, 5000) * 0.25
        e = np.clip(t / 0.04, 0, 1) * np.clip((length - t) / 0.08, 0, 1)
        clip.add(at, w * e, 0.45)
    return finish(clip.buf, peak=0.7)


def start_jingle():
    """A quick cheerful arpeggio and chord: the game begins."""
    clip = Clip(1.4)
    for i, n in enumerate((72, 76, 79, 84)):
        clip.add(i * 0.09, bell(midi(n), 0.6, 5), 0.35)
    for n in (72, 76, 79, 84, 88):
        clip.add(0.42, bell(midi(n), 0.95, 3.5), 0.18)
    clip.add(0.42, tick(0.3, 3, 3000, 9000, 12), 0.06)
    return finish(clip.buf, peak=0.7)


# -- writing ----------------------------------------------------------------------

def write_ogg(buf, path, serial):
    pcm = (np.clip(buf, -1, 1) * 32767).astype("<i2").tobytes()
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "sound.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm)
        # a fixed stream serial number keeps the files the same on every run
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(serial),
                        "-o", path, wav], check=True)


SOUNDS = {
    "soundIntro.ogg": menu_music,
    "soundPlaying.ogg": game_music,
    "down.ogg": lambda: whirr(230, 150),
    "up.ogg": lambda: whirr(150, 230),
    "train.ogg": train_sound,
    "shock.ogg": start_jingle,
}


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    out = []
    for serial, (name, make) in enumerate(SOUNDS.items(), start=1001):
        path = os.path.join(folder, name)
        write_ogg(make(), path, serial)
        out.append(path)
    return out
