#include "number/portablechars.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>

namespace tk::number {
namespace {

// The stand-ins must give the standard functions' results character for character, so a build
// that uses them writes what the desktop writes.
void expectSameWriting(double x) {
    std::array<char, 64> a{};
    std::array<char, 64> b{};
    const auto ra =
        std::to_chars(a.data(), a.data() + a.size(), x, std::chars_format::scientific, 14);
    const auto rb = portable::toCharsScientific(b.data(), b.data() + b.size(), x, 14);
    ASSERT_EQ(rb.ec, std::errc());
    EXPECT_EQ(std::string(a.data(), ra.ptr), std::string(b.data(), rb.ptr)) << std::hexfloat << x;
}

void expectSameReading(const std::string& text) {
    double a = -7.0;
    double b = -7.0;
    const auto ra = std::from_chars(text.data(), text.data() + text.size(), a);
    const auto rb = portable::fromChars(text.data(), text.data() + text.size(), b);
    EXPECT_EQ(ra.ec, rb.ec) << text;
    EXPECT_EQ(ra.ptr - text.data(), rb.ptr - text.data()) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << text;
}

TEST(PortableChars, WritesAsToChars) {
    // Ties at the 15th digit (exact in binary), powers of two and ten, the extremes.
    for (const double x : {0.5, 1.0, 1234567890123455.0, 1234567890123465.0, 0.125, 1e15, 1e-5,
                           5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0x1p-1074,
                           -2.25, 33.6900675, 1.0 / 3.0}) {
        expectSameWriting(x);
    }
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        // Any bit pattern of a finite double, and short decimals as the calculators make them.
        const double bits = std::bit_cast<double>(rng());
        if (std::isfinite(bits)) {
            expectSameWriting(bits);
        }
        expectSameWriting(std::round(unit(rng) * 1e6) / 1e4);
    }
}

TEST(PortableChars, ReadsAsFromChars) {
    for (const char* text :
         {"0", "-0", "12.5", "1e-310", "2.5e-320", "4.9e-324", "2e-324", "3e-324", "1e-400",
          "1.7976931348623157e308", "1.7976931348623159e308", "1e309", "2.2250738585072011e-308",
          "0.1", "9007199254740993", "1.00000000000000011102230246251565404236316680908203125",
          "1.00000000000000011102230246251565404236316680908203124"}) {
        expectSameReading(text);
    }
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<int> digitCount(1, 25);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-340, 320);
    for (int i = 0; i < 100000; ++i) {
        std::string text = i % 2 == 0 ? "" : "-";
        const int n = digitCount(rng);
        for (int k = 0; k < n; ++k) {
            text.push_back(static_cast<char>('0' + digit(rng)));
            if (k == 0) {
                text.push_back('.');
            }
        }
        text.push_back('e');
        text += std::to_string(exponent(rng));
        expectSameReading(text);
    }
}

} // namespace
} // namespace tk::number
