#pragma once
// Stand-ins for the floating-point std::from_chars and std::to_chars, for standard libraries
// that lack them (libc++ before 14, as in the WebAssembly build). Both give exactly the
// results of the standard functions on the forms the number core uses: the C library's strtod
// rounds correctly, and its printf writes the exact binary value rounded half to even.

#include <charconv>

namespace tk::number::portable {

// std::from_chars(first, last, value) for a decimal [-]digits[.digits][e[+|-]digits]: the nearest
// double; out of range (overflow, or a non-zero text that rounds to zero) leaves value alone.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// std::to_chars(first, last, x, std::chars_format::scientific, precision) for a finite x.
std::to_chars_result toCharsScientific(char* first, char* last, double x, int precision);

} // namespace tk::number::portable
