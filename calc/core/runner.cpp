#include "calc/core/runner.h"

#include "number/number.h"

#include <cmath>

namespace tk::calc::runner {

double finite(double v) {
    if (!std::isfinite(v)) {
        throw Fault{};
    }
    return v;
}

double quotient(double x, double y) {
    if (y == 0.0) {
        throw Fault{};
    }
    return finite(x / y);
}

double square(double x) {
    return finite(x * x);
}

double number(const std::string& text) {
    return finite(tk::number::textToNumber(text));
}

std::string rounded(double x, int places) {
    return tk::number::numberToText(finite(tk::number::roundDecimal(x, places)));
}

} // namespace tk::calc::runner
