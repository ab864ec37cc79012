"""Writes the pictures of the shop and the items into data/ui/: one 48 x 48 icon per icon path named
in data/config/Items.txt (a shape for the item's type in a colour of its own), the coin and badge
icons the shop pages show, the skins of the shop window and the quick purchase panel, and the shop
window's six title tabs (skin/shop_title0.png ... 5: a tab in the shop's colour with its emblem). PNG
files with straight alpha, drawn here from scratch.

    python3 data/make_item_pictures.py data
"""
import csv
import hashlib
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, panel, png  # noqa: E402

SIZE = 48


def colour_of(name):
    """A bright colour picked by the item's name, so neighbours in a shop differ."""
    h = hashlib.md5(name.encode("utf-8")).digest()
    hue = h[0] / 255.0 * 6.0
    i, f = int(hue) % 6, hue - int(hue)
    v, s = 235, 0.65
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def coverage(inside):
    """Anti-aliased coverage of a signed distance (positive inside)."""
    return max(0.0, min(1.0, inside + 0.5))


def circle(cx, cy, r):
    return lambda x, y: r - math.hypot(x - cx, y - cy)


def box(left, top, right, bottom, radius=3):
    def d(x, y):
        qx = min(max(x, left + radius), right - radius)
        qy = min(max(y, top + radius), bottom - radius)
        return radius - math.hypot(x - qx, y - qy) if (x < left + radius or x > right - radius) and (
            y < top + radius or y > bottom - radius) else min(x - left, right - x, y - top, bottom - y)
    return d


def union(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def star(cx, cy, outer, inner):
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(points)


def polygon(points):
    def d(x, y):
        inside = False
        best = 1e9
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                inside = not inside
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy or 1)))
            best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
        return best if inside else -best
    return d


# One outline per item type (column 6 of the item table).
SHAPES = {
    1: union(circle(24, 27, 15), box(22, 6, 26, 14, 1)),                       # food: a round fruit
    2: box(9, 16, 39, 34, 8),                                                  # cleaning: a soap bar
    3: union(box(17, 14, 31, 40, 4), box(20, 8, 28, 15, 1)),                   # supplements: a bottle
    4: union(box(8, 18, 40, 30, 6), box(18, 8, 30, 40, 3)),                    # medicine: a cross
    5: polygon([(8, 20), (16, 10), (32, 10), (40, 20), (34, 24), (34, 40), (14, 40), (14, 24)]),  # clothes
    6: box(8, 12, 40, 36, 2),                                                  # produce: a block
    7: box(10, 8, 38, 40, 2),                                                  # recipes: a sheet
    8: star(24, 25, 18, 8),                                                    # fight items: a star
    9: box(10, 14, 38, 40, 2),                                                 # miscellaneous: a box
    11: star(24, 25, 17, 9),                                                   # special items
    12: box(10, 8, 38, 40, 2),                                                 # skill books
    13: box(10, 8, 38, 40, 2),                                                 # scripts
}


def icon(kind, name):
    shape = SHAPES.get(kind, circle(24, 24, 16))
    base = colour_of(name)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = shape(x + 0.5, y + 0.5)
            a = coverage(d)
            if a <= 0:
                row.append((0, 0, 0, 0))
                continue
            # Lit from the top left, a darker rim, a small highlight.
            shade = 1.15 - 0.35 * (x + y) / (2 * SIZE)
            body = tuple(c * shade for c in base)
            rim = min(1.0, d / 2.0)
            colour = tuple(b * rim + b * 0.45 * (1 - rim) for b in body)
            if math.hypot(x - 17, y - 17) < 4:
                colour = tuple(c + 0.6 * (255 - c) for c in colour)
            row.append(tuple(clamp(c) for c in colour) + (clamp(255 * a),))
        rows.append(row)
    # Sheets and books get lines of "text"; boxes a ribbon.
    if kind in (7, 12, 13):
        for ty in range(15, 36, 5):
            for tx in range(15, 34):
                rows[ty][tx] = (90, 70, 50, 255)
    if kind == 9:
        for ty in range(14, 40):
            for tx in range(22, 26):
                rows[ty][tx] = (200, 40, 40, 255)
    return rows


def coin(size, rim, face):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = size / 2 - math.hypot(x - c, y - c)
            a = coverage(d)
            colour = rim if d < 1.6 else face
            if math.hypot(x - c + size / 6, y - c + size / 6) < size / 6:
                colour = tuple(ch + 0.5 * (255 - ch) for ch in colour)
            row.append(tuple(clamp(ch) for ch in colour) + (clamp(255 * a),))
        rows.append(row)
    return rows


def minus(a, b):
    return lambda x, y: min(a(x, y), -b(x, y))


