// What a printed page says: units and sources from the provenance lines, one line per source
// and per blank reason, and the drill chart's millimetres.

#include "refdata/core/printsheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tk::refdata;

namespace {

// The cases expect the last "; " segment to be cut off as the unit only when it names a unit; "no
// unit" is cut from the source but leaves the unit empty.
TEST(PrintSheet, ProvenanceSplitsIntoSourceAndUnit) {
    struct Case {
        const char* provenance;
        const char* source;
        const char* unit;
    };
    const Case cases[] = {
        {"ASME B18.3 Table 1A, head height H; max; inch", "ASME B18.3 Table 1A, head height H; max",
         "inch"},
        {"ISO 4762, head height k; max; mm", "ISO 4762, head height k; max", "mm"},
        {"ASME B94.11M drill size designation; nominal; no unit",
         "ASME B94.11M drill size designation; nominal", ""},
        // No unit named: the whole line is the source.
        {"no public source: left blank", "no public source: left blank", ""},
        {"no public source: left blank (none); inch-pounds", "no public source: left blank (none)",
         "inch-pounds"},
        {"", "", ""},
        // Only a unit at the very end counts.
        {"inch sizes; mm", "inch sizes", "mm"},
        {"millimetres; inches", "millimetres; inches", ""},
    };
    // The provenance is streamed after each check so a failure names its case.
    for (const Case& c : cases) {
        const SourceAndUnit split = splitProvenance(c.provenance);
        EXPECT_EQ(split.source, c.source) << c.provenance;
        EXPECT_EQ(split.unit, c.unit) << c.provenance;
    }
}

TEST(PrintSheet, SourcesAndBlanksOncePerText) {
    const std::vector<ShownSize> sizes{
        {"Screw size, inch",
         "#0",
         {{"Depth", ".060", "derived: head height; inch", ""},
          {"Dia", "", "no public source: left blank", "No value: no public source gives it"},
          {"Sink", "", "no public source: left blank", "No value: no public source gives it"},
          {"Fit", ".073", "derived: head height; inch", ""}}},
        {"Screw size, metric",
         "M1.6",
         {{"Depth mm", "1.7", "derived: head height; mm", ""},
          {"Fit mm", "", "ISO 273; mm", "No value: the standard does not define this size"}}},
    };
    // Groups and values are expected in the order given; a value's unit comes from its provenance,
    // and a blank value has none.
    const Sheet sheet = lookupSheet("Counterbored Holes", sizes);
    EXPECT_EQ(sheet.title, "Counterbored Holes");
    ASSERT_EQ(sheet.groups.size(), 2u);
    EXPECT_EQ(sheet.groups[0].heading, "Screw size, inch");
    EXPECT_EQ(sheet.groups[0].size, "#0");
    ASSERT_EQ(sheet.groups[0].values.size(), 4u);
    EXPECT_EQ(sheet.groups[0].values[0].unit, "inch");
    EXPECT_EQ(sheet.groups[0].values[1].value, "");
    EXPECT_EQ(sheet.groups[0].values[1].unit, "");
    EXPECT_EQ(sheet.groups[1].values[0].unit, "mm");
    // A blank value's source is not shown: the reason stands for it.
    // One line for a source the inch and the metric values share.
    ASSERT_EQ(sheet.sources.size(), 1u);
    EXPECT_EQ(sheet.sources[0].source, "derived: head height");
    // Captions follow the order of the values, inch group first, and the shared source is listed
    // once, without its unit.
    EXPECT_EQ(sheet.sources[0].captions, (std::vector<std::string>{"Depth", "Fit", "Depth mm"}));
    // Blanks are grouped by reason, not source: Dia and Sink share one line, while Fit mm, with
    // another reason, gets its own.
    ASSERT_EQ(sheet.blanks.size(), 2u);
    EXPECT_EQ(sheet.blanks[0].captions, (std::vector<std::string>{"Dia", "Sink"}));
    EXPECT_EQ(sheet.blanks[0].reason, "No value: no public source gives it");
    EXPECT_EQ(sheet.blanks[1].captions, (std::vector<std::string>{"Fit mm"}));
}

TEST(PrintSheet, NothingShownNothingListed) {
    // An empty size list leaves the sheet empty apart from its title.
    const Sheet sheet = lookupSheet("Screw Data (in)", {});
    EXPECT_TRUE(sheet.groups.empty());
    EXPECT_TRUE(sheet.sources.empty());
    EXPECT_TRUE(sheet.blanks.empty());
    // A legacy file says nothing of where values come from: no unit, no source line.
    const Sheet legacy = lookupSheet("x", {{"Screw size", "#0", {{"Height", ".037", "", ""}}}});
    EXPECT_EQ(legacy.groups[0].values[0].unit, "");
    EXPECT_TRUE(legacy.sources.empty());
}

TEST(PrintSheet, InchToMillimetresToThreePlaces) {
    // Each inch value times 25.4 is expected to three places: .0135 gives 0.3429, shown 0.343, and
    // .0625 gives 1.5875, shown 1.588. Empty text and anything not a number, such as "#7", "A" or
    // "-", give an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {".0135", "0.343"}, {".0156", "0.396"}, {".2500", "6.350"}, {".5000", "12.700"},
        {"1", "25.400"},    {".0625", "1.588"}, {"0", "0.000"},     {"", ""},
        {"#7", ""},         {"A", ""},          {"-", ""},
    };
    for (const auto& [inch, mm] : cases)
        EXPECT_EQ(inchToMillimetres(inch), mm) << inch;
}

