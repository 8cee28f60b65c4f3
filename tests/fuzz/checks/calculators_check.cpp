#include "checks.h"

#include "calc/core/calculators.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace tk::fuzz {
namespace {

using namespace calc;

// Every box a calculator reads, in the order the input's '|'-separated texts fill them.
constexpr std::array<std::string_view, 10> kBoxes{
    "TextRAside_a",        "TextRAside_b",       "TextRAside_c",    "TextRA_angA",
    "TextRA_angB",         "TextTrifun_side",    "TextTriFun_base", "TextTrifun_Hyp",
    "TextDecEqu_input_in", "TextDecEqu_input_mm"};

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    return out;
}

std::string checkOutcome(std::string_view name, const Outcome& outcome) {
    const std::string where = std::string(name) + ": ";
    if (!outcome.ok()) {
        return outcome.writes.empty() ? std::string() : where + "an error with writes";
    }
    if (outcome.writes.empty()) {
        return where + "neither an error nor a write";
    }
    for (const Write& w : outcome.writes) {
        const std::string text = lower(w.text);
        if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos) {
            return where + w.control + " written as \"" + w.text + "\"";
        }
    }
    return {};
}

} // namespace

std::string checkCalculators(std::string_view input) {
    std::array<std::string, kBoxes.size()> texts;
    for (std::size_t box = 0; box < texts.size() && !input.empty(); ++box) {
        const auto bar = input.find('|');
        texts[box] = input.substr(0, bar);
        input.remove_prefix(bar == std::string_view::npos ? input.size() : bar + 1);
    }
    std::string stray;
    const ReadBox read = [&](std::string_view control) {
        const auto it = std::find(kBoxes.begin(), kBoxes.end(), control);
        if (it == kBoxes.end()) {
            stray = std::string(control);
            return std::string();
        }
        return texts[std::size_t(it - kBoxes.begin())];
    };

    std::vector<std::pair<std::string, Outcome>> runs;
    for (int m = 0; m < kTriangleModeCount; ++m) {
        runs.emplace_back("triangle mode " + std::to_string(m),
                          solveTriangle(TriangleMode(m), read));
    }
    for (const Ratio r : {Ratio::Sine, Ratio::Cosine, Ratio::Tangent}) {
        runs.emplace_back("ratio " + std::to_string(int(r)), angleFromSides(r, read));
    }
    runs.emplace_back("inch to mm", convert(Conversion::InchToMm, read));
    runs.emplace_back("mm to inch", convert(Conversion::MmToInch, read));
    if (!stray.empty()) {
        return "read a control that is no input box: " + stray;
    }
    for (const auto& [name, outcome] : runs) {
        if (auto failure = checkOutcome(name, outcome); !failure.empty()) {
            return failure;
        }
    }
    return {};
}

} // namespace tk::fuzz
