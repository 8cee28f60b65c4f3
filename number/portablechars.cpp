#include "number/portablechars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace tk::number::portable {

// strtod reads in the C locale here: nothing in the program sets LC_NUMERIC, and the
// WebAssembly C library has no other locale.
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    const auto used = end - text.c_str();
    if (used == 0) {
        return {first, std::errc::invalid_argument};
    }
    // strtod flags subnormal results too; from_chars refuses only infinity and a flush to zero.
    if (errno == ERANGE && (std::isinf(v) || v == 0.0)) {
        return {first + used, std::errc::result_out_of_range};
    }
    value = v;
    return {first + used, std::errc()};
}

std::to_chars_result toCharsScientific(char* first, char* last, double x, int precision) {
    const auto room = last - first;
    // snprintf writes a terminating NUL that to_chars does not; format into a scratch buffer.
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*e", precision, x);
    if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > room) {
        return {last, std::errc::value_too_large};
    }
    for (int i = 0; i < n; ++i) {
        first[i] = buffer[i];
    }
    return {first + n, std::errc()};
}

} // namespace tk::number::portable
