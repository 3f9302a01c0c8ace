#!/usr/bin/env python3
"""Draws the pictures of the panels and the sky into assets/resources/ (run from the repository root).

hand.png is the tap hint's hand: a white hand pointing up with a dark outline, on a clear background, so
it reads on the track and on the sky. sky_gradient.png is the sky behind the track, light near the
horizon (bottom row) and deeper blue above (top row). Only the standard library is used, and the
pictures come out the same on every run.
"""

import pathlib
import struct
import zlib


def write_png(path, width, height, pixel):
    """Writes an 8-bit RGBA PNG whose pixel(x, y) returns (r, g, b, a), y counting down from the top."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    path.write_bytes(png + chunk(b"IEND", b""))


def rounded_box_distance(px, py, left, top, right, bottom, radius):
    """Signed distance (pixels) from a point to a rounded box: negative inside."""
    cx = (left + right) / 2
    cy = (top + bottom) / 2
    hx = (right - left) / 2 - radius
    hy = (bottom - top) / 2 - radius
    dx = max(abs(px - cx) - hx, 0.0)
    dy = max(abs(py - cy) - hy, 0.0)
    inner = min(max(abs(px - cx) - hx, abs(py - cy) - hy), 0.0)
    return (dx * dx + dy * dy) ** 0.5 + inner - radius


# The hand on a 128 x 128 grid: the index finger up at the left, three folded fingers, the palm, the thumb.
HAND_PARTS = (
    (40, 6, 62, 84, 11),     # index finger, at the palm's left edge
    (40, 60, 106, 120, 18),  # palm
    (60, 54, 78, 82, 9),     # folded middle finger
    (76, 58, 92, 86, 8),     # folded ring finger
    (90, 64, 106, 90, 8),    # folded little finger
    (16, 72, 48, 96, 11),    # thumb
)
HAND_SIZE = 128
OUTLINE = 5.0


def hand_distance(px, py):
    return min(rounded_box_distance(px, py, *part) for part in HAND_PARTS)


def hand_pixel(x, y):
    # Four samples a pixel smooth the edges.
    white = 0.0
    cover = 0.0
    for sx in (0.25, 0.75):
        for sy in (0.25, 0.75):
            d = hand_distance(x + sx, y + sy)
            if d < 0.0:
                white += 0.25
            if d < OUTLINE:
                cover += 0.25
    if cover == 0.0:
        return (0, 0, 0, 0)
    grey = round(255 * white / cover * 0.92 + 33 * (1 - white / cover))
    return (grey, grey, grey, round(255 * cover))


SKY_HEIGHT = 256
HORIZON = (0x8F, 0xD3, 0xFF)
ABOVE = (0x3F, 0xA9, 0xF5)


# The share of the picture, from the bottom, that lies below the horizon (the sky quad reaches under the
# ground): it stays the horizon's colour.
BELOW_HORIZON = 0.35


def sky_pixel(_x, y):
    # The top row is high above, the bottom row under the ground; the blend eases in and out.
    height = 1.0 - y / (SKY_HEIGHT - 1)
    t = max(0.0, (height - BELOW_HORIZON) / (1.0 - BELOW_HORIZON))
    t = t * t * (3 - 2 * t)
    return tuple(round(h + (a - h) * t) for h, a in zip(HORIZON, ABOVE)) + (255,)


def main():
    folder = pathlib.Path("assets/resources")
    write_png(folder / "hand.png", HAND_SIZE, HAND_SIZE, hand_pixel)
    write_png(folder / "sky_gradient.png", 4, SKY_HEIGHT, sky_pixel)


if __name__ == "__main__":
    main()
