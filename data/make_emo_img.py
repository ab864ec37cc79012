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
    ("smile_pet0", [("eye_l.cmf", 0x202020), ("eye_r.cmf", 0x202020), ("nose.cmf", 0x8080FF)]),
    ("grin_pet0", [("eye_l.cmf", 0x101010), ("eye_r.cmf", 0x101010), ("nose.cmf", 0x6060FF), ("head.cmf", 0xC0D0FF)]),
    ("sad_pet0", [("eye_l.cmf", 0xFFC080), ("eye_r.cmf", 0xFFC080), ("nose.cmf", 0x806060)]),
    ("angry_pet0", [("eye_l.cmf", 0x0000C0), ("eye_r.cmf", 0x0000C0), ("head.cmf", 0x8080FF)]),
    ("mild_pet0", [("eye_l.cmf", 0x404040), ("eye_r.cmf", 0x404040)]),
    ("boring_pet0", [("eye_l.cmf", 0x808080), ("eye_r.cmf", 0x808080), ("nose.cmf", 0x707070)]),
    ("sleepy_pet0", [("eye_l.cmf", 0x303030), ("eye_r.cmf", 0x303030)]),
    ("smile_npc", [("npc_head.cmf", 0xA0C0FF)]),
    ("sad_npc", [("npc_head.cmf", 0x806060)]),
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
