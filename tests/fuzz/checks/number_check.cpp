#include "checks.h"

#include "number/number.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

namespace tk::fuzz {
namespace {

using number::numberToText;
using number::textToNumber;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTopRounded = 1.797693134862315E308;

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

int digitValue(char ch, int base) {
    int d = -1;
    if (isDigit(ch)) {
        d = ch - '0';
    } else if (ch >= 'a' && ch <= 'f') {
        d = ch - 'a' + 10;
    } else if (ch >= 'A' && ch <= 'F') {
        d = ch - 'A' + 10;
    }
    return d < base ? d : -1;
}

// The grammar of number.h read a second way: the leading number handed to glibc's strtod
// (correctly rounded, any length) or accumulated with overflow checks.
double referenceRead(std::string_view text) {
    std::string s;
    for (const char ch : text) {
        if (ch != ' ' && ch != '\t' && ch != '\n') {
            s.push_back(ch);
        }
    }
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = s[1];
        const int base = kind == 'H' || kind == 'h' ? 16 : kind == 'O' || kind == 'o' ? 8 : 0;
        if (base == 0) {
            return 0.0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const int d = digitValue(s[i], base);
            if (d < 0) {
                break;
            }
            if (__builtin_mul_overflow(value, std::uint64_t(base), &value) ||
                __builtin_add_overflow(value, std::uint64_t(d), &value)) {
                return kInf;
            }
        }
        return static_cast<double>(value);
    }
    std::string number;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        number.push_back(s[i++]);
    }
    std::size_t mantissaDigits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits) {
        number.push_back(s[i]);
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back(s[i++]);
        for (; i < s.size() && isDigit(s[i]); ++i, ++mantissaDigits) {
            number.push_back(s[i]);
        }
    }
    if (mantissaDigits == 0) {
        return 0.0;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exponent.push_back(s[j++]);
        }
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j) {
                exponent.push_back(s[j]);
            }
            number += exponent;
        }
    }
    // The C locale's decimal point, whatever the process's locale says.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(number.c_str(), nullptr, c);
}

std::string digits15(double x) {
    std::array<char, 40> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, 14);
    return {buf.data(), res.ptr};
}

// -ddd[.ddd][E+dd]: no trailing fraction zeros, at most 15 significant digits.
bool wellFormed(const std::string& text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    int significant = 0;
    bool seenNonZero = false;
    const auto digit = [&](char ch) {
        seenNonZero = seenNonZero || ch != '0';
        significant += seenNonZero ? 1 : 0;
    };
    const std::size_t intStart = i;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        digit(text[i]);
    }
    if (i == intStart || (text[intStart] == '0' && i - intStart > 1)) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            digit(text[i]);
        }
        if (i == fracStart || text[i - 1] == '0') {
            return false;
        }
    }
    if (i < text.size() && text[i] == 'E') {
        if (++i == text.size() || (text[i] != '+' && text[i] != '-')) {
            return false;
        }
        const std::size_t expStart = ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
        }
        if (i - expStart < 2 || i - expStart > 3) {
            return false;
        }
    }
    return i == text.size() && significant <= 15;
}

std::string checkWritten(double x) {
    const std::string text = numberToText(x);
    if (!wellFormed(text)) {
        return "numberToText(" + digits15(x) + ") = \"" + text + "\" is not in the plain form";
    }
    const double back = textToNumber(text);
    // The few doubles from 1.797693134862315E308 up round to 15 digits beyond the largest
    // double, and that text reads as infinity, which every calculator refuses.
    if (!std::isfinite(back) && std::fabs(x) >= kTopRounded) {
        return {};
    }
    if (!std::isfinite(back) || numberToText(back) != text) {
        return "\"" + text + "\" does not read back as itself";
    }
    if (std::fpclassify(x) == FP_NORMAL && digits15(back) != digits15(x)) {
        return "\"" + text + "\" lost digits of " + digits15(x);
    }
    std::array<char, 40> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x);
    const std::string shortest(buf.data(), res.ptr);
    if (textToNumber(shortest) != x) {
        return "\"" + shortest + "\" does not read as the double it came from";
    }
    return {};
}

} // namespace

std::string checkNumber(std::string_view input) {
    const double value = textToNumber(input);
    if (std::isnan(value)) {
        return "textToNumber gave NaN";
    }
    const double expected = referenceRead(input);
    if (value != expected) {
        return "textToNumber gave " + digits15(value) + ", the leading number is " +
               digits15(expected);
    }
    if (std::isfinite(value)) {
        if (auto failure = checkWritten(value); !failure.empty()) {
            return failure;
        }
    }
    if (input.size() >= sizeof(double)) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, input.data(), sizeof bits);
        const double x = std::bit_cast<double>(bits);
        if (std::isfinite(x)) {
            return checkWritten(x);
        }
    }
    return {};
}

} // namespace tk::fuzz
