#pragma once
// sin, cos, tan and atan computed the same way on every platform, so the desktop program and the
// browser edition write the same characters. The platforms' maths libraries differ in the last
// bit for some arguments; these functions use only IEEE 754 double arithmetic (+, -, *, /), which
// every platform rounds alike. Results are the double-double value rounded once: correctly
// rounded except where the exact value lies within about 2^-100 of a rounding boundary.

namespace tk::number {

double sin(double x);
double cos(double x);
double tan(double x);
double atan(double x);

} // namespace tk::number
