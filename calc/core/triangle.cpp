#include "calc/core/triangle.h"

#include "calc/core/messages.h"
#include "number/elementary.h"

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
using runner::rounded;
using runner::run;
using runner::square;
using runner::Test;
using F = TriangleField;
using Check = runner::Check<F>;
using Run = runner::Run<F>;

// The 15-digit value the degree conversions use, not the full-precision pi.
constexpr double kPi = 3.14159265358979;
constexpr double kDegPerRad = 180.0 / kPi;
constexpr double kRadPerDeg = kPi / 180.0;

enum class Q { a, b, c, A, B, Area };

// Per quantity: its box and the caption beside it (the area has neither), its result over the
// picture and that result's prefix.
constexpr std::array<F, 5> kBoxes{F::a, F::b, F::c, F::A, F::B};
constexpr std::array<F, 5> kCaptions{F::aCaption, F::bCaption, F::cCaption, F::ACaption,
                                     F::BCaption};
constexpr std::array<F, 6> kResults{F::aResult, F::bResult, F::cResult,
                                    F::AResult, F::BResult, F::AreaResult};
constexpr std::array<std::string_view, 6> kPrefixes{"a = ", "b = ", "c = ", "", "", "Area = "};

constexpr F boxOf(Q q) {
    return kBoxes[static_cast<std::size_t>(q)];
}

// Where an operand comes from: its box (as written, if this run wrote it), its box as it stood
// before the run (an angle "as typed"), or a value this run kept at full precision.
enum class Src { Box, Typed, Exact };

struct Operand {
    Q q = Q::a;
    Src src = Src::Box;
};

enum class Op {
    Same,        // x
    Complement,  // 90 - x
    AtanDeg,     // degrees of arctan(x / y)
    Hypot,       // sqrt(x^2 + y^2)
    Leg,         // sqrt(x^2 - y^2)
    OverTan,     // x / tan(y degrees)
    TimesTan,    // x * tan(y degrees)
    TimesSin,    // x * sin(y degrees)
    TimesCos,    // x * cos(y degrees)
    HalfProduct, // x * y / 2
};

struct Step {
    Op op;
    Operand x;
    Operand y;
    Q result;
    int places;
    bool toBox;   // the result also goes into its quantity's box
    bool keep;    // keep the unrounded result for later steps (Src::Exact)
    bool limit90; // AtanDeg: a zero divisor gives the limit, 90
};

struct Mode {
    std::array<Q, 2> given;
    std::array<Check, 3> checks;
    std::array<Step, 6> steps;
};

constexpr Operand box(Q q) {
    return {q, Src::Box};
}
constexpr Operand typed(Q q) {
    return {q, Src::Typed};
}
constexpr Operand exact(Q q) {
    return {q, Src::Exact};
}

constexpr Step toBox(Op op, Operand x, Operand y, Q result, int places) {
    return {op, x, y, result, places, true, false, false};
}
constexpr Step toLabel(Op op, Operand x, Operand y, Q result) {
    return {op, x, y, result, 4, false, false, false};
}
constexpr Step echo(Q q) {
    return toLabel(Op::Same, box(q), {}, q);
}
constexpr Step area() {
    return toLabel(Op::HalfProduct, box(Q::a), box(Q::b), Q::Area);
}
constexpr Step given(Q angle) {
    return toBox(Op::Same, box(angle), {}, angle, 2);
}
constexpr Step complement(Q of, Q result) {
    return toBox(Op::Complement, box(of), {}, result, 2);
}

constexpr Check positive(Q q, std::string_view message) {
    return {Test::Positive, boxOf(q), {}, message};
}
constexpr Check below90(Q q, std::string_view message) {
    return {Test::Below90, boxOf(q), {}, message};
}
constexpr Check below(Q x, Q y, std::string_view message) {
    return {Test::Below, boxOf(x), boxOf(y), message};
}
constexpr std::array<Check, 3> angleChecks(Q side, std::string_view sideMsg, Q angle) {
    const bool isA = angle == Q::A;
    return {positive(side, sideMsg), below90(angle, isA ? msg::AngleAGe90 : msg::AngleBGe90),
            positive(angle, isA ? msg::AngleALe0 : msg::AngleBLe0)};
}