def bar(x1, y1, x2, y2, half):
    """A stroke of that half width from (x1, y1) to (x2, y2)."""
    def d(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        return half - math.hypot(x - x1 - t * dx, y - y1 - t * dy)
    return d


TITLE_W, TITLE_H = 104, 26

# The shop window's title tabs in title-picture order: grocery, weapons, clothes, black market,
# VIP shop, hospital. Each: the tab's colour and its emblem (centred at 52, 14).
SHOP_TITLES = [
    ((60, 150, 70), union(polygon([(40, 11), (64, 11), (60, 23), (44, 23)]),                 # a basket
                          minus(circle(52, 11, 8), circle(52, 11, 5.5)))),
    ((170, 70, 50), union(bar(42, 5, 62, 23, 1.8), bar(62, 5, 42, 23, 1.8),                   # crossed swords
                          bar(40, 19, 48, 23, 1.6), bar(64, 19, 56, 23, 1.6))),
    ((200, 90, 160), polygon([(41, 9), (47, 5), (57, 5), (63, 9), (60, 13), (58, 12), (58, 23),  # a shirt
                              (46, 23), (46, 12), (44, 13)])),
    ((70, 60, 110), minus(circle(52, 14, 9), circle(56, 11, 8))),                              # a crescent
    ((200, 150, 30), polygon([(41, 22), (41, 8), (46.5, 14), (52, 5), (57.5, 14), (63, 8),     # a crown
                              (63, 22)])),
    ((60, 130, 200), union(box(44, 11, 60, 17, 1), box(49, 6, 55, 22, 1))),                   # a cross
]


def shop_title(colour, emblem):
    rows = []
    for y in range(TITLE_H):
        row = []
        for x in range(TITLE_W):
            inside = min(x + 0.5, TITLE_W - x - 0.5,
                         10 - math.hypot(max(0.0, 10.5 - x) if x < 10 else max(0.0, x - (TITLE_W - 10.5)),
                                         max(0.0, 10.5 - y)))
            alpha = coverage(inside)
            if alpha <= 0:
                row.append((0, 0, 0, 0))
                continue
            light = 1.25 - 0.45 * y / TITLE_H
            body = tuple(c * light for c in colour)
            edge = min(1.0, inside / 1.5)
            body = tuple(b * edge + b * 0.55 * (1 - edge) for b in body)
            d = emblem(x + 0.5, y + 0.5)
            # The emblem in white with a dark outline, so it stands out on every colour.
            outline = coverage(d + 1.2)
            mark = coverage(d)
            body = tuple(b * (1 - outline) + b * 0.4 * outline for b in body)
            body = tuple(b * (1 - mark) + 255 * mark for b in body)
            # Two small sparkles beside the emblem.
            for sx in (22, TITLE_W - 22):
                sparkle = coverage(star(sx, 14, 4.5, 1.6)(x + 0.5, y + 0.5))
                body = tuple(b * (1 - sparkle) + 250 * sparkle for b in body)
            row.append(tuple(clamp(c) for c in body) + (clamp(255 * alpha),))
        rows.append(row)
    return rows


def main():
    root = pathlib.Path(sys.argv[1])
    ui = root / "ui"
    with open(root / "config" / "Items.txt", encoding="utf-8") as table:
        rows = list(csv.reader(table))[1:]
    for row in rows:
        if len(row) != 25 or not row[3]:
            continue
        path = ui / row[3]
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(SIZE, SIZE, icon(int(row[5] or 0), row[1])))

    gold = coin(16, (170, 120, 10), (250, 205, 60))
    copper = coin(16, (130, 70, 30), (215, 140, 80))
    for name, rows_ in (("images/jinbS.PNG", gold), ("images/tong.png", copper), ("images/tong.PNG", copper),
                        ("image/jinbS.PNG", gold), ("image/tongbS.png", copper)):
        path = ui / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(16, 16, rows_))

    # The badge: a small silver star.
    star_shape = star(8, 8.5, 8, 3.6)
    badge = [[(120, 135, 190, clamp(255 * coverage(star_shape(x + 0.5, y + 0.5)))) for x in range(16)]
             for y in range(16)]
    (ui / "images" / "huiz.png").write_bytes(png(16, 16, badge))

    skins = ui / "skin"
    skins.mkdir(parents=True, exist_ok=True)
    (skins / "shop_bg.png").write_bytes(png(560, 430, panel(560, 430)))
    (skins / "lite_bg.png").write_bytes(png(240, 200, panel(240, 200)))
    for index, (colour, emblem) in enumerate(SHOP_TITLES):
        (skins / ("shop_title%d.png" % index)).write_bytes(png(TITLE_W, TITLE_H, shop_title(colour, emblem)))


if __name__ == "__main__":
    main()
