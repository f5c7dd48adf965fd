#!/usr/bin/env python3
"""Makes the pack's pictures (content/pictures/): each boxer's small and big portrait, a stylised
bust in the boxer's colours, each stage's picture, the HUD's round markers and the training
room's input icons.

Standard library only; the same bytes every run (no time stamps in the files, fixed zlib level).

    python3 scripts/make-pictures.py
"""

import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "pictures")

# The boxers' trunks and gloves, in the order of the roster (the match drawing's palette), and
# their skin and hair.
BOXERS = [
    {"id": "ada", "main": (219, 31, 31), "skin": (196, 140, 110), "hair": (40, 26, 20), "long_hair": True},
    {"id": "bruno", "main": (31, 82, 230), "skin": (150, 100, 72), "hair": (25, 22, 22), "long_hair": False},
    {"id": "mika", "main": (26, 184, 56), "skin": (232, 196, 160), "hair": (15, 15, 20), "long_hair": True},
]

STAGES = ["ring", "gym"]

# The training room's input icons, by the inputs' engine buttons.
ICONS = ["forward", "back", "up", "down", "button1", "button2", "button3", "button4", "start"]


class Picture:
    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(colour) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b = colour[:3]
        a = (colour[3] / 255.0 if len(colour) > 3 else 1.0) * min(coverage, 1.0)
        p = self.pixels[y * self.width + x]
        out_a = a + p[3] / 255.0 * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = int(round((c * a + p[i] * (p[3] / 255.0) * (1 - a)) / out_a))
        p[3] = int(round(out_a * 255))

    def fill(self, inside, colour):
        """Fills the pixels whose centre `inside(x, y)` holds (coordinates in 0..1 of the width and
        height), with 4x4 supersampling for smooth edges."""
        for y in range(self.height):
            for x in range(self.width):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        if inside((x + (sx + 0.5) / 4) / self.width, (y + (sy + 0.5) / 4) / self.height):
                            hits += 1
                if hits:
                    self.blend(x, y, colour, hits / 16.0)

    def gradient(self, top, bottom):
        for y in range(self.height):
            t = y / max(1, self.height - 1)
            colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom))
            for x in range(self.width):
                self.pixels[y * self.width + x] = list(colour) + [255]

    def png(self):
        rows = b"".join(b"\0" + bytes(c for p in self.pixels[y * self.width:(y + 1) * self.width] for c in p)
                        for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def darker(colour, scale):
    return tuple(int(c * scale) for c in colour)


def bust(boxer, width, height):
    """A boxer from the chest up, gloves raised, on a backdrop of the boxer's colour."""
    picture = Picture(width, height)
    picture.gradient(darker(boxer["main"], 0.55), darker(boxer["main"], 0.18))
    skin, main, hair = boxer["skin"], boxer["main"], boxer["hair"]
    # Shoulders and chest, then the neck, the head and the hair.
    picture.fill(ellipse(0.5, 1.05, 0.48, 0.38), darker(skin, 0.9))
    picture.fill(rect(0.42, 0.5, 0.58, 0.72), darker(skin, 0.85))
    if boxer["long_hair"]:
        picture.fill(ellipse(0.5, 0.42, 0.2, 0.24), hair)
    picture.fill(ellipse(0.5, 0.38, 0.15, 0.19), skin)
    picture.fill(lambda x, y: ellipse(0.5, 0.3, 0.16, 0.13)(x, y) and y < 0.3, hair)
    # Eyes and a headband in the boxer's colour.
    picture.fill(ellipse(0.45, 0.38, 0.018, 0.014), (20, 20, 24))
    picture.fill(ellipse(0.55, 0.38, 0.018, 0.014), (20, 20, 24))
    picture.fill(rect(0.35, 0.29, 0.65, 0.32), main)
    # The gloves, raised on either side of the chin, with their cuffs.
    for cx in (0.27, 0.73):
        picture.fill(ellipse(cx, 0.62, 0.13, 0.12), main)
        picture.fill(ellipse(cx - 0.03, 0.58, 0.05, 0.04), tuple(min(255, c + 60) for c in main) + (140,))
        picture.fill(rect(cx - 0.09, 0.72, cx + 0.09, 0.77), (235, 235, 235))
    # A thin frame.
    picture.fill(lambda x, y: x < 0.02 or x > 0.98 or y < 0.02 * width / height or y > 1 - 0.02 * width / height,
                 (240, 240, 240, 200))
    return picture


def ring(width, height):
    picture = Picture(width, height)
    picture.gradient((18, 20, 40), (40, 40, 70))
    # The crowd's lights, the canvas floor and the three ropes.
    for i in range(14):
        picture.fill(ellipse((i + 0.5) / 14, 0.18 + 0.05 * math.sin(i * 1.7), 0.012, 0.02), (250, 240, 200, 180))
    picture.fill(lambda x, y: y > 0.62 and abs(x - 0.5) < 0.28 + (y - 0.62) * 0.6, (70, 110, 190))
    for i, colour in enumerate(((220, 40, 40), (240, 240, 240), (40, 70, 220))):
        level = 0.4 + i * 0.08
        picture.fill(rect(0.05, level, 0.95, level + 0.015), colour)
    for x in (0.06, 0.94):
        picture.fill(rect(x - 0.015, 0.35, x + 0.015, 0.75), (200, 200, 205))
    return picture


def gym(width, height):
    picture = Picture(width, height)
    picture.gradient((120, 60, 40), (70, 35, 25))
    # Bricks, a worn floor and a heavy bag on its chain.
    def mortar(x, y):
        row = int(y * 12)
        offset = 0.5 if row % 2 else 0.0
        return y < 0.7 and ((y * 12) % 1 < 0.08 or ((x * 8 + offset) % 1) < 0.04)

    picture.fill(mortar, (170, 150, 130))
    picture.fill(rect(0, 0.7, 1, 1), (95, 75, 55))
    picture.fill(rect(0.69, 0.0, 0.71, 0.2), (60, 60, 60))
    picture.fill(ellipse(0.7, 0.4, 0.07, 0.2), (150, 25, 25))
    picture.fill(ellipse(0.68, 0.35, 0.02, 0.08), (200, 70, 70, 150))
    return picture


def arrow(direction, size):
    picture = Picture(size, size)
    picture.fill(ellipse(0.5, 0.5, 0.47, 0.47), (30, 30, 36, 220))
    # An arrow pointing right, turned to its direction.
    turns = {"forward": 0, "up": 1, "back": 2, "down": 3}[direction]

    def shape(x, y):
        for _ in range(turns):
            x, y = y, 1 - x
        return rect(0.22, 0.43, 0.6, 0.57)(x, y) or (0.55 <= x <= 0.8 and abs(y - 0.5) <= (0.8 - x) * 0.9)

    picture.fill(shape, (240, 240, 240))
    return picture


BUTTON_COLOURS = {"button1": (60, 130, 230), "button2": (230, 70, 60), "button3": (240, 190, 40),
                  "button4": (60, 190, 90), "start": (160, 160, 170)}


def button(name, size):
    picture = Picture(size, size)
    colour = BUTTON_COLOURS[name]
    picture.fill(ellipse(0.5, 0.5, 0.47, 0.47), darker(colour, 0.55))
    picture.fill(ellipse(0.5, 0.46, 0.4, 0.38), colour)
    if name == "start":
        picture.fill(rect(0.3, 0.42, 0.7, 0.54), (240, 240, 240))
    else:
        # As many pips as the button's number.
        count = int(name[-1])
        for i in range(count):
            angle = 2 * math.pi * i / count - math.pi / 2
            cx, cy = (0.5, 0.46) if count == 1 else (0.5 + 0.16 * math.cos(angle), 0.46 + 0.16 * math.sin(angle))
            picture.fill(ellipse(cx, cy, 0.07, 0.07), (250, 250, 250))
    return picture


def round_marker(kind, size):
    """A round marker: an empty ring for a round still to come, a gold star for a won one, a grey
    cross for a lost one."""
    picture = Picture(size, size)
    picture.fill(ellipse(0.5, 0.5, 0.47, 0.47), (20, 20, 24, 230))
    if kind == "won":
        def star(x, y):
            angle = math.atan2(y - 0.5, x - 0.5)
            radius = math.hypot(x - 0.5, y - 0.5)
            return radius <= 0.2 + 0.18 * (0.5 + 0.5 * math.cos(5 * (angle + math.pi / 2)))

        picture.fill(star, (250, 200, 40))
    elif kind == "lost":
        picture.fill(lambda x, y: abs(x - y) < 0.09 and 0.2 < x < 0.8, (150, 150, 155))
        picture.fill(lambda x, y: abs(x + y - 1) < 0.09 and 0.2 < x < 0.8, (150, 150, 155))
    else:
        picture.fill(lambda x, y: 0.3 <= math.hypot(x - 0.5, y - 0.5) <= 0.38, (200, 200, 205))
    return picture


def write(relative, picture):
    path = os.path.join(ROOT, relative + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(picture.png())


def main():
    for boxer in BOXERS:
        write("portraits/%s_small" % boxer["id"], bust(boxer, 64, 64))
        write("portraits/%s_big" % boxer["id"], bust(boxer, 200, 250))
    makers = {"ring": ring, "gym": gym}
    for stage in STAGES:
        write("stages/" + stage, makers[stage](320, 180))
    for kind in ("empty", "won", "lost"):
        write("hud/round_" + kind, round_marker(kind, 24))
    for icon in ICONS:
        write("inputs/" + icon, arrow(icon, 32) if icon in ("forward", "back", "up", "down") else button(icon, 32))


if __name__ == "__main__":
    main()
