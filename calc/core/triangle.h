#pragma once
// The right-angled triangle solver. Sides a and b hold the right angle, c is the hypotenuse,
// angle A lies opposite a and angle B opposite b.

#include "calc/core/runner.h"

#include <vector>

namespace tk::calc {

// The nine known-quantity modes, in the order of their option buttons.
enum class TriangleMode { ab, ac, bc, Sa_A, Sa_B, Sb_A, Sb_B, Sc_A, Sc_B };
inline constexpr int kTriangleModeCount = 9;

// What the solver reads and writes: each quantity's box, the caption beside that box (greyed
// while the quantity is not given), and the results shown over the picture.
enum class TriangleField {
    // boxes
    a,
    b,
    c,
    A,
    B,
    // captions of the boxes
    aCaption,
    bCaption,
    cCaption,
    ACaption,
    BCaption,
    // over the picture
    aResult,
    bResult,
    cResult,
    AResult,
    BResult,
    AreaResult
};
inline constexpr int kTriangleFieldCount = 16;

using TriangleWrite = Write<TriangleField>;
using TriangleOutcome = Outcome<TriangleField>;

// The ten visibility/enabled writes an option handler (and start-up) makes for a mode.
std::vector<TriangleWrite> knownQuantityWrites(TriangleMode mode);
// "Calculate": reads only the two boxes of the mode.
TriangleOutcome solveTriangle(TriangleMode mode, const ReadText<TriangleField>& read);

} // namespace tk::calc
