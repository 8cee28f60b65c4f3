#include "calc/core/calculators.h"
#include "calc/core/messages.h"
#include "fake_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace tk::calc {
namespace {

using test::FakePage;
using test::texts;
using M = TriangleMode;

// Every box of the page; a mode must read only its two.
constexpr std::array<const char*, 5> kBoxes{"TextRAside_a", "TextRAside_b", "TextRAside_c",
                                            "TextRA_angA", "TextRA_angB"};

struct Inputs {
    const char* a = nullptr;
    const char* b = nullptr;
    const char* c = nullptr;
    const char* A = nullptr;
    const char* B = nullptr;
};

// Boxes not given hold text that would read as a number, so a stray read would show.
FakePage page(const Inputs& in) {
    FakePage p;
    const std::array<const char*, 5> given{in.a, in.b, in.c, in.A, in.B};
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        p.boxes[kBoxes[i]] = given[i] != nullptr ? given[i] : "7";
    }
    return p;
}

std::set<std::string> shownBoxes(TriangleMode mode) {
    std::set<std::string> out;
    for (const Write& w : knownQuantityWrites(mode)) {
        if (w.property == Property::Visible && w.flag) {
            out.insert(w.control);
        }
    }
    return out;
}

void expectOnlyShownBoxesRead(TriangleMode mode, const FakePage& p) {
    const auto shown = shownBoxes(mode);
    for (const std::string& control : p.reads) {
        EXPECT_TRUE(shown.count(control)) << "read hidden box " << control;
    }
}

struct SolveCase {
    const char* name;
    TriangleMode mode;
    Inputs in;
    std::vector<Write> writes;
};

