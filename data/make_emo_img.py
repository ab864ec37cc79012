"""Writes the sample emotion image, emofiles/emo.img: the mesh sets that "emotions.txt" and the
NPCs' emotion files name, each a list of (mesh name, colour 0x00BBGGRR). Little-endian: a u32 set
count, then per set a u16 name length and the name, a u16 entry count, and per entry a u16 name
length, the name and a u32 value. Set names are lower case: the loader lower-cases the names it
looks up.

    python3 data/make_emo_img.py > data/emofiles/emo.img
"""
import struct
import sys

SETS = [
    ("smile_pet0", [("eye_happy", 0x000000), ("mouth_smile", 0x3030C0)]),
    ("grin_pet0", [("eye_happy", 0x000000), ("mouth_open", 0x3030C0), ("cheek_blush", 0x8080FF)]),
    ("sad_pet0", [("eye_tear", 0xFFC080), ("mouth_down", 0x3030C0)]),
    ("angry_pet0", [("eye_angry", 0x000000), ("mouth_shout", 0x2020A0), ("cheek_red", 0x0000FF)]),
    ("mild_pet0", [("eye_open", 0x000000), ("mouth_closed", 0x3030C0)]),
    ("boring_pet0", [("eye_half", 0x000000), ("mouth_flat", 0x3030C0)]),
    ("sleepy_pet0", [("eye_closed", 0x000000), ("mouth_open", 0x3030C0)]),
    ("smile_npc", [("npc_eye_happy", 0x000000), ("npc_mouth_smile", 0x2060C0)]),
    ("sad_npc", [("npc_eye_sad", 0x000000), ("npc_mouth_down", 0x2060C0)]),
]


def text(value):
    data = value.encode("ascii")
    return struct.pack("<H", len(data)) + data


def image():
    out = struct.pack("<I", len(SETS))
    for name, entries in SETS:
        out += text(name) + struct.pack("<H", len(entries))
        for mesh, colour in entries:
            out += text(mesh) + struct.pack("<I", colour)
    return out


if __name__ == "__main__":
    sys.stdout.buffer.write(image())
