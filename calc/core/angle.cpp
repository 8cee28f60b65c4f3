#include "calc/core/angle.h"

#include "calc/core/messages.h"
#include "number/elementary.h"
#include "number/number.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace tk::calc {

namespace {

using runner::fault;
using runner::finite;
using runner::flag;
using runner::quotient;
using runner::run;
using runner::square;
using runner::Test;
using F = AngleField;
using Check = runner::Check<F>;
using Run = runner::Run<F>;
using number::caption;
using number::reread;
using number::roundDecimal;

// The 15-digit value the degree conversion uses, not the full-precision pi.
constexpr double kDegPerRad = 180.0 / 3.14159265358979;

// A term of the tangent: a side, or the other leg sqrt(H^2 - x^2) of the leg x.
struct Term {
    F side;
    bool otherLeg = false;
};

struct RatioRule {
    std::string_view selectCaption; // written on selection
    std::string_view resultPrefix;  // written with a result
    std::array<bool, 3> uses;       // side, base, hypotenuse
    std::array<Check, 2> checks;
    F qNum, qDen;    // the ratio
    Term tNum, tDen; // tangent of A
};

constexpr std::array<RatioRule, 3> kRatios{{
    {"Sin A = ",
     "Sin A = ",
     {true, false, true},
     {{{Test::Below, F::Side, F::Hyp, msg::SideGeHyp},
       {Test::Positive, F::Side, {}, msg::SideLe0}}},
     F::Side,
     F::Hyp,
     {F::Side},
     {F::Side, true}},
    {"Cos A = ",
     "cos A = ",
     {false, true, true},
     {{{Test::Below, F::Base, F::Hyp, msg::BaseGeHyp},
       {Test::Positive, F::Base, {}, msg::BaseLe0}}},
     F::Base,
     F::Hyp,
     {F::Base, true},
     {F::Base}},
    {"Tan A = ",
     "TanA = ",
     {true, true, false},
     {{{Test::BothPositive, F::Side, F::Base, msg::SideAOrBLe0}, {}}},
     F::Side,
     F::Base,
     {F::Side},
     {F::Base}},
}};

} // namespace

std::vector<AngleWrite> ratioSelectionWrites(Ratio ratio) {
    const RatioRule& r = kRatios[static_cast<std::size_t>(ratio)];
    const bool side = r.uses[0];
    const bool base = r.uses[1];
    const bool hyp = r.uses[2];
    return {
        {F::RatioResult, Property::Text, std::string(r.selectCaption), false},
        flag(F::SideCaption, Property::Enabled, side),
        flag(F::Side, Property::Visible, side),
        flag(F::BaseCaption, Property::Enabled, base),
        flag(F::Base, Property::Visible, base),
        flag(F::HypCaption, Property::Enabled, hyp),
        flag(F::Hyp, Property::Visible, hyp),
        flag(F::SideLine, Property::Visible, side),
        flag(F::BaseLine, Property::Visible, base),
        flag(F::HypLine, Property::Visible, hyp),
    };
}

AngleOutcome angleFromSides(Ratio ratio, const ReadText<F>& read) {
    const RatioRule& r = kRatios[static_cast<std::size_t>(ratio)];
    return run(read, r.checks, [&r](Run& in) {
        const auto term = [&in](const Term& t) {
            const double x = in.number(t.side);
            if (!t.otherLeg) {
                return x;
            }
            const double h2 = square(in.number(F::Hyp));
            const double d = finite(h2 - square(x));
            // Zero only when the squares underflowed: nothing is left to take the angle from.
            if (d <= 0.0) {
                return fault();
            }
            return std::sqrt(d);
        };
        const double q = quotient(in.number(r.qNum), in.number(r.qDen));
        const double t = quotient(term(r.tNum), term(r.tDen));
        const double angle = finite(tk::number::atan(t) * kDegPerRad);

        const double shownRatio = finite(roundDecimal(finite(reread(q)), 5));
        const double shownAngle =
            finite(roundDecimal(finite(reread(finite(roundDecimal(angle, 2)))), 2));
        in.write(F::RatioResult, caption(r.resultPrefix, shownRatio, ""));
        in.write(F::AngleResult, caption("Angle A = ", shownAngle, " deg"));
    });
}

} // namespace tk::calc
