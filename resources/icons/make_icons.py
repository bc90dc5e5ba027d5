#!/usr/bin/env python3
"""Draws the companion's tray icons (16 to 48 pixels square, 32-bit with
alpha): the notification area asks for 16 at 96 DPI, 20 at 120, 24 at 144,
32 at 192, and the About box for 32 and more.

ready.ico (green), not_ready.ico (grey with a red bar), initializing.ico
(amber): a round badge with a white telephone handset. addressbook.ico, the
address book's own: a blue badge with a white card showing a person and
two lines of text. Run it from any folder;
it writes the .ico files beside itself. The build uses the committed files.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

FORMS = {
    "ready.ico": ((40, 160, 60), None),
    "not_ready.ico": ((120, 120, 120), (210, 40, 40)),
    "initializing.ico": ((230, 150, 20), None),
}


def inside_handset(x, y):
    """A handset in unit coordinates (0..1): two ear pieces joined by a bar."""
    # The bar runs diagonally from the upper left to the lower right.
    px, py = x - 0.5, y - 0.5
    along = (px + py) / math.sqrt(2)
    across = (px - py) / math.sqrt(2)
    if abs(along) < 0.30 and -0.02 < across < 0.10:
        return True
    for cx, cy in ((0.28, 0.30), (0.70, 0.72)):
        dx, dy = x - cx, y - cy
        if dx * dx + dy * dy < 0.018 and (dx - dy) > -0.06:
            return True
    return False


def pixel(form, size, col, row):
    colour, bar = FORMS[form]
    x = (col + 0.5) / size
    y = (row + 0.5) / size
    r = math.hypot(x - 0.5, y - 0.5)
    if r > 0.48:
        return (0, 0, 0, 0)
    if bar is not None and abs((x - 0.5) + (y - 0.5)) < 0.07 and r < 0.42:
        return bar + (255,)
    if inside_handset(x, y):
        return (255, 255, 255, 255)
    return colour + (255,)


def address_book_point(x, y):
    if math.hypot(x - 0.5, y - 0.5) > 0.48:
        return (0, 0, 0, 0)
    blue = (40, 90, 180, 255)
    card = 0.20 < x < 0.80 and 0.26 < y < 0.74
    if not card:
        return blue
    head = math.hypot(x - 0.36, y - 0.42) < 0.08
    body = math.hypot(x - 0.36, y - 0.66) < 0.12 and y < 0.69
    lines = 0.52 < x < 0.72 and (0.38 < y < 0.44 or 0.54 < y < 0.60)
    if head or body or lines:
        return blue
    return (255, 255, 255, 255)


def address_book_pixel(size, col, row):
    """Averages 4x4 samples, so that the card keeps its shape at 16 pixels."""
    total = [0, 0, 0, 0]
    for sy in range(4):
        for sx in range(4):
            r, g, b, a = address_book_point((col + (sx + 0.5) / 4) / size, (row + (sy + 0.5) / 4) / size)
            total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
    alpha = total[3]
    if alpha == 0:
        return (0, 0, 0, 0)
    return (round(total[0] / alpha), round(total[1] / alpha), round(total[2] / alpha), round(alpha / 16))


def image(form, size):
    """A DIB for the icon directory: header, BGRA rows bottom-up, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    mask_rows = []
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(range(size)):
        line = bytearray()
        bits = bytearray(mask_stride)
        for col in range(size):
            if form == "addressbook.ico":
                r, g, b, a = address_book_pixel(size, col, row)
            else:
                r, g, b, a = pixel(form, size, col, row)
            line += bytes((b, g, r, a))
            if a == 0:
                bits[col // 8] |= 0x80 >> (col % 8)
        rows.append(bytes(line))
        mask_rows.append(bytes(bits))
    return header + b"".join(rows) + b"".join(mask_rows)


def write_icon(form):
    images = [(size, image(form, size)) for size in (16, 20, 24, 32, 40, 48)]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in images:
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        data += blob
    with open(os.path.join(HERE, form), "wb") as out:
        out.write(data)


if __name__ == "__main__":
    for name in list(FORMS) + ["addressbook.ico"]:
        write_icon(name)
