"""Writes the pictures of the package's sample items (ids 9501-9599 and 111008 of Items.txt) into
data/ui/item/: 32 x 32 PNG files with straight alpha, each a simple drawing of the item on a
transparent ground (a carrot, a fish, a bow, glasses, a crown, ...).

    python3 data/make_package_pictures.py data/ui/item
"""
import math
import pathlib
import struct
import sys
import zlib

SIZE = 32
SAMPLES = 4  # per axis, for smooth edges


def png(width, height, pixels):
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# Shapes: functions of (x, y) in picture pixels telling whether the point is inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rect(left, top, right, bottom):
    return lambda x, y: left <= x <= right and top <= y <= bottom


def polygon(*points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                hit = not hit
        return hit
    return inside


def star(cx, cy, r):
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.45
        angle = -math.pi / 2 + i * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(*points)


def draw(layers):
    """layers: (shape, (r, g, b)) painted in order, the last one on top."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SAMPLES * SAMPLES
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(255 * acc[3] / n)))
        rows.append(row)
    return rows


ORANGE, GREEN, BLUE, RED, PINK = (245, 140, 40), (70, 160, 60), (70, 130, 210), (215, 50, 50), (240, 120, 170)
GOLD, BROWN, GREY, WHITE, BLACK = (240, 200, 40), (140, 90, 50), (150, 150, 160), (250, 250, 250), (40, 40, 50)

PICTURES = {
    "pk_carrot": [(polygon((10, 9), (22, 9), (16, 30)), ORANGE), (polygon((12, 9), (16, 2), (20, 9)), GREEN)],
    "pk_fish": [(ellipse(14, 16, 10, 6), (170, 140, 90)), (polygon((22, 16), (30, 9), (30, 23)), (150, 120, 70)),
                (circle(9, 14, 1.6), BLACK)],
    "pk_bubble": [(ellipse(16, 24, 13, 6), (120, 190, 230)), (circle(11, 15, 5), (200, 230, 250)),
                  (circle(20, 11, 6), (180, 220, 250)), (circle(18, 20, 3), WHITE)],
    "pk_vitamin": [(rect(10, 8, 22, 29), (240, 170, 60)), (rect(9, 4, 23, 9), WHITE), (rect(12, 14, 20, 22), WHITE),
                   (rect(15, 15, 17, 21), RED), (rect(13, 17, 19, 19), RED)],
    "pk_bigcake": [(rect(5, 20, 27, 29), (240, 200, 160)), (rect(8, 13, 24, 20), (250, 220, 190)),
                   (rect(11, 7, 21, 13), PINK), (rect(15, 2, 17, 7), RED)],
    "pk_bow": [(polygon((16, 16), (3, 7), (3, 25)), PINK), (polygon((16, 16), (29, 7), (29, 25)), PINK),
               (circle(16, 16, 4), (220, 80, 140))],
    "pk_glasses": [(circle(9, 16, 6), BLACK), (circle(23, 16, 6), BLACK), (rect(13, 13, 19, 15), BLACK),
                   (circle(8, 14, 1.5), GREY), (circle(22, 14, 1.5), GREY)],
    "pk_scarf": [(rect(4, 8, 28, 15), RED), (rect(18, 12, 25, 29), RED), (rect(18, 24, 25, 26), WHITE),
                 (rect(4, 10, 28, 11), WHITE)],
    "pk_vest": [(polygon((6, 6), (12, 4), (16, 10), (20, 4), (26, 6), (26, 29), (6, 29)), BLUE),
                (rect(6, 13, 26, 15), WHITE), (rect(6, 20, 26, 22), WHITE)],
    "pk_shorts": [(polygon((5, 5), (27, 5), (29, 27), (18, 27), (16, 14), (14, 27), (3, 27)), (60, 100, 170)),
                  (rect(5, 5, 27, 8), (40, 70, 130))],
    "pk_shoes": [(polygon((3, 14), (14, 14), (18, 20), (29, 21), (29, 27), (3, 27)), RED), (rect(3, 25, 29, 28), WHITE)],
    "pk_stars": [(rect(1, 1, 31, 31), (30, 40, 90)), (star(11, 12, 7), GOLD), (star(24, 22, 5), GOLD),
                 (circle(25, 7, 1.5), WHITE), (circle(7, 26, 1.5), WHITE)],
    "pk_crown": [(polygon((3, 26), (3, 8), (10, 16), (16, 5), (22, 16), (29, 8), (29, 26)), GOLD),
                 (circle(16, 20, 2.5), RED), (circle(8, 21, 1.8), BLUE), (circle(24, 21, 1.8), BLUE)],
    "pk_tophat": [(rect(3, 24, 29, 28), BLACK), (rect(9, 5, 23, 25), BLACK), (rect(9, 19, 23, 22), RED)],
    "pk_glove": [(ellipse(16, 14, 11, 10), RED), (rect(10, 21, 22, 30), (190, 40, 40)), (ellipse(7, 17, 4, 5), RED)],
    "pk_script": [(rect(7, 4, 25, 28), (245, 230, 190)), (rect(4, 2, 28, 6), BROWN), (rect(4, 26, 28, 30), BROWN),
                  (rect(10, 10, 22, 11), BROWN), (rect(10, 15, 22, 16), BROWN), (rect(10, 20, 18, 21), BROWN)],
    "pk_recipe": [(rect(6, 3, 26, 29), WHITE), (rect(6, 3, 26, 8), (90, 160, 90)), (rect(9, 12, 23, 13), GREY),
                  (rect(9, 17, 23, 18), GREY), (rect(9, 22, 19, 23), GREY)],
    "pk_pinecone": [(ellipse(16, 18, 9, 12), BROWN), (rect(15, 2, 17, 7), GREEN),
                    (polygon((8, 14), (24, 14), (16, 18)), (110, 70, 40)), (polygon((8, 21), (24, 21), (16, 25)), (110, 70, 40))],
    "pk_paper": [(polygon((4, 6), (26, 4), (28, 26), (6, 28)), (225, 225, 215)), (rect(9, 9, 23, 13), GREY),
                 (rect(9, 16, 23, 17), GREY), (rect(9, 20, 20, 21), GREY)],
    "pk_dye": [(rect(10, 12, 22, 29), (180, 220, 240)), (rect(12, 5, 20, 12), (180, 220, 240)),
               (rect(11, 17, 21, 19), RED), (rect(11, 19, 21, 21), ORANGE), (rect(11, 21, 21, 23), GOLD),
               (rect(11, 23, 21, 25), GREEN), (rect(11, 25, 21, 27), BLUE), (rect(11, 3, 21, 6), BROWN)],
}


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "data/ui/item")
    out.mkdir(parents=True, exist_ok=True)
    for name, layers in PICTURES.items():
        (out / (name + ".png")).write_bytes(png(SIZE, SIZE, draw(layers)))


if __name__ == "__main__":
    main()
