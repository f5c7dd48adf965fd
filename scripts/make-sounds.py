#!/usr/bin/env python3
"""Synthesises the default pack's sounds into content/ (no recorded sample is used).

Every sound is built from sine partials and seeded noise shaped by envelopes and simple filters,
so running the script again writes the same bytes:

    python3 scripts/make-sounds.py          # writes content/sounds/*.wav and content/music/*.wav

The files are mono, 16-bit, 22,050 Hz, a fraction of a second each (the crowd a two-second loop
whose ends meet, the victory jingle under two seconds). The records that name them: the hit
effects (sounds/punch), the blocked-hit effects (sounds/block), every attack's swing
(sounds/whoosh), the fall to the canvas (sounds/thud), the knock-out (sounds/bell), the stages'
music (music/crowd) and the winner's music (roundOptions.victoryMusic, music/victory).
"""

import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def samples(seconds):
    return int(seconds * RATE)


def noise(rng, count):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def lowpass(signal, cutoff):
    """One-pole low-pass filter at `cutoff` Hz."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in signal:
        y += a * (x - y)
        out.append(y)
    return out


def bandpass(signal, low, high):
    """High-passed at `low` (the signal less its low-pass), then low-passed at `high`."""
    return lowpass([x - y for x, y in zip(signal, lowpass(signal, low))], high)


def decay(count, time_constant, attack=0.002):
    """An envelope that rises over `attack` seconds and falls by e every `time_constant` seconds."""
    rise = max(1, samples(attack))
    return [min(1.0, i / rise) * math.exp(-i / RATE / time_constant) for i in range(count)]


def tone(count, frequency, drop=0.0):
    """A sine whose pitch falls by `drop` of itself over the sound (a body's thump settling)."""
    phase, out = 0.0, []
    for i in range(count):
        f = frequency * (1.0 - drop * i / count)
        phase += 2.0 * math.pi * f / RATE
        out.append(math.sin(phase))
    return out


def mix(*parts):
    """Sums (weight, signal, envelope) parts sample by sample."""
    count = len(parts[0][1])
    return [sum(w * s[i] * e[i] for w, s, e in parts) for i in range(count)]


def normalised(signal, peak=0.8):
    top = max(abs(x) for x in signal) or 1.0
    return [x * peak / top for x in signal]


def punch(rng):
    """A glove landing: a bright slap on a low thump."""
    n = samples(0.16)
    return mix((0.9, lowpass(noise(rng, n), 2500), decay(n, 0.02)),
               (0.8, tone(n, 95, 0.4), decay(n, 0.05)))


def block(rng):
    """A glove landing on a guard: duller and softer than a clean hit."""
    n = samples(0.13)
    return mix((0.6, lowpass(noise(rng, n), 900), decay(n, 0.025, 0.004)),
               (0.7, tone(n, 140, 0.3), decay(n, 0.035, 0.004)))


def whoosh(rng):
    """A swing through the air: band-passed noise that swells and fades."""
    n = samples(0.24)
    envelope = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    return mix((1.0, bandpass(noise(rng, n), 500, 2200), envelope))


def thud(rng):
    """A body meeting the canvas: a deep falling thump and the boards' rattle."""
    n = samples(0.42)
    return mix((1.0, tone(n, 62, 0.35), decay(n, 0.12, 0.003)),
               (0.5, lowpass(noise(rng, n), 400), decay(n, 0.06, 0.003)))


def bell(rng):
    """The ring bell: inharmonic partials of a struck bell, each dying at its own rate."""
    n = samples(0.9)
    partials = [(1.0, 1.0, 0.45), (2.76, 0.6, 0.25), (5.40, 0.35, 0.15), (8.93, 0.2, 0.08)]
    return mix(*[(w, tone(n, 660 * ratio), decay(n, t, 0.001)) for ratio, w, t in partials])


def crowd(rng):
    """A hall full of people: murmur rising and falling, a two-second loop whose ends meet."""
    n = samples(2.0)
    murmur = bandpass(noise(rng, n + samples(0.25)), 150, 1200)
    # The loop's tail is faded into its head, so the seam is inaudible.
    fade = samples(0.25)
    body = [murmur[i] for i in range(n)]
    for i in range(fade):
        t = i / fade
        body[i] = body[i] * t + murmur[n + i] * (1.0 - t)
    swell = [0.75 + 0.25 * math.sin(2.0 * math.pi * (i / n) * 3) for i in range(n)]
    return mix((1.0, body, swell))


def victory(rng):
    """The winner's jingle: a rising major arpeggio of brass-like notes, then the chord held and
    let ring. Only sines and envelopes: the same every run."""
    root = 523.25  # C5
    notes = [(0.00, 1.0), (0.14, 5 / 4), (0.28, 3 / 2), (0.42, 2.0)]
    hold = 0.42
    n = samples(1.6)
    out = [0.0] * n

    def add(start, ratio, length, weight):
        begin, count = samples(start), samples(length)
        partials = [(1.0, 1.0), (2.0, 0.45), (3.0, 0.25), (4.0, 0.12)]
        envelope = decay(count, length / 3, 0.01)
        for harmonic, w in partials:
            wave_ = tone(count, root * ratio * harmonic)
            for i in range(min(count, n - begin)):
                out[begin + i] += weight * w * wave_[i] * envelope[i]

    for start, ratio in notes:
        add(start, ratio, 0.3, 0.8)
    # The last note opens into the whole chord, held.
    for ratio in (1.0, 5 / 4, 3 / 2, 2.0):
        add(hold, ratio, 1.6 - hold, 0.5)
    return out


SOUNDS = [
    ("sounds/punch", punch, 0.8),
    ("sounds/block", block, 0.6),
    ("sounds/whoosh", whoosh, 0.35),
    ("sounds/thud", thud, 0.8),
    ("sounds/bell", bell, 0.7),
    ("music/crowd", crowd, 0.3),
    ("music/victory", victory, 0.6),
]


def write(path, signal):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in signal)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    for number, (name, make, peak) in enumerate(SOUNDS):
        rng = random.Random(1000 + number)
        write(os.path.join(ROOT, name + ".wav"), normalised(make(rng), peak))
        print("%s.wav" % name)


if __name__ == "__main__":
    main()
