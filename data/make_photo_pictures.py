#!/usr/bin/env python3
"""Draws the pictures of the photo windows into the sample data folder given:

    SkinSWFS/bg_<name>.swf   256 x 256  the photo backgrounds at the sample scene's size, opaque still
                                        pictures (PNG) under the names the item table gives them:
                                        beach, forest, starry night, snowfield and birthday party
    ui/item/bg_<name>.png     48 x 48   the backgrounds' package icons: the picture made small in a
                                        rounded white frame
    ui/skin/photo_bg.png     300 x 420  the photo window: the message box's panel, taller
    ui/skin/photo_ok_bg.png  380 x 186  the result window, the same panel
    ui/image/photo_camera.png 40 x 40   the camera on the result window

    python3 data/make_photo_pictures.py data
"""
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, panel, png, rounded_distance  # noqa: E402

SIZE = 256


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def canvas(fill):
    return [[fill(x + 0.5, y + 0.5) for x in range(SIZE)] for y in range(SIZE)]


def blend(rows, x, y, colour, alpha):
    if 0 <= x < SIZE and 0 <= y < SIZE and alpha > 0:
        rows[y][x] = mix(rows[y][x], colour, alpha)


def disc(rows, cx, cy, r, colour, soft=1.0):
    for y in range(int(cy - r - 2), int(cy + r + 3)):
        for x in range(int(cx - r - 2), int(cx + r + 3)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            blend(rows, x, y, colour, max(0.0, min(1.0, (r - d) / soft + 0.5)))


def beach():
    def fill(x, y):
        if y < 110:
            return mix((110, 180, 240), (200, 230, 250), y / 110)
        if y < 150:
            # The sea, with light bands that run along the waves.
            wave = 0.5 + 0.5 * math.sin(x / 11 + y / 3)
            return mix((40, 130, 190), (90, 180, 220), (y - 110) / 40 * 0.7 + wave * 0.15)
        return mix((240, 220, 160), (220, 190, 130), (y - 150) / 106)

    rows = canvas(fill)
    disc(rows, 200, 44, 22, (255, 236, 140), 2.0)
    disc(rows, 200, 44, 16, (255, 250, 210))
    # Foam where the water meets the sand.
    for x in range(SIZE):
        edge = 150 + 3 * math.sin(x / 9)
        for y in range(int(edge) - 3, int(edge) + 2):
            blend(rows, x, y, (250, 252, 255), 0.7)
    # Two clouds of a few puffs each.
    for cx, cy in ((60, 40), (140, 62)):
        for dx, dy, r in ((-16, 4, 10), (0, 0, 14), (16, 4, 10), (6, 8, 11)):
            disc(rows, cx + dx, cy + dy, r, (250, 252, 255), 2.0)
    return rows


def forest():
    def fill(x, y):
        if y < 145:
            return mix((170, 215, 170), (215, 235, 200), y / 145)
        return mix((120, 170, 90), (90, 140, 70), (y - 145) / 111)

    rows = canvas(fill)
    # A winding path up to the horizon.
    for y in range(145, SIZE):
        t = (y - 145) / 111
        centre = 128 + 20 * math.sin(t * 3)
        half = 6 + 40 * t
        for x in range(int(centre - half), int(centre + half)):
            blend(rows, x, y, (200, 175, 120), 0.9)
    for cx, base, r in ((26, 165, 34), (84, 150, 26), (180, 152, 28), (236, 170, 36)):
        for y in range(base - 40, base + 10):
            for x in range(cx - 4, cx + 5):
                blend(rows, x, y, (110, 80, 50), 1.0)
        disc(rows, cx, base - 50, r, (60, 130, 60), 2.0)
        disc(rows, cx - r / 3, base - 56, r * 0.55, (90, 160, 80), 2.0)
    return rows


def night():
    rows = canvas(lambda x, y: mix((20, 24, 70), (60, 60, 130), y / SIZE))
    rng = random.Random(7)
    for _ in range(90):
        x, y = rng.randrange(SIZE), rng.randrange(160)
        bright = rng.uniform(0.5, 1.0)
        blend(rows, x, y, (255, 255, 230), bright)
        if bright > 0.9:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                blend(rows, x + dx, y + dy, (255, 255, 230), 0.5)
    disc(rows, 196, 56, 24, (255, 245, 190), 1.5)
    disc(rows, 208, 48, 22, (24, 28, 76), 1.5)  # the crescent's shadow
    for x in range(SIZE):
        hill = 162 + 10 * math.sin(x / 40 + 1)
        for y in range(int(hill), SIZE):
            rows[y][x] = mix((30, 60, 50), (20, 40, 35), (y - hill) / 50)
    return rows


def snow():
    def fill(x, y):
        if y < 150:
            return mix((170, 200, 235), (225, 235, 248), y / 150)
        return mix((245, 248, 255), (220, 230, 245), (y - 150) / 106)

    rows = canvas(fill)
    # Two snow-covered firs.
    for cx, top in ((40, 75), (216, 85)):
        for y in range(top, top + 80):
            half = (y - top) * 0.45
            for x in range(int(cx - half), int(cx + half) + 1):
                blend(rows, x, y, (60, 120, 90), 1.0)
                if (y - top) % 20 < 4:
                    blend(rows, x, y, (250, 252, 255), 0.9)
    rng = random.Random(3)
    for _ in range(70):
        disc(rows, rng.uniform(0, SIZE), rng.uniform(0, 200), rng.uniform(1.0, 2.2), (255, 255, 255))
    return rows


def party():
    rows = canvas(lambda x, y: mix((255, 225, 200), (250, 200, 210), y / SIZE))
    # Bunting across the top.
    colours = [(230, 90, 90), (250, 190, 60), (90, 170, 220), (120, 190, 100)]
    for i in range(9):
        left = i * 30 - 6
        for y in range(20, 44):
            half = (44 - y) * 0.55
            for x in range(int(left + 15 - half), int(left + 15 + half) + 1):
                blend(rows, x, y + int(4 * math.sin(i)), colours[i % 4], 1.0)
    for cx, cy, c in ((36, 80, (230, 90, 120)), (220, 72, (90, 150, 230)), (192, 98, (250, 190, 60))):
        disc(rows, cx, cy, 18, c, 1.5)
        disc(rows, cx - 6, cy - 6, 4, (255, 255, 255), 1.5)
        for y in range(int(cy + 18), int(cy + 60)):
            blend(rows, int(cx + 3 * math.sin(y / 6)), y, (150, 150, 150), 1.0)
    for y in range(160, SIZE):
        for x in range(SIZE):
            rows[y][x] = mix((200, 150, 110), (170, 120, 90), (y - 160) / 96)
    return rows


BACKGROUNDS = {"beach": beach, "forest": forest, "night": night, "snow": snow, "party": party}


def opaque(rows):
    return [[tuple(clamp(c) for c in p) + (255,) for p in row] for row in rows]


def icon(rows, size=48):
    out = []
    step = SIZE / (size - 8)
    for y in range(size):
        row = []
        for x in range(size):
            inside = rounded_distance(x + 0.5, y + 0.5, 0.5, 0.5, size - 0.5, size - 0.5, 7)
            if inside < 0:
                row.append((0, 0, 0, 0))
                continue
            alpha = clamp(255 * min(1.0, inside + 0.5))
            if inside < 4:
                row.append((255, 255, 255, alpha) if inside > 1 else (150, 170, 200, alpha))
                continue
            px = rows[min(SIZE - 1, int((y - 4) * step))][min(SIZE - 1, int((x - 4) * step))]
            row.append(tuple(clamp(c) for c in px) + (alpha,))
        out.append(row)
    return out


def camera(size=40):
    out = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            body = rounded_distance(px, py, 3, 11, 37, 34, 5)
            bump = rounded_distance(px, py, 13, 6, 27, 14, 3)
            lens = 8.5 - math.hypot(px - 20, py - 22)
            if lens > 0:
                inner = 5 - math.hypot(px - 20, py - 22)
                colour = (200, 225, 250) if inner > 0 and math.hypot(px - 18, py - 20) < 2 else (
                    (50, 80, 130) if inner > 0 else (230, 236, 245))
                row.append(colour + (255,))
            elif body > 0 or bump > 0:
                edge = max(body, bump)
                colour = (70, 110, 170) if edge > 1.5 else (40, 70, 120)
                if math.hypot(px - 32, py - 16) < 2:
                    colour = (250, 200, 60)
                row.append(colour + (clamp(255 * min(1.0, edge + 0.5)),))
            else:
                row.append((0, 0, 0, 0))
        out.append(row)
    return out


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "data")
    files = {}
    for name, draw in BACKGROUNDS.items():
        rows = draw()
        files[f"SkinSWFS/bg_{name}.swf"] = (SIZE, SIZE, opaque(rows))
        files[f"ui/item/bg_{name}.png"] = (48, 48, icon(rows))
    files["ui/skin/photo_bg.png"] = (300, 420, panel(300, 420))
    files["ui/skin/photo_ok_bg.png"] = (380, 186, panel(380, 186))
    files["ui/image/photo_camera.png"] = (40, 40, camera())
    for name, (w, h, rows) in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
