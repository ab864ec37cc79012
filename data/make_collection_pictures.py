#!/usr/bin/env python3
"""Draws the pictures of the card album and the crafting shop into data/ui:

    skin/collection_bg.png       400 x 490  the album's window, the message box's look
    skin/combine_bg.png          460 x 400  the crafting shop's window
    images/collection/what.png    56 x 72   the back of a card not collected yet: a question mark
    images/collection/*.png       56 x 72   one card per row of config/collection.txt: a frame in
                                            its tab's colour, the flower, fruit, stone or fish of
                                            its name, and its number in the tab
    item/cf_*.png                 48 x 48   the crafting shop's recipes, materials and products of
                                            config/Items.txt (recipes as coloured recipe sheets,
                                            the rest drawn from their names as item_shapes does)

    python3 data/make_collection_pictures.py data/ui
"""
import csv
import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from item_shapes import (BLUE, BROWN, DARK, GOLD, GREEN, GREY, ORANGE, PINK, PURPLE, RED, SILVER, WHITE,  # noqa: E402
                         YELLOW, bar, box, circle, d_apple, d_recipe, darker, ellipse, inter, item_icon, lighter, minus,
                         polygon, render, ring, star, turned, union)
from make_ui_skins import clamp, panel, png, rounded_distance  # noqa: E402

CARD_W, CARD_H = 56, 72
# Frame colours of the tabs, by category (1 stones, 2 flowers, 3 fruits, 4 fish).
FRAMES = {1: (120, 120, 150), 2: (215, 95, 150), 3: (225, 140, 40), 4: (50, 130, 200)}

# ---- the motifs: layer lists for item_shapes.render on 48 x 48 ----


def flower(petal, centre=YELLOW, petals=5, kind="petals"):
    stem = [(bar(24, 28, 24, 46, 1.5), GREEN), (turned(ellipse(30, 38, 6, 2.5), 30, 38, -30), GREEN)]
    if kind == "tulip":
        return stem + [(polygon([(13, 10), (18, 16), (24, 8), (30, 16), (35, 10), (34, 24), (24, 31), (14, 24)]),
                        petal)]
    if kind == "puff":
        seeds = union(*[bar(24, 19, 24 + 12 * math.cos(a), 19 + 12 * math.sin(a), 0.7)
                        for a in [k * math.pi / 8 for k in range(16)]])
        return stem + [(seeds, petal), (circle(24, 19, 3), centre)]
    if kind == "spike":
        buds = union(*[circle(24 + (3 if k % 2 else -3), 6 + 4 * k, 3.2) for k in range(6)])
        return stem + [(buds, petal)]
    if kind == "cluster":
        return stem + [(union(*[circle(24 + 9 * math.cos(a), 18 + 8 * math.sin(a), 4.5)
                                for a in [k * 1.26 for k in range(5)]] + [circle(24, 18, 4.5)]), petal)]
    if kind == "trumpet":
        return stem + [(polygon([(10, 8), (38, 8), (27, 28), (21, 28)]), petal),
                       (ellipse(24, 9, 14, 4), lighter(petal, 0.5)), (circle(24, 10, 2.5), WHITE)]
    ring_of = union(*[turned(ellipse(24, 9.5, 5, 9), 24, 19, k * 360 / petals) for k in range(petals)])
    return stem + [(ring_of, petal), (circle(24, 19, 4.5 if kind != "sun" else 8), centre)]


