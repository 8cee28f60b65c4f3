#include "number/elementary.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tk::number {
namespace {

using Fn = double (*)(double);
using LongFn = long double (*)(long double);

struct Function {
    const char* name;
    Fn ours;
    Fn platform;
    LongFn wide; // long double: 11 more bits, the referee where the two differ
};

const std::array<Function, 4> kFunctions{{
    {"sin", tk::number::sin, [](double x) { return std::sin(x); },
     [](long double x) { return std::sin(x); }},
    {"cos", tk::number::cos, [](double x) { return std::cos(x); },
     [](long double x) { return std::cos(x); }},
    {"tan", tk::number::tan, [](double x) { return std::tan(x); },
     [](long double x) { return std::tan(x); }},
    {"atan", tk::number::atan, [](double x) { return std::atan(x); },
     [](long double x) { return std::atan(x); }},
}};

// Distance in units in the last place between two finite doubles of the same sign.
std::int64_t ulps(double a, double b) {
    const auto ordered = [](double v) {
        const auto bits = std::bit_cast<std::int64_t>(v);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// Arguments: what the calculators pass (degrees 0..90 as radians, quotients of sides), and a
// spread of magnitudes up to the largest doubles.
std::vector<double> arguments(const Function& f) {
    std::mt19937_64 rng(20240611);
    std::vector<double> xs;
    constexpr double kRadPerDeg = 3.14159265358979 / 180.0;
    std::uniform_real_distribution<double> degrees(0.0, 90.0);
    std::uniform_int_distribution<int> hundredths(1, 8999);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> exponent(-30.0, 30.0);
    std::uniform_real_distribution<double> wideExponent(-300.0, 300.0);
    for (int i = 0; i < 40000; ++i) {
        xs.push_back(kRadPerDeg * degrees(rng));
        xs.push_back(kRadPerDeg * (hundredths(rng) / 100.0));
        xs.push_back(10.0 * unit(rng));
        xs.push_back(unit(rng) * std::exp2(exponent(rng)));
        if (std::string(f.name) == "atan") {
            xs.push_back(unit(rng) * std::exp2(3 * exponent(rng)));
        } else if (i % 4 == 0) {
            xs.push_back(unit(rng) * std::pow(10.0, wideExponent(rng) > 0 ? 300.0 : 20.0));
        }
    }
    return xs;
}

TEST(Elementary, AgreesWithThePlatformAndRoundsAsTheWideResult) {
    for (const Function& f : kFunctions) {
        std::int64_t maxUlps = 0;
        std::size_t differ = 0;
        std::size_t oursCloser = 0;
        std::size_t badRounding = 0;
        const std::vector<double> xs = arguments(f);
        for (const double x : xs) {
            const double ours = f.ours(x);
            const double platform = f.platform(x);
            ASSERT_TRUE(std::isfinite(ours)) << f.name << "(" << x << ")";
            const long double wide = f.wide(static_cast<long double>(x));
            // Where the wide value is not within 1/64 ulp of a midpoint, it decides the
            // correctly rounded double.
            const auto rounded = static_cast<double>(wide);
            const long double other =
                wide > rounded ? std::nextafter(rounded, std::numeric_limits<double>::infinity())
                               : std::nextafter(rounded, -std::numeric_limits<double>::infinity());
            const long double gap = std::fabs(static_cast<long double>(other) - rounded);
            const long double fromMid = std::fabs(std::fabs(wide - rounded) - gap / 2);
            if (fromMid > gap / 64 && ours != rounded) {
                ++badRounding;
                ADD_FAILURE() << f.name << "(" << std::hexfloat << x << ") = " << ours
                              << ", correctly rounded " << rounded;
            }
            if (ours != platform) {
                ++differ;
                maxUlps = std::max(maxUlps, ulps(ours, platform));
                if (std::fabs(ours - wide) < std::fabs(platform - wide)) {
                    ++oursCloser;
                }
            }
        }
        std::printf("%-4s %zu arguments: %zu differ from the platform's (max %lld ulp), ours "
                    "closer in %zu; not correctly rounded: %zu\n",
                    f.name, xs.size(), differ, static_cast<long long>(maxUlps), oursCloser,
                    badRounding);
        EXPECT_LE(maxUlps, 1) << f.name;
        EXPECT_EQ(badRounding, 0u) << f.name;
    }
}

struct Exact {
    Fn fn;
    double x;
    double expected;
};

TEST(Elementary, SpecialArgumentsAndIdentities) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kHalfPi = 0x1.921fb54442d18p+0;
    const std::array<Exact, 14> cases{{
        {tk::number::sin, 0.0, 0.0},
        {tk::number::sin, 1e-300, 1e-300},
        {tk::number::cos, 0.0, 1.0},
        {tk::number::cos, -1e-20, 1.0},
        {tk::number::tan, -0.0, -0.0},
        {tk::number::atan, 0.0, 0.0},
        {tk::number::atan, 1.0, kHalfPi / 2},
        {tk::number::atan, -1.0, -kHalfPi / 2},
        {tk::number::atan, kInf, kHalfPi},
        {tk::number::atan, -kInf, -kHalfPi},
        {tk::number::atan, 1e300, kHalfPi},
        // The double nearest pi/2 lies 6.1e-17 below it: cos gives that distance.
        {tk::number::cos, kHalfPi, 0x1.1a62633145c07p-54},
        {tk::number::sin, kHalfPi, 1.0},
        {tk::number::sin, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53},
    }};
    for (const Exact& c : cases) {
        EXPECT_EQ(c.fn(c.x), c.expected) << std::hexfloat << c.x;
        EXPECT_EQ(std::signbit(c.fn(c.x)), std::signbit(c.expected)) << std::hexfloat << c.x;
    }
    for (const Fn fn : {tk::number::sin, tk::number::cos, tk::number::tan}) {
        EXPECT_TRUE(std::isnan(fn(kInf)));
        EXPECT_TRUE(std::isnan(fn(-kInf)));
        EXPECT_TRUE(std::isnan(fn(std::nan(""))));
    }
    EXPECT_TRUE(std::isnan(tk::number::atan(std::nan(""))));
    // Odd and even: the reduction treats signs alike.
    for (const double x : {0.3, 2.5, 1e5, 1e22, 1e300}) {
        EXPECT_EQ(tk::number::sin(-x), -tk::number::sin(x)) << x;
        EXPECT_EQ(tk::number::cos(-x), tk::number::cos(x)) << x;
        EXPECT_EQ(tk::number::tan(-x), -tk::number::tan(x)) << x;
        EXPECT_EQ(tk::number::atan(-x), -tk::number::atan(x)) << x;
    }
}

} // namespace
} // namespace tk::number
