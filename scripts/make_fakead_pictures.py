#!/usr/bin/env python3
"""Draws the self-promotion pictures under assets/Quorvel/FakeAd/<game>/{vertical,horizontal}.png.

Deterministic: the same script writes the same bytes. Only the standard library is used.
Run it from the repository root after changing a game or the drawing: python3 scripts/make_fakead_pictures.py
"""
import os
import struct
import zlib

# A 5x7 font for the capitals, digits and a few signs the pictures need.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    " ": ["00000"] * 7,
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
}

GAMES = [
    # folder, name, sky top, sky bottom, accent, emblem
    ("HarborHustle", "HARBOR HUSTLE", (40, 120, 200), (120, 200, 240), (250, 170, 40), "boat"),
    ("SkyOrchard", "SKY ORCHARD", (110, 60, 170), (250, 150, 190), (90, 200, 90), "tree"),
    ("MarbleMines", "MARBLE MINES", (40, 40, 60), (120, 90, 70), (230, 60, 80), "marbles"),
]


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 3)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def gradient(self, top, bottom):
        for y in range(self.h):
            t = y / max(1, self.h - 1)
            c = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
            row = bytes(c) * self.w
            self.px[y * self.w * 3:(y + 1) * self.w * 3] = row

    def rect(self, x0, y0, x1, y1, c, radius=0):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                dx = max(x0 + radius - x, 0, x - (x1 - 1 - radius))
                dy = max(y0 + radius - y, 0, y - (y1 - 1 - radius))
                if dx * dx + dy * dy <= radius * radius:
                    self.set(x, y, c)

    def circle(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def triangle(self, ax, ay, bx, by, cx, cy, c):
        def side(px, py, qx, qy, rx, ry):
            return (qx - px) * (ry - py) - (qy - py) * (rx - px)
        for y in range(min(ay, by, cy), max(ay, by, cy) + 1):
            for x in range(min(ax, bx, cx), max(ax, bx, cx) + 1):
                s1 = side(ax, ay, bx, by, x, y)
                s2 = side(bx, by, cx, cy, x, y)
                s3 = side(cx, cy, ax, ay, x, y)
                if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                    self.set(x, y, c)

    def text(self, s, cx, y, scale, c):
        width = len(s) * 6 * scale - scale
        x = cx - width // 2
        for ch in s:
            glyph = FONT[ch]
            for gy, row in enumerate(glyph):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale,
                                  x + (gx + 1) * scale, y + (gy + 1) * scale, c)
            x += 6 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3])
                       for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        return (b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def emblem(cv, kind, cx, cy, size, accent):
    white = (250, 250, 245)
    if kind == "boat":
        cv.rect(cx - size, cy + size // 4, cx + size, cy + size // 2, (110, 60, 30), size // 8)
        cv.triangle(cx, cy - size, cx, cy + size // 5, cx + size * 3 // 4, cy + size // 5, white)
        cv.triangle(cx - 4, cy - size * 3 // 4, cx - 4, cy + size // 5,
                    cx - size * 2 // 3, cy + size // 5, accent)
        cv.rect(cx - 3, cy - size, cx + 3, cy + size // 4, (80, 50, 30))
    elif kind == "tree":
        cv.rect(cx - size // 8, cy, cx + size // 8, cy + size, (110, 70, 40))
        cv.circle(cx, cy - size // 4, size * 2 // 3, accent)
        for dx, dy in ((-size // 3, -size // 3), (size // 4, -size // 2), (size // 5, 0)):
            cv.circle(cx + dx, cy + dy, size // 8, (230, 50, 60))
    else:
        for i, col in enumerate((accent, (60, 160, 230), (250, 200, 60), (120, 220, 120))):
            ox = (i % 2) * size - size // 2
            oy = (i // 2) * size - size // 2
            cv.circle(cx + ox, cy + oy, size // 2 - 4, col)
            cv.circle(cx + ox - size // 8, cy + oy - size // 8, size // 10, white)


def draw(game, w, h):
    folder, name, top, bottom, accent, kind = game
    cv = Canvas(w, h)
    cv.gradient(top, bottom)
    white = (250, 250, 245)
    dark = (30, 30, 40)
    portrait = h > w
    scale = max(2, w // 90) if portrait else max(2, h // 70)
    if portrait:
        cv.text(name, w // 2, h // 8, scale, white)
        emblem(cv, kind, w // 2, h * 9 // 20, w // 4, accent)
        bx0, by0, bx1, by1 = w // 5, h * 3 // 4, w * 4 // 5, h * 3 // 4 + h // 10
    else:
        cv.text(name, w * 2 // 3, h // 5, scale, white)
        emblem(cv, kind, w // 4, h // 2, h // 4, accent)
        bx0, by0, bx1, by1 = w * 5 // 12, h * 3 // 5, w * 11 // 12, h * 3 // 5 + h // 6
    cv.rect(bx0, by0, bx1, by1, accent, (by1 - by0) // 3)
    cv.text("PLAY NOW!", (bx0 + bx1) // 2, (by0 + by1) // 2 - 7 * scale // 2, scale, dark)
    # Every picture says that it is an ad of the maker's, on the test build.
    small = 2 if portrait else 3
    cv.rect(0, h - 9 * small, w, h, dark)
    cv.text("TEST AD - QUORVEL GAMES", w // 2, h - 8 * small, small, white)
    return cv.png()


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Quorvel",
                        "FakeAd")
    for game in GAMES:
        folder = os.path.join(root, game[0])
        os.makedirs(folder, exist_ok=True)
        for orientation, (w, h) in (("vertical", (360, 640)), ("horizontal", (640, 360))):
            with open(os.path.join(folder, orientation + ".png"), "wb") as f:
                f.write(draw(game, w, h))


if __name__ == "__main__":
    main()