def fruit(colour, kind="round"):
    leaf = (turned(ellipse(31, 11, 6, 2.8), 31, 11, -25), GREEN)
    if kind == "apple":
        return d_apple(colour)
    if kind == "pear":
        return [(union(circle(24, 32, 11), circle(24, 20, 7)), colour), (bar(24, 13, 26, 6, 1.3), BROWN), leaf]
    if kind == "cherry":
        return [(bar(17, 30, 26, 8, 1), GREEN), (bar(31, 31, 26, 8, 1), GREEN),
                (circle(16, 33, 7.5), colour), (circle(32, 34, 7.5), colour), (circle(14, 31, 1.6), WHITE, 0.7)]
    if kind == "grapes":
        balls = [circle(14 + 7 * c + 3.5 * r, 16 + 6.5 * r, 4.6) for r in range(4) for c in range(4 - r)]
        return [(union(*balls), colour), (bar(24, 14, 27, 5, 1.3), BROWN), leaf]
    if kind == "berry":  # strawberry and bayberry: seeds over the fruit
        dots = union(*[circle(16 + 6 * c + 3 * (r % 2), 22 + 6 * r, 1) for r in range(3) for c in range(3)])
        body = polygon([(10, 18), (38, 18), (32, 34), (24, 44), (16, 34)]) if colour == RED else circle(24, 28, 13)
        return [(body, colour), (dots, YELLOW if colour == RED else darker(colour, 0.4)),
                (polygon([(14, 17), (24, 11), (34, 17), (24, 21)]), GREEN)]
    if kind == "lemon":
        return [(ellipse(24, 27, 17, 11), colour), (circle(8, 27, 2.5), colour), (circle(40, 27, 2.5), colour)]
    if kind == "melon":
        rind = minus(circle(24, 16, 21), box(-10, -10, 58, 16))
        flesh = minus(circle(24, 16, 18), box(-10, -10, 58, 16))
        seeds = union(*[circle(24 + 9 * math.cos(a), 16 + 9 * math.sin(a), 1.3) for a in (0.6, 1.2, 1.9, 2.5)])
        return [(rind, GREEN), (flesh, colour), (seeds, DARK)]
    if kind == "pineapple":
        crown = union(*[turned(ellipse(24, 10, 2.5, 8), 24, 16, a) for a in (-35, 0, 35)])
        body = ellipse(24, 31, 11, 13)
        grid = union(*[inter(body, bar(10 + 7 * k, 19, 4 + 7 * k, 44, 0.6)) for k in range(5)])
        return [(crown, GREEN), (body, colour), (grid, darker(colour, 0.35))]
    if kind == "slice":  # kiwi
        seeds = union(*[circle(24 + 7 * math.cos(k * 0.7), 26 + 7 * math.sin(k * 0.7), 1) for k in range(9)])
        return [(circle(24, 26, 17), BROWN), (circle(24, 26, 15), colour), (circle(24, 26, 4), lighter(colour, 0.6)),
                (seeds, DARK)]
    if kind == "skewer":  # candied haws
        return [(bar(24, 2, 24, 46, 1.2), (220, 190, 140))] + [(circle(24, 9 + 10 * k, 5.5), colour)
                                                               for k in range(4)]
    if kind == "small":  # blueberries
        return [(union(circle(16, 30, 7), circle(31, 31, 7), circle(24, 19, 7)), colour),
                (union(circle(16, 27, 1.5), circle(31, 28, 1.5), circle(24, 16, 1.5)), darker(colour, 0.5))]
    if kind == "crowned":  # pomegranate and persimmon
        return [(circle(24, 28, 14), colour), (polygon([(17, 14), (24, 9), (31, 14), (24, 18)]),
                                               GREEN if colour == ORANGE else darker(colour, 0.3))]
    if kind == "coconut":
        return [(circle(24, 26, 16), BROWN), (union(circle(19, 20, 2), circle(27, 20, 2), circle(23, 26, 2)),
                                              darker(BROWN, 0.5))]
    return [(circle(24, 27, 14), colour), leaf, (ellipse(18, 22, 2.5, 4), WHITE, 0.6)]


def stone(colour, kind="gem"):
    if kind == "crystal":
        return [(polygon([(17, 44), (15, 16), (24, 4), (33, 16), (31, 44)]), colour),
                (bar(24, 6, 24, 42, 0.8), lighter(colour, 0.5), 0.8)]
    if kind == "cluster":
        return [(turned(polygon([(19, 44), (18, 18), (24, 8), (30, 18), (29, 44)]), 24, 44, a), c)
                for a, c in ((-35, darker(colour, 0.2)), (35, darker(colour, 0.1)), (0, colour))]
    if kind == "ore":  # a lump of rock with the metal showing
        spots = union(circle(18, 24, 4), circle(30, 30, 3.5), circle(25, 17, 2.5), circle(15, 34, 2.5))
        return [(polygon([(8, 30), (14, 14), (28, 9), (40, 18), (42, 34), (30, 42), (14, 41)]), GREY), (spots, colour)]
    if kind == "lump":  # coal, amber, obsidian
        return [(polygon([(8, 28), (16, 12), (32, 10), (41, 22), (38, 38), (20, 42)]), colour),
                (polygon([(16, 14), (26, 12), (20, 22)]), lighter(colour, 0.4), 0.7)]
    if kind == "round":  # moonstone, pearl-like polished stones
        return [(ellipse(24, 26, 16, 13), colour), (ellipse(18, 20, 5, 3), WHITE, 0.7)]
    if kind == "flakes":  # mica
        return [(turned(box(10, 14 + 6 * k, 38, 20 + 6 * k, 2), 24, 24, 8 * k - 8), lighter(colour, 0.15 * k))
                for k in range(4)]
    # a cut gem with its facets
    return [(polygon([(8, 18), (16, 8), (32, 8), (40, 18), (24, 42)]), colour),
            (union(bar(8, 18, 40, 18, 0.6), bar(16, 8, 20, 18, 0.6), bar(32, 8, 28, 18, 0.6),
                   bar(20, 18, 24, 42, 0.6), bar(28, 18, 24, 42, 0.6)), lighter(colour, 0.5))]


