"""Writes the photo watermark "mark.swf" into data/SkinSWF/: a still picture (PNG) under the name the
program asks the animation player for, which plays still pictures as one-frame movies. 256 x 256,
the sample scene's size, opaque: a pale sky over a meadow the pet stands on, a thin rounded frame,
and the word "Felbix" with a paw print in the lower right corner.

    python3 data/make_mark.py data/SkinSWF
"""
import math
import pathlib
import sys

from make_ui_skins import png

SIZE = 256

# 5 x 7 letters, one string per row, '#' set.
FONT = {
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
}


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def mark():
    sky_top, sky_low = (170, 205, 240), (236, 244, 252)
    grass_far, grass_near = (190, 226, 160), (150, 200, 120)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # The meadow's edge is a gentle hill.
            horizon = 170 + 10 * math.sin(x / SIZE * math.pi * 1.5)
            if y < horizon:
                colour = mix(sky_top, sky_low, y / horizon)
            else:
                colour = mix(grass_far, grass_near, (y - horizon) / (SIZE - horizon))
            row.append(colour)
        rows.append(row)

    # The word, 2 pixels per font pixel, in a soft white with a darker edge below.
    text = "Felbix"
    scale = 2
    left = SIZE - 12 - len(text) * 6 * scale
    top = SIZE - 12 - 7 * scale
    for i, letter in enumerate(text):
        for fy, line in enumerate(FONT[letter]):
            for fx, cell in enumerate(line):
                if cell != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        px, py = left + (i * 6 + fx) * scale + dx, top + fy * scale + dy
                        rows[py + 1][px + 1] = mix(rows[py + 1][px + 1], (60, 110, 60), 0.5)
                        rows[py][px] = mix(rows[py][px], (255, 255, 255), 0.85)

    # A paw print left of the word: a pad and four toes.
    cx, cy = left - 16, top + 8
    for y in range(cy - 12, cy + 10):
        for x in range(cx - 10, cx + 11):
            pad = ((x - cx) / 6.0) ** 2 + ((y - cy - 3) / 5.0) ** 2 <= 1
            toes = any(((x - tx) / 2.6) ** 2 + ((y - ty) / 3.2) ** 2 <= 1
                       for tx, ty in ((cx - 7, cy - 4), (cx - 2.5, cy - 9), (cx + 2.5, cy - 9), (cx + 7, cy - 4)))
            if pad or toes:
                rows[y][x] = mix(rows[y][x], (255, 255, 255), 0.85)

    # A thin rounded frame.
    radius = 14
    for y in range(SIZE):
        for x in range(SIZE):
            cxr = min(max(x + 0.5, radius + 3), SIZE - radius - 3)
            cyr = min(max(y + 0.5, radius + 3), SIZE - radius - 3)
            inside = radius - math.hypot(x + 0.5 - cxr, y + 0.5 - cyr)
            if -1.5 <= inside <= 0.5:
                rows[y][x] = mix(rows[y][x], (255, 255, 255), 0.9)
            elif inside < -1.5:
                rows[y][x] = mix(rows[y][x], (120, 160, 210), 0.6)
    return [[c + (255,) for c in row] for row in rows]


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "data/SkinSWF")
    out.mkdir(parents=True, exist_ok=True)
    (out / "mark.swf").write_bytes(png(SIZE, SIZE, mark()))


if __name__ == "__main__":
    main()
