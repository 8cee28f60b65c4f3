#include "calc/core/runner.h"

#include "number/number.h"

#include <cmath>

namespace tk::calc::runner {

namespace {
thread_local bool gFault = false;
} // namespace

double fault() {
    gFault = true;
    return 0.0;
}

bool faulted() {
    return gFault;
}

void clearFault() {
    gFault = false;
}

double finite(double v) {
    return std::isfinite(v) ? v : fault();
}

double quotient(double x, double y) {
    return y == 0.0 ? fault() : finite(x / y);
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
