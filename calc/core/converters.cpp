#include "calc/core/converters.h"

#include "calc/core/messages.h"
#include "number/number.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace tk::calc {

namespace {

using runner::finite;
using runner::run;
using runner::Test;
using F = ConverterField;
using Check = runner::Check<F>;
using Run = runner::Run<F>;

struct Converter {
    F input;
    double factor;
    int places;
    F output;
    std::string_view suffix;
};

constexpr std::array<Converter, 2> kConverters{{
    {F::Inches, 25.4, 1, F::MmResult, " mm"},
    {F::Millimetres, 0.03937, 4, F::InchResult, " in"},
}};

} // namespace

ConverterOutcome convert(Conversion conversion, const ReadText<F>& read) {
    const Converter& c = kConverters[static_cast<std::size_t>(conversion)];
    const std::array<Check, 1> checks{{{Test::Positive, c.input, {}, msg::InputLe0}}};
    return run(read, checks, [&c](Run& in) {
        const double product = finite(in.number(c.input) * c.factor);
        const double y = finite(number::roundDecimal(finite(number::reread(product)), c.places));
        in.write(c.output, number::caption("converts to ", y, c.suffix));
    });
}

} // namespace tk::calc
