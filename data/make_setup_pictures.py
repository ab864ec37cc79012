#!/usr/bin/env python3
"""Draws the pictures of the settings window ("setup.htm") into data/ui:

    skin/setup_bg.png        500 x 460  the window's panel, the message box's look
    images/setup/tab<n>.png   18 x 18   one mark per tab page: a rounded square of the page's colour
                                        with a white sign (gear, paw, bubble, card, pen, key, star)

    python3 data/make_setup_pictures.py data/ui
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, panel, png, rounded_distance  # noqa: E402

TABS = [("gear", (90, 130, 200)), ("paw", (220, 140, 60)), ("bubble", (70, 170, 160)),
        ("card", (120, 110, 200)), ("pen", (200, 90, 140)), ("key", (200, 170, 40)), ("star", (90, 160, 80))]


def sign(kind, x, y, c, size):
    """Whether the point (x, y) belongs to the white sign of that kind, the tile's centre at c."""
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    if kind == "gear":
        teeth = 0.5 + 0.5 * math.cos(8 * math.atan2(dy, dx))
        return size * 0.16 < r < size * (0.27 + 0.08 * teeth)
    if kind == "paw":
        toes = [(-0.2, -0.18), (0.0, -0.27), (0.2, -0.18)]
        if any(math.hypot(dx - tx * size, dy - ty * size) < size * 0.08 for tx, ty in toes):
            return True
        return math.hypot(dx / 1.2, dy - size * 0.1) < size * 0.17
    if kind == "bubble":
        body = math.hypot(dx / 1.35, (dy + size * 0.06) / 1.0) < size * 0.24
        tail = -size * 0.2 < dx < -size * 0.05 and size * 0.12 < dy < size * 0.3 and dy - size * 0.12 < -dx
        return body or tail
    if kind == "card":
        inside = abs(dx) < size * 0.32 and abs(dy) < size * 0.22
        head = math.hypot(dx + size * 0.14, dy + size * 0.03) < size * 0.08
        lines = dx > 0 and abs(dy) < size * 0.12 and int((dy + size) * 3 / size) % 2 == 0
        return inside and not head and not lines
    if kind == "pen":
        along = (dx + dy) / math.sqrt(2)
        across = (dx - dy) / math.sqrt(2)
        return abs(across) < size * 0.07 and -size * 0.32 < along < size * 0.3
    if kind == "key":
        ring = size * 0.08 < math.hypot(dx + size * 0.15, dy) < size * 0.17
        shaft = -size * 0.02 < dx < size * 0.32 and abs(dy) < size * 0.05
        bit = size * 0.18 < dx < size * 0.26 and 0 < dy < size * 0.15
        return ring or shaft or bit
    if kind == "star":
        angle = math.atan2(dy, dx) + math.pi / 2
        spike = 0.5 + 0.5 * math.cos(5 * angle)
        return r < size * (0.14 + 0.17 * spike)
    return False


def tab_mark(kind, colour, size=18):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            inside = rounded_distance(x + 0.5, y + 0.5, 0.5, 0.5, size - 0.5, size - 0.5, 4)
            if inside < 0:
                row.append((0, 0, 0, 0))
                continue
            shade = 1.15 - 0.3 * y / size
            pixel = tuple(clamp(v * shade) for v in colour)
            if sign(kind, x, y, c, size):
                pixel = (255, 255, 255)
            row.append(pixel + (clamp(255 * min(1.0, inside + 0.5)),))
        rows.append(row)
    return rows


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent / "ui")
    pictures = {"skin/setup_bg.png": (500, 460, panel(500, 460))}
    for n, (kind, colour) in enumerate(TABS, 1):
        pictures[f"images/setup/tab{n}.png"] = (18, 18, tab_mark(kind, colour))
    for name, (w, h, rows) in pictures.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
