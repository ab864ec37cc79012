#!/usr/bin/env python3
"""Draws the pet centre's town into data/ui:

    flash/swf/PetCentre.swf   714 x 350  the town's menu movie, a frame sequence of four PNG frames
                                         (250 ms each: the clouds drift, the wish pool sparkles, the
                                         hall's flag waves) with one clickable area per building and
                                         per storeroom tab, each naming the label the movie sends
    skin/centre_bg.png        744 x 548  the pet centre's window: the panel of the other windows, a
                                         frame for the town below the page area

Three streets of eight buildings, each a house of its own colour with its name on a sign (those
with nothing behind them yet carry a "暂未开放" plank across the door), and a
storeroom bar at the bottom with the package's seven shelves. The signs' characters are drawn with
ImageMagick's "convert" from the WenQuanYi font the program's pages use.

    python3 data/make_pet_centre.py [data/ui]
"""
import math
import pathlib
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import panel, png  # noqa: E402

W, H = 714, 350
FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

# label, sign, wall colour, roof colour
BUILDINGS = [
    [("wishpool", "许愿池", None, None), ("game", "游戏厅", (250, 200, 120), (220, 90, 60)),
     ("job", "职业介绍所", (200, 220, 240), (70, 110, 170)), ("hospital", "宠物医院", (245, 245, 245), (210, 60, 70)),
     ("grocer", "杂货店", (240, 220, 170), (160, 110, 60)), ("pkshop", "武器店", (200, 190, 180), (90, 80, 80)),
     ("clothe", "服装店", (250, 210, 225), (200, 90, 140)), ("blackmarket", "黑市", (120, 110, 130), (50, 40, 60))],
    [("vip", "VIP商店", (250, 235, 160), (200, 150, 30)), ("quest", "任务板", (225, 210, 180), (130, 100, 70)),
     ("school", "学校", (235, 225, 200), (180, 70, 50)), ("pkschool", "武馆", (230, 200, 160), (150, 50, 40)),
     ("compound", "合成屋", (200, 230, 210), (60, 140, 100)), ("rm", "热卖", (255, 220, 200), (230, 80, 40)),
     ("chucg", "仓库", (210, 190, 160), (120, 90, 60)), ("sircp", "卡片馆", (220, 210, 245), (120, 90, 190))],
    [("mywallet", "银行", (235, 235, 220), (120, 130, 140)), ("petcentre", "宠物中心", (210, 235, 250), (60, 150, 210)),
     ("auction", "拍卖行", (240, 215, 190), (170, 100, 50)), ("hall", "市政大厅", (240, 240, 235), (90, 100, 130)),
     ("topuser", "排行榜", (250, 240, 200), (210, 160, 40)), ("club", "俱乐部", (215, 240, 220), (70, 160, 90)),
     ("give", "礼品屋", (255, 225, 235), (220, 70, 110)), ("sell", "回收站", (220, 225, 200), (110, 130, 70))],
]
# Buildings with nothing behind them yet: a plank across the door says so.
CLOSED = {"quest": "暂未开放", "rm": "暂未开放"}
SHELVES = [("riyongpin", "日用品"), ("yigui", "衣柜"), ("touzhi", "投掷"), ("juben", "剧本"),
           ("wuchan", "物产"), ("peifang", "配方"), ("zhawu", "杂物")]

