"""Small pictures drawn with the signed-distance shapes of item_shapes on its 48 x 48 grid and shrunk
to the size a page shows them at: the pets' faces (cat, dog and cow, the boy's bow tie, the girl's
bow), the activities' emblems (jobs, fight skills, buddy states). Shapes are rendered four times
larger than the result and averaged down, so edges stay smooth at 14 or 24 pixels.
"""
import math

from item_shapes import (BLACK, BLUE, BROWN, CREAM, DARK, GOLD, GREY, ORANGE, PINK, RED, SILVER, WHITE, YELLOW,
                         bar, box, circle, d_book, d_cake, d_dumbbell, d_giftbox, d_paper, d_shield, d_star, darker,
                         ellipse, inter, lighter, minus, polygon, render, ring, star, turned, union)


def scaled(layers, k):
    """The layers of the 48 grid drawn k times larger."""
    out = []
    for layer in layers:
        shape = layer[0]
        out.append(((lambda s: lambda x, y: s(x / k, y / k) * k)(shape),) + tuple(layer[1:]))
    return out


def shrink(rows, factor):
    """Averages factor x factor blocks of straight-alpha pixels (weighted by their alpha)."""
    size = len(rows) // factor
    out = []
    for by in range(size):
        row = []
        for bx in range(size):
            acc, alpha = [0.0, 0.0, 0.0], 0.0
            for y in range(by * factor, by * factor + factor):
                for x in range(bx * factor, bx * factor + factor):
                    r, g, b, a = rows[y][x]
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    alpha += a
            n = factor * factor
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(v / alpha)) for v in acc) + (int(round(alpha / n)),))
        out.append(row)
    return out


def picture(layers, size):
    """The layers of the 48 grid as a size x size picture."""
    big = size * 4
    return shrink(render(scaled(layers, big / 48.0), big), 4)


# ---- pet faces ----

def heart(cx, cy, r):
    return union(circle(cx - r * 0.5, cy - r * 0.2, r * 0.58), circle(cx + r * 0.5, cy - r * 0.2, r * 0.58),
                 polygon([(cx - r * 1.05, cy + r * 0.05), (cx + r * 1.05, cy + r * 0.05), (cx, cy + r * 1.1)]))


def bow(cx, cy, r, colour):
    return [(polygon([(cx, cy), (cx - r, cy - r * 0.7), (cx - r, cy + r * 0.7)]), colour),
            (polygon([(cx, cy), (cx + r, cy - r * 0.7), (cx + r, cy + r * 0.7)]), colour),
            (circle(cx, cy, r * 0.32), darker(colour, 0.2))]


def eyes(y, colour=DARK):
    return [(ellipse(17, y, 2.6, 3.4), colour), (ellipse(31, y, 2.6, 3.4), colour),
            (circle(17.8, y - 1.3, 0.9), WHITE), (circle(31.8, y - 1.3, 0.9), WHITE)]


def smile(cx, y):
    return [(inter(ring(cx - 2.6, y, 2.8, 1.0), lambda x, yy: yy - y), DARK),
            (inter(ring(cx + 2.6, y, 2.8, 1.0), lambda x, yy: yy - y), DARK)]


def cat_face(fur):
    return ([(polygon([(7, 21), (9, 3), (21, 12)]), fur), (polygon([(41, 21), (39, 3), (27, 12)]), fur),
             (polygon([(10, 17), (11, 8), (18, 13)]), PINK), (polygon([(38, 17), (37, 8), (30, 13)]), PINK),
             (ellipse(24, 27, 18, 16), fur),
             (ellipse(24, 33, 8, 5.5), lighter(fur, 0.6))]
            + eyes(25)
            + [(polygon([(21.5, 29.5), (26.5, 29.5), (24, 32.5)]), PINK)]
            + smile(24, 32.5)
            + [(bar(4, 29, 13, 31, 0.55), DARK), (bar(4, 35, 13, 33, 0.55), DARK),
               (bar(44, 29, 35, 31, 0.55), DARK), (bar(44, 35, 35, 33, 0.55), DARK)])


