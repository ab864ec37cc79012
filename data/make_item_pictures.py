"""Writes the pictures of the shop and the items into data/ui/: one 48 x 48 icon per icon path named
in data/config/Items.txt (a drawing of what the item's name says, see item_shapes.py), the coin and badge
icons the shop pages show, the skins of the shop window and the quick purchase panel, and the shop
window's six title tabs (skin/shop_title0.png ... 5: a tab in the shop's colour with its emblem). PNG
files with straight alpha, drawn here from scratch.

    python3 data/make_item_pictures.py data
"""
import csv
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, panel, png  # noqa: E402
from item_shapes import bar, box, circle, coverage, item_icon, minus, polygon, star, union  # noqa: E402

SIZE = 48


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
        path.write_bytes(png(SIZE, SIZE, item_icon(int(row[5] or 0), row[1])))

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