TEST(PrintSheet, DrillChartHasEveryRowAndItsSources) {
    const DrillColumn size{"Drill Size",
                           "ASME B94.11M drill size designation; nominal; no unit",
                           {"#80", "#7", "1/4"},
                           {"", "", ""}};
    const DrillColumn decimal{"Decimal Equivalents",
                              "ASME B94.11M decimal inch; nominal; inch",
                              {".0135", ".2010", ".2500"},
                              {"", "", ""}};
    const DrillColumn tap{"Tap Size",
                          "ASME B1.1 taps at 75 % thread; reference; no unit",
                          {"", "1/4-20", ""},
                          {"No value: not a tap drill", "", "No value: not a tap drill"}};
    // Each column gives its values and blank reasons as parallel vectors, one entry per row.
    const DrillChart chart = drillChart(size, decimal, tap);
    EXPECT_EQ(chart.sizeHeading, "Drill Size");
    EXPECT_EQ(chart.decimalHeading, "Decimal Equivalents");
    EXPECT_EQ(chart.tapHeading, "Tap Size");
    ASSERT_EQ(chart.rows.size(), 3u);
    EXPECT_EQ(chart.rows[1].size, "#7");
    EXPECT_EQ(chart.rows[1].inch, ".2010");
    // .2010 times 25.4 is 5.1054, which three places make 5.105.
    EXPECT_EQ(chart.rows[1].mm, "5.105");
    EXPECT_EQ(chart.rows[1].tap, "1/4-20");
    ASSERT_EQ(chart.sources.size(), 3u);
    // Each column with a value lists its source once, in column order and without its unit.
    EXPECT_EQ(chart.sources[2].source, "ASME B1.1 taps at 75 % thread; reference");
    // The tap column's two blanks share one reason, so they make a single line captioned with the
    // column heading.
    ASSERT_EQ(chart.blanks.size(), 1u);
    EXPECT_EQ(chart.blanks[0].captions, (std::vector<std::string>{"Tap Size"}));

    // A column with no value at all lists no source.
    const DrillColumn noTaps{"Tap Size", "taps; no unit", {"", "", ""}, {}};
    // An all-blank column with no reasons adds no source, leaving only the size and decimal
    // sources.
    EXPECT_EQ(drillChart(size, decimal, noTaps).sources.size(), 2u);
}

} // namespace
