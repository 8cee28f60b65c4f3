#pragma once
// Angle A of a right-angled triangle from two of its sides, through sine, cosine or tangent:
// the side opposite A, the base beside it, the hypotenuse.

#include "calc/core/runner.h"

#include <vector>

namespace tk::calc {

enum class Ratio { Sine, Cosine, Tangent };

// What the calculator reads and writes: each side's box, its caption and its line over the
// picture; the ratio (its name on selection, its value with a result) and the angle.
enum class AngleField {
    // boxes
    Side,
    Base,
    Hyp,
    // captions of the boxes
    SideCaption,
    BaseCaption,
    HypCaption,
    // over the picture
    SideLine,
    BaseLine,
    HypLine,
    RatioResult,
    AngleResult
};
inline constexpr int kAngleFieldCount = 11;

using AngleWrite = Write<AngleField>;
using AngleOutcome = Outcome<AngleField>;

// The ten writes of OptSine_Click / OptCosine_Click / OptTangent_Click (and start-up).
std::vector<AngleWrite> ratioSelectionWrites(Ratio ratio);
// "Calculate": reads only the two sides of the ratio.
AngleOutcome angleFromSides(Ratio ratio, const ReadText<AngleField>& read);

} // namespace tk::calc
