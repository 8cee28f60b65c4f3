#!/usr/bin/env python3
"""Prints the constants of number/elementary.cpp, computed with Python's exact integers.

pi by Machin's formula, atan(k/8) by its series after two argument halvings; each value is
cut into doubles (a double-double head and tail, or 32-bit words of 2/pi)."""

PREC = 1600  # bits of the fixed-point arithmetic
ONE = 1 << PREC


def atan_inv(n):
    """atan(1/n) in fixed point, n an integer > 1."""
    total, term, k, sign = 0, ONE // n, 1, 1
    n2 = n * n
    while term:
        total += sign * (term // k)
        term //= n2
        k += 2
        sign = -sign
    return total


def isqrt_fixed(v):
    from math import isqrt
    return isqrt(v * ONE)


def atan_fixed(y):
    """atan(y) for a fixed-point y in [0, 1]: halve twice, then the series."""
    for _ in range(2):
        y = y * ONE // (ONE + isqrt_fixed(ONE + y * y // ONE))
    total, power, k, sign = 0, y, 1, 1
    y2 = y * y // ONE
    while power:
        total += sign * (power // k)
        power = power * y2 // ONE
        k += 2
        sign = -sign
    return 4 * total


PI = 16 * atan_inv(5) - 4 * atan_inv(239)


def to_double(v):
    """Nearest double to the fixed-point v (v > 0), as a Python float."""
    from fractions import Fraction
    return float(Fraction(v, ONE))


def double_double(v):
    hi = to_double(v)
    from fractions import Fraction
    rest = Fraction(v, ONE) - Fraction(hi)
    return hi, float(rest)


def main():
    hi, lo = double_double(PI // 2)
    print(f"// pi/2 = {hi.hex()} + {lo.hex()}")
    two_over_pi = 2 * ONE * ONE // PI  # fixed point
    words = []
    bits = two_over_pi
    for _ in range(40):
        bits *= 1 << 32
        words.append(bits >> PREC)
        bits &= ONE - 1
    print("// 2/pi, 32 bits a word after the binary point:")
    print(", ".join(f"0x{w:08x}" for w in words))
    print("// atan(k/8), k = 0..8:")
    for k in range(9):
        hi, lo = double_double(atan_fixed(k * ONE // 8))
        print(f"{{{hi.hex()}, {lo.hex()}}},")


if __name__ == "__main__":
    main()
