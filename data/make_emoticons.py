"""Writes the sample emoticon set, face/*.gif: 20 x 20 round faces the chat lines show by name.
Each is a GIF of our own drawing; "wink.gif" and "laugh.gif" are animated (several frames, looping).

    python3 data/make_emoticons.py data/face
"""
import math
import pathlib
import struct
import sys

SIDE = 20
# Palette index: 0 transparent, 1 face, 2 outline, 3 features, 4 cheeks, 5 tears.
PALETTE = [(255, 0, 255), (255, 214, 64), (176, 112, 16), (64, 32, 16), (240, 120, 96), (80, 160, 255)]


def face():
    px = [[0] * SIDE for _ in range(SIDE)]
    c = (SIDE - 1) / 2
    for y in range(SIDE):
        for x in range(SIDE):
            d = math.hypot(x - c, y - c)
            if d <= 9.3:
                px[y][x] = 2 if d > 8.2 else 1
    return px


def dot(px, x, y, colour, r=1.0):
    for yy in range(SIDE):
        for xx in range(SIDE):
            if math.hypot(xx - x, yy - y) <= r:
                px[yy][xx] = colour


def mouth(px, curve, width=5, y0=12.5):
    """A curve of dots: curve > 0 smiles, < 0 frowns."""
    for i in range(-width, width + 1):
        x = 9.5 + i
        y = y0 + curve * (1 - (i / width) ** 2)
        px[int(round(y))][int(round(x))] = 3


def eyes(px, left_open=True, right_open=True):
    for x, is_open in ((6.5, left_open), (12.5, right_open)):
        if is_open:
            dot(px, x, 7, 3, 1.2)
        else:
            for i in range(-2, 3):
                px[7][int(round(x + i))] = 3


def smile():
    px = face()
    eyes(px)
    mouth(px, 2)
    return [px]


def sad():
    px = face()
    eyes(px)
    mouth(px, -2, y0=14.5)
    dot(px, 5.5, 10, 5, 0.9)
    return [px]


def surprise():
    px = face()
    eyes(px)
    dot(px, 9.5, 13.5, 3, 2.2)
    dot(px, 9.5, 13.5, 4, 1.1)
    return [px]


def wink():
    frames = []
    for closed in (False, True):
        px = face()
        eyes(px, True, not closed)
        mouth(px, 2)
        frames.append(px)
    return frames


def laugh():
    frames = []
    for open_ in (1.2, 2.2, 3.0):
        px = face()
        eyes(px, False, False)
        dot(px, 9.5, 12.5, 3, open_)
        dot(px, 4.5, 11, 4, 1.2)
        dot(px, 14.5, 11, 4, 1.2)
        frames.append(px)
    return frames


SET = {"smile": smile, "sad": sad, "surprise": surprise, "wink": wink, "laugh": laugh}


def lzw(indices, bits=3):
    """The image data with a clear code before every few pixels, so every code stays (bits + 1) wide."""
    clear, end = 1 << bits, (1 << bits) + 1
    width = bits + 1
    codes = []
    for i, v in enumerate(indices):
        if i % ((1 << bits) - 2) == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    out, acc, n = bytearray(), 0, 0
    for code in codes:
        acc |= code << n
        n += width
        while n >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            n -= 8
    if n:
        out.append(acc)
    blocks = bytearray([bits])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def gif(frames, delay_cs=30):
    colours = PALETTE + [(0, 0, 0)] * (8 - len(PALETTE))
    data = b"GIF89a" + struct.pack("<HHBBB", SIDE, SIDE, 0xF2, 0, 0)
    data += b"".join(bytes(c) for c in colours)
    if len(frames) > 1:
        data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for px in frames:
        # Disposal 2 (back to the background) and index 0 transparent.
        data += b"\x21\xF9\x04" + struct.pack("<BHB", 0x09, delay_cs, 0) + b"\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIDE, SIDE, 0)
        data += lzw([v for row in px for v in row])
    return data + b"\x3B"


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, draw in SET.items():
        (folder / (name + ".gif")).write_bytes(gif(draw()))


if __name__ == "__main__":
    main()
