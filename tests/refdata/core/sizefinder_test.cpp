#include "finder_fixture.h"
#include "refdata/core/sizefinder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tk::refdata {
namespace {

const std::string kSource = KESTRIX_SOURCE_DIR;

struct ReadCase {
    const char* text;
    Notation notation;
    double value;
    double tolerance;
    char letter;
};

TEST(ReadSize, EveryNotation) {
    const std::vector<ReadCase> cases{
        {"#10", Notation::Number, 10, 0, 0},
        {"10", Notation::Number, 10, 0, 0},
        {"# 10", Notation::Number, 10, 0, 0},
        {"No. 4", Notation::Number, 4, 0, 0},
        {"#0", Notation::Number, 0, 0, 0},
        {"#29", Notation::Number, 29, 0, 0},
        {"1/4", Notation::Fraction, 0.25, 0, 0},
        {"7/16", Notation::Fraction, 0.4375, 0, 0},
        {"1-1/4", Notation::Fraction, 1.25, 0, 0},
        {"1 1/4", Notation::Fraction, 1.25, 0, 0},
        {"1-0", Notation::Fraction, 1, 0, 0},
        {"1/4\"", Notation::Fraction, 0.25, 0, 0},
        {"2 in", Notation::Fraction, 2, 0, 0},
        {"1 inch", Notation::Fraction, 1, 0, 0},
        {".25", Notation::Decimal, 0.25, 0, 0},
        {"0.250", Notation::Decimal, 0.25, 0.0005, 0},
        {"0.4375", Notation::Decimal, 0.4375, 0.00005, 0},
        {"1.0", Notation::Decimal, 1, 0, 0},
        {"  .312  ", Notation::Decimal, 0.312, 0.0005, 0},
        {"F", Notation::Letter, 0, 0, 'F'},
        {"f", Notation::Letter, 0, 0, 'F'},
        {"M", Notation::Letter, 0, 0, 'M'},
        {"M6", Notation::Metric, 6, 0, 0},
        {"M1.6", Notation::Metric, 1.6, 0, 0},
        {"6 mm", Notation::Metric, 6, 0, 0},
        {"6mm", Notation::Metric, 6, 0, 0},
        {"2.5 MM", Notation::Metric, 2.5, 0, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto size = readSize(c.text);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->notation, c.notation);
        EXPECT_DOUBLE_EQ(size->value, c.value);
        EXPECT_NEAR(size->tolerance, c.tolerance, 1e-15);
        EXPECT_EQ(size->letter, c.letter);
    }
}

TEST(ReadSize, NotSizes) {
    for (const char* text : {"", "  ", "abc", "#", "#-1", "1/0", "0.0", "M0", "1/4/8", "1-5/4",
                             "1..2", "1e3", "-1/4", "AB", "mm", "#1.5", "1234567"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readSize(text).has_value());
    }
}

TEST(NumberSizes, Diameters) {
    EXPECT_DOUBLE_EQ(*numberSizeDiameter(0), 0.060);
    EXPECT_DOUBLE_EQ(*numberSizeDiameter(10), 0.190);
    EXPECT_DOUBLE_EQ(*numberSizeDiameter(12), 0.216);
    EXPECT_FALSE(numberSizeDiameter(13).has_value());
    EXPECT_FALSE(numberSizeDiameter(-1).has_value());
}

std::string joinedNames(const DrillTable& table, const std::vector<int>& rows) {
    std::string out;
    for (const int r : rows)
        out += (out.empty() ? "" : "+") + table.sizes[std::size_t(r)];
    return out;
}

std::string joined(const std::vector<std::string>& parts, const char* by) {
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : by) + p;
    return out;
}