def fish(colour, kind="plain", stripe=None):
    eye = (circle(12, 22, 2.2), DARK)
    tail = polygon([(30, 24), (43, 13), (40, 24), (43, 35)])
    if kind == "puffer":
        spikes = union(*[bar(24 + 13 * math.cos(k * 0.52), 25 + 13 * math.sin(k * 0.52),
                             24 + 17 * math.cos(k * 0.52), 25 + 17 * math.sin(k * 0.52), 0.9) for k in range(12)])
        return [(spikes, darker(colour, 0.3)), (circle(24, 25, 14), colour), (circle(17, 21, 2.4), DARK)]
    if kind == "long":  # ribbon fish and eels
        return [(union(bar(6, 26, 42, 22, 4), polygon([(40, 22), (46, 16), (45, 27)])), colour),
                (circle(9, 25, 1.6), DARK)]
    if kind == "sword":
        return [(union(ellipse(24, 25, 13, 7), tail, bar(2, 24, 12, 24, 1)), colour),
                (polygon([(20, 18), (27, 6), (29, 19)]), darker(colour, 0.2)), (circle(14, 23, 1.8), DARK)]
    if kind == "flat":  # flatfish, both eyes on top
        return [(union(ellipse(22, 26, 16, 11), polygon([(36, 26), (45, 19), (45, 33)])), colour),
                (circle(15, 21, 1.8), DARK), (circle(20, 19, 1.8), DARK),
                (union(circle(26, 28, 1.5), circle(20, 31, 1.5), circle(30, 23, 1.5)), darker(colour, 0.3))]
    if kind == "tall":  # angelfish and butterflyfish
        return [(union(ellipse(22, 25, 11, 12), polygon([(18, 14), (26, 2), (28, 16)]),
                       polygon([(18, 36), (26, 46), (28, 34)]), tail), colour),
                (bar(22, 14, 22, 36, 1.2), stripe or DARK), eye]
    if kind == "fancy":  # goldfish and bettas: a flowing tail
        return [(union(polygon([(28, 24), (46, 8), (42, 24), (46, 40)]), turned(ellipse(38, 24, 8, 12), 38, 24, 0)),
                 lighter(colour, 0.3)), (ellipse(20, 24, 11, 8), colour), eye]
    layers = [(union(ellipse(20, 24, 14, 8.5), tail), colour),
              (polygon([(16, 16), (24, 11), (26, 17)]), darker(colour, 0.2)), eye]
    if stripe:
        layers += [(bar(x, 17, x, 31, 1.3), stripe) for x in (18, 25)]
    if kind == "whiskers":
        layers += [(bar(7, 26, 2, 32, 0.6), DARK), (bar(8, 27, 4, 35, 0.6), DARK)]
    if kind == "spotted":
        layers += [(union(circle(17, 22, 1.4), circle(22, 27, 1.4), circle(26, 21, 1.4), circle(29, 26, 1.2)),
                    darker(colour, 0.45))]
    return layers


