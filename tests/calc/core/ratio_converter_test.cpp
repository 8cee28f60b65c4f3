/*
 * Drives the angle-from-ratio, ratio-selection and unit-conversion calculators through a FakePage,
 * then checks the message texts. Each case fills the page's boxes, runs one calculator with the
 * page's reader, and compares the returned error and writes. On any error no write may be made.
 * The ratio cases also check that the box a ratio does not use was never read.
 */
#include "calc/core/angle.h"
#include "calc/core/converters.h"
#include "calc/core/messages.h"
#include "fake_page.h"
#include "ui/title.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tk::calc {
namespace {

using A = AngleField;
using C = ConverterField;
using test::texts;

// The order matches RatioCase's side, base and hyp members; ratioPage pairs the two by index.
constexpr std::array<A, 3> kRatioBoxes{A::Side, A::Base, A::Hyp};

struct RatioCase {
    Ratio ratio;
    const char* side;
    const char* base;
    const char* hyp;
    std::string_view error;   // empty: success
    const char* ratioCaption; // on success
    const char* angleCaption;
};

// The box a ratio does not use holds "junk", and must not be read.
test::FakePage<A> ratioPage(const RatioCase& tc) {
    // A null member of the case puts "junk" in that box; the test later fails if any read field
    // holds "junk".
    test::FakePage<A> p;
    const std::array<const char*, 3> values{tc.side, tc.base, tc.hyp};
    for (std::size_t i = 0; i < values.size(); ++i) {
        p.boxes[kRatioBoxes[i]] = values[i] != nullptr ? values[i] : "junk";
    }
    return p;
}

TEST(AngleFromSides, ResultsAndMessages) {
    // A default-constructed view is empty, and an empty error means success both in the cases and
    // in the outcome.
    const std::string_view ok;
    const std::vector<RatioCase> cases{
        {Ratio::Sine, "0", nullptr, "0", msg::SideGeHyp, "", ""},
        {Ratio::Sine, "3", nullptr, "5", ok, "Sin A = 0.6", "Angle A = 36.87 deg"},
        {Ratio::Sine, "1", nullptr, "2", ok, "Sin A = 0.5", "Angle A = 30 deg"},
        {Ratio::Sine, "1", nullptr, "3", ok, "Sin A = 0.33333", "Angle A = 19.47 deg"},
        {Ratio::Sine, "1E-150", nullptr, "2E-150", ok, "Sin A = 0.5", "Angle A = 30 deg"},
        {Ratio::Sine, "5", nullptr, "5", msg::SideGeHyp, "", ""},
        {Ratio::Sine, "-1", nullptr, "5", msg::SideLe0, "", ""},
        {Ratio::Sine, "3", nullptr, "-5", msg::SideGeHyp, "", ""},
        {Ratio::Sine, "abc", nullptr, "5", msg::SideLe0, "", ""},
        {Ratio::Cosine, nullptr, "1", "2", ok, "cos A = 0.5", "Angle A = 60 deg"},
        {Ratio::Cosine, nullptr, "4", "5", ok, "cos A = 0.8", "Angle A = 36.87 deg"},
        {Ratio::Cosine, nullptr, "5", "5", msg::BaseGeHyp, "", ""},
        {Ratio::Cosine, nullptr, "", "5", msg::BaseLe0, "", ""},
        {Ratio::Cosine, nullptr, "6", "", msg::BaseGeHyp, "", ""},
        {Ratio::Tangent, "1", "1", nullptr, ok, "TanA = 1", "Angle A = 45 deg"},
        {Ratio::Tangent, "2", "3", nullptr, ok, "TanA = 0.66667", "Angle A = 33.69 deg"},
        {Ratio::Tangent, "0", "4", nullptr, msg::SideAOrBLe0, "", ""},
        {Ratio::Tangent, "4", "0", nullptr, msg::SideAOrBLe0, "", ""},
        {Ratio::Tangent, "-4", "-1", nullptr, msg::SideAOrBLe0, "", ""},
        // Squares that underflow leave nothing to take the angle from.
        {Ratio::Sine, "1E-200", nullptr, "2E-200", msg::OutOfRange, "", ""},
        {Ratio::Cosine, nullptr, "1E-200", "2E-200", msg::OutOfRange, "", ""},
        {Ratio::Sine, "1", nullptr, "1E200", msg::OutOfRange, "", ""},
        {Ratio::Cosine, nullptr, "1", "1E400", msg::OutOfRange, "", ""},
        {Ratio::Cosine, nullptr, "1E-320", "1E10", msg::OutOfRange, "", ""},
        {Ratio::Tangent, "1E300", "1E-300", nullptr, msg::OutOfRange, "", ""},
        {Ratio::Tangent, "1", "-1E400", nullptr, msg::OutOfRange, "", ""},
    };
    // The trace labels each failure with its three inputs, with "-" for the box the ratio leaves
    // unused.
    for (const RatioCase& tc : cases) {
        test::FakePage<A> p = ratioPage(tc);
        const AngleOutcome out = angleFromSides(tc.ratio, p.reader());
        SCOPED_TRACE(std::string(tc.side ? tc.side : "-") + " " + (tc.base ? tc.base : "-") + " " +
                     (tc.hyp ? tc.hyp : "-"));
        EXPECT_EQ(out.error, tc.error);
        if (tc.error.empty()) {
            EXPECT_EQ(out.writes, texts<A>({{A::RatioResult, tc.ratioCaption},
                                            {A::AngleResult, tc.angleCaption}}));
        } else {
            EXPECT_TRUE(out.writes.empty());
        }
        // The fake logs every read field, so reading the unused box is caught even when the result
        // is right.
        for (const A field : p.reads) {
            EXPECT_NE(p.boxes[field], "junk") << "read the unused box " << static_cast<int>(field);
        }
    }
}

// Choosing a ratio gives one text write for the result caption and then nine flag writes that show
// or enable only the parts that ratio uses. For example, for cosine the side caption is disabled
// and both the side box and side line are hidden.
TEST(RatioSelectionWrites, TenWritesPerRatio) {
    struct Row {
        A field;
        Property property;
        std::array<bool, 3> value; // sine, cosine, tangent
    };
    const std::array<Row, 9> rows{{
        {A::SideCaption, Property::Enabled, {true, false, true}},
        {A::Side, Property::Visible, {true, false, true}},
        {A::BaseCaption, Property::Enabled, {false, true, true}},
        {A::Base, Property::Visible, {false, true, true}},
        {A::HypCaption, Property::Enabled, {true, true, false}},
        {A::Hyp, Property::Visible, {true, true, false}},
        {A::SideLine, Property::Visible, {true, false, true}},
        {A::BaseLine, Property::Visible, {false, true, true}},
        {A::HypLine, Property::Visible, {true, true, false}},
    }};
    const std::array<const char*, 3> captions{"Sin A = ", "Cos A = ", "Tan A = "};
    const std::array<Ratio, 3> ratios{Ratio::Sine, Ratio::Cosine, Ratio::Tangent};
    for (std::size_t r = 0; r < ratios.size(); ++r) {
        // A text write carries false as its flag, and a flag write carries empty text, matching
        // what ratioSelectionWrites is expected to produce.
        std::vector<AngleWrite> expected{{A::RatioResult, Property::Text, captions[r], false}};
        for (const Row& row : rows) {
            expected.push_back({row.field, row.property, {}, row.value[r]});
        }
        EXPECT_EQ(ratioSelectionWrites(ratios[r]), expected) << captions[r];
    }
}

struct ConvertCase {
    Conversion conversion;
    const char* input;
    std::string_view error;
    const char* caption;
};

TEST(Convert, ResultsAndMessages) {
    const std::string_view ok;
    const std::vector<ConvertCase> cases{
        {Conversion::InchToMm, "1", ok, "converts to 25.4 mm"},
        {Conversion::InchToMm, "0.5", ok, "converts to 12.7 mm"},
        {Conversion::InchToMm, "12", ok, "converts to 304.8 mm"},
        {Conversion::InchToMm, "0.001", ok, "converts to 0 mm"},
        {Conversion::MmToInch, "25.4", ok, "converts to 1 in"},
        {Conversion::MmToInch, "1", ok, "converts to 0.0394 in"},
        {Conversion::MmToInch, "1000", ok, "converts to 39.37 in"},
        {Conversion::MmToInch, "10000", ok, "converts to 393.7 in"},
        {Conversion::MmToInch, "1E20", ok, "converts to 3.937E+18 in"},
        {Conversion::InchToMm, "0", msg::InputLe0, ""},
        {Conversion::InchToMm, "-1", msg::InputLe0, ""},
        {Conversion::MmToInch, "", msg::InputLe0, ""},
        {Conversion::MmToInch, "abc", msg::InputLe0, ""},
        {Conversion::MmToInch, "1E-400", msg::InputLe0, ""},
        {Conversion::InchToMm, "1E400", msg::OutOfRange, ""},
        {Conversion::InchToMm, "1E308", msg::OutOfRange, ""}, // product overflows
        {Conversion::MmToInch, "1E306", msg::OutOfRange, ""}, // y * 10^4 overflows
    };
    // The direction decides both the box the input goes in and the one result box that must
    // receive the single write.
    for (const ConvertCase& tc : cases) {
        const bool inch = tc.conversion == Conversion::InchToMm;
        test::FakePage<C> p;
        p.boxes[inch ? C::Inches : C::Millimetres] = tc.input;
        const ConverterOutcome out = convert(tc.conversion, p.reader());
        EXPECT_EQ(out.error, tc.error) << tc.input;
        if (tc.error.empty()) {
            EXPECT_EQ(out.writes, texts<C>({{inch ? C::MmResult : C::InchResult, tc.caption}}));
        } else {
            EXPECT_TRUE(out.writes.empty());
        }
    }
}

} // namespace
} // namespace tk::calc

