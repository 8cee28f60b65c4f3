#include "number/number.h"

#include "number/portablechars.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace tk::number {

namespace {

// The floating-point conversions of the standard library, or their stand-ins where it has none.
std::from_chars_result readDouble(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return portable::fromChars(first, last, value);
#endif
}

std::to_chars_result writeScientific(char* first, char* last, double x, int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, x, std::chars_format::scientific, precision);
#else
    return portable::toCharsScientific(first, last, x, precision);
#endif
}

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

int hexValue(char ch) {
    if (isDigit(ch)) {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// "&H"/"&O" integers are read as unsigned 64-bit values (no two's-complement sign, so &HFFFF is
// 65535); a value that needs more than 64 bits reads as +infinity, which every calculator
// refuses as out of range. Leading zeros do not count.
double readBased(std::string_view digits, int base) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const int shift = base == 16 ? 4 : 3;
    std::uint64_t value = 0;
    for (const char ch : digits) {
        const int d = hexValue(ch);
        if (d < 0 || d >= base) {
            break;
        }
        if ((value >> (64 - shift)) != 0) {
            return kInf;
        }
        value = (value << shift) | static_cast<std::uint64_t>(d);
    }
    return static_cast<double>(value);
}

// More significant digits than a double can ever need to round correctly; a longer tail is
// replaced by one sticky digit.
constexpr std::size_t kMaxDigits = 800;
// Decimal exponents of the first significant digit beyond these are far outside double range.
constexpr std::int64_t kExponentLimit = 400;

// Box texts are nearly always a plain decimal such as "12.5" or "-3.25E-07", which from_chars
// reads as it stands, so they skip the copies the full grammar makes. Anything else gives nullopt
// for the full reading: blanks, "&H"/"&O", a "D" exponent, an exponent letter without digits, a
// rest after the number, a value out of range, and texts longer than any box holds (so its digit
// and exponent limits stay the only ones).
std::optional<double> readPlainDecimal(std::string_view text) {
    constexpr std::size_t kMaxPlainLength = 64;
    if (text.size() > kMaxPlainLength) {
        return std::nullopt;
    }
    const char* first = text.data();
    const char* const end = first + text.size();
    const char* p = first;
    if (p != end && (*p == '+' || *p == '-')) {
        // from_chars takes '-' but not '+'.
        if (*p == '+') {
            ++first;
        }
        ++p;
    }
    const auto skipDigits = [&p, end] {
        const char* const from = p;
        while (p != end && isDigit(*p)) {
            ++p;
        }
        return p - from;
    };
    auto mantissaDigits = skipDigits();
    if (p != end && *p == '.') {
        ++p;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-')) {
            ++p;
        }
        if (skipDigits() == 0) {
            return std::nullopt;
        }
    }
    if (p != end) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [ptr, ec] = readDouble(first, end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

double textToNumber(std::string_view text) {
    if (const auto plain = readPlainDecimal(text)) {
        return *plain;
    }

    std::string s;
    s.reserve(text.size());
    for (const char ch : text) {
        if (ch != ' ' && ch != '\t' && ch != '\n') {
            s.push_back(ch);
        }
    }

    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') {
            return readBased(std::string_view(s).substr(2), 16);
        }
        if (s[1] == 'O' || s[1] == 'o') {
            return readBased(std::string_view(s).substr(2), 8);
        }
        return 0.0;
    }

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // Mantissa digits without the point; `pointAt` is the count of integer digits.
    std::string digits;
    while (i < s.size() && isDigit(s[i])) {
        digits.push_back(s[i++]);
    }
    const std::size_t pointAt = digits.size();
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            digits.push_back(s[i++]);
        }
    }
    if (digits.empty()) {
        return 0.0;
    }

    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            expNegative = s[j] == '-';
            ++j;
        }
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) {
                // Saturate: anything this large is out of range either way.
                if (exponent < 1'000'000'000) {
                    exponent = exponent * 10 + (s[j] - '0');
                }
                ++j;
            }
            if (expNegative) {
                exponent = -exponent;
            }
        }
        // An exponent letter without digits is not part of the number.
    }

    const double zero = negative ? -0.0 : 0.0;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return zero;
    }
    std::size_t last = digits.find_last_not_of('0');
    // Power of ten of the first significant digit.
    const std::int64_t decimalExponent =
        static_cast<std::int64_t>(pointAt) - static_cast<std::int64_t>(first) - 1 + exponent;
    const double inf = negative ? -std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::infinity();
    if (decimalExponent > kExponentLimit) {
        return inf;
    }
    if (decimalExponent < -kExponentLimit) {
        return zero;
    }

    // Normalised form d.ddd...e<exp> for from_chars (no '+', no 'D', bounded length).
    std::string normal;
    if (negative) {
        normal.push_back('-');
    }
    normal.push_back(digits[first]);
    normal.push_back('.');
    bool sticky = false;
    if (last - first + 1 > kMaxDigits) {
        last = first + kMaxDigits - 2;
        sticky = true;
    }
    normal.append(digits, first + 1, last - first);
    if (sticky) {
        normal.push_back('1');
    }
    normal.push_back('e');
    normal.append(std::to_string(decimalExponent));

    double value = 0.0;
    const auto [ptr, ec] = readDouble(normal.data(), normal.data() + normal.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        return decimalExponent > 0 ? inf : zero;
    }
    return value;
}

std::string numberToText(double x) {
    if (x == 0.0) {
        return "0";
    }
    if (!std::isfinite(x)) {
        // Never shown: the calculators refuse non-finite results before writing.
        return std::isnan(x) ? "NaN" : (x > 0 ? "Infinity" : "-Infinity");
    }
    // d.dddddddddddddde+XX: 15 significant digits, rounded to nearest.
    std::array<char, 40> buf{};
    const auto res = writeScientific(buf.data(), buf.data() + buf.size(), x, 14);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));

    std::size_t pos = 0;
    const bool negative = sci[0] == '-';
    if (negative) {
        ++pos;
    }
    std::string digits;
    const std::size_t ePos = sci.find('e');
    for (std::size_t k = pos; k < ePos; ++k) {
        if (sci[k] != '.') {
            digits.push_back(sci[k]);
        }
    }
    int exponent = 0;
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    exponent);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string out;
    if (negative) {
        out.push_back('-');
    }
    const int count = static_cast<int>(digits.size());
    if (exponent >= -4 && exponent <= 14) {
        if (exponent < 0) {
            out.append("0.");
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(digits);
        } else if (count <= exponent + 1) {
            out.append(digits);
            out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            out.push_back('.');
            out.append(digits, static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }
    out.push_back(digits[0]);
    if (count > 1) {
        out.push_back('.');
        out.append(digits, 1);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        out.push_back('0');
    }
    out.append(std::to_string(magnitude));
    return out;
}

double roundDecimal(double x, int places) {
    static constexpr std::array<double, 23> kPowers{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double scale = places >= 0 && places < static_cast<int>(kPowers.size())
                             ? kPowers[static_cast<std::size_t>(places)]
                             : std::pow(10.0, places);
    // nearbyint in the default rounding mode: nearest, ties to even.
    return std::nearbyint(x * scale) / scale;
}

double reread(double x) {
    return textToNumber(numberToText(x));
}

std::string caption(std::string_view prefix, double x, std::string_view suffix) {
    std::string out(prefix);
    out.append(numberToText(x));
    out.append(suffix);
    return out;
}

} // namespace tk::number
