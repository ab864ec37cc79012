"""Writes the pictures of the new-pet windows: their wide skin, each species' preview background and
the small pictures of its three colour themes (read from config/RegPet.txt, so they always show
the themes the buttons give).

    ui/skin/regpet_bg.png      560 x 400  the window: the same panel as the other windows, wider
    ui/regpet/bg<t>.png        256 x 256  species t's stage: a soft sky of its own tint over a floor
    ui/regpet/preset<t>_<n>.png 56 x 20   theme n of species t: its body, head, ears and belly colours

    python3 data/make_regpet_pictures.py data
"""
import math
import pathlib
import re
import sys

from make_ui_skins import clamp, panel, png, rounded_distance

# The sky of each species' stage: cats warm, dogs fresh green, cows clear blue; the girls' lighter.
TINTS = [(255, 214, 170), (255, 205, 222), (196, 232, 184), (222, 240, 200), (176, 214, 250), (214, 226, 255)]


def stage(tint, size=256):
    rows = []
    floor_y = size * 0.80
    for y in range(size):
        row = []
        for x in range(size):
            t = y / size
            sky = tuple(clamp(255 * (1 - t) * 0.35 + c * (0.65 + 0.35 * t)) for c in tint)
            # A few soft round clouds of light.
            for cx, cy, r in ((0.22, 0.18, 0.10), (0.74, 0.28, 0.08), (0.5, 0.08, 0.06)):
                d = math.hypot(x / size - cx, (y / size - cy) * 1.6)
                if d < r:
                    k = 0.55 * (1 - d / r)
                    sky = tuple(clamp(c + (255 - c) * k) for c in sky)
            colour = sky
            # The floor: an ellipse of shade the pet stands on.
            d = math.hypot((x - size / 2) / (size * 0.36), (y - floor_y) / (size * 0.08))
            if d < 1:
                colour = tuple(clamp(c * (0.82 + 0.18 * d)) for c in colour)
            row.append(colour + (255,))
        rows.append(row)
    return rows


def themes(text):
    """The three themes of each species block of RegPet.txt: {type: [[(r, g, b) x 8] x 3]}."""
    out = {}
    current = None
    for line in text.splitlines():
        line = line.strip()
        tag = re.match(r"^\[(\d+)\]$", line)
        if tag:
            current = int(tag.group(1))
            out[current] = []
        elif current is not None and line.startswith("theme"):
            numbers = [int(v) for v in re.split(r"[=,\s]+", line.split("=", 1)[1]) if v]
            out[current].append([tuple(numbers[i:i + 3]) for i in range(0, 24, 3)])
    return out


def preset(colours, width=56, height=20):
    # Four stripes (body, head, ears, belly) in a rounded frame.
    picks = [colours[0], colours[1], colours[2], colours[7]]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            inside = rounded_distance(x + 0.5, y + 0.5, 0.5, 0.5, width - 0.5, height - 0.5, 5)
            alpha = clamp(255 * min(1.0, max(0.0, inside + 0.5)))
            colour = picks[min(3, x * 4 // width)]
            if inside < 1.5:
                colour = (90, 110, 140)
            row.append(tuple(colour) + (alpha,))
        rows.append(row)
    return rows


def main():
    root = pathlib.Path(sys.argv[1])
    skin = root / "ui" / "skin"
    pictures = root / "ui" / "regpet"
    skin.mkdir(parents=True, exist_ok=True)
    pictures.mkdir(parents=True, exist_ok=True)
    (skin / "regpet_bg.png").write_bytes(png(560, 400, panel(560, 400)))
    for t, tint in enumerate(TINTS):
        (pictures / f"bg{t}.png").write_bytes(png(256, 256, stage(tint)))
    for t, sets in themes((root / "config" / "RegPet.txt").read_text(encoding="utf-8")).items():
        for n, colours in enumerate(sets, 1):
            (pictures / f"preset{t}_{n}.png").write_bytes(png(56, 20, preset(colours)))


if __name__ == "__main__":
    main()