TEST(SolveTriangle, WritesInOrder) {
    const std::vector<SolveCase> cases{
        {"page as it opens",
         M::ab,
         {.a = "2.0", .b = "3.0"},
         texts({{"TextRA_angA", "33.69"},
                {"LabangA", "33.69"},
                {"TextRA_angB", "56.31"},
                {"LabangB", "56.31"},
                {"TextRAside_c", "3.6056"},
                {"Labside_c", "c = 3.6056"},
                {"LabRA_area", "Area = 3"},
                {"Labside_a", "a = 2"},
                {"Labside_b", "b = 3"}})},
        {"a 3, c 5",
         M::ac,
         {.a = "3", .c = "5"},
         texts({{"TextRAside_b", "4"},
                {"Labside_b", "b = 4"},
                {"TextRA_angA", "36.87"},
                {"LabangA", "36.87"},
                {"TextRA_angB", "53.13"},
                {"LabangB", "53.13"},
                {"LabRA_area", "Area = 6"},
                {"Labside_a", "a = 3"},
                {"Labside_c", "c = 5"}})},
        {"b 3, c 5",
         M::bc,
         {.b = "3", .c = "5"},
         texts({{"TextRAside_a", "4"},
                {"Labside_a", "a = 4"},
                {"TextRA_angA", "53.13"},
                {"LabangA", "53.13"},
                {"TextRA_angB", "36.87"},
                {"LabangB", "36.87"},
                {"LabRA_area", "Area = 6"},
                {"Labside_b", "b = 3"},
                {"Labside_c", "c = 5"}})},
        // tan takes A as typed; B and c use what was written
        {"a 2, A 40.004",
         M::Sa_A,
         {.a = "2", .A = "40.004"},
         texts({{"TextRA_angA", "40"},
                {"LabangA", "40"},
                {"TextRAside_b", "2.3832"},
                {"Labside_b", "b = 2.3832"},
                {"TextRA_angB", "50"},
                {"LabangB", "50"},
                {"TextRAside_c", "3.1112"},
                {"Labside_c", "c = 3.1112"},
                {"LabRA_area", "Area = 2.3832"},
                {"Labside_a", "a = 2"}})},
        {"c 5, A 36.87",
         M::Sc_A,
         {.c = "5", .A = "36.87"},
         texts({{"TextRA_angA", "36.87"},
                {"LabangA", "36.87"},
                {"TextRAside_a", "3"},
                {"Labside_a", "a = 3"},
                {"TextRAside_b", "4"},
                {"Labside_b", "b = 4"},
                {"TextRA_angB", "53.13"},
                {"LabangB", "53.13"},
                {"LabRA_area", "Area = 6"},
                {"Labside_c", "c = 5"}})},
        // A rounds to 90, so B is 0 and b is 0: no division by the zero leg
        {"a 1, A 89.999",
         M::Sa_A,
         {.a = "1", .A = "89.999"},
         texts({{"TextRA_angA", "90"},
                {"LabangA", "90"},
                {"TextRAside_b", "0"},
                {"Labside_b", "b = 0"},
                {"TextRA_angB", "0"},
                {"LabangB", "0"},
                {"TextRAside_c", "1"},
                {"Labside_c", "c = 1"},
                {"LabRA_area", "Area = 0"},
                {"Labside_a", "a = 1"}})},
        {"a 1, B 45",
         M::Sa_B,
         {.a = "1", .B = "45"},
         texts({{"TextRA_angB", "45"},
                {"LabangB", "45"},
                {"TextRAside_b", "1"},
                {"Labside_b", "b = 1"},
                {"TextRA_angA", "45"},
                {"LabangA", "45"},
                {"TextRAside_c", "1.4142"},
                {"Labside_c", "c = 1.4142"},
                {"LabRA_area", "Area = 0.5"},
                {"Labside_a", "a = 1"}})},
        {"b 1, A 45",
         M::Sb_A,
         {.b = "1", .A = "45"},
         texts({{"TextRA_angA", "45"},
                {"LabangA", "45"},
                {"TextRAside_a", "1"},
                {"Labside_a", "a = 1"},
                {"TextRA_angB", "45"},
                {"LabangB", "45"},
                {"TextRAside_c", "1.4142"},
                {"Labside_c", "c = 1.4142"},
                {"LabRA_area", "Area = 0.5"},
                {"Labside_b", "b = 1"}})},
        {"b 1, B 45",
         M::Sb_B,
         {.b = "1", .B = "45"},
         texts({{"TextRA_angB", "45"},
                {"LabangB", "45"},
                {"TextRAside_a", "1"},
                {"Labside_a", "a = 1"},
                {"TextRAside_c", "1.4142"},
                {"Labside_c", "c = 1.4142"},
                {"TextRA_angA", "45"},
                {"LabangA", "45"},
                {"LabRA_area", "Area = 0.5"},
                {"Labside_b", "b = 1"}})},
        {"c 4, B 30",
         M::Sc_B,
         {.c = "4", .B = "30"},
         texts({{"TextRA_angB", "30"},
                {"LabangB", "30"},
                {"TextRAside_a", "3.4641"},
                {"Labside_a", "a = 3.4641"},
                {"TextRAside_b", "2"},
                {"Labside_b", "b = 2"},
                {"TextRA_angA", "60"},
                {"LabangA", "60"},
                {"LabRA_area", "Area = 3.4641"},
                {"Labside_c", "c = 4"}})},
        // A rounds to 0, so B is 90 and a is 0: a success, nothing divided by the zero leg
        {"c 1, A 0.001",
         M::Sc_A,
         {.c = "1", .A = "0.001"},
         texts({{"TextRA_angA", "0"},
                {"LabangA", "0"},
                {"TextRAside_a", "0"},
                {"Labside_a", "a = 0"},
                {"TextRAside_b", "1"},
                {"Labside_b", "b = 1"},
                {"TextRA_angB", "90"},
                {"LabangB", "90"},
                {"LabRA_area", "Area = 0"},
                {"Labside_c", "c = 1"}})},
        // b stays at full precision for the angles (30/60), the area uses b as written
        {"a 0.0001, c 0.0002",
         M::ac,
         {.a = "0.0001", .c = "0.0002"},
         texts({{"TextRAside_b", "0.0002"},
                {"Labside_b", "b = 0.0002"},
                {"TextRA_angA", "30"},
                {"LabangA", "30"},
                {"TextRA_angB", "60"},
                {"LabangB", "60"},
                {"LabRA_area", "Area = 0"},
                {"Labside_a", "a = 0.0001"},
                {"Labside_c", "c = 0.0002"}})},
        // here the angles use a as written, 0.0002
        {"b 0.0001, c 0.0002",
         M::bc,
         {.b = "0.0001", .c = "0.0002"},
         texts({{"TextRAside_a", "0.0002"},
                {"Labside_a", "a = 0.0002"},
                {"TextRA_angA", "63.43"},
                {"LabangA", "63.43"},
                {"TextRA_angB", "26.57"},
                {"LabangB", "26.57"},
                {"LabRA_area", "Area = 0"},
                {"Labside_b", "b = 0.0001"},
                {"Labside_c", "c = 0.0002"}})},
        // a written as 0: A is 0 and B takes its limit, 90
        {"b 1, c 1.000000001",
         M::bc,
         {.b = "1", .c = "1.000000001"},
         texts({{"TextRAside_a", "0"},
                {"Labside_a", "a = 0"},
                {"TextRA_angA", "0"},
                {"LabangA", "0"},
                {"TextRA_angB", "90"},
                {"LabangB", "90"},
                {"LabRA_area", "Area = 0"},
                {"Labside_b", "b = 1"},
                {"Labside_c", "c = 1"}})},
        // squares underflow: a is 0 as well, the same limit
        {"b 1E-200, c 2E-200",
         M::bc,
         {.b = "1E-200", .c = "2E-200"},
         texts({{"TextRAside_a", "0"},
                {"Labside_a", "a = 0"},
                {"TextRA_angA", "0"},
                {"LabangA", "0"},
                {"TextRA_angB", "90"},
                {"LabangB", "90"},
                {"LabRA_area", "Area = 0"},
                {"Labside_b", "b = 0"},
                {"Labside_c", "c = 0"}})},
        // underflow is not a fault: c comes out 0 as it would at 4 decimals anyway
        {"a 1E-200, b 1E-200",
         M::ab,
         {.a = "1E-200", .b = "1E-200"},
         texts({{"TextRA_angA", "45"},
                {"LabangA", "45"},
                {"TextRA_angB", "45"},
                {"LabangB", "45"},
                {"TextRAside_c", "0"},
                {"Labside_c", "c = 0"},
                {"LabRA_area", "Area = 0"},
                {"Labside_a", "a = 0"},
                {"Labside_b", "b = 0"}})},
        {"blanks and trailing text",
         M::ab,
         {.a = " 3 mm", .b = "4,2"},
         texts({{"TextRA_angA", "36.87"},
                {"LabangA", "36.87"},
                {"TextRA_angB", "53.13"},
                {"LabangB", "53.13"},
                {"TextRAside_c", "5"},
                {"Labside_c", "c = 5"},
                {"LabRA_area", "Area = 6"},
                {"Labside_a", "a = 3"},
                {"Labside_b", "b = 4"}})},
    };
    for (const SolveCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        FakePage p = page(tc.in);
        const Outcome out = solveTriangle(tc.mode, p.reader());
        EXPECT_TRUE(out.ok()) << out.error;
        EXPECT_EQ(out.writes, tc.writes) << test::describe(out.writes);
        expectOnlyShownBoxesRead(tc.mode, p);
    }
}

