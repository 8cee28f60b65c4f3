/*
 * Splits a fuzz input at '|' into the ten calculator box texts and runs every triangle mode, every
 * ratio and both conversions, each through a reader that serves only its own boxes. checkOutcome
 * judges each result: an error must carry no writes, and a success must write something and never
 * text holding "nan" or "inf". A read of a field outside a calculator's boxes is recorded in a
 * shared string and reported ahead of any outcome failure; otherwise the first failing run, in run
 * order, is returned.
 */
#include "checks.h"

#include "calc/core/angle.h"
#include "calc/core/converters.h"
#include "calc/core/triangle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace tk::fuzz {
namespace {

using namespace calc;

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    return out;
}

template <typename Field>
std::string checkOutcome(std::string_view name, const Outcome<Field>& outcome) {
    const std::string where = std::string(name) + ": ";
    if (!outcome.ok()) {
        // An error with no writes passes, giving the empty string.
        return outcome.writes.empty() ? std::string() : where + "an error with writes";
    }
    if (outcome.writes.empty()) {
        return where + "neither an error nor a write";
    }
    for (const Write<Field>& w : outcome.writes) {
        const std::string text = lower(w.text);
        // The text is lowered first, so "NaN" or "Infinity" are caught as well.
        if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) {
            return where + "field " + std::to_string(int(w.field)) + " written as \"" + w.text +
                   "\"";
        }
    }
    return {};
}

// Reads the texts of `boxes` in their order from `texts`; a read of any other field is noted
// in `stray`.
template <typename Field, std::size_t N>
ReadText<Field> boxReader(const std::array<Field, N>& boxes, const std::string* texts,
                          std::string& stray) {
    // The reader refers to boxes and stray and points into texts, so it may only be called while
    // those live, as within checkCalculators.
    return [&boxes, texts, &stray](Field f) {
        const auto it = std::find(boxes.begin(), boxes.end(), f);
        if (it == boxes.end()) {
            stray = "field " + std::to_string(int(f));
            return std::string();
        }
        // The field's position in boxes picks the text at the same offset; e.g. TriangleField::A,
        // fourth box, reads texts[3].
        return texts[std::size_t(it - boxes.begin())];
    };
}

// Every box a calculator reads, in the order the input's '|'-separated texts fill them.
constexpr std::array<TriangleField, 5> kTriangleBoxes{
    TriangleField::a, TriangleField::b, TriangleField::c, TriangleField::A, TriangleField::B};
constexpr std::array<AngleField, 3> kAngleBoxes{AngleField::Side, AngleField::Base,
                                                AngleField::Hyp};
constexpr std::array<ConverterField, 2> kConverterBoxes{ConverterField::Inches,
                                                        ConverterField::Millimetres};

} // namespace

std::string checkCalculators(std::string_view input) {
    std::array<std::string, kTriangleBoxes.size() + kAngleBoxes.size() + kConverterBoxes.size()>
        texts;
    // Stops after ten boxes or when input runs out; "1|2" fills texts[0]="1" and texts[1]="2" and
    // leaves the other eight empty.
    for (std::size_t box = 0; box < texts.size() && !input.empty(); ++box) {
        const auto bar = input.find('|');
        texts[box] = input.substr(0, bar);
        input.remove_prefix(bar == std::string_view::npos ? input.size() : bar + 1);
    }
    std::string stray;
    // Triangle reads texts 0 to 4, angle 5 to 7, converter 8 and 9.
    const auto triangle = boxReader(kTriangleBoxes, &texts[0], stray);
    const auto angle = boxReader(kAngleBoxes, &texts[kTriangleBoxes.size()], stray);
    const auto converter =
        boxReader(kConverterBoxes, &texts[kTriangleBoxes.size() + kAngleBoxes.size()], stray);

    std::vector<std::string> failures;
    // Empty results are pushed too, so failures keeps run order.
    const auto check = [&failures](std::string name, const auto& outcome) {
        failures.push_back(checkOutcome(name, outcome));
    };
    for (int m = 0; m < kTriangleModeCount; ++m) {
        check("triangle mode " + std::to_string(m), solveTriangle(TriangleMode(m), triangle));
    }
    for (const Ratio r : {Ratio::Sine, Ratio::Cosine, Ratio::Tangent}) {
        check("ratio " + std::to_string(int(r)), angleFromSides(r, angle));
    }
    check("inch to mm", convert(Conversion::InchToMm, converter));
    check("mm to inch", convert(Conversion::MmToInch, converter));
    // Each stray read overwrites the last, so only the latest is named.
    if (!stray.empty()) {
        return "read a field that is no input box: " + stray;
    }
    for (const std::string& failure : failures) {
        if (!failure.empty()) {
            return failure;
        }
    }
    return {};
}

} // namespace tk::fuzz
