"""Writes the buddy list's sample pictures into data/ui/images/friendlist/: PNG files with straight
alpha.

    normal.png, game.png, job.png, train.png, study.png, offlinestatus.png   14 x 14 status dots
    catboy.png … cowgirl.png, petoffline.png   24 x 24 pet faces (a head with ears, grey offline)

    python3 data/make_friendlist_pictures.py data/ui/images/friendlist
"""
import math
import pathlib
import sys

from make_ui_skins import clamp, png

STATUS = {
    "normal": (60, 190, 70),
    "game": (240, 150, 30),
    "job": (60, 120, 220),
    "train": (200, 70, 200),
    "study": (230, 200, 40),
    "offlinestatus": (150, 150, 150),
}

PETS = {
    "catboy": ((250, 170, 60), "cat", (40, 90, 200)),
    "catgirl": ((250, 170, 60), "cat", (230, 80, 150)),
    "dogboy": ((170, 120, 70), "dog", (40, 90, 200)),
    "doggirl": ((170, 120, 70), "dog", (230, 80, 150)),
    "cowboy": ((245, 245, 245), "cow", (40, 90, 200)),
    "cowgirl": ((245, 245, 245), "cow", (230, 80, 150)),
    "petoffline": ((190, 190, 190), "cat", (140, 140, 140)),
}


def disc(size, colour):
    c = (size - 1) / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            inside = clamp(255 * min(1.0, max(0.0, c - d + 0.5)))
            shade = 1.0 - 0.35 * (d / c)
            rim = d > c - 1.5
            rgb = tuple(clamp(v * (0.6 if rim else shade)) for v in colour)
            row.append(rgb + (inside,))
        rows.append(row)
    return rows


def face(size, fur, kind, collar):
    rows = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def put(x, y, rgb):
        if 0 <= x < size and 0 <= y < size:
            rows[y][x] = rgb + (255,)

    cx, cy, r = 11.5, 13.0, 8.5
    for y in range(size):
        for x in range(size):
            if math.hypot(x - cx, y - cy) <= r:
                put(x, y, fur)
            elif math.hypot(x - cx, y - cy) <= r + 1:
                put(x, y, tuple(clamp(v * 0.55) for v in fur))
    # ears: pointed for cats, floppy for dogs, horns for cows
    for i in range(5):
        for j in range(i + 1):
            if kind == "cat":
                put(5 + j, 4 + i, fur), put(18 - j, 4 + i, fur)
            elif kind == "dog":
                put(2 + j, 8 + i, tuple(clamp(v * 0.7) for v in fur)), put(21 - j, 8 + i, tuple(clamp(v * 0.7) for v in fur))
            else:
                put(4 + i // 2, 2 + i, (200, 190, 150)), put(19 - i // 2, 2 + i, (200, 190, 150))
    for x, y in ((8, 12), (15, 12)):  # eyes
        put(x, y, (30, 30, 30)), put(x, y + 1, (30, 30, 30))
    put(11, 15, (220, 90, 90)), put(12, 15, (220, 90, 90))  # nose
    for x in range(6, 18):  # collar shows boy or girl
        put(x, 21, collar), put(x, 22, collar)
    return rows


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, colour in STATUS.items():
        (out / f"{name}.png").write_bytes(png(14, 14, disc(14, colour)))
    for name, (fur, kind, collar) in PETS.items():
        (out / f"{name}.png").write_bytes(png(24, 24, face(24, fur, kind, collar)))


if __name__ == "__main__":
    main()