// The shared case table over the shipped lists and drill table.
TEST(FindSize, SharedCases) {
    const auto data = test::shippedFinderData(kSource);
    const auto cases = test::finderCases(kSource + "/tests/refdata/core/finder_cases.tsv");
    ASSERT_GT(cases.size(), 40u);
    for (const auto& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": \"" + c.text + "\"");
        const FindResult r = findSize(c.text, data.lists, data.drills);
        EXPECT_EQ(r.understood, c.understood);
        for (std::size_t l = 0; l < data.lists.size(); ++l) {
            std::string wanted;
            for (const auto& [list, item] : c.selections) {
                if (list == data.listNames[l])
                    wanted = item;
            }
            const int index = r.listIndex[l];
            EXPECT_EQ(index < 0 ? std::string() : data.lists[l].items[std::size_t(index)], wanted)
                << data.listNames[l];
        }
        EXPECT_EQ(joined(r.pages, "|"), joined(c.pages, "|"));
        const DrillMatch& d = r.drill;
        switch (c.drillKind) {
        case '=':
            EXPECT_EQ(d.kind, DrillMatch::Kind::Exact);
            break;
        case '~':
        case '?':
            EXPECT_EQ(d.kind, DrillMatch::Kind::Nearest);
            EXPECT_EQ(r.found(), c.drillKind == '~');
            break;
        default:
            EXPECT_EQ(d.kind, DrillMatch::Kind::None);
        }
        EXPECT_EQ(d.row < 0 ? std::string() : data.drills.sizes[std::size_t(d.row)], c.drill);
        EXPECT_EQ(joinedNames(data.drills, d.smaller), joined(c.smaller, "+"));
        EXPECT_EQ(joinedNames(data.drills, d.larger), joined(c.larger, "+"));
    }
}

