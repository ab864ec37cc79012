"""Writes the sample icon strip, icons/icon.png: 24 x 24 cells side by side (cell n at x = 24n),
drawn as small pictures: the program's cat (6), the chat tool bar's clear (5), copy (13), paste
(14), cut (15), fight (22) and visit (28); every other cell is a plain round button.

    python3 data/make_icon_strip.py data/icons/icon.png
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from make_ui_skins import png  # noqa: E402

CELL = 24
CELLS = 32


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def blend(self, x, y, colour, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        r, g, b, a = colour
        a = a / 255.0 * min(cover, 1.0)
        dr, dg, db, da = self.px[y][x]
        da /= 255.0
        out = a + da * (1 - a)
        if out <= 0:
            return
        mix = lambda s, d: int(round((s * a + d * da * (1 - a)) / out))
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out * 255)))

    def shape(self, inside, colour, left, top, right, bottom):
        """Fills where inside(x, y) holds, 4 x 4 samples per pixel for soft edges."""
        for y in range(max(0, int(top)), min(self.h, int(math.ceil(bottom)) + 1)):
            for x in range(max(0, int(left)), min(self.w, int(math.ceil(right)) + 1)):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                self.blend(x, y, colour, hits / 16.0)

    def rect(self, x0, y0, x1, y1, colour):
        self.shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour, x0, y0, x1, y1)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, cx - r, cy - r, cx + r, cy + r)

    def ring(self, cx, cy, r, width, colour):
        self.shape(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                   cx - r, cy - r, cx + r, cy + r)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            px, py = x0 + t * dx - x, y0 + t * dy - y
            return px * px + py * py <= (width / 2) ** 2

        pad = width
        self.shape(inside, colour, min(x0, x1) - pad, min(y0, y1) - pad, max(x0, x1) + pad, max(y0, y1) + pad)

    def triangle(self, a, b, c, colour):
        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

        def inside(x, y):
            s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
            return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

        xs, ys = [a[0], b[0], c[0]], [a[1], b[1], c[1]]
        self.shape(inside, colour, min(xs), min(ys), max(xs), max(ys))


INK = (60, 60, 70, 255)
WHITE = (255, 255, 255, 255)


def page(c, x, y, w, h, fill=WHITE):
    c.rect(x - 1, y - 1, x + w + 1, y + h + 1, INK)
    c.rect(x, y, x + w, y + h, fill)
    for row in range(y + 3, y + h - 2, 3):
        c.rect(x + 2, row, x + w - 2, row + 1, (150, 160, 180, 255))


def cat(c, ox):
    orange = (240, 150, 50, 255)
    c.triangle((ox + 3, 10), (ox + 5, 2), (ox + 10, 6), orange)
    c.triangle((ox + 21, 10), (ox + 19, 2), (ox + 14, 6), orange)
    c.disc(ox + 12, 13, 9, orange)
    c.disc(ox + 8.5, 12, 1.6, INK)
    c.disc(ox + 15.5, 12, 1.6, INK)
    c.triangle((ox + 11, 15), (ox + 13, 15), (ox + 12, 16.5), (230, 90, 110, 255))
    for dy in (-1, 1):
        c.line(ox + 2, 16 + dy, ox + 7, 16, 0.8, INK)
        c.line(ox + 17, 16, ox + 22, 16 + dy, 0.8, INK)


def clear(c, ox):
    # an eraser: a tilted block, pink and blue
    c.line(ox + 7, 17, ox + 17, 7, 8, INK)
    c.line(ox + 7, 17, ox + 17, 7, 6, (120, 160, 230, 255))
    c.line(ox + 6, 18, ox + 10, 14, 6, (240, 140, 160, 255))
    c.rect(ox + 3, 21, ox + 21, 22, (150, 150, 150, 255))


def copy(c, ox):
    page(c, ox + 3, 3, 11, 14, (235, 240, 250, 255))
    page(c, ox + 9, 8, 11, 14)


def paste(c, ox):
    c.rect(ox + 4, 4, ox + 19, 22, (150, 100, 50, 255))
    c.rect(ox + 8, 2, ox + 15, 6, (190, 190, 190, 255))
    page(c, ox + 7, 8, 10, 12)


def cut(c, ox):
    c.line(ox + 6, 3, ox + 15, 16, 2, (140, 150, 160, 255))
    c.line(ox + 18, 3, ox + 9, 16, 2, (140, 150, 160, 255))
    c.ring(ox + 7, 18, 4, 1.8, (200, 40, 40, 255))
    c.ring(ox + 17, 18, 4, 1.8, (200, 40, 40, 255))


def fight(c, ox):
    blade = (170, 180, 195, 255)
    hilt = (140, 90, 40, 255)
    c.line(ox + 4, 4, ox + 17, 17, 2.5, blade)
    c.line(ox + 20, 4, ox + 7, 17, 2.5, blade)
    c.line(ox + 14, 20, ox + 20, 14, 2, hilt)
    c.line(ox + 4, 14, ox + 10, 20, 2, hilt)
    c.line(ox + 17, 17, ox + 21, 21, 2.5, hilt)
    c.line(ox + 7, 17, ox + 3, 21, 2.5, hilt)


def visit(c, ox):
    c.triangle((ox + 2, 12), (ox + 12, 3), (ox + 22, 12), (200, 60, 50, 255))
    c.rect(ox + 5, 12, ox + 19, 21, (245, 225, 170, 255))
    c.rect(ox + 10, 14, ox + 14, 21, (140, 90, 40, 255))
    c.rect(ox + 15, 14, ox + 18, 17, (120, 180, 230, 255))


def plain(c, ox, n):
    hue = (n * 47) % 360
    r, g, b = [int(150 + 80 * math.cos(math.radians(hue + k))) for k in (0, 120, 240)]
    c.disc(ox + 12, 12, 9, (r, g, b, 255))
    c.ring(ox + 12, 12, 9, 1.2, INK)
    c.disc(ox + 9, 9, 3, (255, 255, 255, 110))


PICTURES = {5: clear, 6: cat, 13: copy, 14: paste, 15: cut, 22: fight, 28: visit}


def main():
    out = pathlib.Path(sys.argv[1])
    out.parent.mkdir(parents=True, exist_ok=True)
    c = Canvas(CELL * CELLS, CELL)
    for n in range(CELLS):
        if n in PICTURES:
            PICTURES[n](c, n * CELL)
        else:
            plain(c, n * CELL, n)
    out.write_bytes(png(c.w, c.h, c.px))


if __name__ == "__main__":
    main()
