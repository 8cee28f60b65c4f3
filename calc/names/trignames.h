#pragma once
// The controls of the page "Trigonometry Functions" that show the calculator's fields.

#include "calc/core/angle.h"
#include "calc/names/fieldnames.h"

namespace tk::calc {

inline constexpr auto kTrigNames = fieldNames<AngleField>({
    {AngleField::Side, "TextTrifun_side"},
    {AngleField::Base, "TextTriFun_base"},
    {AngleField::Hyp, "TextTrifun_Hyp"},
    {AngleField::SideCaption, "LabTrifun_Side"},
    {AngleField::BaseCaption, "LabTriFun_base"},
    {AngleField::HypCaption, "LabTriFun_Hyp"},
    {AngleField::SideLine, "LineSide"},
    {AngleField::BaseLine, "LineBase"},
    {AngleField::HypLine, "LineHyp"},
    {AngleField::RatioResult, "LabTriFun_AngA"},
    {AngleField::AngleResult, "LabTriFun_Adeg"},
});
static_assert(kTrigNames.size() == kAngleFieldCount);

// The option buttons that choose the ratios.
inline constexpr auto kRatioOptions = fieldNames<Ratio>({
    {Ratio::Sine, "OptSine"},
    {Ratio::Cosine, "OptCosine"},
    {Ratio::Tangent, "OptTangent"},
});

// The button that gives the angle of the chosen ratio.
inline constexpr std::string_view kRatioButton = "CommandTriFun";

} // namespace tk::calc