// The finder's words, from the shipped data: pages, the drill and the differences.
TEST(FindSize, Messages) {
    const auto data = test::shippedFinderData(kSource);
    struct MessageCase {
        const char* text;
        const char* message;
    };
    const std::vector<MessageCase> cases{
        {"#10", "Found #10 on Screw Data (in), Counterbored Holes, Decimal Equivalents.\n"
                "Drill: #10 (.1935 in).\n"
                "10-24 UNC; also 10-32 UNF."},
        {"M6", "Found M6 on Screw Data (mm), Counterbored Holes.\n"
               "The drill table has no metric drills: M6 is .2362 in.\n"
               "Nearest smaller: 15/64 (.2344 in), 0.0018 in / 0.046 mm under.\n"
               "Nearest larger: B (.2380 in), 0.0018 in / 0.045 mm over. B is shown.\n"
               "M6 x 1 (coarse); also M6 x 0.75 (fine)."},
        {"0.203", "No list holds 0.203; nothing was changed.\n"
                  "No drill is 0.203 (.2030 in).\n"
                  "Nearest smaller: #7 (.2010 in), 0.0020 in / 0.051 mm under.\n"
                  "Nearest larger: 13/64 (.2031 in), 0.0001 in / 0.003 mm over."},
        {".2530", "No list holds .2530; nothing was changed.\n"
                  "No drill is .2530 (.2530 in).\n"
                  "Nearest smaller: E and 1/4 (.2500 in), 0.0030 in / 0.076 mm under.\n"
                  "Nearest larger: F (.2570 in), 0.0040 in / 0.102 mm over."},
        {"1-1/4", "Found 1-1/4 on Counterbored Holes, Box Wrench Clearance, Open End Wrench "
                  "Clearance, Socket Wrendh Clearance.\n"
                  "No drill is 1-1/4 (1.2500 in).\n"
                  "Largest drill: 1/2 (.5000 in), 0.7500 in / 19.050 mm under. 1/2 is shown.\n"
                  "1 1/4-7 UNC; also 1 1/4-12 UNF, 1 1/4-18 UNEF, 1 1/4-8 UN."},
        {".01", "No list holds .01; nothing was changed.\n"
                "No drill is .01 (.0100 in).\n"
                "Smallest drill: #80 (.0135 in), 0.0035 in / 0.089 mm over."},
        {"6mm", "Found 6mm on Screw Data (mm), Counterbored Holes.\n"
                "The drill table has no metric drills: 6mm is .2362 in.\n"
                "Nearest smaller: 15/64 (.2344 in), 0.0018 in / 0.046 mm under.\n"
                "Nearest larger: B (.2380 in), 0.0018 in / 0.045 mm over. B is shown.\n"
                "M6 x 1 (coarse); also M6 x 0.75 (fine)."},
        {"6.35 mm", "Found 6.35 mm on Decimal Equivalents.\nDrill: E (.2500 in).\n"
                    "No thread series lists M6.35 (ISO metric first and second choice sizes M1 to "
                    "M64)."},
        {"#85", "No list holds #85; nothing was changed.\nNo drill is #85."},
        {"abc", "\"abc\" is not a size, written as #10, 10, 1/4, 1-1/4, .250, F, #29, M6 or 6 mm."},
        {"", "Type a size, written as #10, 10, 1/4, 1-1/4, .250, F, #29, M6 or 6 mm."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(findSize(c.text, data.lists, data.drills).message, c.message);
    }
}

// Ends of the grid and lists that hold nothing, on small made-up tables.
TEST(FindDrill, EdgesOfTheTable) {
    const DrillTable empty{"Decimal Equivalents", 5, {}, {}};
    EXPECT_EQ(findDrill(*readSize("1/4"), empty).kind, DrillMatch::Kind::None);
    // Rows whose decimal is no number are passed over; a short table has both ends at once.
    const DrillTable odd{"Decimal Equivalents", 5, {"A", "X", "1/2"}, {".2340", "n/a", ".5000"}};
    const DrillMatch below = findDrill(*readSize(".1"), odd);
    EXPECT_EQ(below.kind, DrillMatch::Kind::Nearest);
    EXPECT_EQ(below.row, 0);
    EXPECT_TRUE(below.smaller.empty());
    const DrillMatch between = findDrill(*readSize(".4"), odd);
    EXPECT_EQ(between.row, 2);
    EXPECT_EQ(between.smaller, std::vector<int>{0});
    EXPECT_EQ(findDrill(*readSize("X"), odd).row, 1); // by its drill size
    const DrillMatch none = findDrill(*readSize("Q"), odd);
    EXPECT_EQ(none.kind, DrillMatch::Kind::None);
    EXPECT_EQ(none.row, -1);
}

TEST(FindInList, NearestOfSeveralAndNoItems) {
    // Both items lie within reach of .3125: the nearer wins, then the first.
    EXPECT_EQ(findInList(*readSize(".3125"), {".312", ".313", "5/16"}), 2);
    EXPECT_EQ(findInList(*readSize("5/16"), {".313", ".312"}), 0);
    EXPECT_EQ(findInList(*readSize("1/4"), {}), -1);
    EXPECT_EQ(findInList(*readSize("1/4"), {"", "junk", "M6", "#4"}), -1);
    // Millimetres and inches never meet, nor numbers and their diameters.
    EXPECT_EQ(findInList(*readSize("25.4 mm"), {"1.000"}), -1);
    EXPECT_EQ(findInList(*readSize("#10"), {".190"}), -1);
}

TEST(SizeTable, Wording) {
    const std::vector<ShownSize> sizes{
        {"Screw Data (in)",
         "1/4",
         {{"Truss head height", ".120", "ASME B18.6.3 truss heads, H; max; inch", ""},
          {"Hex head height", "", "ASME B18.6.3 hex heads, H; max; inch",
           "No value: the standard does not define this size\n(it ends at 1/2)."},
          {"Torque, inch-pounds", "90", "SAE drafting manual", ""},
          {"Tap Size", "1/4-20", "ASME B1.1 taps; reference; no unit", ""},
          {"Odd\tname", "1", "", ""}}},
        {"METRIC SOCKET-HEAD CAP SCREW", "M6", {{"Close Fit, metric", "6.4", "ISO 273; mm", ""}}},
    };
    EXPECT_EQ(sizeTable(sizes),
              "Screw Data (in)\t1/4\n"
              "Truss head height\t.120\tinch\tASME B18.6.3 truss heads, H; max\n"
              "Hex head height\t\tinch\tNo value: the standard does not define this size (it "
              "ends at 1/2).\n"
              "Torque, inch-pounds\t90\t\tSAE drafting manual\n"
              "Tap Size\t1/4-20\t\tASME B1.1 taps; reference\n"
              "Odd name\t1\t\t\n"
              "METRIC SOCKET-HEAD CAP SCREW\tM6\n"
              "Close Fit, metric\t6.4\tmm\tISO 273\n");
    EXPECT_EQ(sizeTable({}), "");
}

} // namespace
} // namespace tk::refdata
