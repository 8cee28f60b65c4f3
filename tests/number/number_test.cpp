#include "number/number.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace tk::number {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ReadCase {
    std::string text;
    double value;
};

TEST(TextToNumber, ReadsTheLongestLeadingNumber) {
    const std::array<ReadCase, 47> cases{{
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"  12.5  ", 12.5},
        {"1 2", 12},
        {"\t1\n2 .\t5", 12.5},
        {"12,5", 12},
        {"-3", -3},
        {"+4", 4},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1E3", 1000},
        {"2D2", 200},
        {"2.5d-1", 0.25},
        {"3.5mm", 3.5},
        {"&H1A", 26},
        {"&h1a", 26},
        {"&O17", 15},
        {"&o18", 1},
        {"& H10", 16},
        {"&HFFFF", 65535},
        {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {"&H0000000000000000000001", 1},
        {"&H", 0},
        {"&X1", 0},
        {"-&H10", 0},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {"-.", 0},
        {"--1", 0},
        {"+-1", 0},
        {"1e", 1},
        {"1e+", 1},
        {"1Dx", 1},
        {"5.e2", 500},
        {".e2", 0},
        {"1.2.3", 1.2},
        {"1e2e3", 100},
        {"0.1", 0.1},
        {"00012", 12},
        {"1_000", 1},
        {"\r5", 0},
        {"1E-05", 0.00001},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
    }};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(textToNumber(text), value) << '"' << text << '"';
    }
}

TEST(TextToNumber, BeyondDoubleRange) {
    const std::string ones400(400, '1');
    const std::string zeros400(400, '0');
    const std::array<ReadCase, 14> cases{{
        {"1E400", kInf},
        {"-1E400", -kInf},
        {"1E309", kInf},
        {"1.8E308", kInf},
        {"1.7976931348623157E308", std::numeric_limits<double>::max()},
        {"1E99999999999999999999", kInf},
        {ones400, kInf},
        {"-" + ones400, -kInf},
        {"1" + std::string(300, '0'), 1e300},
        {"1E-400", 0},
        {"-1E-400", 0},
        {"1E-99999999999999999999", 0},
        {"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
        {"0." + zeros400 + "1E401", 1},
    }};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(textToNumber(text), value) << text.substr(0, 40);
    }
    // Hex and octal beyond 64 bits read as infinity, so every calculator refuses them.
    EXPECT_EQ(textToNumber("&H10000000000000000"), kInf);
    EXPECT_EQ(textToNumber("&O2000000000000000000000"), kInf);
    EXPECT_EQ(textToNumber("&O1777777777777777777777"), 18446744073709551615.0);
}

TEST(TextToNumber, LongDigitStringsRoundCorrectly) {
    // 2^53 + 1 lies halfway between two doubles; a nonzero digit far behind decides upwards.
    EXPECT_EQ(textToNumber("9007199254740993"), 9007199254740992.0);
    EXPECT_EQ(textToNumber("9007199254740993" + std::string(1000, '0') + "1E-1001"),
              9007199254740994.0);
    EXPECT_EQ(textToNumber("0.1" + std::string(2000, '0') + "1"), 0.1);
    EXPECT_EQ(textToNumber(std::string(2000, '3') + "E-2000"), 1.0 / 3.0);
}

struct WriteCase {
    double value;
    const char* text;
};

TEST(NumberToText, PlainShortestForm) {
    const std::array<WriteCase, 26> cases{{
        {0.5, "0.5"},
        {30, "30"},
        {36.87, "36.87"},
        {-2.25, "-2.25"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {123456789012345, "123456789012345"},
        {100000000000000, "100000000000000"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {9999999999999999.0, "1E+16"},
        {99999.99999999999, "100000"},
        {0.1 + 0.2, "0.3"},
        {-1234.5, "-1234.5"},
        {1e100, "1E+100"},
        {-2.5e-300, "-2.5E-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {0.0, "0"},
        {-0.0, "0"},
        {33.69, "33.69"},
        {3.6056, "3.6056"},
    }};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(numberToText(value), text) << value;
    }
}

struct RoundCase {
    double value;
    int places;
    double rounded;
};

TEST(RoundDecimal, NearestTiesToEven) {
    const std::array<RoundCase, 11> cases{{
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {0.125, 2, 0.12},
        {0.375, 2, 0.38},
        {-0.375, 2, -0.38},
        {1.23456, 4, 1.2346},
        {33.6900675, 2, 33.69},
        {0.00001, 5, 0.00001},
        {0.00004, 4, 0},
        {123.45, 1, 123.4}, // 123.45 * 10 lands on the tie 1234.5 in double
    }};
    for (const auto& [value, places, rounded] : cases) {
        EXPECT_EQ(roundDecimal(value, places), rounded) << value << " to " << places;
    }
    EXPECT_EQ(numberToText(roundDecimal(0.00001, 5)), "1E-05");
}

TEST(Caption, PrefixNumberSuffix) {
    EXPECT_EQ(caption("converts to ", 25.4, " mm"), "converts to 25.4 mm");
    EXPECT_EQ(caption("a = ", 2, ""), "a = 2");
    EXPECT_EQ(caption("", 0.5, ""), "0.5");
}

// 15 significant digits of x, as to_chars gives them.
std::string fifteenDigits(double x) {
    std::array<char, 40> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, 14);
    return {buf.data(), res.ptr};
}

TEST(RoundTrip, TextIsStableAndRereadKeepsFifteenDigits) {
    std::mt19937_64 rng(20261212);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-320, 308);
    for (int i = 0; i < 4000; ++i) {
        // Half random bit patterns (every magnitude, subnormals included), half decimal-like.
        double x = 0;
        if (i % 2 == 0) {
            x = std::bit_cast<double>(rng());
            if (!std::isfinite(x)) {
                continue;
            }
        } else {
            x = mantissa(rng) * std::pow(10.0, exponent(rng));
            if (!std::isfinite(x)) {
                continue;
            }
            if (i % 4 == 1) {
                x = -x;
            }
        }
        const std::string text = numberToText(x);
        ASSERT_EQ(numberToText(textToNumber(text)), text) << fifteenDigits(x);
        const double r = reread(x);
        if (std::fpclassify(x) == FP_NORMAL) {
            ASSERT_EQ(fifteenDigits(r), fifteenDigits(x)) << text;
            ASSERT_LE(std::fabs(r - x), 5.2e-15 * std::fabs(x)) << text;
        }
        // The reader gives the nearest double for any exact decimal.
        std::array<char, 40> buf{};
        const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x);
        ASSERT_EQ(textToNumber(std::string(buf.data(), res.ptr)), x);
    }
}

} // namespace
} // namespace tk::number
