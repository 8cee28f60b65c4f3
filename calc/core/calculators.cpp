#include "calc/core/calculators.h"

#include "calc/core/messages.h"
#include "number/number.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tk::calc {

using number::caption;
using number::numberToText;
using number::reread;
using number::roundDecimal;
using number::textToNumber;

namespace {

// The 15-digit value the degree conversions use, not the full-precision pi.
constexpr double kPi = 3.14159265358979;
constexpr double kDegPerRad = 180.0 / kPi;
constexpr double kRadPerDeg = kPi / 180.0;

// Thrown inside a run when an input or an intermediate leaves the finite doubles
// (overflow, invalid operation, division by zero); the run then writes nothing.
struct Fault {};

double finite(double v) {
    if (!std::isfinite(v)) {
        throw Fault{};
    }
    return v;
}

double quotient(double x, double y) {
    if (y == 0.0) {
        throw Fault{};
    }
    return finite(x / y);
}

double square(double x) {
    return finite(x * x);
}

// Reads boxes for one run: fresh through the callback each time, except that a box this run
// has already written reads back as written.
class Reader {
public:
    explicit Reader(const ReadBox& read) : read_(read) {}

    double box(std::string_view control) const {
        const auto it = written_.find(control);
        const std::string text = it != written_.end() ? it->second : read_(control);
        return finite(textToNumber(text));
    }
    // The box as it stood before this run.
    double typed(std::string_view control) const { return finite(textToNumber(read_(control))); }

