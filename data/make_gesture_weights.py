"""Writes the sample gesture weights, config/gesture.ml: the 32-32-29 network's 2013 weights as
little-endian single-precision numbers. Hand-made rather than trained, they know twelve strokes:
the four straight ones, the four that go and come back, and the four diagonals.

Inputs are c[0..15] then s[0..15] of the stroke's 16 segments. Hidden neurons 0-3 tell the
direction of the first half (right, left, down, up), 4-7 that of the second half; each output
asks for its halves' directions and against the others. Every bias weight is doubled because the
gesture window's bias input is 0.5.

    python3 data/make_gesture_weights.py > data/config/gesture.ml
"""
import struct
import sys

INPUTS, HIDDEN, OUTPUTS = 32, 32, 29
RIGHT, LEFT, DOWN, UP = range(4)
# Feature block and sign of each direction: s > 0 right, s < 0 left, c > 0 down, c < 0 up.
SENSE = {RIGHT: (16, 1.0), LEFT: (16, -1.0), DOWN: (0, 1.0), UP: (0, -1.0)}
# Output index: the directions of the first and of the second half.
GESTURES = {
    0: ({UP}, {UP}),
    1: ({DOWN}, {DOWN}),
    2: ({UP}, {DOWN}),
    3: ({DOWN}, {UP}),
    4: ({RIGHT}, {RIGHT}),
    5: ({LEFT}, {LEFT}),
    6: ({RIGHT}, {LEFT}),
    7: ({LEFT}, {RIGHT}),
    8: ({DOWN, RIGHT}, {DOWN, RIGHT}),
    9: ({UP, LEFT}, {UP, LEFT}),
    11: ({DOWN, LEFT}, {DOWN, LEFT}),
    12: ({UP, RIGHT}, {UP, RIGHT}),
}


def weights():
    hidden = [[0.0] * (INPUTS + 1) for _ in range(HIDDEN)]
    for half in range(2):
        for direction, (block, sign) in SENSE.items():
            neuron = hidden[half * 4 + direction]
            # 2 × (sum over the half's 8 segments − 4): clearly on for a straight or diagonal half.
            neuron[0] = 2 * -8.0
            for segment in range(half * 8, half * 8 + 8):
                neuron[1 + block + segment] = 2.0 * sign
    output = [[2 * -10.0] + [0.0] * HIDDEN for _ in range(OUTPUTS)]
    for index, halves in GESTURES.items():
        wanted = sum(len(h) for h in halves)
        neuron = output[index]
        neuron[0] = 2 * (-10.0 * wanted + 5.0)
        for half, directions in enumerate(halves):
            for direction in range(4):
                neuron[1 + half * 4 + direction] = 10.0 if direction in directions else -10.0
    return [w for n in hidden + output for w in n]


def main():
    values = weights()
    assert len(values) == (INPUTS + 1) * HIDDEN + (HIDDEN + 1) * OUTPUTS == 2013
    sys.stdout.buffer.write(b"".join(struct.pack("<f", v) for v in values))


if __name__ == "__main__":
    main()
