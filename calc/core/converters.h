#pragma once
// The inch-millimetre converters.

#include "calc/core/runner.h"

namespace tk::calc {

enum class Conversion { InchToMm, MmToInch };

// Each converter's input and its result: a length typed in inches shows in millimetres, and
// the other way round.
enum class ConverterField { Inches, MmResult, Millimetres, InchResult };
inline constexpr int kConverterFieldCount = 4;

using ConverterOutcome = Outcome<ConverterField>;

// "Calculate" of one converter: reads only its input.
ConverterOutcome convert(Conversion conversion, const ReadText<ConverterField>& read);

} // namespace tk::calc
