#!/usr/bin/env python3
"""Draws the pictures of the gift box and the sell window into data/ui:

    skin/trade_bg.png       540 x 420  the window: the message box's panel, wider
    images/trade/gift.png    28 x 28   a red gift box with a golden ribbon and bow
    images/trade/coins.png   28 x 28   a stack of three copper coins
    images/trade/arrow.png   16 x 16   a white arrow pointing right on a blue disc

    python3 data/make_trade_pictures.py [data/ui]
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, panel, png, rounded_distance  # noqa: E402

CLEAR = (0, 0, 0, 0)


def gift(size=28):
    red, dark, gold = (214, 58, 64), (160, 30, 40), (246, 196, 60)
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            pixel = CLEAR
            # The box below, its lid a little wider above it.
            box = rounded_distance(x + 0.5, y + 0.5, 4, 12, size - 4, size - 2, 2)
            lid = rounded_distance(x + 0.5, y + 0.5, 2.5, 8, size - 2.5, 13, 2)
            if box >= 0 or lid >= 0:
                shade = dark if (lid < 0 and y < 15) else red
                pixel = shade + (clamp(255 * min(1.0, max(box, lid) + 0.5)),)
                if abs(x - c) < 2:
                    pixel = gold + (pixel[3],)
                if lid >= 0 and 10 <= y <= 11:
                    pixel = tuple(clamp(v * 1.15) for v in pixel[:3]) + (pixel[3],)
            # The bow: two loops over the lid.
            for side in (-1, 1):
                d = math.hypot((x - (c + side * 4)) / 4.2, (y - 5) / 3.2)
                if 0.55 < d < 1.0:
                    pixel = gold + (255,)
            row.append(pixel)
        rows.append(row)
    return rows


def coins(size=28):
    copper, rim, shine = (206, 128, 60), (140, 80, 30), (246, 196, 140)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            pixel = CLEAR
            # Three coins seen from the side, the top one face up.
            for i, top in enumerate((18, 13, 8)):
                rx, ry = 11, 4.5
                d = math.hypot((x + 0.5 - 14) / rx, (y + 0.5 - top) / ry)
                body = abs(x + 0.5 - 14) <= rx and top <= y + 0.5 <= top + 4
                if body:
                    pixel = rim + (255,)
                if d <= 1.0:
                    colour = copper if d < 0.8 else rim
                    if i == 2 and d < 0.45 and abs(x + 0.5 - 14) < 2.5:
                        colour = shine
                    pixel = colour + (255,)
            row.append(pixel)
        rows.append(row)
    return rows


def arrow(size=16):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            alpha = clamp(255 * min(1.0, max(0.0, size / 2 - d)))
            on_shaft = 3.5 <= x <= 9 and abs(y - c) < 1.6
            on_head = 8 <= x <= 12.5 and abs(y - c) <= 12.5 - x
            colour = (255, 255, 255) if on_shaft or on_head else (74, 127, 193)
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent / "ui")
    pictures = {
        "skin/trade_bg.png": (540, 420, panel(540, 420)),
        "images/trade/gift.png": (28, 28, gift()),
        "images/trade/coins.png": (28, 28, coins()),
        "images/trade/arrow.png": (16, 16, arrow()),
    }
    for name, (w, h, rows) in pictures.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