def dog_face(fur):
    ear = darker(fur, 0.35)
    return ([(ellipse(24, 26, 17, 16), fur),
             (turned(ellipse(8, 23, 5.5, 12), 8, 23, 18), ear), (turned(ellipse(40, 23, 5.5, 12), 40, 23, -18), ear),
             (ellipse(24, 34, 9.5, 7.5), lighter(fur, 0.55))]
            + eyes(24)
            + [(ellipse(24, 30.5, 3.8, 2.8), BLACK), (circle(23, 29.6, 0.9), WHITE)]
            + smile(24, 33.5)
            + [(inter(ellipse(24, 38.5, 2.6, 3.2), lambda x, y: y - 36.5), RED)])


def cow_face(hide):
    spot = (60, 55, 60)
    horn = (235, 215, 165)
    return ([(turned(polygon([(9, 16), (5, 4), (14, 13)]), 9, 12, 0), horn),
             (turned(polygon([(39, 16), (43, 4), (34, 13)]), 39, 12, 0), horn),
             (turned(ellipse(6, 20, 6, 3.2), 6, 20, 20), hide), (turned(ellipse(42, 20, 6, 3.2), 42, 20, -20), hide),
             (ellipse(24, 24, 15, 15), hide),
             (inter(ellipse(24, 24, 15, 15), circle(32, 14, 6.5)), spot),
             (inter(ellipse(24, 24, 15, 15), circle(13, 21, 4)), spot)]
            + eyes(22)
            + [(ellipse(24, 35, 11, 7.5), (245, 175, 185)),
               (ellipse(20, 35, 1.8, 2.3), darker((245, 175, 185), 0.45)),
               (ellipse(28, 35, 1.8, 2.3), darker((245, 175, 185), 0.45))])


FACES = {"cat": cat_face, "dog": dog_face, "cow": cow_face}


def pet_face(kind, fur, girl=None):
    """A pet's face: girl True puts a pink bow on its head, False a blue bow tie under its chin, None
    neither (the grey face of a pet that is not online)."""
    layers = FACES[kind](fur)
    if girl is True:
        layers += bow(35, 9, 6.5, (235, 80, 150))
    elif girl is False:
        layers += bow(24, 42.5, 5.5, (50, 100, 210))
    return layers


# ---- emblems ----

def plate(c):
    return [(ellipse(24, 26, 20, 15), WHITE), (ring(24, 26, 12, 1.2), lighter(c, 0.3)),
            (ellipse(18, 21, 4, 2.2), WHITE, 0.6)]


def flower(c):
    petals = [(circle(24 + 9 * math.cos(a), 21 + 9 * math.sin(a), 6.5), c)
              for a in (k * 2 * math.pi / 5 - math.pi / 2 for k in range(5))]
    return ([(bar(24, 28, 24, 45, 1.8), (70, 150, 60)),
             (turned(ellipse(31, 38, 6, 2.6), 31, 38, -30), (70, 150, 60))]
            + petals + [(circle(24, 21, 5), YELLOW)])


def burst(c):
    return [(star(24, 24, 21, 11, 0.2), c), (star(24, 24, 11, 6, 0.2), lighter(c, 0.6))]


def hearts(c):
    return [(heart(22, 23, 15), c), (ellipse(16, 17, 3, 4), WHITE, 0.55), (heart(39, 9, 5), c)]


def swirl(c):
    return [(inter(ring(24, 24, 18, 3.4), lambda x, y: 24 - y + 6), c),
            (inter(ring(24, 24, 11, 3.2), lambda x, y: y - 24 + 6), c),
            (bar(6, 30, 16, 30, 1.7), c), (bar(30, 18, 42, 18, 1.7), c), (circle(24, 24, 3.5), c)]


