#!/usr/bin/env python3
"""Draws the pictures of the activity windows (work, school, fight school) into data/ui:

    skin/act_bg.png          480 x 440  a wide window of the message box's look
    images/job/*.png          30 x 30   one tile per job: a rounded square of its colour with what the
                                        job handles (a newspaper, a parcel, a plate, a cake, a flower, a
                                        book, a star)
    images/school/*.png       30 x 30   one tile per course, with an open white book
    skill/<name><1-3>.png     30 x 30   one tile per fight skill and proficiency, frame bronze, silver,
                                        gold, with the skill's sign (a burst, hearts, a whirl, a moon)
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, panel, png, rounded_distance  # noqa: E402
from pictogram import emblem, over  # noqa: E402

JOBS = {"paper": (90, 150, 220), "parcel": (200, 140, 60), "dish": (80, 170, 170), "cake": (230, 120, 160),
        "garden": (90, 170, 80), "library": (150, 110, 200), "star": (240, 180, 40)}
COURSES = {"chinese": (200, 80, 70), "math": (70, 120, 200), "music": (150, 90, 190)}
SKILLS = {"hit": (210, 90, 60), "cute": (235, 130, 170), "wind": (80, 170, 200), "sleep": (110, 100, 190)}
FRAMES = {1: (176, 110, 60), 2: (170, 178, 190), 3: (235, 190, 40)}


def tile(colour, mark, frame=None, size=30):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            inside = rounded_distance(x + 0.5, y + 0.5, 0.5, 0.5, size - 0.5, size - 0.5, 6)
            if inside < 0:
                row.append((0, 0, 0, 0))
                continue
            shade = 1.15 - 0.3 * y / size
            pixel = tuple(clamp(v * shade) for v in colour)
            if frame and inside < 2.5:
                pixel = frame
            if mark == "disc" and math.hypot(x - c, y - c) < size / 5:
                pixel = (255, 255, 255)
            if mark == "book" and abs(x - c) < size / 3 and abs(y - c) < size / 5 and abs(x - c) > 0.8:
                pixel = (255, 255, 255)
            if mark == "diamond" and abs(x - c) + abs(y - c) < size / 4:
                pixel = (255, 255, 255)
            row.append(pixel + (clamp(255 * min(1.0, inside + 0.5)),))
        rows.append(row)
    return rows


def emblem_tile(colour, name, frame=None, size=30):
    """A plain tile of the colour with the emblem of that name in its middle."""
    mark = size - 8
    return over(tile(colour, None, frame, size), emblem(name, mark, colour), 4, 4)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent / "ui")
    pictures = {"skin/act_bg.png": (480, 440, panel(480, 440))}
    for name, colour in JOBS.items():
        pictures[f"images/job/{name}.png"] = (30, 30, emblem_tile(colour, name))
    for name, colour in COURSES.items():
        pictures[f"images/school/{name}.png"] = (30, 30, tile(colour, "book"))
    for name, colour in SKILLS.items():
        for level, frame in FRAMES.items():
            pictures[f"skill/{name}{level}.png"] = (30, 30, emblem_tile(colour, name, frame))
    for name, (w, h, rows) in pictures.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