struct RefuseCase {
    TriangleMode mode;
    Inputs in;
    std::string_view message;
};

TEST(SolveTriangle, RefusesWithTheFirstFailingCheckAndWritesNothing) {
    const std::vector<RefuseCase> cases{
        {M::ab, {.a = "-1", .b = "-2"}, msg::SideAOrBLe0},
        {M::ab, {.a = "0", .b = "3"}, msg::SideAOrBLe0},
        {M::ab, {.a = "2", .b = ""}, msg::SideAOrBLe0},
        {M::ac, {.a = "5", .c = "5"}, msg::SideAGeC},
        {M::ac, {.a = "", .c = "5"}, msg::SideALe0},
        {M::ac, {.a = "3", .c = ""}, msg::SideAGeC},
        {M::ac, {.a = "-2", .c = "-1"}, msg::SideALe0},
        {M::bc, {.b = "6", .c = "5"}, msg::SideBGeC},
        {M::bc, {.b = "abc", .c = "5"}, msg::SideBLe0},
        {M::Sa_A, {.a = "0", .A = "90"}, msg::SideALe0},
        {M::Sa_A, {.a = "1", .A = "90"}, msg::AngleAGe90},
        {M::Sa_A, {.a = "1", .A = "abc"}, msg::AngleALe0},
        {M::Sa_B, {.a = "-1", .B = "30"}, msg::SideALe0},
        {M::Sa_B, {.a = "1", .B = "90"}, msg::AngleBGe90},
        {M::Sa_B, {.a = "1", .B = "0"}, msg::AngleBLe0},
        {M::Sb_A, {.b = "0", .A = "30"}, msg::SideBLe0},
        {M::Sb_A, {.b = "1", .A = "95"}, msg::AngleAGe90},
        {M::Sb_A, {.b = "1", .A = "-5"}, msg::AngleALe0},
        {M::Sb_B, {.b = "", .B = "30"}, msg::SideBLe0},
        {M::Sb_B, {.b = "1", .B = "90.0"}, msg::AngleBGe90},
        {M::Sb_B, {.b = "1", .B = ""}, msg::AngleBLe0},
        {M::Sc_A, {.c = "0", .A = "30"}, msg::SideCLe0},
        {M::Sc_A, {.c = "1", .A = "1E3"}, msg::AngleAGe90},
        {M::Sc_A, {.c = "1", .A = "0"}, msg::AngleALe0},
        {M::Sc_B, {.c = "-3", .B = "30"}, msg::SideCLe0},
        {M::Sc_B, {.c = "1", .B = "90"}, msg::AngleBGe90},
        {M::Sc_B, {.c = "1", .B = "-0"}, msg::AngleBLe0},
    };
    for (const RefuseCase& tc : cases) {
        FakePage p = page(tc.in);
        const Outcome out = solveTriangle(tc.mode, p.reader());
        EXPECT_EQ(out.error, tc.message) << static_cast<int>(tc.mode);
        EXPECT_TRUE(out.writes.empty());
        expectOnlyShownBoxesRead(tc.mode, p);
    }
}