constexpr Step withLimit90(Step s) {
    s.limit90 = true;
    return s;
}
constexpr Step kept(Step s) {
    s.keep = true;
    return s;
}

// The nine modes, in the order of their option buttons.
constexpr std::array<Mode, kTriangleModeCount> kModes{{
    // Side a and side b
    {{Q::a, Q::b},
     {{{Test::BothPositive, boxOf(Q::a), boxOf(Q::b), msg::SideAOrBLe0}}},
     {toBox(Op::AtanDeg, box(Q::a), box(Q::b), Q::A, 2),
      toBox(Op::AtanDeg, box(Q::b), box(Q::a), Q::B, 2),
      toBox(Op::Hypot, box(Q::a), box(Q::b), Q::c, 4), area(), echo(Q::a), echo(Q::b)}},
    // Side a and hypotenuse c: b stays at full precision for the angles
    {{Q::a, Q::c},
     {below(Q::a, Q::c, msg::SideAGeC), positive(Q::a, msg::SideALe0)},
     {kept(toBox(Op::Leg, box(Q::c), box(Q::a), Q::b, 4)),
      toBox(Op::AtanDeg, box(Q::a), exact(Q::b), Q::A, 2),
      toBox(Op::AtanDeg, exact(Q::b), box(Q::a), Q::B, 2), area(), echo(Q::a), echo(Q::c)}},
    // Side b and hypotenuse c: the angles use a as written; a written as 0 gives B its limit
    {{Q::b, Q::c},
     {below(Q::b, Q::c, msg::SideBGeC), positive(Q::b, msg::SideBLe0)},
     {toBox(Op::Leg, box(Q::c), box(Q::b), Q::a, 4),
      toBox(Op::AtanDeg, box(Q::a), box(Q::b), Q::A, 2),
      withLimit90(toBox(Op::AtanDeg, box(Q::b), box(Q::a), Q::B, 2)), area(), echo(Q::b),
      echo(Q::c)}},
    // Side a and angle A
    {{Q::a, Q::A},
     angleChecks(Q::a, msg::SideALe0, Q::A),
     {given(Q::A), toBox(Op::OverTan, box(Q::a), typed(Q::A), Q::b, 4), complement(Q::A, Q::B),
      toBox(Op::Hypot, box(Q::a), box(Q::b), Q::c, 4), area(), echo(Q::a)}},
    // Side a and angle B
    {{Q::a, Q::B},
     angleChecks(Q::a, msg::SideALe0, Q::B),
     {given(Q::B), toBox(Op::TimesTan, box(Q::a), typed(Q::B), Q::b, 4), complement(Q::B, Q::A),
      toBox(Op::Hypot, box(Q::a), box(Q::b), Q::c, 4), area(), echo(Q::a)}},
    // Side b and angle A
    {{Q::b, Q::A},
     angleChecks(Q::b, msg::SideBLe0, Q::A),
     {given(Q::A), toBox(Op::TimesTan, box(Q::b), typed(Q::A), Q::a, 4), complement(Q::A, Q::B),
      toBox(Op::Hypot, box(Q::a), box(Q::b), Q::c, 4), area(), echo(Q::b)}},
    // Side b and angle B
    {{Q::b, Q::B},
     angleChecks(Q::b, msg::SideBLe0, Q::B),
     {given(Q::B), toBox(Op::OverTan, box(Q::b), typed(Q::B), Q::a, 4),
      toBox(Op::Hypot, box(Q::a), box(Q::b), Q::c, 4), complement(Q::B, Q::A), area(), echo(Q::b)}},
    // Hypotenuse c and angle A
    {{Q::c, Q::A},
     angleChecks(Q::c, msg::SideCLe0, Q::A),
     {given(Q::A), toBox(Op::TimesSin, box(Q::c), typed(Q::A), Q::a, 4),
      toBox(Op::TimesCos, box(Q::c), typed(Q::A), Q::b, 4), complement(Q::A, Q::B), area(),
      echo(Q::c)}},
    // Hypotenuse c and angle B
    {{Q::c, Q::B},
     angleChecks(Q::c, msg::SideCLe0, Q::B),
     {given(Q::B), toBox(Op::TimesCos, box(Q::c), typed(Q::B), Q::a, 4),
      toBox(Op::TimesSin, box(Q::c), typed(Q::B), Q::b, 4), complement(Q::B, Q::A), area(),
      echo(Q::c)}},
}};

