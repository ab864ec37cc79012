#!/usr/bin/env python3
"""Independent derivation of the cipher vectors used by CodecTest.cpp.

Written straight from the cipher's definition, sharing no code with CBlowFish.cpp: the initial
table is recomputed here from pi (Machin's formula in integer arithmetic), then the key schedule
and one block are run word by word. Prints the vectors that the test embeds.
"""

WORDS = 18 + 4 * 256
MASK = 0xFFFFFFFF


def pi_fraction_words(count):
    """The first count 32-bit words of the hexadecimal fraction of pi."""
    bits = 32 * count + 64
    one = 1 << bits

    def arctan_inv(x):
        total, term, n, sign = 0, one // x, 1, 1
        x2 = x * x
        while term:
            total += sign * (term // n)
            term //= x2
            n += 2
            sign = -sign
        return total

    pi = 4 * (4 * arctan_inv(5) - arctan_inv(239))
    frac = (pi - 3 * one) >> 64
    return [(frac >> (32 * (count - 1 - i))) & MASK for i in range(count)]


class Variant:
    def __init__(self, key):
        init = pi_fraction_words(WORDS)
        self.P = init[:18]
        self.S = [init[18 + 256 * k:18 + 256 * (k + 1)] for k in range(4)]
        pos = 0
        for i in range(18):
            w = 0
            for _ in range(4):
                b = key[pos] if key else 0
                pos = pos + 1 if key else 0
                if key and pos == len(key):
                    pos = 0
                c = b | 0xFFFFFF00 if b >= 0x80 else b   # sign extension to 32 bits
                w = ((w | c) << 8) & MASK
            self.P[i] ^= w
        L = R = 0
        for i in range(0, 18, 2):
            L, R = self.encipher(L, R)
            self.P[i], self.P[i + 1] = L, R
        for k in range(4):
            for j in range(0, 256, 2):
                L, R = self.encipher(L, R)
                self.S[k][j], self.S[k][j + 1] = L, R

    def F(self, x):
        S0, S1, S2, S3 = self.S
        return ((((S0[x & 0xFF] + S1[(x >> 8) & 0xFF]) & MASK) ^ S2[(x >> 16) & 0xFF]) + S3[x >> 24]) & MASK

    def encipher(self, L, R):
        for i in range(16):
            L ^= self.P[i]
            R ^= self.F(L)
            L, R = R, L
        L, R = R, L
        R ^= self.P[16]
        L ^= self.P[17]
        return L, R

    def block(self, data):
        L = int.from_bytes(data[0:4], "little")
        R = int.from_bytes(data[4:8], "little")
        L, R = self.encipher(L, R)
        return L.to_bytes(4, "little") + R.to_bytes(4, "little")


if __name__ == "__main__":
    words = pi_fraction_words(WORDS)
    print("first words of pi: %08X %08X, last: %08X" % (words[0], words[1], words[-1]))
    for key, plain in [(b"abc", b"12345678"), (b"\x00\x00\x00\x00", bytes(8)), (b"key\xa9", b"Felbix!!")]:
        c = Variant(key).block(plain)
        print(key, plain, c.hex())
