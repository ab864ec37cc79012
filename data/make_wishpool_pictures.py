#!/usr/bin/env python3
"""Draws the wish pool's two clips and the skins of the wish pool and travel windows into data/ui:

    flash/swf/wishpool1.swf   240 x 140, 12 frames of 100 ms, looping: the pool in its stone rim,
                              ripples running outwards, sparkles twinkling on the water
    flash/swf/wishpool2.swf   240 x 140, 24 frames of 70 ms: a coin drops in, the water splashes,
                              a golden light rises out of the pool with stars, then settles
    skin/wish_bg.png          300 x 360  the wish pool's window panel
    skin/travel_bg.png        320 x 310  the travel form's window panel

The clips are frame-sequence files of the animation player: "PFSQ", width, height, frame time,
frame count (little-endian 32-bit numbers), then per frame the kind 1 (a picture), its byte count
and a PNG of the frame.

    python3 data/make_wishpool_pictures.py [data/ui]
"""
import math
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_ui_skins import clamp, panel, png  # noqa: E402

W, H = 240, 140
CX, CY = 120, 92  # the pool's middle
RX, RY = 92, 30  # the water's half axes
RIM = 9  # the stone rim's width


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x * (1 - t) + y * t for x, y in zip(a, b))


def scene(frame, frames, extra=None):
    """One frame: sky, grass, the rimmed pool with ripples; extra(x, y, colour) paints over it."""
    phase = frame / frames
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            if y < 58:  # sky: deep blue at the top to a pale band over the hills
                colour = mix((70, 110, 190), (190, 215, 245), y / 58)
                # two soft clouds drifting slowly
                for cx, cy, r in ((50 + 20 * phase, 18, 16), (175 + 12 * phase, 28, 12)):
                    d = math.hypot((x - cx) / 1.8, y - cy)
                    if d < r:
                        colour = mix(colour, (250, 252, 255), 0.8 * (1 - d / r))
            else:  # grass, lighter towards the front
                colour = mix((70, 140, 70), (120, 185, 90), (y - 58) / (H - 58))
                if (x * 7 + y * 13) % 23 == 0:
                    colour = mix(colour, (200, 230, 150), 0.5)
            e = math.hypot((x - CX) / RX, (y - CY) / RY)  # 1 on the water's edge
            outer = math.hypot((x - CX) / (RX + RIM), (y - CY) / (RY + RIM * 0.6))
            if e < 1:
                depth = 1 - e
                colour = mix((60, 150, 210), (20, 70, 150), depth)
                # rings that run outwards and fade at the rim
                ring = math.sin((e * 5 - phase) * 2 * math.pi)
                if ring > 0.85:
                    colour = mix(colour, (200, 235, 255), (ring - 0.85) / 0.15 * 0.7 * (1 - e * 0.6))
                # the sky's light on the water
                if abs(y - (CY - RY * 0.45)) < 2 and abs(x - CX) < RX * 0.5:
                    colour = mix(colour, (230, 245, 255), 0.5)
                # sparkles: each lights up once a loop at its own moment
                for i in range(7):
                    sx = CX + RX * 0.7 * math.cos(i * 2.4)
                    sy = CY + RY * 0.6 * math.sin(i * 1.7)
                    glow = max(0.0, math.cos((phase - i / 7) * 2 * math.pi)) ** 6
                    d = abs(x - sx) + abs(y - sy)
                    if d < 3 * glow + 0.5:
                        colour = mix(colour, (255, 255, 220), glow)
            elif outer < 1:  # the stone rim, with joints between the stones
                angle = math.atan2((y - CY) / RY, (x - CX) / RX)
                joint = abs(math.sin(angle * 9)) < 0.08
                light = 0.5 + 0.5 * math.cos(angle + math.pi / 2)
                colour = mix((120, 120, 130), (205, 205, 210), light)
                if joint:
                    colour = mix(colour, (80, 80, 90), 0.7)
            if extra:
                colour = extra(x, y, colour)
            row.append(tuple(clamp(c) for c in colour) + (255,))
        rows.append(row)
    return rows


def coin_frame(frame):
    """The second clip: the coin falls (0-5), splashes (6-11), the light rises (12-19), settles (20-23)."""

    def extra(x, y, colour):
        if frame < 6:  # a gold coin falling towards the pool's middle, turning as it falls
            cy = 8 + frame * (CY - 8) / 6
            wide = 7 * abs(math.cos(frame * 0.9)) + 1.5
            d = math.hypot((x - CX) / wide, (y - cy) / 7)
            if d < 1:
                return mix((255, 215, 60), (190, 140, 20), d)
        if 6 <= frame < 14:  # splash: drops thrown up and out, a bright ring spreading
            t = (frame - 6) / 8
            ring = math.hypot((x - CX) / (RX * t + 4), (y - CY) / (RY * t + 2))
            if abs(ring - 1) < 0.08 * (1 - t) + 0.02 and ring > 0:
                colour = mix(colour, (235, 250, 255), 0.9 * (1 - t))
            for i in range(8):
                a = i * math.pi / 8 + math.pi / 16
                dx = math.cos(a) * 50 * t
                dy = -math.sin(a) * 60 * t + 80 * t * t
                if math.hypot(x - (CX + dx), y - (CY + dy)) < 2.5 * (1 - t) + 0.8:
                    colour = mix(colour, (210, 240, 255), 0.9)
        if frame >= 10:  # a column of golden light rising out of the pool, stars around it
            t = min(1.0, (frame - 10) / 8)
            fade = 1.0 if frame < 20 else 1 - (frame - 19) / 5
            top = CY - t * (CY - 4)
            if top <= y <= CY and abs(x - CX) < 26:
                strength = (1 - abs(x - CX) / 26) ** 1.5 * fade
                colour = mix(colour, (255, 240, 170), 0.85 * strength)
            for i in range(9):
                sx = CX + 46 * math.sin(i * 2.1 + frame * 0.35)
                sy = CY - (i * 13 + frame * 6) % (CY - 6)
                r = 3.5 * fade
                if abs(x - sx) + abs(y - sy) < r or (abs(x - sx) < 0.6 and abs(y - sy) < 2 * r) or (
                        abs(y - sy) < 0.6 and abs(x - sx) < 2 * r):
                    colour = mix(colour, (255, 255, 230), fade)
        return colour

    return extra


def sequence(frames, frame_ms):
    out = b"PFSQ" + struct.pack("<IIII", W, H, frame_ms, len(frames))
    for rows in frames:
        picture = png(W, H, rows)
        out += struct.pack("<BI", 1, len(picture)) + picture
    return out


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent / "ui")
    clips = root / "flash" / "swf"
    clips.mkdir(parents=True, exist_ok=True)
    (clips / "wishpool1.swf").write_bytes(sequence([scene(f, 12) for f in range(12)], 100))
    (clips / "wishpool2.swf").write_bytes(sequence([scene(f, 24, coin_frame(f)) for f in range(24)], 70))
    skins = root / "skin"
    skins.mkdir(parents=True, exist_ok=True)
    (skins / "wish_bg.png").write_bytes(png(300, 360, panel(300, 360)))
    (skins / "travel_bg.png").write_bytes(png(320, 310, panel(320, 310)))


if __name__ == "__main__":
    main()
