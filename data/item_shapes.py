"""Draws a 48 x 48 item icon that shows what the item's name says: a keyword table over the name picks
a drawing (a hat, sunglasses, an apple, a potion, a shield, ...), a colour word in the name (红, 蓝, 黄,
...) colours it, and items whose name matches nothing get a drawing for their type. Shapes are signed
distances (positive inside), so edges come out anti-aliased; every icon gets a soft dark outline so it
reads on the pale pages. Everything here is deterministic.
"""
import math

SIZE = 48


def clamp(v):
    return max(0, min(255, int(round(v))))


def coverage(inside):
    return max(0.0, min(1.0, inside + 0.5))


# ---- shapes: functions (x, y) -> signed distance, positive inside ----

def circle(cx, cy, r):
    return lambda x, y: r - math.hypot(x - cx, y - cy)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (1.0 - math.hypot((x - cx) / rx, (y - cy) / ry)) * min(rx, ry)


def box(left, top, right, bottom, radius=0.0):
    def d(x, y):
        qx = min(max(x, left + radius), right - radius)
        qy = min(max(y, top + radius), bottom - radius)
        if (x < left + radius or x > right - radius) and (y < top + radius or y > bottom - radius):
            return radius - math.hypot(x - qx, y - qy)
        return min(x - left, right - x, y - top, bottom - y)
    return d


def bar(x1, y1, x2, y2, half):
    """A stroke of that half width from (x1, y1) to (x2, y2), round ends."""
    def d(x, y):
        dx, dy = x2 - x1, y2 - y1
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy or 1)))
        return half - math.hypot(x - x1 - t * dx, y - y1 - t * dy)
    return d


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


def star(cx, cy, outer, inner, turn=0.0):
    points = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5 + turn
        r = outer if k % 2 == 0 else inner
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(points)


