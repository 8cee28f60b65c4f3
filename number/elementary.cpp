#include "number/elementary.h"

// Method: Payne and Hanek's reduction by the binary digits of 2/pi ("Radian reduction for
// trigonometric functions", SIGNUM Newsletter 18(1), 1983) for every argument beyond pi/4, then
// Taylor series evaluated in double-double arithmetic (Dekker, "A floating-point technique for
// extending the available precision", Numer. Math. 18, 1971; Knuth's two-sum). atan reduces to
// [0, 1] by atan(x) = pi/2 - atan(1/x), then to |u| <= 1/16 around the nearest k/8 by
// atan(t) = atan(k/8) + atan((t - k/8) / (1 + t k/8)). Only +, -, *, / and exact operations
// (frexp, ldexp, fabs, copysign, floor) are used, so every IEEE 754 platform gives the same bits.
// The constants come from elementary_constants.py.
// Built with floating-point contraction off: a fused multiply-add would break the exact products.

#include <array>
#include <cmath>
#include <cstdint>

namespace tk::number {

namespace {

// An unevaluated sum hi + lo with |lo| <= ulp(hi) / 2.
struct DD {
    double hi;
    double lo;
};

DD twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// Needs |a| >= |b|.
DD fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's split into two halves of 26 bits; the values split here stay far from overflow.
DD split(double a) {
    const double t = 134217729.0 * a; // 2^27 + 1
    const double hi = t - (t - a);
    return {hi, a - hi};
}

DD twoProd(double a, double b) {
    const double p = a * b;
    const DD x = split(a);
    const DD y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

DD add(DD a, DD b) {
    DD s = twoSum(a.hi, b.hi);
    const DD t = twoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = fastTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return fastTwoSum(s.hi, s.lo);
}

DD neg(DD a) {
    return {-a.hi, -a.lo};
}

DD mul(DD a, DD b) {
    DD p = twoProd(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return fastTwoSum(p.hi, p.lo);
}

DD mul(DD a, double b) {
    DD p = twoProd(a.hi, b);
    p.lo += a.lo * b;
    return fastTwoSum(p.hi, p.lo);
}

DD div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    DD r = add(a, neg(mul(b, q1)));
    const double q2 = r.hi / b.hi;
    r = add(r, neg(mul(b, q2)));
    const double q3 = r.hi / b.hi;
    return add(fastTwoSum(q1, q2), DD{q3, 0.0});
}

constexpr DD kPiOver2{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;

// 2/pi in binary, 32 bits a word, from the first bit after the point.
constexpr std::array<std::uint32_t, 40> kTwoOverPi{
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
    0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484,
    0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b,
    0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046, 0xfc7b6bab, 0xf0cfbc20, 0x9af4361d};

// atan(k/8), k = 0..8.
constexpr std::array<DD, 9> kAtanEighths{{
    {0.0, 0.0},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
}};

// Fifteen terms: the first left out is below 2^-110 of the sum on |r| <= pi/4 (and |u| <= 1/16).
constexpr int kTerms = 15;

struct Series {
    std::array<DD, kTerms> sine;   // (-1)^k / (2k+1)!
    std::array<DD, kTerms> cosine; // (-1)^k / (2k)!
    std::array<DD, kTerms> arctan; // (-1)^k / (2k+1)
};

const Series& series() {
    static const Series s = [] {
        Series out{};
        DD inverseFactorial{1.0, 0.0}; // 1/n!
        for (int n = 0; n < 2 * kTerms; ++n) {
            if (n > 0) {
                inverseFactorial = div(inverseFactorial, DD{static_cast<double>(n), 0.0});
            }
            const DD term = (n / 2) % 2 == 0 ? inverseFactorial : neg(inverseFactorial);
            if (n % 2 == 0) {
                out.cosine[static_cast<std::size_t>(n / 2)] = term;
            } else {
                out.sine[static_cast<std::size_t>(n / 2)] = term;
            }
        }
        for (int k = 0; k < kTerms; ++k) {
            const DD inverse = div(DD{1.0, 0.0}, DD{static_cast<double>(2 * k + 1), 0.0});
            out.arctan[static_cast<std::size_t>(k)] = k % 2 == 0 ? inverse : neg(inverse);
        }
        return out;
    }();
    return s;
}

// sum of c[k] z^k by Horner's rule.
DD horner(const std::array<DD, kTerms>& c, DD z) {
    DD p = c[kTerms - 1];
    for (int k = kTerms - 2; k >= 0; --k) {
        p = add(mul(p, z), c[static_cast<std::size_t>(k)]);
    }
    return p;
}

DD sinKernel(DD r) {
    return mul(horner(series().sine, mul(r, r)), r);
}

DD cosKernel(DD r) {
    return horner(series().cosine, mul(r, r));
}

struct Reduced {
    int quadrant; // x = r + quadrant * pi/2 (mod 2 pi)
    DD r;         // |r| <= pi/4
};

// Payne-Hanek: x * 2/pi modulo 4, with the fraction to about 190 bits, from an exact integer
// product of x's 53-bit significand and a 256-bit window of 2/pi.
Reduced reduce(double x) {
    const double ax = std::fabs(x);
    if (ax <= kPiOver4) {
        return {0, {x, 0.0}};
    }
    int e = 0;
    const double m = std::frexp(ax, &e);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(m, 53));
    const int exponent = e - 53; // ax = significand * 2^exponent

    // Word k of 2/pi weighs 2^(exponent - 32k - 32) in the product; the words whose terms are
    // whole multiples of 8 cannot change the result modulo 4 and are skipped.
    constexpr int kWindow = 8;
    const int first = exponent >= 35 ? (exponent - 35) / 32 + 1 : 0;
    std::array<std::uint32_t, kWindow + 2> product{}; // little-endian
    const std::array<std::uint64_t, 2> factor{significand & 0xffffffffu, significand >> 32};
    for (int i = 0; i < kWindow; ++i) {
        const std::uint64_t w = kTwoOverPi[static_cast<std::size_t>(first + kWindow - 1 - i)];
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < 2; ++j) {
            const std::uint64_t t =
                product[static_cast<std::size_t>(i) + j] + w * factor[j] + carry;
            product[static_cast<std::size_t>(i) + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[static_cast<std::size_t>(i) + 2] = static_cast<std::uint32_t>(carry);
    }
    // x * 2/pi = product * 2^-fractionBits (modulo 8).
    const int fractionBits = 32 * (first + kWindow) - exponent;
    const auto bitsFrom = [&product](int position) { // bits position .. position + 63
        std::uint64_t v = 0;
        for (int b = 63; b >= 0; --b) {
            v <<= 1;
            const int q = position + b;
            if (q >= 0 && q < 32 * (kWindow + 2)) {
                v |= (product[static_cast<std::size_t>(q / 32)] >> (q % 32)) & 1u;
            }
        }
        return v;
    };
    int quadrant = static_cast<int>(bitsFrom(fractionBits) & 3u);
    std::array<std::uint64_t, 3> fraction{bitsFrom(fractionBits - 64), bitsFrom(fractionBits - 128),
                                          bitsFrom(fractionBits - 192)};
    const bool upper = (fraction[0] >> 63) != 0;
    if (upper) {
        // Fraction f >= 1/2: take the next quadrant and r = (f - 1) * pi/2.
        quadrant += 1;
        std::uint64_t carry = 1;
        for (std::size_t i = fraction.size(); i-- > 0;) {
            const std::uint64_t v = ~fraction[i] + carry;
            carry = carry != 0 && v == 0 ? 1 : 0;
            fraction[i] = v;
        }
    }
    DD f{0.0, 0.0};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto piece = static_cast<std::uint32_t>(fraction[i / 2] >> (i % 2 == 0 ? 32 : 0));
        f = add(f, DD{std::ldexp(static_cast<double>(piece), -32 * static_cast<int>(i + 1)), 0.0});
    }
    DD r = mul(f, kPiOver2);
    if (upper) {
        r = neg(r);
    }
    if (x < 0.0) {
        r = neg(r);
        quadrant = -quadrant;
    }
    return {quadrant & 3, r};
}

// Below these magnitudes the first term alone rounds to the result.
constexpr double kTiny = 0x1p-27;
constexpr double kTinyAtan = 0x1p-28;
// Beyond this, atan(x) rounds to pi/2.
constexpr double kHugeAtan = 0x1p60;

} // namespace

double sin(double x) {
    if (!std::isfinite(x)) {
        return x - x; // NaN
    }
    if (std::fabs(x) < kTiny) {
        return x;
    }
    const Reduced red = reduce(x);
    switch (red.quadrant) {
    case 0:
        return sinKernel(red.r).hi;
    case 1:
        return cosKernel(red.r).hi;
    case 2:
        return -sinKernel(red.r).hi;
    default:
        return -cosKernel(red.r).hi;
    }
}

double cos(double x) {
    if (!std::isfinite(x)) {
        return x - x;
    }
    if (std::fabs(x) < kTiny) {
        return 1.0;
    }
    const Reduced red = reduce(x);
    switch (red.quadrant) {
    case 0:
        return cosKernel(red.r).hi;
    case 1:
        return -sinKernel(red.r).hi;
    case 2:
        return -cosKernel(red.r).hi;
    default:
        return sinKernel(red.r).hi;
    }
}

double tan(double x) {
    if (!std::isfinite(x)) {
        return x - x;
    }
    if (std::fabs(x) < kTiny) {
        return x;
    }
    const Reduced red = reduce(x);
    const DD s = sinKernel(red.r);
    const DD c = cosKernel(red.r);
    return red.quadrant % 2 == 0 ? div(s, c).hi : -div(c, s).hi;
}

double atan(double x) {
    if (std::isnan(x)) {
        return x;
    }
    const double ax = std::fabs(x);
    if (ax < kTinyAtan) {
        return x;
    }
    if (ax >= kHugeAtan) {
        return std::copysign(kPiOver2.hi, x);
    }
    const DD t = ax > 1.0 ? div(DD{1.0, 0.0}, DD{ax, 0.0}) : DD{ax, 0.0};
    const int k = static_cast<int>(std::floor(t.hi * 8.0 + 0.5));
    const double c = k / 8.0;
    const DD u = div(add(t, DD{-c, 0.0}), add(DD{1.0, 0.0}, mul(t, c)));
    DD result =
        add(kAtanEighths[static_cast<std::size_t>(k)], mul(horner(series().arctan, mul(u, u)), u));
    if (ax > 1.0) {
        result = add(kPiOver2, neg(result));
    }
    return std::copysign(result.hi, x);
}

} // namespace tk::number
