#!/usr/bin/env python3
"""Draws the pet's shadow, "images/shadow.img" of ui.zip: a soft grey ellipse the 3D scenes put
under the pet's feet. The format is u32 width, u32 height (little end first), then one alpha
byte per pixel, rows from the top.

    python3 data/make_shadow.py data/ui/images/shadow.img
"""
import math
import struct
import sys

WIDTH, HEIGHT = 104, 22
PEAK = 110  # the darkest alpha, at the centre


def alpha(x, y):
    # Distance from the centre in units of the ellipse's half axes; soft towards the rim.
    dx = (x + 0.5 - WIDTH / 2) / (WIDTH / 2)
    dy = (y + 0.5 - HEIGHT / 2) / (HEIGHT / 2)
    d = math.sqrt(dx * dx + dy * dy)
    if d >= 1.0:
        return 0
    return int(round(PEAK * (1.0 - d * d) ** 1.5))


def main():
    data = bytearray(struct.pack("<II", WIDTH, HEIGHT))
    for y in range(HEIGHT):
        for x in range(WIDTH):
            data.append(alpha(x, y))
    with open(sys.argv[1], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