TEST(SolveTriangle, OutOfRangeEndsWithoutWrites) {
    const std::string nines(400, '9');
    const std::vector<std::pair<TriangleMode, Inputs>> cases{
        {M::ab, {.a = "1E400", .b = "1"}},
        {M::ab, {.a = "-1E400", .b = "1"}},
        {M::ab, {.a = "1", .b = nines.c_str()}},
        {M::ab, {.a = "&H10000000000000000", .b = "1"}},
        {M::ab, {.a = "1E200", .b = "1E200"}},  // c^2 overflows
        {M::ab, {.a = "1E300", .b = "1E-300"}}, // a / b overflows
        {M::ac, {.a = "1E200", .c = "2E200"}},
        {M::ac, {.a = "1", .c = "1E400"}},
        {M::ac, {.a = "1E-200", .c = "2E-200"}}, // b is 0: a / b
        {M::bc, {.b = "1E200", .c = "2E200"}},
        {M::Sa_A, {.a = "1", .A = "1E-320"}}, // a / tan A overflows
        {M::Sa_A, {.a = "1", .A = "5E-324"}}, // tan A is 0
        {M::Sa_A, {.a = "1E305", .A = "45"}}, // b * 10^4 overflows
        {M::Sa_B, {.a = "1E300", .B = "89.99"}},
        {M::Sb_A, {.b = "1E300", .A = "89.99"}},
        {M::Sb_B, {.b = "1", .B = "5E-324"}},
        {M::Sc_A, {.c = "1E308", .A = "45"}},
        {M::Sc_B, {.c = "1E400", .B = "45"}},
    };
    for (const auto& [mode, in] : cases) {
        FakePage p = page(in);
        const Outcome out = solveTriangle(mode, p.reader());
        EXPECT_EQ(out.error, msg::OutOfRange) << static_cast<int>(mode) << ' ' << p.reads.size();
        EXPECT_TRUE(out.writes.empty());
    }
}

