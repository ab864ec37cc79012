#!/usr/bin/env python3
"""Draws the pictures of the player search window into data/ui:

    skin/search_bg.png       480 x 560  the window: the message box's panel, taller
    images/search/find.png    16 x 16   the search button's magnifier: a blue ring with a handle

    python3 data/make_search_skins.py data/ui
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, panel, png  # noqa: E402


def magnifier(size=16):
    rows = []
    cx = cy = 6.0
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            ring = abs(math.hypot(px - cx, py - cy) - 4.2)
            # The handle: a thick stroke from the ring down to the bottom-right corner.
            t = max(0.0, min(1.0, ((px - 9.0) + (py - 9.0)) / 10.0))
            hx, hy = 9.0 + 5.0 * t, 9.0 + 5.0 * t
            handle = math.hypot(px - hx, py - hy) if px >= 8.5 and py >= 8.5 else 99.0
            if ring < 1.2:
                row.append((40, 90, 170, clamp(255 * min(1.0, 1.6 - ring))))
            elif handle < 1.6:
                row.append((120, 80, 40, clamp(255 * min(1.0, 2.0 - handle))))
            elif math.hypot(px - cx, py - cy) < 3.2:
                row.append((210, 232, 255, 200))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent / "ui")
    pictures = {"skin/search_bg.png": (480, 560, panel(480, 560)), "images/search/find.png": (16, 16, magnifier())}
    for name, (w, h, rows) in pictures.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
