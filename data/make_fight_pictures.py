#!/usr/bin/env python3
"""Draws the pictures of the fight windows (the challenge prompt, the action bar and the picker under
it) and of the fight skills into data/ui:

    skin/pk_ask_bg.png       296 x 176  the challenge prompt: a warm panel with an orange frame
    skin/pk_bar_bg.png       400 x  62  the action bar: a long warm panel with a dotted grip on the left
    skin/pk_spell_bg.png     280 x 230  the picker: a warm panel
    images/pk/swords.png      56 x  56  two crossed swords on a red disc
    images/pk/cmd_*.png       22 x  22  the bar's four buttons: skill star, toy ball, treasure gem, white flag
    skin/pk_help.png          16 x  16  the fight help button: a white "i" on a blue disc
    skill/<name><1-3>.png     30 x  30  one tile per fight skill and proficiency (frames as the fight school's),
                                        with its sign: hearts, a flame, a light bulb, a shield, a white flag

    python3 data/make_fight_pictures.py [data/ui]
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, png, rounded_distance  # noqa: E402
from make_activity_skins import FRAMES, emblem_tile  # noqa: E402
from item_shapes import bar, circle, coverage, polygon, star, union  # noqa: E402

# The fight skills of spell.txt: charm, strength and wisdom families, the guard (the round's default
# action) and giving up.
SKILLS = {"charm": (235, 110, 150), "power": (215, 80, 50), "wisdom": (80, 130, 210), "guard": (110, 160, 90),
          "giveup": (150, 150, 150)}


def warm_panel(width, height, grip=False):
    shadow = 4
    left, top, right, bottom = 0.5, 0.5, width - shadow - 0.5, height - shadow - 0.5
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            inside = rounded_distance(x + 0.5, y + 0.5, left, top, right, bottom, 10)
            if inside >= 0:
                t = y / height
                body = (255, int(240 - 26 * t), int(214 - 40 * t))
                edge = min(1.0, inside / 2.0)  # an orange-brown frame two pixels wide
                colour = tuple(clamp(c * edge + f * (1 - edge)) for c, f in zip(body, (170, 70, 20)))
                if grip and 8 <= x <= 22 and 10 <= y <= height - shadow - 10 and (x % 4 < 2) and (y % 4 < 2):
                    colour = (190, 110, 60)
                row.append(colour + (clamp(255 * min(1.0, inside + 0.5)),))
            else:
                cast = rounded_distance(x + 0.5 - shadow, y + 0.5 - shadow, left, top, right, bottom, 10)
                row.append((0, 0, 0, clamp(60 * max(0.0, 1 + cast / shadow))) if cast > -shadow else (0, 0, 0, 0))
        rows.append(row)
    return rows


def paint(size, layers):
    """Layers (shape, colour) painted in order; the shape is a signed distance (inside positive)."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            colour, alpha = (0, 0, 0), 0.0
            for shape, c in layers:
                cov = coverage(shape(x, y))
                if cov <= 0:
                    continue
                new_alpha = cov + alpha * (1 - cov)
                colour = tuple((p * cov + q * alpha * (1 - cov)) / new_alpha for p, q in zip(c, colour))
                alpha = new_alpha
            row.append(tuple(clamp(v) for v in colour) + (clamp(255 * alpha),))
        rows.append(row)
    return rows


def swords(size=56):
    c = size / 2
    blade1 = bar(12, 12, size - 14, size - 14, 2.6)
    blade2 = bar(size - 12, 12, 14, size - 14, 2.6)
    guard1 = bar(size - 24, size - 14, size - 14, size - 24, 2.2)
    guard2 = bar(24, size - 14, 14, size - 24, 2.2)
    hilt1 = bar(size - 14, size - 14, size - 8, size - 8, 2.8)
    hilt2 = bar(14, size - 14, 8, size - 8, 2.8)
    return paint(size, [(circle(c, c, c - 1), (200, 60, 40)), (circle(c, c, c - 4), (240, 110, 60)),
                        (blade1, (235, 240, 250)), (blade2, (235, 240, 250)),
                        (union(guard1, guard2), (240, 200, 60)), (union(hilt1, hilt2), (120, 70, 30))])


def command_icons(size=22):
    c = size / 2
    flag = polygon([(7, 4), (19, 7), (7, 12)])
    return {
        "cmd_skill": paint(size, [(star(c, c + 0.5, 10, 4.2), (255, 230, 90))]),
        "cmd_toy": paint(size, [(circle(c, c, 9), (80, 170, 230)), (bar(3, c, size - 3, c, 1.4), (255, 255, 255))]),
        "cmd_treasure": paint(size, [(polygon([(c, 2), (19, 8), (c, 20), (3, 8)]), (170, 90, 220)),
                                     (polygon([(c, 4), (16, 8), (c, 10), (6, 8)]), (225, 190, 250))]),
        "cmd_giveup": paint(size, [(bar(6, 3, 6, 20, 1.2), (120, 80, 40)), (flag, (255, 255, 255))]),
    }


def help_button(size=16):
    c = size / 2
    return paint(size, [(circle(c, c, 7.5), (50, 110, 200)), (circle(c, 4.5, 1.4), (255, 255, 255)),
                        (bar(c, 7, c, 12.5, 1.1), (255, 255, 255))])


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent / "ui")
    pictures = {
        "skin/pk_ask_bg.png": (296, 176, warm_panel(296, 176)),
        "skin/pk_bar_bg.png": (400, 62, warm_panel(400, 62, grip=True)),
        "skin/pk_spell_bg.png": (280, 230, warm_panel(280, 230)),
        "images/pk/swords.png": (56, 56, swords()),
        "skin/pk_help.png": (16, 16, help_button()),
    }
    for name, rows in command_icons().items():
        pictures[f"images/pk/{name}.png"] = (22, 22, rows)
    for name, colour in SKILLS.items():
        for level, frame in FRAMES.items():
            pictures[f"skill/{name}{level}.png"] = (30, 30, emblem_tile(colour, name, frame))
    for name, (w, h, rows) in pictures.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
