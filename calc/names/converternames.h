#pragma once
// The controls of the page "Decimal Equivalents" that show the converters' fields.

#include "calc/core/converters.h"
#include "calc/names/fieldnames.h"

namespace tk::calc {

inline constexpr auto kConverterNames = fieldNames<ConverterField>({
    {ConverterField::Inches, "TextDecEqu_input_in"},
    {ConverterField::MmResult, "LabDecEqu_output_mm"},
    {ConverterField::Millimetres, "TextDecEqu_input_mm"},
    {ConverterField::InchResult, "LabDecEqu_output_in"},
});
static_assert(kConverterNames.size() == kConverterFieldCount);

// The buttons that run the conversions.
inline constexpr auto kConverterButtons = fieldNames<Conversion>({
    {Conversion::InchToMm, "CommandDecEqu_in"},
    {Conversion::MmToInch, "CommandDecEqu_mm"},
});

} // namespace tk::calc
