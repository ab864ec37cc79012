"""Writes the pictures around the desktop pet into the sample data folder given:

    SkinSWF/mark.swf       256 x 256  the photo watermark: a still picture (PNG) under the name the
                                      program asks the animation player for, which plays still
                                      pictures as one-frame movies. The sample scene's size, opaque:
                                      a pale sky over a meadow the pet stands on, a thin rounded
                                      frame, and the word "Felbix" with a paw print at the lower right
    talktemplate/bubble.png 240 x 96  the speech bubble's skin: a rounded ivory panel (the bubble
                                      page's background) with a warm frame and a tail down to the
                                      pet at the lower left; the bubble's text lies under its content
                                      rectangle (12, 9)-(228, 63), which the bubble page names with
                                      it; the bubble's window lies over it there, above a clear hole
                                      two pixels inside it

    python3 data/make_pet_pictures.py data
"""
import math
import pathlib
import sys

from make_ui_skins import clamp, png, rounded_distance

SIZE = 256

# 5 x 7 letters, one string per row, '#' set.
FONT = {
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
}


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def mark():
    sky_top, sky_low = (170, 205, 240), (236, 244, 252)
    grass_far, grass_near = (190, 226, 160), (150, 200, 120)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            # The meadow's edge is a gentle hill.
            horizon = 170 + 10 * math.sin(x / SIZE * math.pi * 1.5)
            if y < horizon:
                colour = mix(sky_top, sky_low, y / horizon)
            else:
                colour = mix(grass_far, grass_near, (y - horizon) / (SIZE - horizon))
            row.append(colour)
        rows.append(row)

    # The word, 2 pixels per font pixel, in a soft white with a darker edge below.
    text = "Felbix"
    scale = 2
    left = SIZE - 12 - len(text) * 6 * scale
    top = SIZE - 12 - 7 * scale
    for i, letter in enumerate(text):
        for fy, line in enumerate(FONT[letter]):
            for fx, cell in enumerate(line):
                if cell != "#":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        px, py = left + (i * 6 + fx) * scale + dx, top + fy * scale + dy
                        rows[py + 1][px + 1] = mix(rows[py + 1][px + 1], (60, 110, 60), 0.5)
                        rows[py][px] = mix(rows[py][px], (255, 255, 255), 0.85)

    # A paw print left of the word: a pad and four toes.
    cx, cy = left - 16, top + 8
    for y in range(cy - 12, cy + 10):
        for x in range(cx - 10, cx + 11):
            pad = ((x - cx) / 6.0) ** 2 + ((y - cy - 3) / 5.0) ** 2 <= 1
            toes = any(((x - tx) / 2.6) ** 2 + ((y - ty) / 3.2) ** 2 <= 1
                       for tx, ty in ((cx - 7, cy - 4), (cx - 2.5, cy - 9), (cx + 2.5, cy - 9), (cx + 7, cy - 4)))
            if pad or toes:
                rows[y][x] = mix(rows[y][x], (255, 255, 255), 0.85)

    # A thin rounded frame.
    radius = 14
    for y in range(SIZE):
        for x in range(SIZE):
            cxr = min(max(x + 0.5, radius + 3), SIZE - radius - 3)
            cyr = min(max(y + 0.5, radius + 3), SIZE - radius - 3)
            inside = radius - math.hypot(x + 0.5 - cxr, y + 0.5 - cyr)
            if -1.5 <= inside <= 0.5:
                rows[y][x] = mix(rows[y][x], (255, 255, 255), 0.9)
            elif inside < -1.5:
                rows[y][x] = mix(rows[y][x], (120, 160, 210), 0.6)
    return [[c + (255,) for c in row] for row in rows]


def bubble(width=240, height=96):
    # The panel ends at y 72; the tail reaches down to the picture's bottom near x 34.
    left, top, right, bottom = 1.5, 1.5, width - 4.5, 72.0
    tail = ((26.0, bottom - 2), (58.0, bottom - 2), (34.0, height - 4.0))
    ivory, frame = (255, 255, 240), (200, 140, 70)

    def in_tail(x, y):
        # Signed distance to the tail triangle's edges (positive inside), in pixels.
        cx, cy = sum(p[0] for p in tail) / 3, sum(p[1] for p in tail) / 3
        d = None
        for (x0, y0), (x1, y1) in zip(tail, tail[1:] + tail[:1]):
            ex, ey = x1 - x0, y1 - y0
            length = math.hypot(ex, ey)
            side = ((x - x0) * ey - (y - y0) * ex) / length
            if ((cx - x0) * ey - (cy - y0) * ex) < 0:
                side = -side
            d = side if d is None else min(d, side)
        return d

    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            if 14 <= x < 226 and 11 <= y < 61:
                # The bubble's window lies over this hole, which the panel rims by two pixels under
                # the text's margin.
                row.append((0, 0, 0, 0))
                continue
            inside = max(rounded_distance(px, py, left, top, right, bottom, 14), in_tail(px, py))
            if inside >= 0:
                edge = min(1.0, inside / 2.0)  # a warm frame two pixels wide
                colour = tuple(clamp(c * edge + f * (1 - edge)) for c, f in zip(ivory, frame))
                row.append(colour + (clamp(255 * min(1.0, inside + 0.5)),))
            else:
                cast = max(rounded_distance(px - 3, py - 3, left, top, right, bottom, 14), in_tail(px - 3, py - 3))
                row.append((0, 0, 0, clamp(50 * max(0.0, 1 + cast / 3))) if cast > -3 else (0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "data")
    (root / "SkinSWF").mkdir(parents=True, exist_ok=True)
    (root / "SkinSWF" / "mark.swf").write_bytes(png(SIZE, SIZE, mark()))
    (root / "talktemplate").mkdir(parents=True, exist_ok=True)
    (root / "talktemplate" / "bubble.png").write_bytes(png(240, 96, bubble()))


if __name__ == "__main__":
    main()
