#!/usr/bin/env python3
"""Draws the address book's toolbar bitmap: seven 50x72 button images side by
side (New, Edit, Delete, Import, Call, the search slot, Call), a picture over
a caption, on the light grey that the toolbar maps to the button face.

Run it from any folder; it writes toolbar.bmp beside itself. The build uses
the committed file.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 50, 72
FACE = (192, 192, 192)
INK = (0, 0, 0)
DARK = (64, 64, 64)
WHITE = (255, 255, 255)
GREEN = (30, 150, 50)
RED = (200, 30, 30)
BLUE = (40, 80, 170)
PAPER = (250, 250, 240)

# A 5x7 capital font, only the letters the captions use.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
}


class Image:
    def __init__(self):
        self.px = [[FACE] * W for _ in range(H)]

    def set(self, x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1):
            self.set(x, y0, colour)
            self.set(x, y1 - 1, colour)
        for y in range(y0, y1):
            self.set(x0, y, colour)
            self.set(x1 - 1, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(H):
            for x in range(W):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            for dy in range(-(width // 2), width - width // 2):
                for dx in range(-(width // 2), width - width // 2):
                    self.set(int(round(x)) + dx, int(round(y)) + dy, colour)

    def caption(self, text, y=60):
        width = len(text) * 6 - 1
        x = (W - width) // 2
        for ch in text:
            for row, bits in enumerate(FONT[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.set(x + col, y + row, INK)
            x += 6


def person(img, cx, colour):
    img.disc(cx, 18, 7, colour)
    for y in range(27, 46):
        half = min(14, 6 + (y - 27))
        for x in range(int(cx - half), int(cx + half)):
            img.set(x, y, colour)


def plus(img, cx, cy, colour):
    img.rect(cx - 6, cy - 2, cx + 7, cy + 3, colour)
    img.rect(cx - 2, cy - 6, cx + 3, cy + 7, colour)


def cross(img, cx, cy, colour):
    img.line(cx - 6, cy - 6, cx + 6, cy + 6, colour, 3)
    img.line(cx - 6, cy + 6, cx + 6, cy - 6, colour, 3)


def handset(img, colour):
    """A receiver seen from the side: a curved grip with the ear and mouth
    pieces hanging down at its ends."""
    cx, cy, r = 25, 34, 19
    for y in range(H):
        for x in range(W):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if dy < 0 and r - 5 <= d <= r + 1:
                img.set(x, y, colour)
    for px in (cx - r + 2, cx + r - 2):
        for y in range(cy - 2, cy + 12):
            grow = min(y - (cy - 2), 6)
            for x in range(px - 4 - grow // 2, px + 5 + grow // 2):
                img.set(x, y, colour)


def new_contact():
    img = Image()
    person(img, 21, BLUE)
    plus(img, 38, 40, GREEN)
    img.caption("NEW")
    return img


def edit_contact():
    img = Image()
    img.rect(6, 10, 42, 46, PAPER)
    img.frame(6, 10, 42, 46, DARK)
    img.disc(16, 21, 5, BLUE)
    for y in (18, 24, 30, 36):
        img.rect(24, y, 38, y + 2, DARK)
    img.line(44, 16, 26, 46, (200, 150, 30), 4)
    img.line(27, 44, 25, 49, INK, 2)
    img.caption("EDIT")
    return img


def delete_contact():
    img = Image()
    person(img, 21, BLUE)
    cross(img, 38, 40, RED)
    img.caption("DELETE")
    return img


def import_file():
    img = Image()
    img.rect(10, 14, 40, 50, PAPER)
    img.frame(10, 14, 40, 50, DARK)
    for y in (30, 35, 40, 45):
        img.rect(14, y, 36, y + 1, DARK)
    img.rect(22, 2, 28, 20, GREEN)
    for i in range(8):
        img.rect(17 + i, 20 + i, 33 - i, 21 + i, GREEN)
    img.caption("IMPORT")
    return img


def call():
    img = Image()
    handset(img, GREEN)
    img.caption("CALL")
    return img


def find():
    img = Image()
    img.disc(20, 22, 12, DARK)
    img.disc(20, 22, 9, WHITE)
    img.line(29, 31, 42, 46, DARK, 5)
    img.caption("FIND")
    return img


def write_bmp(path, images):
    width = W * len(images)
    row_bytes = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(H)):
        row = bytearray()
        for img in images:
            for x in range(W):
                r, g, b = img.px[y][x]
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    write_bmp(os.path.join(HERE, "toolbar.bmp"),
              [new_contact(), edit_contact(), delete_contact(), import_file(), call(), find(), call()])