    void write(std::vector<Write>& out, std::string_view control, std::string text) {
        written_.insert_or_assign(std::string(control), text);
        out.push_back({std::string(control), Property::Text, std::move(text), false});
    }

private:
    const ReadBox& read_;
    std::map<std::string, std::string, std::less<>> written_;
};

// Input checks: each fails unless its condition holds; exact comparisons.
enum class Test {
    Positive,     // x > 0
    BothPositive, // x > 0 and y > 0, both read first
    Below,        // x < y
    Below90,      // x < 90
};

struct Check {
    Test test;
    std::string_view x;
    std::string_view y;
    std::string_view message;
};

bool passes(const Check& check, const Reader& in) {
    switch (check.test) {
    case Test::Positive:
        return in.box(check.x) > 0.0;
    case Test::BothPositive: {
        const double x = in.box(check.x);
        const double y = in.box(check.y);
        return x > 0.0 && y > 0.0;
    }
    case Test::Below: {
        const double x = in.box(check.x);
        return x < in.box(check.y);
    }
    case Test::Below90:
        return in.box(check.x) < 90.0;
    }
    return false;
}

// Runs the checks in order; the message of the first that fails, if any.
template <std::size_t N>
std::optional<std::string_view> firstFailure(const std::array<Check, N>& checks, const Reader& in) {
    for (const Check& check : checks) {
        if (check.message.empty()) {
            break; // unused slot
        }
        if (!passes(check, in)) {
            return check.message;
        }
    }
    return std::nullopt;
}

Outcome failure(std::string_view message) {
    return {std::string(message), {}};
}

// ---------------------------------------------------------------------------------------------
// Right-angled triangle

enum class Q { a, b, c, A, B, Area };

struct Quantity {
    std::string_view box;    // input box (none for the area)
    std::string_view label;  // result label over the picture
    std::string_view prefix; // of that label's caption
    std::string_view inputLabel;
};

constexpr std::array<Quantity, 6> kQuantities{{
    {"TextRAside_a", "Labside_a", "a = ", "LabRA_inp_side_a"},
    {"TextRAside_b", "Labside_b", "b = ", "LabRA_inp_side_b"},
    {"TextRAside_c", "Labside_c", "c = ", "LabRA_inp_side_c"},
    {"TextRA_angA", "LabangA", "", "LabRA_inp_angA"},
    {"TextRA_angB", "LabangB", "", "LabRA_inp_angB"},
    {"", "LabRA_area", "Area = ", ""},
}};

constexpr const Quantity& quantity(Q q) {
    return kQuantities[static_cast<std::size_t>(q)];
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

constexpr std::string_view boxOf(Q q) {
    return kQuantities[static_cast<std::size_t>(q)].box;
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

double evaluate(const Step& step, const Reader& in, const std::array<double, 6>& kept) {
    const auto value = [&](const Operand& o) {
        switch (o.src) {
        case Src::Typed:
            return in.typed(boxOf(o.q));
        case Src::Exact:
            return kept[static_cast<std::size_t>(o.q)];
        case Src::Box:
            break;
        }
        return in.box(boxOf(o.q));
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
        return finite(kDegPerRad * std::atan(quotient(x, y)));
    }
    case Op::Hypot: {
        const double x2 = square(value(step.x));
        return std::sqrt(finite(x2 + square(value(step.y))));
    }
    case Op::Leg: {
        const double x2 = square(value(step.x));
        const double d = finite(x2 - square(value(step.y)));
        if (d < 0.0) {
            throw Fault{};
        }
        return std::sqrt(d);
    }
    case Op::OverTan: {
        const double x = value(step.x);
        return quotient(x, finite(std::tan(radians(value(step.y)))));
    }
    case Op::TimesTan: {
        const double x = value(step.x);
        return finite(x * finite(std::tan(radians(value(step.y)))));
    }
    case Op::TimesSin: {
        const double x = value(step.x);
        return finite(x * std::sin(radians(value(step.y))));
    }
    case Op::TimesCos: {
        const double x = value(step.x);
        return finite(x * std::cos(radians(value(step.y))));
    }
    case Op::HalfProduct: {
        const double x = value(step.x);
        return finite(x * value(step.y)) / 2.0;
    }
    }
    throw Fault{};
}

// Ratios on the trigonometry page.
enum class Side { Side, Base, Hyp };

constexpr std::array<std::string_view, 3> kSideBoxes{"TextTrifun_side", "TextTriFun_base",
                                                     "TextTrifun_Hyp"};
constexpr std::string_view sideBox(Side s) {
    return kSideBoxes[static_cast<std::size_t>(s)];
}

// A term of the tangent: a box, or the other leg sqrt(H^2 - x^2) of the leg in that box.
struct Term {
    Side side;
    bool otherLeg = false;
};

struct RatioRule {
    std::string_view selectCaption; // written on selection
    std::string_view resultPrefix;  // written with a result
    std::array<bool, 3> uses;       // side, base, hypotenuse
    std::array<Check, 2> checks;
    Side qNum, qDen; // the ratio
    Term tNum, tDen; // tangent of A
};

constexpr std::array<RatioRule, 3> kRatios{{
    {"Sin A = ",
     "Sin A = ",
     {true, false, true},
     {{{Test::Below, sideBox(Side::Side), sideBox(Side::Hyp), msg::SideGeHyp},
       {Test::Positive, sideBox(Side::Side), {}, msg::SideLe0}}},
     Side::Side,
     Side::Hyp,
     {Side::Side},
     {Side::Side, true}},
    {"Cos A = ",
     "cos A = ",
     {false, true, true},
     {{{Test::Below, sideBox(Side::Base), sideBox(Side::Hyp), msg::BaseGeHyp},
       {Test::Positive, sideBox(Side::Base), {}, msg::BaseLe0}}},
     Side::Base,
     Side::Hyp,
     {Side::Base, true},
     {Side::Base}},
    {"Tan A = ",
     "TanA = ",
     {true, true, false},
     {{{Test::BothPositive, sideBox(Side::Side), sideBox(Side::Base), msg::SideAOrBLe0}, {}}},
     Side::Side,
     Side::Base,
     {Side::Side},
     {Side::Base}},
}};

// Inch-millimetre converters.
struct Converter {
    std::string_view input;
    double factor;
    int places;
    std::string_view output;
    std::string_view suffix;
};

constexpr std::array<Converter, 2> kConverters{{
    {"TextDecEqu_input_in", 25.4, 1, "LabDecEqu_output_mm", " mm"},
    {"TextDecEqu_input_mm", 0.03937, 4, "LabDecEqu_output_in", " in"},
}};

Write flag(std::string_view control, Property property, bool on) {
    return {std::string(control), property, {}, on};
}

} // namespace

std::vector<Write> knownQuantityWrites(TriangleMode mode) {
    const Mode& m = kModes[static_cast<std::size_t>(mode)];
    std::vector<Write> out;
    out.reserve(10);
    for (const Q q : {Q::A, Q::B, Q::a, Q::b, Q::c}) {
        const bool shown = q == m.given[0] || q == m.given[1];
        out.push_back(flag(quantity(q).box, Property::Visible, shown));
        out.push_back(flag(quantity(q).inputLabel, Property::Enabled, shown));
    }
    return out;
}

Outcome solveTriangle(TriangleMode mode, const ReadBox& read) {
    const Mode& m = kModes[static_cast<std::size_t>(mode)];
    Reader in(read);
    try {
        if (const auto message = firstFailure(m.checks, in)) {
            return failure(*message);
        }
        Outcome result;
        result.writes.reserve(11);
        std::array<double, 6> kept{};
        for (const Step& step : m.steps) {
            const double raw = evaluate(step, in, kept);
            if (step.keep) {
                kept[static_cast<std::size_t>(step.result)] = raw;
            }
            const std::string text = numberToText(finite(roundDecimal(raw, step.places)));
            const Quantity& target = quantity(step.result);
            if (step.toBox) {
                in.write(result.writes, target.box, text);
            }
            in.write(result.writes, target.label, std::string(target.prefix) + text);
        }
        return result;
    } catch (const Fault&) {
        return failure(msg::OutOfRange);
    }
}

std::vector<Write> ratioSelectionWrites(Ratio ratio) {
    const RatioRule& r = kRatios[static_cast<std::size_t>(ratio)];
    const bool side = r.uses[0];
    const bool base = r.uses[1];
    const bool hyp = r.uses[2];
    return {
        {"LabTriFun_AngA", Property::Text, std::string(r.selectCaption), false},
        flag("LabTrifun_Side", Property::Enabled, side),
        flag("TextTrifun_side", Property::Visible, side),
        flag("LabTriFun_base", Property::Enabled, base),
        flag("TextTriFun_base", Property::Visible, base),
        flag("LabTriFun_Hyp", Property::Enabled, hyp),
        flag("TextTrifun_Hyp", Property::Visible, hyp),
        flag("LineSide", Property::Visible, side),
        flag("LineBase", Property::Visible, base),
        flag("LineHyp", Property::Visible, hyp),
    };
}

Outcome angleFromSides(Ratio ratio, const ReadBox& read) {
    const RatioRule& r = kRatios[static_cast<std::size_t>(ratio)];
    Reader in(read);
    try {
        if (const auto message = firstFailure(r.checks, in)) {
            return failure(*message);
        }
        const auto term = [&](const Term& t) {
            const double x = in.box(sideBox(t.side));
            if (!t.otherLeg) {
                return x;
            }
            const double h2 = square(in.box(sideBox(Side::Hyp)));
            const double d = finite(h2 - square(x));
            // Zero only when the squares underflowed: nothing is left to take the angle from.
            if (d <= 0.0) {
                throw Fault{};
            }
            return std::sqrt(d);
        };
        const double q = quotient(in.box(sideBox(r.qNum)), in.box(sideBox(r.qDen)));
        const double t = quotient(term(r.tNum), term(r.tDen));
        const double angle = finite(std::atan(t) * kDegPerRad);

        const double shownRatio = finite(roundDecimal(finite(reread(q)), 5));
        const double shownAngle =
            finite(roundDecimal(finite(reread(finite(roundDecimal(angle, 2)))), 2));
        Outcome result;
        result.writes = {
            {"LabTriFun_AngA", Property::Text, caption(r.resultPrefix, shownRatio, ""), false},
            {"LabTriFun_Adeg", Property::Text, caption("Angle A = ", shownAngle, " deg"), false},
        };
        return result;
    } catch (const Fault&) {
        return failure(msg::OutOfRange);
    }
}

Outcome convert(Conversion conversion, const ReadBox& read) {
    const Converter& c = kConverters[static_cast<std::size_t>(conversion)];
    Reader in(read);
    try {
        if (!(in.box(c.input) > 0.0)) {
            return failure(msg::InputLe0);
        }
        const double product = finite(in.box(c.input) * c.factor);
        const double y = finite(roundDecimal(finite(reread(product)), c.places));
        Outcome result;
        result.writes = {
            {std::string(c.output), Property::Text, caption("converts to ", y, c.suffix), false}};
        return result;
    } catch (const Fault&) {
        return failure(msg::OutOfRange);
    }
}

} // namespace tk::calc
