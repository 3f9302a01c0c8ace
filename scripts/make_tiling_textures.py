#!/usr/bin/env python3
"""Draws the tiling textures of the level pieces into assets/resources/ (run from the repository root).

Each is a light grey pattern that the material's colour tints, repeated over a piece by its TilingFixer:
track_checker.png (a 2 x 2 checker for the road), grass_stripes.png (mown bands with a little grain for
the ground) and wall_stripes.png (two-tone bands for the side walls). Only the standard library is used,
and the pictures come out the same on every run.
"""

import pathlib
import struct
import zlib

SIZE = 64


def write_png(path, rows):
    """Writes greyscale rows (lists of 0-255) as an 8-bit RGBA PNG."""
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for grey in row:
            raw += bytes((grey, grey, grey, 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    path.write_bytes(png + chunk(b"IEND", b""))


def grain(x, y):
    """A small repeatable jitter in -4..4, so the grass is not flat."""
    n = (x * 374761393 + y * 668265263) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n >> 24) % 9 - 4


def track_checker(x, y):
    light = (x < SIZE // 2) == (y < SIZE // 2)
    return 255 if light else 226


def grass_stripes(x, y):
    return (250 if y < SIZE // 2 else 218) + grain(x, y)


def wall_stripes(x, y):
    return 255 if y < SIZE // 2 else 210


def main():
    folder = pathlib.Path("assets/resources")
    for name, shade in (("track_checker.png", track_checker), ("grass_stripes.png", grass_stripes),
                        ("wall_stripes.png", wall_stripes)):
        rows = [[max(0, min(255, shade(x, y))) for x in range(SIZE)] for y in range(SIZE)]
        write_png(folder / name, rows)


if __name__ == "__main__":
    main()
