#pragma once
// What a printed calculator page lists under its picture, and a copied one in its table: its
// inputs, then its results, each by the objectName of the control that shows it and of its
// caption. Only the controls on show are printed, so a mode's hidden boxes drop out by
// themselves.

#include "calc/names/converternames.h"
#include "calc/names/trianglenames.h"
#include "calc/names/trignames.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tk::calc {

struct PrintedControl {
    std::string_view value;   // a box or a result caption
    std::string_view caption; // the label naming it; empty: the box's accessible name names it
    bool result = false;
    // What a copied table gives: the value's unit ("inch", "mm", "deg"; empty: the user's own),
    // and the name of a result whose caption names only its number ("converts to 25.4 mm").
    std::string_view unit = {};
    std::string_view name = {};
};

namespace detail {
template <typename Field, std::size_t N>
constexpr PrintedControl printed(const std::array<std::string_view, N>& names, Field value,
                                 std::string_view caption = {}, bool result = false,
                                 std::string_view unit = {}, std::string_view name = {}) {
    return {names[static_cast<std::size_t>(value)], caption, result, unit, name};
}
template <typename Field, std::size_t N>
constexpr std::string_view nameOf(const std::array<std::string_view, N>& names, Field field) {
    return names[static_cast<std::size_t>(field)];
}
} // namespace detail

inline constexpr std::array<PrintedControl, 11> kTrianglePrinted = [] {
    using F = TriangleField;
    const auto& n = kTriangleNames;
    using detail::nameOf;
    using detail::printed;
    return std::array<PrintedControl, 11>{
        printed(n, F::a, nameOf(n, F::aCaption)),
        printed(n, F::b, nameOf(n, F::bCaption)),
        printed(n, F::c, nameOf(n, F::cCaption)),
        printed(n, F::A, nameOf(n, F::ACaption), false, "deg"),
        printed(n, F::B, nameOf(n, F::BCaption), false, "deg"),
        // "a = 2.0" names itself; an angle's caption stands beside its box.
        printed(n, F::aResult, {}, true),
        printed(n, F::bResult, {}, true),
        printed(n, F::cResult, {}, true),
        printed(n, F::AResult, nameOf(n, F::ACaption), true, "deg"),
        printed(n, F::BResult, nameOf(n, F::BCaption), true, "deg"),
        printed(n, F::AreaResult, {}, true),
    };
}();

inline constexpr std::array<PrintedControl, 5> kTrigPrinted = [] {
    using F = AngleField;
    const auto& n = kTrigNames;
    using detail::nameOf;
    using detail::printed;
    return std::array<PrintedControl, 5>{
        printed(n, F::Side, nameOf(n, F::SideCaption)),
        printed(n, F::Base, nameOf(n, F::BaseCaption)),
        printed(n, F::Hyp, nameOf(n, F::HypCaption)),
        printed(n, F::RatioResult, {}, true),
        printed(n, F::AngleResult, {}, true, "deg"),
    };
}();

inline constexpr std::array<PrintedControl, 4> kConverterPrinted = [] {
    using F = ConverterField;
    const auto& n = kConverterNames;
    using detail::printed;
    return std::array<PrintedControl, 4>{
        printed(n, F::Inches, {}, false, "inch"),
        printed(n, F::MmResult, {}, true, "mm", "Millimeters"),
        printed(n, F::Millimetres, {}, false, "mm"),
        printed(n, F::InchResult, {}, true, "inch", "Inches"),
    };
}();

} // namespace tk::calc