def union(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def inter(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: min(a(x, y), -b(x, y))


def turned(shape, cx, cy, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: shape(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)


def below(y0):
    return lambda x, y: y - y0


def above(y0):
    return lambda x, y: y0 - y


def ring(cx, cy, r, width):
    return minus(circle(cx, cy, r), circle(cx, cy, r - width))


# ---- colours ----

RED, YELLOW, BLUE, GREEN = (220, 60, 55), (250, 205, 50), (70, 130, 215), (80, 170, 80)
PINK, WHITE, BLACK, PURPLE = (245, 135, 180), (248, 248, 244), (55, 55, 65), (150, 95, 205)
GOLD, ORANGE, BROWN, GREY = (240, 190, 45), (245, 140, 40), (150, 95, 50), (160, 165, 175)
CREAM, TAN, SILVER, DARK = (250, 235, 200), (215, 165, 95), (200, 205, 215), (60, 60, 75)

# A colour word in the name wins over the drawing's own colour.
COLOUR_WORDS = [("金", GOLD), ("银", SILVER), ("红", RED), ("黄", YELLOW), ("蓝", BLUE), ("绿", GREEN),
                ("粉", PINK), ("白", WHITE), ("黑", BLACK), ("紫", PURPLE), ("橙", ORANGE), ("棕", BROWN),
                ("灰", GREY)]


def lighter(c, t=0.45):
    return tuple(v + t * (255 - v) for v in c)


def darker(c, t=0.3):
    return tuple(v * (1 - t) for v in c)


# ---- drawings: each takes the main colour and returns layers (shape, colour[, opacity]) ----

def d_apple(c):
    return [(union(circle(18.5, 28, 12), circle(29.5, 28, 12), circle(24, 33, 10)), c),
            (bar(24, 18, 26, 9, 1.4), BROWN),
            (turned(ellipse(32, 12, 6, 3), 32, 12, -25), GREEN),
            (ellipse(16, 24, 2.5, 4.5), WHITE, 0.7)]


def d_milk(c):
    return [(union(box(14, 17, 34, 43, 5), box(18, 9, 30, 19, 2)), WHITE),
            (box(17, 5, 31, 11, 2), c),
            (box(14, 25, 34, 36), c),
            (circle(24, 30.5, 3.5), WHITE),
            (box(17, 19, 19, 41, 1), lighter(c, 0.7), 0.8)]


def d_cake(c):
    return [(box(7, 26, 41, 42, 3), (240, 205, 150)),
            (box(7, 24, 41, 31, 3), c),
            (union(circle(12, 31, 2.5), circle(21, 32, 2.5), circle(30, 31, 2.5), circle(37, 32, 2.5)), c),
            (box(12, 14, 36, 26, 3), (245, 215, 165)),
            (box(12, 13, 36, 18, 3), WHITE),
            (circle(24, 10, 4), RED),
            (circle(22.5, 8.5, 1.2), WHITE, 0.8)]


def d_tiered_cake(c):
    return [(box(5, 32, 43, 44, 3), (240, 205, 150)), (box(5, 30, 43, 35, 3), c),
            (box(11, 20, 37, 32, 3), (245, 215, 165)), (box(11, 18, 37, 23, 3), c),
            (box(17, 10, 31, 20, 3), (250, 225, 180)), (box(17, 8, 31, 12, 3), WHITE),
            (circle(24, 5, 3), RED),
            (union(circle(11, 36, 2), circle(19, 37, 2), circle(29, 37, 2), circle(37, 36, 2)), WHITE)]


def d_fish(c):
    return [(union(ellipse(20, 24, 14, 8.5), polygon([(30, 24), (43, 14), (40, 24), (43, 34)])), c),
            (polygon([(16, 16), (24, 11), (26, 17)]), darker(c, 0.2)),
            (circle(12, 22, 2.4), DARK),
            (bar(18, 18, 18, 30, 0.8), darker(c, 0.3)),
            (bar(23, 18, 23, 30, 0.8), darker(c, 0.3))]


def d_carrot(c):
    return [(turned(ellipse(32, 11, 3.5, 7), 32, 11, 25), GREEN),
            (turned(ellipse(26, 9, 3, 7), 26, 9, -10), GREEN),
            (turned(ellipse(36, 16, 3, 6), 36, 16, 60), GREEN),
            (polygon([(23, 14), (34, 21), (11, 42)]), c),
            (union(circle(28.5, 17.5, 6.3)), c),
            (bar(21, 24, 25, 27, 0.8), darker(c, 0.3)),
            (bar(17, 31, 20, 33, 0.8), darker(c, 0.3))]


def d_drumstick(c):
    return [(bar(26, 26, 38, 38, 2.6), WHITE),
            (union(circle(39, 35, 3.4), circle(35, 40, 3.4)), WHITE),
            (turned(ellipse(19, 19, 14, 11), 19, 19, 45), c),
            (ellipse(15, 15, 3, 5), lighter(c, 0.5), 0.6)]


def d_bread(c):
    return [(union(ellipse(24, 24, 18, 12), box(6, 24, 42, 38, 5)), c),
            (bar(14, 20, 18, 28, 1.2), darker(c, 0.3)),
            (bar(22, 18, 26, 28, 1.2), darker(c, 0.3)),
            (bar(30, 20, 34, 28, 1.2), darker(c, 0.3)),
            (ellipse(24, 17, 8, 3), (250, 200, 60), 0.9)]


def d_pudding(c):
    return [(ellipse(24, 40, 19, 4), WHITE),
            (polygon([(10, 40), (38, 40), (33, 15), (15, 15)]), c),
            (union(ellipse(24, 15, 9, 4), box(15, 13, 33, 20, 2)), (150, 85, 35)),
            (circle(24, 9, 3.5), RED)]


def d_salad(c):
    return [(circle(14, 22, 6), GREEN), (circle(24, 18, 7), (110, 190, 70)), (circle(34, 22, 6), GREEN),
            (circle(19, 19, 3.5), RED), (circle(30, 17, 3), ORANGE),
            (inter(circle(24, 24, 18), below(24)), c),
            (box(8, 23, 40, 27, 2), lighter(c, 0.5))]


def d_feast(c):
    return [(ellipse(24, 38, 21, 5), WHITE),
            (inter(ellipse(24, 36, 17, 22), above(36)), c),
            (circle(24, 12, 3.5), c),
            (ellipse(17, 25, 3, 6), WHITE, 0.7)]


def d_cookie(c):
    return [(circle(24, 24, 17), c),
            (circle(17, 19, 2.6), BROWN), (circle(28, 16, 2.4), BROWN), (circle(30, 28, 2.6), BROWN),
            (circle(19, 31, 2.2), BROWN), (circle(24, 24, 1.8), BROWN)]


def d_soap(c):
    return [(box(7, 18, 41, 38, 8), c),
            (box(12, 22, 36, 33, 5), lighter(c, 0.35)),
            (circle(15, 14, 5), WHITE, 0.8), (circle(24, 11, 3.5), WHITE, 0.8), (circle(31, 14, 2.5), WHITE, 0.8)]


def d_bodywash(c):
    return [(box(13, 18, 35, 44, 6), c),
            (box(20, 12, 28, 19, 1), WHITE),
            (union(box(17, 7, 33, 12, 2), box(31, 7, 38, 10, 1)), WHITE),
            (box(16, 24, 32, 36, 2), WHITE),
            (circle(24, 30, 3), lighter(c, 0.2))]


def d_towel(c):
    return [(box(6, 22, 42, 40, 3), c),
            (box(9, 10, 39, 24, 3), lighter(c, 0.25)),
            (box(6, 33, 42, 36), WHITE),
            (box(9, 18, 39, 21), WHITE)]


def d_bubble(c):
    return [(box(5, 24, 43, 38, 6), WHITE),
            (box(10, 37, 14, 42, 1), SILVER), (box(34, 37, 38, 42, 1), SILVER),
            (circle(13, 20, 6), lighter(c, 0.5)), (circle(24, 15, 8), lighter(c, 0.35)),
            (circle(35, 19, 6), lighter(c, 0.5)), (circle(29, 6, 3), lighter(c, 0.5), 0.8),
            (circle(22, 12, 2), WHITE)]


def d_pill(c):
    capsule = bar(14, 34, 34, 14, 7.5)
    return [(capsule, WHITE),
            (inter(capsule, lambda x, y: (x + y) - 48), c),
            (bar(13, 29, 17, 25, 1.3), WHITE, 0.8)]


def d_bigpill(c):
    return [(ellipse(24, 38, 19, 5), WHITE), (circle(24, 24, 14), c),
            (ellipse(18, 18, 3.5, 5), WHITE, 0.6),
            (ring(24, 24, 10, 1.3), GOLD, 0.9)]


def d_pillbottle(c):
    return [(box(12, 17, 36, 43, 4), c),
            (box(11, 7, 37, 17, 2), WHITE),
            (box(12, 23, 36, 36), WHITE),
            (union(box(21, 25, 27, 34), box(19.5, 27, 28.5, 32)), RED)]


def d_potion(c):
    return [(union(circle(24, 31, 13), box(19, 10, 29, 22, 1)), (225, 240, 250)),
            (inter(circle(24, 31, 11), below(27)), c),
            (box(18, 5, 30, 11, 2), BROWN),
            (ellipse(17, 29, 2, 4), WHITE, 0.8)]


def d_super_potion(c):
    return d_potion(c) + [(star(24, 33, 6, 2.6), GOLD)]


def d_blister(c):
    layers = [(box(8, 8, 40, 40, 4), SILVER)]
    for cx in (16, 32):
        for cy in (15, 24, 33):
            layers.append((circle(cx, cy, 4), c))
            layers.append((circle(cx - 1, cy - 1.2, 1.2), WHITE, 0.7))
    return layers


def d_patch(c):
    return [(turned(box(6, 15, 42, 33, 8), 24, 24, -20), c),
            (turned(box(15, 18, 33, 30, 3), 24, 24, -20), WHITE),
            (turned(bar(24, 20, 24, 28, 1), 24, 24, -20), lighter(c, 0.2)),
            (turned(bar(20, 24, 28, 24, 1), 24, 24, -20), lighter(c, 0.2))]


def d_bandage(c):
    band = turned(box(4, 17, 44, 31, 7), 24, 24, -40)
    return [(band, c),
            (turned(box(16, 18, 32, 30, 2), 24, 24, -40), lighter(c, 0.5)),
            (turned(union(circle(9, 21, 1), circle(9, 27, 1), circle(39, 21, 1), circle(39, 27, 1)), 24, 24, -40),
             darker(c, 0.25))]


def d_book(c, mark=None):
    layers = [(box(11, 37, 39, 43, 1), WHITE),
              (box(9, 5, 38, 39, 3), c),
              (box(9, 5, 14, 39, 2), darker(c, 0.25)),
              (box(18, 10, 34, 18, 1), WHITE)]
    if mark == "note":
        layers += [(circle(22, 31, 3.2), WHITE), (bar(25, 31, 25, 21, 1.1), WHITE), (bar(25, 21, 30, 24, 1.1), WHITE)]
    elif mark == "clasp":
        layers += [(box(33, 20, 40, 27, 1), GOLD)]
    else:
        layers += [(star(26, 29, 6, 2.6), GOLD)]
    return layers


def d_songbook(c):
    return d_book(c, "note")


def d_diary(c):
    return d_book(c, "clasp")


def d_scroll(c):
    return [(box(11, 9, 37, 39), c),
            (bar(8, 9, 40, 9, 3.5), BROWN), (bar(8, 39, 40, 39, 3.5), BROWN),
            (bar(16, 17, 26, 17, 0.9), darker(c, 0.45)), (bar(16, 22, 30, 22, 0.9), darker(c, 0.45)),
            (bar(25, 26, 33, 34, 1.3), RED), (bar(33, 26, 25, 34, 1.3), RED)]


def d_card(c):
    return [(box(5, 11, 43, 37, 4), c),
            (box(5, 11, 43, 17, 4), RED),
            (bar(10, 23, 24, 23, 1), GREY), (bar(10, 28, 24, 28, 1), GREY), (bar(10, 32, 20, 32, 1), GREY),
            (circle(34, 27, 6), RED),
            (circle(34, 27, 3.5), lighter(RED, 0.5))]


def sheet(c, lines):
    return [(box(7, 6, 41, 42, 2), c)] + [(bar(10, y, 38, y, 0.5), lighter(c, 0.35)) for y in range(12, 40, 6)] + lines


def d_kiteplan(c):
    w = WHITE
    return sheet(c, [(minus(polygon([(24, 9), (35, 21), (24, 37), (13, 21)]),
                            polygon([(24, 12), (32, 21), (24, 34), (16, 21)])), w),
                     (bar(24, 11, 24, 35, 0.8), w), (bar(15, 21, 33, 21, 0.8), w), (bar(24, 36, 29, 41, 0.8), w)])


def d_horseplan(c):
    w = WHITE
    return sheet(c, [(inter(ring(24, -8, 44, 1.2), box(9, 28, 39, 40)), w),
                     (bar(14, 24, 28, 24, 1.8), w), (bar(28, 23, 31, 15, 1.8), w), (bar(31, 15, 36, 17, 1.5), w),
                     (bar(16, 25, 13, 34, 1), w), (bar(26, 25, 29, 34, 1), w), (bar(14, 23, 10, 27, 0.9), w)])


def d_recipe(c):
    return [(box(8, 5, 40, 43, 2), WHITE), (box(8, 5, 40, 12, 2), c),
            (bar(13, 17, 35, 17, 0.9), GREY), (bar(13, 22, 30, 22, 0.9), GREY),
            (box(15, 30, 33, 39, 2), (240, 205, 150)), (box(15, 28, 33, 32, 2), PINK), (circle(24, 26, 2.5), RED)]


def d_log(c):
    return [(box(7, 14, 38, 34, 4), c),
            (ellipse(37, 24, 6, 10), (225, 185, 120)),
            (ring(37, 24, 5, 1), darker(c, 0.2)), (circle(37, 24, 1.5), darker(c, 0.2)),
            (bar(11, 20, 30, 20, 0.8), darker(c, 0.3)), (bar(14, 28, 28, 28, 0.8), darker(c, 0.3))]


def d_bamboo(c):
    layers = []
    for x, top in ((15, 6), (24, 9), (33, 5)):
        layers.append((box(x - 3.5, top, x + 3.5, 43, 2), c))
        for y in (top + 10, top + 22):
            layers.append((box(x - 4, y, x + 4, y + 2, 1), darker(c, 0.25)))
    return layers


def d_cloth(c):
    layers = [(union(box(6, 14, 36, 38, 3), ellipse(36, 26, 6, 12)), c),
              (ellipse(36, 26, 4.5, 10.5), lighter(c, 0.4)), (circle(36, 26, 2), darker(c, 0.3))]
    for x, y in ((12, 20), (22, 24), (14, 31), (27, 33), (28, 18)):
        layers.append((circle(x, y, 2.4), WHITE))
        layers.append((circle(x, y, 1), YELLOW))
    return layers


def d_pinecone(c):
    layers = [(bar(24, 4, 24, 12, 1.5), GREEN), (ellipse(24, 26, 12, 16), c)]
    for y in (17, 24, 31, 37):
        layers.append((inter(ring(24, y - 8, 10, 1.2), below(y - 4)), darker(c, 0.35)))
    return layers


def d_paper(c):
    return [(turned(box(7, 8, 41, 40, 1), 24, 24, -6), c),
            (turned(box(11, 12, 37, 17), 24, 24, -6), DARK),
            (turned(box(11, 21, 21, 31), 24, 24, -6), GREY),
            (turned(bar(25, 22, 37, 22, 0.6), 24, 24, -6), GREY),
            (turned(bar(25, 27, 37, 27, 0.6), 24, 24, -6), GREY),
            (turned(bar(11, 35, 37, 35, 0.6), 24, 24, -6), GREY)]


def d_dye(c):
    body = box(13, 16, 35, 43, 5)
    layers = [(body, (225, 240, 250)), (box(18, 8, 30, 17, 1), BROWN)]
    for k, colour in enumerate((RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE)):
        layers.append((inter(body, box(13, 19 + k * 4, 35, 23 + k * 4)), colour))
    return layers


def d_horse(c):
    return [(inter(ring(24, -6, 48, 3.5), box(4, 36, 44, 46)), darker(c, 0.25)),
            (bar(16, 26, 13, 38, 1.8), c), (bar(30, 26, 33, 38, 1.8), c),
            (ellipse(23, 24, 11, 6), c),
            (bar(31, 22, 35, 12, 3.2), c),
            (turned(ellipse(37, 11, 6, 3.5), 37, 11, 20), c),
            (bar(31, 10, 30, 20, 1.6), darker(c, 0.4)),
            (bar(12, 22, 7, 29, 1.5), darker(c, 0.4)),
            (circle(37, 9, 1.2), DARK)]


def d_star(c):
    return [(star(24, 25, 19, 8.5), c), (star(24, 25, 9, 4), lighter(c, 0.45)),
            (star(40, 8, 4, 1.3), c)]


def d_giftbox(c):
    return [(box(8, 19, 40, 42, 2), c), (box(6, 14, 42, 21, 2), darker(c, 0.1)),
            (box(21.5, 14, 26.5, 42), GOLD),
            (turned(ellipse(18, 10, 6, 3.5), 18, 10, 25), GOLD), (turned(ellipse(30, 10, 6, 3.5), 30, 10, -25), GOLD),
            (circle(24, 13, 2.8), GOLD)]


def d_bomb(c):
    return [(circle(32, 11, 5), (215, 215, 220), 0.8), (circle(38, 7, 3.5), (225, 225, 230), 0.8),
            (circle(21, 29, 13.5), c),
            (box(27, 13, 33, 19, 1), GREY),
            (bar(31, 14, 35, 8, 1), BROWN),
            (star(36, 7, 4.5, 1.6), ORANGE),
            (ellipse(16, 24, 3, 4.5), WHITE, 0.5)]


def d_dumbbell(c):
    return [(bar(12, 24, 36, 24, 2.6), SILVER),
            (box(5, 13, 11, 35, 2), c), (box(10, 16, 15, 32, 1), c),
            (box(37, 13, 43, 35, 2), c), (box(33, 16, 38, 32, 1), c)]


def d_amulet(c):
    return [(ring(24, 12, 8, 1.6), GOLD),
            (box(13, 19, 35, 43, 5), c),
            (box(17, 16, 31, 22, 2), darker(c, 0.2)),
            (circle(24, 32, 5.5), GOLD),
            (star(24, 32, 3.5, 1.5), c)]


def d_dart(c):
    return [(bar(12, 36, 33, 15, 2), SILVER),
            (polygon([(31, 13), (42, 6), (35, 17)]), GREY),
            (polygon([(14, 34), (4, 34), (9, 29), (14, 29)]), c),
            (polygon([(14, 34), (14, 44), (19, 39), (19, 34)]), c)]


def d_shield(c):
    shape = union(box(9, 6, 39, 24, 4), polygon([(9, 22), (39, 22), (38, 30), (24, 43), (10, 30)]))
    inner = union(box(13, 10, 35, 24, 2), polygon([(13, 22), (35, 22), (34, 29), (24, 38.5), (14, 29)]))
    return [(shape, SILVER), (inner, c), (star(24, 22, 7, 3), GOLD)]


def d_glove(c):
    return [(box(14, 32, 34, 43, 3), WHITE),
            (ellipse(25, 20, 13, 14), c),
            (turned(ellipse(12, 24, 4.5, 7), 12, 24, -20), c),
            (bar(17, 14, 33, 14, 0.9), darker(c, 0.3)),
            (ellipse(20, 14, 3, 4), WHITE, 0.5)]


def d_sword(c):
    return [(polygon([(36, 7), (41, 7), (41, 12), (19, 34), (14, 29)]), SILVER),
            (bar(10, 25, 23, 38, 2.3), GOLD),
            (bar(16, 32, 9, 39, 2.2), c),
            (circle(8, 40, 2.8), GOLD)]


def d_crown(c):
    return [(polygon([(6, 38), (6, 12), (15, 23), (24, 8), (33, 23), (42, 12), (42, 38)]), c),
            (box(6, 32, 42, 38), darker(c, 0.15)),
            (circle(24, 27, 3.5), RED), (circle(14, 29, 2.5), BLUE), (circle(34, 29, 2.5), BLUE),
            (circle(6, 11, 2.5), c), (circle(24, 7, 2.5), c), (circle(42, 11, 2.5), c)]


def d_cap(c):
    return [(union(ellipse(22, 31, 20, 5), polygon([(22, 27), (44, 29), (44, 34), (22, 36)])), darker(c, 0.12)),
            (inter(circle(22, 30, 15), above(31)), c),
            (circle(22, 14, 2.2), darker(c, 0.2)),
            (bar(22, 16, 22, 30, 0.7), darker(c, 0.2)),
            (ellipse(16, 22, 2.5, 4), WHITE, 0.5)]


def d_strawhat(c):
    return [(ellipse(24, 31, 21, 7), c),
            (inter(ellipse(24, 30, 12, 14), above(31)), lighter(c, 0.1)),
            (box(12, 25, 36, 30), RED),
            (bar(8, 31, 40, 31, 0.6), darker(c, 0.2))]


def d_tophat(c):
    return [(ellipse(24, 38, 20, 5), c), (box(13, 7, 35, 38, 2), c), (box(13, 29, 35, 34), RED)]


def d_glasses(c):
    return [(bar(4, 18, 12, 20, 1.2), c), (bar(44, 18, 36, 20, 1.2), c),
            (ellipse(15, 25, 10, 8), c), (ellipse(33, 25, 10, 8), c),
            (bar(21, 21, 27, 21, 1.6), c),
            (ellipse(12, 22, 3, 2), WHITE, 0.55), (ellipse(30, 22, 3, 2), WHITE, 0.55)]


def d_bow(c):
    return [(polygon([(24, 24), (6, 12), (4, 24), (6, 36)]), c), (polygon([(24, 24), (42, 12), (44, 24), (42, 36)]), c),
            (polygon([(22, 26), (16, 42), (20, 41), (24, 28)]), darker(c, 0.15)),
            (polygon([(26, 26), (32, 42), (28, 41), (24, 28)]), darker(c, 0.15)),
            (ellipse(24, 24, 4.5, 6), darker(c, 0.2)),
            (ellipse(11, 21, 2, 4), WHITE, 0.5)]


def d_scarf(c):
    band = union(box(6, 12, 42, 22, 5), box(27, 16, 36, 40, 2))
    layers = [(band, c),
              (inter(band, union(box(0, 15, 48, 17), box(0, 31, 48, 33))), WHITE)]
    for x in (28.5, 31.5, 34.5):
        layers.append((bar(x, 40, x, 44, 0.8), c))
    return layers


def d_shoes(c):
    upper = polygon([(6, 20), (20, 18), (25, 25), (38, 27), (43, 31), (43, 36), (6, 36)])
    return [(upper, c),
            (box(4, 33, 44, 40, 3), WHITE),
            (bar(22, 21, 25, 19, 0.9), WHITE), (bar(25, 24, 28, 22, 0.9), WHITE), (bar(28, 26, 31, 24, 0.9), WHITE),
            (bar(9, 30, 20, 26, 1.3), lighter(c, 0.5))]


VEST = [(11, 6), (17, 6), (19, 13), (29, 13), (31, 6), (37, 6), (37, 17), (39, 43), (9, 43), (11, 17)]


def d_vest(c):
    return [(polygon(VEST), c)]


def d_striped_vest(c):
    body = polygon(VEST)
    return [(body, c), (inter(body, union(box(0, 20, 48, 23), box(0, 28, 48, 31), box(0, 36, 48, 39))), WHITE)]


def d_shorts(c):
    return [(polygon([(9, 9), (39, 9), (42, 38), (27, 38), (24, 22), (21, 38), (6, 38)]), c),
            (box(9, 9, 39, 14), darker(c, 0.2)),
            (bar(13, 17, 17, 22, 0.8), lighter(c, 0.4)), (bar(35, 17, 31, 22, 0.8), lighter(c, 0.4))]


def d_dress(c, flowers=False):
    skirt = polygon([(18, 21), (30, 21), (43, 42), (5, 42)])
    layers = [(bar(19, 4, 19, 10, 1.2), c), (bar(29, 4, 29, 10, 1.2), c),
              (box(17, 8, 31, 22, 3), c), (skirt, c),
              (box(16, 19, 32, 23, 1), darker(c, 0.25))]
    if flowers:
        for x, y in ((14, 36), (24, 31), (33, 37), (20, 39), (28, 26)):
            layers.append((circle(x, y, 2.4), WHITE))
            layers.append((circle(x, y, 1), YELLOW))
    return layers


def d_flower_dress(c):
    return d_dress(c, True)


def d_cape(c):
    return [(polygon([(17, 10), (31, 10), (42, 40), (33, 43), (24, 41), (15, 43), (6, 40)]), c),
            (polygon([(17, 12), (31, 12), (28, 40), (20, 40)]), darker(c, 0.3)),
            (polygon([(14, 6), (34, 6), (31, 13), (17, 13)]), darker(c, 0.15)),
            (circle(24, 12, 3), GOLD)]


def d_shirt(c):
    return [(polygon([(6, 16), (16, 7), (32, 7), (42, 16), (36, 22), (34, 20), (34, 42), (14, 42), (14, 20),
                      (12, 22)]), c),
            (inter(circle(24, 6, 6), below(7)), lighter(c, 0.5))]


def d_night(c):
    return [(box(5, 5, 43, 43, 3), (230, 200, 120)), (box(8, 8, 40, 40, 1), (30, 40, 95)),
            (star(18, 18, 7, 3), GOLD), (star(31, 31, 5, 2.2), GOLD),
            (minus(circle(33, 16, 5), circle(36, 14, 4.5)), (250, 240, 180)),
            (circle(13, 33, 1.2), WHITE), (circle(25, 12, 1), WHITE)]


def d_beach(c):
    return [(box(5, 5, 43, 43, 3), (230, 200, 120)), (box(8, 8, 40, 40, 1), (140, 200, 245)),
            (circle(32, 16, 5), (250, 215, 60)),
            (box(8, 25, 40, 33), (40, 120, 200)), (box(8, 32, 40, 40, 1), (240, 215, 150))]


def d_ball(c):
    return [(circle(24, 24, 17), c), (ellipse(18, 18, 4, 6), WHITE, 0.5)]


# First match over the name wins; order puts the narrower words first.
KEYWORDS = [
    ("星空", d_night, None), ("背景", d_beach, None),
    ("草帽", d_strawhat, (235, 200, 110)), ("礼帽", d_tophat, BLACK), ("帽", d_cap, RED),
    ("王冠", d_crown, GOLD), ("皇冠", d_crown, GOLD), ("墨镜", d_glasses, BLACK), ("眼镜", d_glasses, BLACK),
    ("蝴蝶结", d_bow, PINK), ("围巾", d_scarf, RED), ("鞋", d_shoes, RED), ("条纹背心", d_striped_vest, BLUE),
    ("背心", d_vest, BLUE), ("短裤", d_shorts, (70, 110, 180)), ("花裙", d_flower_dress, PINK),
    ("裙", d_dress, PINK), ("披风", d_cape, PURPLE), ("斗篷", d_cape, PURPLE), ("衣", d_shirt, BLUE),
    ("手套", d_glove, RED), ("木马图纸", d_horseplan, (60, 110, 190)), ("图纸", d_kiteplan, (60, 110, 190)),
    ("配方", d_recipe, GREEN),
    ("苹果", d_apple, RED), ("布丁", d_pudding, (250, 210, 100)), ("牛奶", d_milk, BLUE), ("豪华蛋糕", d_tiered_cake, PINK), ("蛋糕", d_cake, PINK),
    ("鱼", d_fish, (205, 160, 100)), ("萝卜", d_carrot, ORANGE), ("鸡腿", d_drumstick, (205, 125, 60)),
    ("面包", d_bread, (220, 160, 80)), ("沙拉", d_salad, WHITE), ("大餐", d_feast, SILVER),
    ("饼干", d_cookie, TAN),
    ("香皂", d_soap, PINK), ("肥皂", d_soap, PINK), ("沐浴露", d_bodywash, (120, 200, 220)),
    ("洗发", d_bodywash, (120, 200, 220)), ("毛巾", d_towel, (110, 180, 230)), ("泡泡", d_bubble, (130, 190, 240)),
    ("维生素", d_pillbottle, ORANGE), ("超级营养液", d_super_potion, GREEN), ("营养液", d_potion, GREEN),
    ("力量药水", d_potion, RED), ("药水", d_potion, PURPLE), ("大力丸", d_bigpill, (200, 70, 40)),
    ("丸", d_pill, RED), ("感冒药", d_blister, (90, 170, 230)), ("退烧贴", d_patch, (120, 190, 240)),
    ("创可贴", d_bandage, TAN), ("药", d_blister, RED), ("绷带", d_bandage, TAN),
    ("证书", d_card, CREAM), ("日记", d_diary, BROWN), ("唱歌", d_songbook, PURPLE), ("书", d_book, BLUE), ("寻宝", d_scroll, CREAM),
    ("卡", d_card, CREAM),
    ("木马", d_horse, (200, 130, 70)), ("木头", d_log, BROWN), ("竹", d_bamboo, (110, 180, 80)),
    ("布", d_cloth, PINK), ("松果", d_pinecone, BROWN), ("报纸", d_paper, (235, 232, 222)),
    ("星", d_star, YELLOW), ("盒", d_giftbox, PURPLE), ("弹", d_bomb, DARK), ("哑铃", d_dumbbell, DARK),
    ("符", d_amulet, RED), ("镖", d_dart, RED), ("盾", d_shield, BLUE), ("染", d_dye, None),
    ("剑", d_sword, BLUE), ("刀", d_sword, BLUE),
]

# Item type (column 6 of the item table) -> the drawing for names that match no word above.
BY_TYPE = {1: (d_cookie, TAN), 2: (d_soap, PINK), 3: (d_pillbottle, ORANGE), 4: (d_blister, RED),
           5: (d_shirt, BLUE), 6: (d_log, BROWN), 7: (d_recipe, GREEN), 8: (d_sword, BLUE), 9: (d_giftbox, PURPLE),
           10: (d_log, BROWN), 11: (d_star, YELLOW), 12: (d_book, BLUE), 13: (d_scroll, CREAM)}


def drawing_for(kind, name):
    for word, draw, colour in KEYWORDS:
        if word in name:
            break
    else:
        draw, colour = BY_TYPE.get(kind, (d_ball, GREEN))
    for word, named in COLOUR_WORDS:
        if word in name:
            colour = named
            break
    return draw, colour or GREY


def render(layers, size=SIZE):
    """Paints the layers in order over a soft dark outline around all of them."""
    shapes = [(layer[0], layer[1], layer[2] if len(layer) > 2 else 1.0) for layer in layers]
    main = max(shapes, key=lambda s: s[2])[1]
    ink = tuple(0.25 * m + 0.75 * d for m, d in zip(main, (35, 40, 65)))
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            ds = [s(x, y) for s, _, _ in shapes]
            out = coverage(max(ds) + 1.3)
            if out <= 0:
                row.append((0, 0, 0, 0))
                continue
            colour, alpha = ink, 0.8 * out
            light = 1.12 - 0.28 * (x + y) / size
            for d, (_, c, opacity) in zip(ds, shapes):
                cov = coverage(d) * opacity
                if cov <= 0:
                    continue
                rim = 0.8 + 0.2 * min(1.0, max(0.0, d) / 2.0)
                paint = tuple(v * light * rim for v in c)
                new_alpha = cov + alpha * (1 - cov)
                colour = tuple((p * cov + q * alpha * (1 - cov)) / new_alpha for p, q in zip(paint, colour))
                alpha = new_alpha
            row.append(tuple(clamp(v) for v in colour) + (clamp(255 * alpha),))
        rows.append(row)
    return rows


def item_icon(kind, name):
    draw, colour = drawing_for(kind, name)
    return render(draw(colour))
