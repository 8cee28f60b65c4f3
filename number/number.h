#pragma once
// Reading and writing the numbers that users type into boxes and read from captions.
// Locale-independent in both directions; standard C++ only.

#include <string>
#include <string_view>

namespace tk::number {

// Drops blanks, tabs and line feeds anywhere, then reads the longest leading number:
// "&H"/"&h" hex or "&O"/"&o" octal integer, or a decimal with optional sign, fraction and
// exponent (E, e, D or d). The rest is ignored; no digit read gives 0.
// A decimal beyond the range of double reads as +/-infinity (callers refuse non-finite input);
// one too small for it reads as 0. Hex and octal are unsigned 64-bit: &HFFFF is 65535, and a
// value that needs more than 64 bits reads as +infinity.
double textToNumber(std::string_view text);

// The plain shortest form: 15 significant digits, fixed notation for decimal exponents
// -4..14, otherwise d.dddE+XX; no trailing zeros, no "." for whole numbers, zero is "0".
std::string numberToText(double x);

// x rounded to `places` decimals, ties to even, in double precision (x*10^n, nearest, /10^n).
double roundDecimal(double x, int places);

// numberToText then textToNumber: x reduced to 15 significant digits.
double reread(double x);

// prefix + numberToText(x) + suffix, nothing added.
std::string caption(std::string_view prefix, double x, std::string_view suffix);

} // namespace tk::number
