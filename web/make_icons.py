#!/usr/bin/env python3
"""Draws the game's icons: the splash's claw badge on its pink, as PNG files.

    make_icons.py OUT_FOLDER SIZE...

Each size gives icon-SIZE.png. The badge keeps inside the middle circle of the
square, so that launchers that cut the icon to a circle or a rounded square
(maskable icons) keep all of it. Only the standard library: the shapes are
rounded rectangles and circles, antialiased by their distance to the edge.
"""

import math
import struct
import sys
import zlib


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


PINK = hex_colour("#FF7EB3")
# The splash's badge (assets/scenes/splash.json) in its 220-unit square:
# (left, top, width, height, corner radius, colour, opacity).
BADGE = 220.0
SHAPES = [
    (-120, -50, 460, 460, 230, "#FFFFFF", 0.18),  # the glow
    (0, 0, 220, 220, 64, "#FFFFFF", 1.0),         # the badge
    (50, 34, 120, 58, 22, "#FF4F8B", 1.0),        # the hub
    (44, 86, 132, 16, 8, "#FFC83C", 1.0),         # the trim
    (54, 100, 20, 78, 10, "#9AA3BE", 1.0),        # the fingers
    (100, 100, 20, 70, 10, "#B8C0D8", 1.0),
    (146, 100, 20, 78, 10, "#9AA3BE", 1.0),
]


def rounded_rect_distance(x, y, left, top, width, height, radius):
    """Signed distance from (x, y) to a rounded rectangle (negative inside)."""
    cx, cy = left + width / 2, top + height / 2
    qx = abs(x - cx) - (width / 2 - radius)
    qy = abs(y - cy) - (height / 2 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def draw(size):
    # The badge spans 52 % of the icon: inside the circle of 80 % that a
    # maskable icon keeps.
    scale = size * 0.52 / BADGE
    origin = (size - BADGE * scale) / 2
    shapes = [(origin + l * scale, origin + t * scale, w * scale, h * scale, r * scale,
               hex_colour(c), a) for l, t, w, h, r, c, a in SHAPES]
    rows = []
    for py in range(size):
        row = []
        y = py + 0.5
        for px in range(size):
            x = px + 0.5
            colour = list(PINK)
            for left, top, width, height, radius, fill, opacity in shapes:
                if x < left - 1 or x > left + width + 1 or y < top - 1 or y > top + height + 1:
                    continue
                d = rounded_rect_distance(x, y, left, top, width, height, radius)
                cover = min(max(0.5 - d, 0.0), 1.0) * opacity
                if cover > 0.0:
                    colour = [c + (f - c) * cover for c, f in zip(colour, fill)]
            row.append(tuple(int(round(c)) for c in colour))
        rows.append(row)
    return png(size, size, rows)


def png(width, height, rows):
    """The rows of (r, g, b) pixels as a PNG: with a palette when they hold
    at most 256 colours (a third of the bytes, the same pixels), else RGB."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    colours = sorted({pixel for row in rows for pixel in row})
    chunks = b""
    if len(colours) <= 256:
        index = {colour: i for i, colour in enumerate(colours)}
        header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)  # 8-bit palette
        chunks = chunk(b"PLTE", b"".join(bytes(colour) for colour in colours))
        raw = b"".join(b"\0" + bytes(index[pixel] for pixel in row) for row in rows)
    else:
        header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
        raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    # Each row starts with filter 0 (none): the flat colours compress best so.
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunks +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_icons.py OUT_FOLDER SIZE...")
    folder = sys.argv[1]
    for size in sys.argv[2:]:
        pixels = int(size)
        with open(f"{folder}/icon-{pixels}.png", "wb") as out:
            out.write(draw(pixels))


if __name__ == "__main__":
    main()