def moon(c):
    return [(minus(circle(21, 26, 16), circle(29, 20, 13)), c),
            (bar(30, 9, 38, 9, 1.4), WHITE), (bar(38, 9, 30, 17, 1.4), WHITE), (bar(30, 17, 38, 17, 1.4), WHITE)]


def flame(c):
    outer = union(circle(24, 31, 13), polygon([(11, 30), (18, 4), (24, 16), (31, 8), (37, 30)]))
    inner = union(circle(24, 34, 7), polygon([(17, 34), (23, 18), (31, 34)]))
    return [(outer, c), (inner, YELLOW)]


def bulb(c):
    return [(circle(24, 20, 14), c), (box(18, 30, 30, 38, 2), SILVER), (box(19, 38, 29, 42, 2), GREY),
            (bar(20, 21, 24, 15, 1.0), WHITE), (bar(24, 15, 28, 21, 1.0), WHITE),
            (ellipse(18, 14, 3, 4.5), WHITE, 0.6)]


def white_flag(c):
    return [(bar(12, 6, 12, 45, 1.8), BROWN),
            (polygon([(13, 8), (41, 11), (35, 18), (41, 25), (13, 25)]), c)]


def gamepad(c):
    return [(union(box(6, 15, 42, 35, 9), circle(13, 33, 8), circle(35, 33, 8)), c),
            (box(11, 23, 20, 26), WHITE), (box(14, 20, 17, 29), WHITE),
            (circle(32, 22, 2.6), YELLOW), (circle(37, 27, 2.6), RED)]


def briefcase(c):
    return [(ring(24, 13, 6, 2.4), darker(c, 0.3)), (box(5, 13, 43, 41, 4), c),
            (box(5, 23, 43, 26), darker(c, 0.25)), (box(20, 21, 28, 29, 1.5), GOLD)]


def dumbbell(c):
    return d_dumbbell(c)


def book(c):
    return d_book(c, "clasp")


EMBLEMS = {
    # jobs
    "paper": lambda c: d_paper((245, 242, 232)), "parcel": lambda c: d_giftbox((205, 150, 85)),
    "dish": plate, "cake": lambda c: d_cake(PINK), "garden": lambda c: flower((240, 110, 150)),
    "library": lambda c: d_book(BLUE), "star": lambda c: d_star((255, 250, 225)),
    # fight skills
    "hit": lambda c: burst(ORANGE), "cute": lambda c: hearts(PINK), "wind": lambda c: swirl(WHITE),
    "sleep": lambda c: moon((250, 235, 150)), "charm": lambda c: hearts(RED), "power": lambda c: flame(ORANGE),
    "wisdom": lambda c: bulb(YELLOW), "guard": lambda c: d_shield(BLUE), "giveup": lambda c: white_flag(WHITE),
    # buddy states
    "game": lambda c: gamepad(DARK), "job": lambda c: briefcase(BROWN), "train": lambda c: dumbbell(DARK),
    "study": lambda c: book(RED),
}


def emblem(name, size, colour=None):
    return picture(EMBLEMS[name](colour), size)


def over(base, top, left, upper):
    """Paints the straight-alpha picture `top` over `base` (both lists of rows) at (left, upper)."""
    for y, row in enumerate(top):
        for x, (r, g, b, a) in enumerate(row):
            by, bx = upper + y, left + x
            if a == 0 or not (0 <= by < len(base) and 0 <= bx < len(base[by])):
                continue
            br, bg, bb, ba = base[by][bx]
            t = a / 255.0
            out_a = t + ba / 255.0 * (1 - t)
            if out_a <= 0:
                continue
            mix = [(v * t + w * (ba / 255.0) * (1 - t)) / out_a for v, w in zip((r, g, b), (br, bg, bb))]
            base[by][bx] = tuple(int(round(v)) for v in mix) + (int(round(out_a * 255)),)
    return base
