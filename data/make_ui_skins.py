"""Writes the sample skin pictures of the HTML windows into data/ui/skin/: PNG files with straight
alpha, which the animation player premultiplies as it decodes them.

    dlg_bg.png   260 x 150  the message box: a rounded pale-blue panel with a frame and a soft shadow
    win_bg.png   320 x 400  a window of the same look, taller
    form_bg.png  300 x 220  a small form window (password recovery)
    close.png     16 x 16   the close button: a red disc with a white cross
    title.png    120 x 26   a title tab: a blue rounded tab with a light stripe
    menu_bg.png  128 x 256  the tray icon's popup menu, the same panel
    menu_mid_bg.png  128 x 188  the pet's popup menu
    menu_visit_bg.png  128 x 160  the visiting pet's popup menu
    menu_short_bg.png  128 x 126  the shorter menus

    python3 data/make_ui_skins.py data/ui/skin
"""
import math
import pathlib
import struct
import sys
import zlib


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def rounded_distance(x, y, left, top, right, bottom, radius):
    """How far (x, y) lies inside the rounded rectangle; negative outside."""
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return radius - math.hypot(x - cx, y - cy)


def clamp(v):
    return max(0, min(255, int(round(v))))


def panel(width, height):
    shadow = 4
    left, top, right, bottom = 0.5, 0.5, width - shadow - 0.5, height - shadow - 0.5
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            inside = rounded_distance(x + 0.5, y + 0.5, left, top, right, bottom, 12)
            if inside >= 0:
                t = y / height
                body = (int(236 - 30 * t), int(244 - 22 * t), 255)
                edge = min(1.0, inside / 2.0)  # a dark-blue frame two pixels wide
                colour = tuple(clamp(c * edge + f * (1 - edge)) for c, f in zip(body, (40, 90, 160)))
                alpha = clamp(255 * min(1.0, inside + 0.5))
                row.append(colour + (alpha,))
            else:
                cast = rounded_distance(x + 0.5 - shadow, y + 0.5 - shadow, left, top, right, bottom, 12)
                row.append((0, 0, 0, clamp(60 * max(0.0, 1 + cast / shadow))) if cast > -shadow else (0, 0, 0, 0))
        rows.append(row)
    return rows


def close_button(size=16):
    rows = []
    c = (size - 1) / 2
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            alpha = clamp(255 * min(1.0, max(0.0, size / 2 - d)))
            on_cross = abs(abs(x - c) - abs(y - c)) < 1.2 and abs(x - c) < size / 4 + 0.5
            colour = (255, 255, 255) if on_cross else (210, 40, 40)
            row.append(colour + (alpha,))
        rows.append(row)
    return rows


def title_tab(width=120, height=26):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            inside = rounded_distance(x + 0.5, y + 0.5, 0.5, 0.5, width - 0.5, height + 12, 10)
            alpha = clamp(255 * min(1.0, max(0.0, inside + 0.5)))
            light = 40 if 3 <= y <= 5 else 0
            row.append((clamp(50 + light), clamp(110 + light), clamp(200 + light), alpha))
        rows.append(row)
    return rows


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    pictures = {
        "dlg_bg.png": (260, 150, panel(260, 150)),
        "win_bg.png": (320, 400, panel(320, 400)),
        "form_bg.png": (300, 220, panel(300, 220)),
        "close.png": (16, 16, close_button()),
        "title.png": (120, 26, title_tab()),
        "menu_bg.png": (128, 256, panel(128, 256)),
        "menu_mid_bg.png": (128, 188, panel(128, 188)),
        "menu_visit_bg.png": (128, 160, panel(128, 160)),
        "menu_short_bg.png": (128, 126, panel(128, 126)),
    }
    for name, (w, h, rows) in pictures.items():
        (out / name).write_bytes(png(w, h, rows))


if __name__ == "__main__":
    main()