CELL_W, CELL_H, GAP = 86, 92, 3
ROW_Y = [8, 106, 204]
BAR_Y, BAR_H = 304, 40


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0)] * w for _ in range(h)]

    def put(self, x, y, c, a=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            if a >= 1.0:
                self.px[y][x] = c
            elif a > 0:
                o = self.px[y][x]
                self.px[y][x] = tuple(int(round(o[i] + (c[i] - o[i]) * a)) for i in range(3))

    def rect(self, x0, y0, x1, y1, c, a=1.0):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c, a)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)

    def disc(self, cx, cy, rx, ry, c, a=1.0):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2
                if d <= 1:
                    self.put(x, y, c, a * min(1.0, (1 - d) * max(rx, ry)))

    def roof(self, x0, x1, top, bottom, c):
        # A gable: a trapezoid a little wider than the walls, with a darker eave.
        for y in range(top, bottom):
            t = (y - top) / max(1, bottom - top)
            half = (x1 - x0) / 2 * (0.35 + 0.65 * t) + 4 * t
            mid = (x0 + x1) / 2
            shade = tuple(int(v * (0.85 + 0.15 * t)) for v in c)
            for x in range(int(mid - half), int(mid + half) + 1):
                self.put(x, y, shade)
        self.rect(x0 - 4, bottom - 2, x1 + 4, bottom, tuple(v * 6 // 10 for v in c))

    def text(self, mask, x, y, c):
        mw, mh, data = mask
        for j in range(mh):
            for i in range(mw):
                v = data[j * mw + i]
                if v:
                    self.put(x + i, y + j, c, v / 255)

    def rgba_rows(self):
        return [[p + (255,) for p in row] for row in self.px]


_masks = {}


def text_mask(text, size, bold=False):
    """The characters as an 8-bit coverage mask: (width, height, bytes)."""
    key = (text, size, bold)
    if key not in _masks:
        cmd = ["convert", "-background", "black", "-fill", "white", "-font", FONT, "-pointsize", str(size)]
        if bold:
            cmd += ["-stroke", "white", "-strokewidth", "0.4"]
        out = subprocess.run(cmd + ["label:" + text, "-depth", "8", "pgm:-"], check=True, capture_output=True).stdout
        parts = out.split(b"\n", 3)
        w, h = (int(v) for v in parts[1].split())
        _masks[key] = (w, h, parts[3][: w * h])
    return _masks[key]


def sky_and_ground(c, frame):
    for y in range(H):
        for x in range(W):
            if y < 60:
                t = y / 60
                c.px[y][x] = (int(150 + 60 * t), int(200 + 35 * t), 250)
            else:
                g = 0.92 + 0.08 * math.sin(x / 23.0 + y / 17.0)
                c.px[y][x] = (int(140 * g), int(200 * g), int(110 * g))
    # Clouds that drift to the right, a few pixels a frame.
    for cx, cy, s in ((60, 18, 1.0), (300, 12, 0.8), (520, 22, 1.1), (660, 10, 0.7)):
        x = cx + frame * 3
        for dx, dy, r in ((0, 0, 12), (12, -4, 10), (24, 0, 11), (12, 4, 12)):
            c.disc(x + dx * s, cy + dy * s, r * s * 1.3, r * s * 0.8, (255, 255, 255), 0.85)
    # The streets between the rows and the road along the bottom.
    for y0 in (100, 198, 296):
        c.rect(0, y0, W, y0 + 6, (222, 206, 168))
        c.rect(0, y0 + 6, W, y0 + 7, (190, 172, 130))


def building(c, x, y, label, sign, wall, roof, frame):
    cx = x + CELL_W // 2
    if label == "wishpool":
        # A round pool with a stone rim and a fountain; its sparkles move from frame to frame.
        c.disc(cx, y + 58, 36, 20, (150, 150, 160))
        c.disc(cx, y + 58, 31, 16, (70, 150, 220))
        c.disc(cx, y + 55, 20, 8, (120, 190, 240))
        c.rect(cx - 2, y + 34, cx + 2, y + 56, (200, 230, 255))
        c.disc(cx, y + 32, 7, 5, (220, 240, 255))
        for i in range(5):
            a = (i * 72 + frame * 25) * math.pi / 180
            c.disc(cx + 22 * math.cos(a), y + 58 + 10 * math.sin(a), 2.2, 2.2, (255, 255, 255))
    else:
        left, right = x + 10, x + CELL_W - 10
        c.rect(left, y + 34, right, y + 86, wall)
        c.frame(left, y + 34, right, y + 86, tuple(v * 7 // 10 for v in wall))
        c.roof(left, right, y + 12, y + 36, roof)
        # Two windows and a door.
        for wx in (left + 6, right - 18):
            c.rect(wx, y + 60, wx + 12, y + 72, (120, 170, 220))
            c.frame(wx, y + 60, wx + 12, y + 72, (255, 255, 255))
        c.rect(cx - 7, y + 64, cx + 7, y + 86, tuple(v * 6 // 10 for v in roof))
        c.disc(cx + 4, y + 76, 1.2, 1.2, (250, 220, 120))
    if label == "hall":
        # The flag on the roof, waving.
        c.rect(cx - 1, y + 2, cx + 1, y + 16, (90, 90, 90))
        for fx in range(14):
            dy = int(round(1.5 * math.sin(fx / 3.0 + frame * 1.6)))
            c.rect(cx + 1 + fx, y + 3 + dy, cx + 2 + fx, y + 10 + dy, (220, 50, 50))
    if label == "hospital":
        c.rect(cx - 2, y + 18, cx + 2, y + 30, (230, 40, 50))
        c.rect(cx - 6, y + 22, cx + 6, y + 26, (230, 40, 50))
    # The sign: a cream board with a brown frame and the name.
    mask = text_mask(sign, 12)
    sw = max(44, mask[0] + 8)
    sx, sy = cx - sw // 2, y + 38 if label != "wishpool" else y + 2
    c.rect(sx, sy, sx + sw, sy + 18, (255, 248, 220))
    c.frame(sx, sy, sx + sw, sy + 18, (140, 90, 40))
    c.text(mask, cx - mask[0] // 2, sy + 9 - mask[1] // 2, (90, 50, 20))
    if label in CLOSED:
        note = text_mask(CLOSED[label], 11, bold=True)
        nw = note[0] + 10
        nx, ny = cx - nw // 2, y + 62
        c.rect(nx, ny, nx + nw, ny + 16, (160, 110, 60))
        c.frame(nx, ny, nx + nw, ny + 16, (90, 60, 30))
        c.text(note, cx - note[0] // 2, ny + 8 - note[1] // 2, (255, 245, 220))


def storeroom(c):
    c.rect(3, BAR_Y, W - 3, BAR_Y + BAR_H, (120, 90, 60))
    c.frame(3, BAR_Y, W - 3, BAR_Y + BAR_H, (70, 50, 30))
    title = text_mask("仓库货架", 13, bold=True)
    c.text(title, 14, BAR_Y + BAR_H // 2 - title[1] // 2, (255, 240, 200))
    areas = []
    x, w = 96, 84
    for label, name in SHELVES:
        c.rect(x, BAR_Y + 6, x + w - 4, BAR_Y + BAR_H - 6, (250, 235, 200))
        c.frame(x, BAR_Y + 6, x + w - 4, BAR_Y + BAR_H - 6, (90, 60, 30))
        mask = text_mask(name, 12)
        c.text(mask, x + (w - 4) // 2 - mask[0] // 2, BAR_Y + BAR_H // 2 - mask[1] // 2, (90, 50, 20))
        areas.append((x, BAR_Y + 6, w - 4, BAR_H - 12, label))
        x += w
    return areas


def movie():
    frames, areas = [], []
    for frame in range(4):
        c = Canvas(W, H)
        sky_and_ground(c, frame)
        areas = []
        for row, y in zip(BUILDINGS, ROW_Y):
            for i, (label, sign, wall, roof) in enumerate(row):
                x = 3 + i * (CELL_W + GAP)
                building(c, x, y, label, sign, wall, roof, frame)
                areas.append((x, y, CELL_W, CELL_H, label))
        areas += storeroom(c)
        frames.append(png(W, H, c.rgba_rows()))
    out = b"PFSQ" + struct.pack("<IIII", W, H, 250, len(frames))
    for f in frames:
        out += b"\x01" + struct.pack("<I", len(f)) + f
    out += b"AREA" + struct.pack("<I", len(areas))
    for x, y, w, h, label in areas:
        out += struct.pack("<IIII", x, y, w, h) + bytes([len(label)]) + label.encode("ascii")
    return out


def skin():
    w, h = 744, 548
    rows = panel(w, h)
    # The town's frame, one pixel outside the movie's place (15, 184).
    for y in range(183, 535):
        for x in range(14, 730):
            if y in (183, 534) or x in (14, 729):
                rows[y][x] = (40, 90, 160, 255)
    return w, h, rows


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent / "ui")
    (root / "flash/swf").mkdir(parents=True, exist_ok=True)
    (root / "flash/swf/PetCentre.swf").write_bytes(movie())
    w, h, rows = skin()
    (root / "skin/centre_bg.png").write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