namespace tk::calc {
namespace {

// Each of the sixteen messages must have exactly its listed length, start with "ERROR INPUT - "
// and end with exactly two spaces. The application title is checked here as well.
TEST(Messages, FormAndLength) {
    const std::array<std::pair<std::string_view, std::size_t>, 16> messages{{
        {msg::InputLe0, 54},
        {msg::SideAOrBLe0, 60},
        {msg::SideAGeC, 63},
        {msg::SideALe0, 55},
        {msg::SideBGeC, 63},
        {msg::SideBLe0, 55},
        {msg::SideCLe0, 55},
        {msg::AngleAGe90, 60},
        {msg::AngleALe0, 56},
        {msg::AngleBGe90, 60},
        {msg::AngleBLe0, 56},
        {msg::SideGeHyp, 65},
        {msg::SideLe0, 53},
        {msg::BaseGeHyp, 65},
        {msg::BaseLe0, 53},
        {msg::OutOfRange, 58},
    }};
    for (const auto& [text, length] : messages) {
        EXPECT_EQ(text.size(), length) << text;
        EXPECT_TRUE(text.starts_with("ERROR INPUT - ")) << text;
        // Checking for three spaces as well pins the trailing run at exactly two.
        EXPECT_TRUE(text.ends_with("  ") && !text.ends_with("   ")) << text;
    }
    EXPECT_EQ(ui::kAppTitle, "Tolvane Fastener Kestrix");
}

} // namespace
} // namespace tk::calc
