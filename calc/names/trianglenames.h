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

} // namespace tk::calc