double evaluate(const Step& step, const Run& in, const std::array<double, 6>& kept) {
    const auto value = [&](const Operand& o) {
        switch (o.src) {
        case Src::Typed:
            return in.typed(boxOf(o.q));
        case Src::Exact:
            return kept[static_cast<std::size_t>(o.q)];
        case Src::Box:
            break;
        }
        return in.number(boxOf(o.q));
    };
    const auto radians = [](double degrees) { return finite(kRadPerDeg * degrees); };

    switch (step.op) {
    case Op::Same:
        return value(step.x);
    case Op::Complement:
        return finite(90.0 - value(step.x));
    case Op::AtanDeg: {
        const double x = value(step.x);
        const double y = value(step.y);
        if (y == 0.0 && step.limit90) {
            return 90.0;
        }
        return finite(kDegPerRad * tk::number::atan(quotient(x, y)));
    }
    case Op::Hypot: {
        const double x2 = square(value(step.x));
        return std::sqrt(finite(x2 + square(value(step.y))));
    }
    case Op::Leg: {
        const double x2 = square(value(step.x));
        const double d = finite(x2 - square(value(step.y)));
        if (d < 0.0) {
            return fault();
        }
        return std::sqrt(d);
    }
    case Op::OverTan: {
        const double x = value(step.x);
        return quotient(x, finite(tk::number::tan(radians(value(step.y)))));
    }
    case Op::TimesTan: {
        const double x = value(step.x);
        return finite(x * finite(tk::number::tan(radians(value(step.y)))));
    }
    case Op::TimesSin: {
        const double x = value(step.x);
        return finite(x * tk::number::sin(radians(value(step.y))));
    }
    case Op::TimesCos: {
        const double x = value(step.x);
        return finite(x * tk::number::cos(radians(value(step.y))));
    }
    case Op::HalfProduct: {
        const double x = value(step.x);
        return finite(x * value(step.y)) / 2.0;
    }
    }
    return fault();
}

} // namespace

std::vector<TriangleWrite> knownQuantityWrites(TriangleMode mode) {
    const Mode& m = kModes[static_cast<std::size_t>(mode)];
    std::vector<TriangleWrite> out;
    out.reserve(10);
    for (const Q q : {Q::A, Q::B, Q::a, Q::b, Q::c}) {
        const bool shown = q == m.given[0] || q == m.given[1];
        out.push_back(flag(boxOf(q), Property::Visible, shown));
        out.push_back(flag(kCaptions[static_cast<std::size_t>(q)], Property::Enabled, shown));
    }
    return out;
}

TriangleOutcome solveTriangle(TriangleMode mode, const ReadText<F>& read) {
    const Mode& m = kModes[static_cast<std::size_t>(mode)];
    return run(read, m.checks, [&m](Run& in) {
        std::array<double, 6> kept{};
        for (const Step& step : m.steps) {
            const double raw = evaluate(step, in, kept);
            const auto q = static_cast<std::size_t>(step.result);
            if (step.keep) {
                kept[q] = raw;
            }
            const std::string text = rounded(raw, step.places);
            if (step.toBox) {
                in.write(kBoxes[q], text);
            }
            in.write(kResults[q], std::string(kPrefixes[q]) + text);
        }
    });
}

} // namespace tk::calc
