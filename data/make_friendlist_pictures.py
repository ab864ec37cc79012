"""Writes the buddy list's sample pictures into data/ui/images/friendlist/: PNG files with straight
alpha.

    normal.png, offlinestatus.png             14 x 14 status dots: online green, offline grey
    game.png, job.png, train.png, study.png   14 x 14 what the pet is busy with: a game pad, a
                                              briefcase, a dumbbell, a book
    catboy.png … cowgirl.png, petoffline.png  24 x 24 pet faces: a cat with pointed ears and
                                              whiskers, a dog with floppy ears, a cow with horns
                                              and spots; a girl's with a pink bow, a boy's with a
                                              blue bow tie; offline a grey cat

    python3 data/make_friendlist_pictures.py data/ui/images/friendlist
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, png  # noqa: E402
from pictogram import emblem, pet_face, picture  # noqa: E402

STATUS = {
    "normal": (60, 190, 70),
    "offlinestatus": (150, 150, 150),
}
BUSY = ("game", "job", "train", "study")

# kind, fur, girl (None: no bow)
PETS = {
    "catboy": ("cat", (250, 170, 60), False),
    "catgirl": ("cat", (250, 170, 60), True),
    "dogboy": ("dog", (185, 130, 75), False),
    "doggirl": ("dog", (185, 130, 75), True),
    "cowboy": ("cow", (248, 248, 244), False),
    "cowgirl": ("cow", (248, 248, 244), True),
    "petoffline": ("cat", (175, 175, 180), None),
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


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, colour in STATUS.items():
        (out / f"{name}.png").write_bytes(png(14, 14, disc(14, colour)))
    for name in BUSY:
        (out / f"{name}.png").write_bytes(png(14, 14, emblem(name, 14, STATUS["normal"])))
    for name, (kind, fur, girl) in PETS.items():
        (out / f"{name}.png").write_bytes(png(24, 24, picture(pet_face(kind, fur, girl), 24)))


if __name__ == "__main__":
    main()