# Motifs by card name; a name that is not listed gets its tab's plain drawing.
L_PINK, L_PURPLE = (250, 185, 205), (190, 150, 225)
MOTIFS = {
    "牡丹": flower((225, 70, 120), YELLOW, 8), "荷花": flower((245, 150, 185), YELLOW, 6),
    "菊花": flower(YELLOW, ORANGE, 12), "梅花": flower((230, 80, 110), YELLOW, 5),
    "兰花": flower(L_PURPLE, WHITE, 3), "桃花": flower(PINK, YELLOW, 5), "玫瑰": flower(RED, darker(RED), 7),
    "百合": flower(WHITE, ORANGE, 6), "茉莉": flower(WHITE, YELLOW, 5), "向日葵": flower(YELLOW, BROWN, 14, "sun"),
    "郁金香": flower(RED, YELLOW, kind="tulip"), "水仙": flower(WHITE, ORANGE, 6), "杜鹃": flower(RED, PINK, 5),
    "山茶": flower((210, 40, 60), YELLOW, 7), "桂花": flower(GOLD, ORANGE, kind="cluster"),
    "海棠": flower((240, 120, 150), YELLOW, 5), "牵牛花": flower(PURPLE, WHITE, kind="trumpet"),
    "蒲公英": flower(WHITE, YELLOW, kind="puff"), "樱花": flower(L_PINK, PINK, 5),
    "紫罗兰": flower(PURPLE, YELLOW, 4), "薰衣草": flower(L_PURPLE, PURPLE, kind="spike"),
    "苹果": fruit(RED, "apple"), "香梨": fruit((215, 210, 90), "pear"), "橘子": fruit(ORANGE),
    "樱桃": fruit((200, 30, 50), "cherry"), "葡萄": fruit(PURPLE, "grapes"), "草莓": fruit(RED, "berry"),
    "桃子": fruit((250, 160, 150)), "柠檬": fruit(YELLOW, "lemon"), "西瓜": fruit((235, 70, 70), "melon"),
    "菠萝": fruit(GOLD, "pineapple"), "椰子": fruit(BROWN, "coconut"), "李子": fruit((130, 50, 110)),
    "猕猴桃": fruit((140, 190, 60), "slice"), "芒果": fruit((250, 185, 40), "lemon"),
    "石榴": fruit((200, 40, 50), "crowned"), "蓝莓": fruit((60, 70, 160), "small"),
    "荔枝": fruit((215, 60, 70), "berry"), "柿子": fruit(ORANGE, "crowned"), "山楂": fruit(RED, "skewer"),
    "枇杷": fruit((245, 190, 60), "pear"), "杨梅": fruit((150, 20, 50), "berry"),
    "水晶": stone((210, 230, 250), "crystal"), "钻石": stone((225, 240, 255)), "红宝石": stone((215, 30, 60)),
    "蓝宝石": stone((40, 80, 200)), "祖母绿": stone((30, 160, 90)), "紫水晶": stone((150, 90, 205), "cluster"),
    "黄玉": stone((245, 200, 60)), "翡翠": stone((60, 170, 110), "round"), "玛瑙": stone((200, 100, 70), "round"),
    "金矿石": stone(GOLD, "ore"), "银矿石": stone(SILVER, "ore"), "铜矿石": stone((80, 180, 140), "ore"),
    "铁矿石": stone((160, 80, 50), "ore"), "煤块": stone(DARK, "lump"), "石英": stone(WHITE, "cluster"),
    "云母": stone((190, 180, 150), "flakes"), "孔雀石": stone((40, 150, 110), "round"),
    "琥珀": stone((230, 150, 40), "lump"), "月光石": stone((200, 215, 245), "round"),
    "黑曜石": stone((40, 35, 55), "lump"), "青金石": stone((35, 55, 150), "round"),
    "鲤鱼": fish((230, 110, 60)), "金鱼": fish((250, 120, 40), "fancy"), "鲫鱼": fish((150, 150, 120)),
    "草鱼": fish((120, 150, 90)), "鲈鱼": fish((170, 180, 190), "spotted"), "带鱼": fish(SILVER, "long"),
    "黄鱼": fish(GOLD), "鲑鱼": fish((240, 130, 110)), "金枪鱼": fish((60, 80, 140)),
    "小丑鱼": fish(ORANGE, stripe=WHITE), "神仙鱼": fish((230, 230, 200), "tall", DARK),
    "河豚": fish((220, 200, 120), "puffer"), "比目鱼": fish((170, 140, 100), "flat"), "鳗鱼": fish((90, 90, 70), "long"),
    "剑鱼": fish((70, 100, 160), "sword"), "飞鱼": fish((100, 160, 220), "tall", BLUE),
    "石斑鱼": fish((150, 110, 80), "spotted"), "鲶鱼": fish((110, 100, 90), "whiskers"),
    "斗鱼": fish((200, 40, 90), "fancy"), "蝴蝶鱼": fish(YELLOW, "tall", DARK), "鳕鱼": fish((190, 190, 170), "spotted"),
}
PLAIN = {1: stone(GREY), 2: flower(PINK), 3: fruit(ORANGE), 4: fish(BLUE)}

