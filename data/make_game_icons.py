"""Writes the icons of the mini-game list into data/ui/images/game/: 48 x 48 PNG files with straight
alpha.

    catch.png    a red apple with a leaf over a wicker basket
    orchard.png  an orange and a pear side by side

    python3 data/make_game_icons.py data/ui/images/game
"""
import math
import pathlib
import sys

from make_ui_skins import clamp, png


def blend(under, colour, coverage):
    """Paints colour with that coverage (0..1) over the pixel."""
    if coverage <= 0:
        return under
    a = coverage + under[3] / 255 * (1 - coverage)
    if a <= 0:
        return (0, 0, 0, 0)
    rgb = [(c * coverage + u * under[3] / 255 * (1 - coverage)) / a for c, u in zip(colour, under)]
    return tuple(clamp(c) for c in rgb) + (clamp(a * 255),)


def disc(canvas, cx, cy, r, colour, shade=True):
    for y, row in enumerate(canvas):
        for x, _ in enumerate(row):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            coverage = max(0.0, min(1.0, r - d + 0.5))
            if coverage > 0:
                # Lighter towards the top left, as if lit from there.
                light = 1.0 + (0.35 * max(0.0, 1 - math.hypot(x - cx + r / 2, y - cy + r / 2) / r) if shade else 0)
                canvas[y][x] = blend(row[x], tuple(min(255, c * light) for c in colour), coverage)


def rect(canvas, left, top, right, bottom, colour):
    for y in range(top, bottom):
        for x in range(left, right):
            canvas[y][x] = blend(canvas[y][x], colour, 1.0)


def blank():
    return [[(0, 0, 0, 0)] * 48 for _ in range(48)]


def catch_icon():
    c = blank()
    rect(c, 6, 32, 42, 44, (170, 110, 50))
    for x in range(9, 42, 6):
        rect(c, x, 33, x + 1, 44, (120, 75, 35))
    rect(c, 4, 30, 44, 33, (200, 140, 70))
    disc(c, 24, 18, 12, (215, 40, 40))
    rect(c, 23, 3, 25, 9, (110, 70, 30))
    disc(c, 29, 6, 3.5, (60, 170, 60), shade=False)
    return c


def orchard_icon():
    c = blank()
    disc(c, 16, 27, 12, (250, 145, 20))
    disc(c, 33, 30, 10, (200, 210, 60))
    disc(c, 33, 19, 6, (200, 210, 60))
    rect(c, 32, 8, 34, 14, (110, 70, 30))
    disc(c, 20, 13, 3.5, (60, 170, 60), shade=False)
    return c


def main(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for name, pixels in (("catch.png", catch_icon()), ("orchard.png", orchard_icon())):
        (out / name).write_bytes(png(48, 48, pixels))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/ui/images/game")
