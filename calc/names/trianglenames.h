#pragma once
// The controls of the page "Right-Angled Triangles" that show the solver's fields.

#include "calc/core/triangle.h"
#include "calc/names/fieldnames.h"

namespace tk::calc {

inline constexpr auto kTriangleNames = fieldNames<TriangleField>({
    {TriangleField::a, "TextRAside_a"},
    {TriangleField::b, "TextRAside_b"},
    {TriangleField::c, "TextRAside_c"},
    {TriangleField::A, "TextRA_angA"},
    {TriangleField::B, "TextRA_angB"},
    {TriangleField::aCaption, "LabRA_inp_side_a"},
    {TriangleField::bCaption, "LabRA_inp_side_b"},
    {TriangleField::cCaption, "LabRA_inp_side_c"},
    {TriangleField::ACaption, "LabRA_inp_angA"},
    {TriangleField::BCaption, "LabRA_inp_angB"},
    {TriangleField::aResult, "Labside_a"},
    {TriangleField::bResult, "Labside_b"},
    {TriangleField::cResult, "Labside_c"},
    {TriangleField::AResult, "LabangA"},
    {TriangleField::BResult, "LabangB"},
    {TriangleField::AreaResult, "LabRA_area"},
});
static_assert(kTriangleNames.size() == kTriangleFieldCount);

// The option buttons that choose the modes.
inline constexpr auto kTriangleOptions = fieldNames<TriangleMode>({
    {TriangleMode::ab, "OptRA_ab"},
    {TriangleMode::ac, "OptRA_ac"},
    {TriangleMode::bc, "OptRA_bc"},
    {TriangleMode::Sa_A, "OptRA_Sa_A"},
    {TriangleMode::Sa_B, "OptRA_Sa_B"},
    {TriangleMode::Sb_A, "OptRA_Sb_A"},
    {TriangleMode::Sb_B, "OptRA_Sb_B"},
    {TriangleMode::Sc_A, "OptRA_Sc_A"},
    {TriangleMode::Sc_B, "OptRA_Sc_B"},
});
static_assert(kTriangleOptions.size() == kTriangleModeCount);

// The button that solves the triangle of the chosen mode.
inline constexpr std::string_view kTriangleButton = "CommandRightAng";

} // namespace tk::calc