# Digits of a 3 x 5 pixel font.
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
          "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"]


def card(frame, motif_rows, number):
    """A card: rounded frame of the tab's colour, a pale window with the motif, a band with the number."""
    digits = f"{number:02d}" if number else ""
    rows = []
    for y in range(CARD_H):
        row = []
        for x in range(CARD_W):
            inside = rounded_distance(x + 0.5, y + 0.5, 0.5, 0.5, CARD_W - 0.5, CARD_H - 0.5, 6)
            if inside < 0:
                row.append((0, 0, 0, 0))
                continue
            shade = 1.1 - 0.25 * y / CARD_H
            colour = tuple(clamp(v * shade) for v in frame)
            window = rounded_distance(x + 0.5, y + 0.5, 3.5, 3.5, CARD_W - 3.5, 56.5, 4)
            if window >= 0:
                colour = (252, 250, 240) if window > 1 else lighter(frame, 0.5)
                mx, my = x - 4, y - 6
                if 0 <= mx < 48 and 0 <= my < 48:
                    r, g, b, a = motif_rows[my][mx]
                    colour = tuple(clamp(c * a / 255 + p * (1 - a / 255)) for c, p in zip((r, g, b), colour))
            # the number, white pixels twice the font's size, centred in the band
            gx, gy = x - (CARD_W // 2 - 7), y - 59
            if digits and 0 <= gy < 10 and 0 <= gx < 14 and gx % 8 < 6:
                d = DIGITS[int(digits[gx // 8])]
                if d[(gy // 2) * 3 + (gx % 8) // 2] == "1":
                    colour = (255, 255, 255)
            row.append(tuple(clamp(c) for c in colour) + (clamp(255 * min(1.0, inside + 0.5)),))
        rows.append(row)
    return rows


def question_mark():
    # the hook: the upper half of a ring and its lower right quarter, running into the stem
    hook = minus(ring(24, 15, 11, 5), box(0, 15, 24, 48))
    ink = (200, 60, 60)
    mark = [(union(hook, bar(24, 24, 24, 32, 2.5)), ink), (circle(24, 40, 3.3), ink)]
    return card_back(render(mark))


def card_back(mark_rows):
    """The back of a card: a blue frame, a pattern of little stars, the question mark over it."""
    pattern = render([(union(*[star(8 + 16 * c, 8 + 16 * r, 3.5, 1.5) for r in range(3) for c in range(3)
                               if (r, c) != (1, 1)]), (205, 215, 240), 0.4)])
    rows = card((90, 115, 185), pattern, None)
    for y in range(48):
        for x in range(48):
            r, g, b, a = mark_rows[y][x]
            if a:
                base = rows[y + 6][x + 4]
                mixed = tuple(clamp(c * a / 255 + p * (1 - a / 255)) for c, p in zip((r, g, b), base[:3]))
                rows[y + 6][x + 4] = mixed + (base[3],)
    return rows


RECIPE_COLOURS = [GREEN, PINK, BLUE, GOLD, PURPLE]


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else HERE / "ui")
    pictures = {"skin/collection_bg.png": (400, 490, panel(400, 490)),
                "skin/combine_bg.png": (460, 400, panel(460, 400)),
                "images/collection/what.png": (CARD_W, CARD_H, question_mark())}
    with open(HERE / "config" / "collection.txt", encoding="utf-8") as table:
        cards = list(csv.reader(table))[1:]
    numbers = {}
    for row in cards:
        if len(row) != 5:
            continue
        category = int(row[2])
        numbers[category] = numbers.get(category, 0) + 1
        motif = render(MOTIFS.get(row[1], PLAIN.get(category, fruit(GREY))))
        pictures[row[3]] = (CARD_W, CARD_H, card(FRAMES.get(category, GREY), motif, numbers[category]))
    with open(HERE / "config" / "Items.txt", encoding="utf-8") as table:
        items = list(csv.reader(table))[1:]
    recipes = 0
    for row in items:
        if len(row) != 25 or not row[3].startswith("item/cf_"):
            continue
        if row[5] == "7":
            rows = render(d_recipe(RECIPE_COLOURS[recipes % len(RECIPE_COLOURS)]))
            recipes += 1
        else:
            rows = item_icon(int(row[5]), row[1])
        pictures[row[3]] = (48, 48, rows)
    for name, (w, h, rows) in pictures.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