TEST(SolveTriangle, ReadsABoxAgainEachTimeItIsNeeded) {
    FakePage p = page({.a = "2", .b = "3"});
    ASSERT_TRUE(solveTriangle(M::ab, p.reader()).ok());
    const std::string a = "TextRAside_a";
    const std::string b = "TextRAside_b";
    // check; A; B; c; area; a label; b label
    EXPECT_EQ(p.reads, (std::vector<std::string>{a, b, a, b, b, a, a, b, a, b, a, b}));

    // A given angle is read from the page for the check, its rounding and its tangent; the
    // complement reads it back as written, without asking the page.
    FakePage q = page({.a = "2", .A = "40.004"});
    ASSERT_TRUE(solveTriangle(M::Sa_A, q.reader()).ok());
    EXPECT_EQ(std::count(q.reads.begin(), q.reads.end(), "TextRA_angA"), 4);
}

struct ShownCase {
    TriangleMode mode;
    std::set<std::string> boxes;
    std::set<std::string> labels;
};

TEST(KnownQuantityWrites, TenWritesShowExactlyTheTwoGivenQuantities) {
    const std::array<ShownCase, kTriangleModeCount> cases{{
        {M::ab, {"TextRAside_a", "TextRAside_b"}, {"LabRA_inp_side_a", "LabRA_inp_side_b"}},
        {M::ac, {"TextRAside_a", "TextRAside_c"}, {"LabRA_inp_side_a", "LabRA_inp_side_c"}},
        {M::bc, {"TextRAside_b", "TextRAside_c"}, {"LabRA_inp_side_b", "LabRA_inp_side_c"}},
        {M::Sa_A, {"TextRAside_a", "TextRA_angA"}, {"LabRA_inp_side_a", "LabRA_inp_angA"}},
        {M::Sa_B, {"TextRAside_a", "TextRA_angB"}, {"LabRA_inp_side_a", "LabRA_inp_angB"}},
        {M::Sb_A, {"TextRAside_b", "TextRA_angA"}, {"LabRA_inp_side_b", "LabRA_inp_angA"}},
        {M::Sb_B, {"TextRAside_b", "TextRA_angB"}, {"LabRA_inp_side_b", "LabRA_inp_angB"}},
        {M::Sc_A, {"TextRAside_c", "TextRA_angA"}, {"LabRA_inp_side_c", "LabRA_inp_angA"}},
        {M::Sc_B, {"TextRAside_c", "TextRA_angB"}, {"LabRA_inp_side_c", "LabRA_inp_angB"}},
    }};
    const std::array<std::pair<const char*, Property>, 10> order{{
        {"TextRA_angA", Property::Visible},
        {"LabRA_inp_angA", Property::Enabled},
        {"TextRA_angB", Property::Visible},
        {"LabRA_inp_angB", Property::Enabled},
        {"TextRAside_a", Property::Visible},
        {"LabRA_inp_side_a", Property::Enabled},
        {"TextRAside_b", Property::Visible},
        {"LabRA_inp_side_b", Property::Enabled},
        {"TextRAside_c", Property::Visible},
        {"LabRA_inp_side_c", Property::Enabled},
    }};
    for (const ShownCase& tc : cases) {
        const std::vector<Write> writes = knownQuantityWrites(tc.mode);
        ASSERT_EQ(writes.size(), order.size());
        std::set<std::string> boxes;
        std::set<std::string> labels;
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(writes[i].control, order[i].first);
            EXPECT_EQ(writes[i].property, order[i].second);
            // A box and its caption always change together.
            EXPECT_EQ(writes[i].flag, writes[i - i % 2].flag);
            if (writes[i].flag) {
                (order[i].second == Property::Visible ? boxes : labels).insert(writes[i].control);
            }
        }
        EXPECT_EQ(boxes, tc.boxes) << static_cast<int>(tc.mode);
        EXPECT_EQ(labels, tc.labels) << static_cast<int>(tc.mode);
    }
}

} // namespace
} // namespace tk::calc
