#include "calc/core/messages.h"
#include "calc/core/triangle.h"
#include "fake_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace tk::calc {
namespace {

using M = TriangleMode;
using F = TriangleField;
using FakePage = test::FakePage<F>;

std::vector<TriangleWrite> texts(std::initializer_list<std::pair<F, const char*>> list) {
    return test::texts<F>(list);
}

// Every box of the page; a mode must read only its two.
constexpr std::array<F, 5> kBoxes{F::a, F::b, F::c, F::A, F::B};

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

std::set<F> shownBoxes(TriangleMode mode) {
    std::set<F> out;
    for (const TriangleWrite& w : knownQuantityWrites(mode)) {
        if (w.property == Property::Visible && w.flag) {
            out.insert(w.field);
        }
    }
    return out;
}

void expectOnlyShownBoxesRead(TriangleMode mode, const FakePage& p) {
    const auto shown = shownBoxes(mode);
    for (const F field : p.reads) {
        EXPECT_TRUE(shown.count(field)) << "read hidden box " << static_cast<int>(field);
    }
}

struct SolveCase {
    const char* name;
    TriangleMode mode;
    Inputs in;
    std::vector<TriangleWrite> writes;
};

TEST(SolveTriangle, WritesInOrder) {
    const std::vector<SolveCase> cases{
        {"page as it opens",
         M::ab,
         {.a = "2.0", .b = "3.0"},
         texts({{F::A, "33.69"},
                {F::AResult, "33.69"},
                {F::B, "56.31"},
                {F::BResult, "56.31"},
                {F::c, "3.6056"},
                {F::cResult, "c = 3.6056"},
                {F::AreaResult, "Area = 3"},
                {F::aResult, "a = 2"},
                {F::bResult, "b = 3"}})},
        {"a 3, c 5",
         M::ac,
         {.a = "3", .c = "5"},
         texts({{F::b, "4"},
                {F::bResult, "b = 4"},
                {F::A, "36.87"},
                {F::AResult, "36.87"},
                {F::B, "53.13"},
                {F::BResult, "53.13"},
                {F::AreaResult, "Area = 6"},
                {F::aResult, "a = 3"},
                {F::cResult, "c = 5"}})},
        {"b 3, c 5",
         M::bc,
         {.b = "3", .c = "5"},
         texts({{F::a, "4"},
                {F::aResult, "a = 4"},
                {F::A, "53.13"},
                {F::AResult, "53.13"},
                {F::B, "36.87"},
                {F::BResult, "36.87"},
                {F::AreaResult, "Area = 6"},
                {F::bResult, "b = 3"},
                {F::cResult, "c = 5"}})},
        // tan takes A as typed; B and c use what was written
        {"a 2, A 40.004",
         M::Sa_A,
         {.a = "2", .A = "40.004"},
         texts({{F::A, "40"},
                {F::AResult, "40"},
                {F::b, "2.3832"},
                {F::bResult, "b = 2.3832"},
                {F::B, "50"},
                {F::BResult, "50"},
                {F::c, "3.1112"},
                {F::cResult, "c = 3.1112"},
                {F::AreaResult, "Area = 2.3832"},
                {F::aResult, "a = 2"}})},
        {"c 5, A 36.87",
         M::Sc_A,
         {.c = "5", .A = "36.87"},
         texts({{F::A, "36.87"},
                {F::AResult, "36.87"},
                {F::a, "3"},
                {F::aResult, "a = 3"},
                {F::b, "4"},
                {F::bResult, "b = 4"},
                {F::B, "53.13"},
                {F::BResult, "53.13"},
                {F::AreaResult, "Area = 6"},
                {F::cResult, "c = 5"}})},
        // A rounds to 90, so B is 0 and b is 0: no division by the zero leg
        {"a 1, A 89.999",
         M::Sa_A,
         {.a = "1", .A = "89.999"},
         texts({{F::A, "90"},
                {F::AResult, "90"},
                {F::b, "0"},
                {F::bResult, "b = 0"},
                {F::B, "0"},
                {F::BResult, "0"},
                {F::c, "1"},
                {F::cResult, "c = 1"},
                {F::AreaResult, "Area = 0"},
                {F::aResult, "a = 1"}})},
        {"a 1, B 45",
         M::Sa_B,
         {.a = "1", .B = "45"},
         texts({{F::B, "45"},
                {F::BResult, "45"},
                {F::b, "1"},
                {F::bResult, "b = 1"},
                {F::A, "45"},
                {F::AResult, "45"},
                {F::c, "1.4142"},
                {F::cResult, "c = 1.4142"},
                {F::AreaResult, "Area = 0.5"},
                {F::aResult, "a = 1"}})},
        {"b 1, A 45",
         M::Sb_A,
         {.b = "1", .A = "45"},
         texts({{F::A, "45"},
                {F::AResult, "45"},
                {F::a, "1"},
                {F::aResult, "a = 1"},
                {F::B, "45"},
                {F::BResult, "45"},
                {F::c, "1.4142"},
                {F::cResult, "c = 1.4142"},
                {F::AreaResult, "Area = 0.5"},
                {F::bResult, "b = 1"}})},
        {"b 1, B 45",
         M::Sb_B,
         {.b = "1", .B = "45"},
         texts({{F::B, "45"},
                {F::BResult, "45"},
                {F::a, "1"},
                {F::aResult, "a = 1"},
                {F::c, "1.4142"},
                {F::cResult, "c = 1.4142"},
                {F::A, "45"},
                {F::AResult, "45"},
                {F::AreaResult, "Area = 0.5"},
                {F::bResult, "b = 1"}})},
        {"c 4, B 30",
         M::Sc_B,
         {.c = "4", .B = "30"},
         texts({{F::B, "30"},
                {F::BResult, "30"},
                {F::a, "3.4641"},
                {F::aResult, "a = 3.4641"},
                {F::b, "2"},
                {F::bResult, "b = 2"},
                {F::A, "60"},
                {F::AResult, "60"},
                {F::AreaResult, "Area = 3.4641"},
                {F::cResult, "c = 4"}})},
        // A rounds to 0, so B is 90 and a is 0: a success, nothing divided by the zero leg
        {"c 1, A 0.001",
         M::Sc_A,
         {.c = "1", .A = "0.001"},
         texts({{F::A, "0"},
                {F::AResult, "0"},
                {F::a, "0"},
                {F::aResult, "a = 0"},
                {F::b, "1"},
                {F::bResult, "b = 1"},
                {F::B, "90"},
                {F::BResult, "90"},
                {F::AreaResult, "Area = 0"},
                {F::cResult, "c = 1"}})},
        // b stays at full precision for the angles (30/60), the area uses b as written
        {"a 0.0001, c 0.0002",
         M::ac,
         {.a = "0.0001", .c = "0.0002"},
         texts({{F::b, "0.0002"},
                {F::bResult, "b = 0.0002"},
                {F::A, "30"},
                {F::AResult, "30"},
                {F::B, "60"},
                {F::BResult, "60"},
                {F::AreaResult, "Area = 0"},
                {F::aResult, "a = 0.0001"},
                {F::cResult, "c = 0.0002"}})},
        // here the angles use a as written, 0.0002
        {"b 0.0001, c 0.0002",
         M::bc,
         {.b = "0.0001", .c = "0.0002"},
         texts({{F::a, "0.0002"},
                {F::aResult, "a = 0.0002"},
                {F::A, "63.43"},
                {F::AResult, "63.43"},
                {F::B, "26.57"},
                {F::BResult, "26.57"},
                {F::AreaResult, "Area = 0"},
                {F::bResult, "b = 0.0001"},
                {F::cResult, "c = 0.0002"}})},
        // a written as 0: A is 0 and B takes its limit, 90
        {"b 1, c 1.000000001",
         M::bc,
         {.b = "1", .c = "1.000000001"},
         texts({{F::a, "0"},
                {F::aResult, "a = 0"},
                {F::A, "0"},
                {F::AResult, "0"},
                {F::B, "90"},
                {F::BResult, "90"},
                {F::AreaResult, "Area = 0"},
                {F::bResult, "b = 1"},
                {F::cResult, "c = 1"}})},
        // squares underflow: a is 0 as well, the same limit
        {"b 1E-200, c 2E-200",
         M::bc,
         {.b = "1E-200", .c = "2E-200"},
         texts({{F::a, "0"},
                {F::aResult, "a = 0"},
                {F::A, "0"},
                {F::AResult, "0"},
                {F::B, "90"},
                {F::BResult, "90"},
                {F::AreaResult, "Area = 0"},
                {F::bResult, "b = 0"},
                {F::cResult, "c = 0"}})},
        // underflow is not a fault: c comes out 0 as it would at 4 decimals anyway
        {"a 1E-200, b 1E-200",
         M::ab,
         {.a = "1E-200", .b = "1E-200"},
         texts({{F::A, "45"},
                {F::AResult, "45"},
                {F::B, "45"},
                {F::BResult, "45"},
                {F::c, "0"},
                {F::cResult, "c = 0"},
                {F::AreaResult, "Area = 0"},
                {F::aResult, "a = 0"},
                {F::bResult, "b = 0"}})},
        {"blanks and trailing text",
         M::ab,
         {.a = " 3 mm", .b = "4,2"},
         texts({{F::A, "36.87"},
                {F::AResult, "36.87"},
                {F::B, "53.13"},
                {F::BResult, "53.13"},
                {F::c, "5"},
                {F::cResult, "c = 5"},
                {F::AreaResult, "Area = 6"},
                {F::aResult, "a = 3"},
                {F::bResult, "b = 4"}})},
    };
    for (const SolveCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        FakePage p = page(tc.in);
        const TriangleOutcome out = solveTriangle(tc.mode, p.reader());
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
        const TriangleOutcome out = solveTriangle(tc.mode, p.reader());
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
        const TriangleOutcome out = solveTriangle(mode, p.reader());
        EXPECT_EQ(out.error, msg::OutOfRange) << static_cast<int>(mode) << ' ' << p.reads.size();
        EXPECT_TRUE(out.writes.empty());
        // The fault ends with its run: the next one calculates.
        FakePage sound = page({.a = "2", .b = "3"});
        EXPECT_TRUE(solveTriangle(M::ab, sound.reader()).ok()) << static_cast<int>(mode);
    }
}

TEST(SolveTriangle, ReadsABoxAgainEachTimeItIsNeeded) {
    FakePage p = page({.a = "2", .b = "3"});
    ASSERT_TRUE(solveTriangle(M::ab, p.reader()).ok());
    const F a = F::a;
    const F b = F::b;
    // check; A; B; c; area; a label; b label
    EXPECT_EQ(p.reads, (std::vector<F>{a, b, a, b, b, a, a, b, a, b, a, b}));

    // A given angle is read from the page for the check, its rounding and its tangent; the
    // complement reads it back as written, without asking the page.
    FakePage q = page({.a = "2", .A = "40.004"});
    ASSERT_TRUE(solveTriangle(M::Sa_A, q.reader()).ok());
    EXPECT_EQ(std::count(q.reads.begin(), q.reads.end(), F::A), 4);
}

struct ShownCase {
    TriangleMode mode;
    std::set<F> boxes;
    std::set<F> labels;
};

TEST(KnownQuantityWrites, TenWritesShowExactlyTheTwoGivenQuantities) {
    const std::array<ShownCase, kTriangleModeCount> cases{{
        {M::ab, {F::a, F::b}, {F::aCaption, F::bCaption}},
        {M::ac, {F::a, F::c}, {F::aCaption, F::cCaption}},
        {M::bc, {F::b, F::c}, {F::bCaption, F::cCaption}},
        {M::Sa_A, {F::a, F::A}, {F::aCaption, F::ACaption}},
        {M::Sa_B, {F::a, F::B}, {F::aCaption, F::BCaption}},
        {M::Sb_A, {F::b, F::A}, {F::bCaption, F::ACaption}},
        {M::Sb_B, {F::b, F::B}, {F::bCaption, F::BCaption}},
        {M::Sc_A, {F::c, F::A}, {F::cCaption, F::ACaption}},
        {M::Sc_B, {F::c, F::B}, {F::cCaption, F::BCaption}},
    }};
    const std::array<std::pair<F, Property>, 10> order{{
        {F::A, Property::Visible},
        {F::ACaption, Property::Enabled},
        {F::B, Property::Visible},
        {F::BCaption, Property::Enabled},
        {F::a, Property::Visible},
        {F::aCaption, Property::Enabled},
        {F::b, Property::Visible},
        {F::bCaption, Property::Enabled},
        {F::c, Property::Visible},
        {F::cCaption, Property::Enabled},
    }};
    for (const ShownCase& tc : cases) {
        const std::vector<TriangleWrite> writes = knownQuantityWrites(tc.mode);
        ASSERT_EQ(writes.size(), order.size());
        std::set<F> boxes;
        std::set<F> labels;
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(writes[i].field, order[i].first);
            EXPECT_EQ(writes[i].property, order[i].second);
            // A box and its caption always change together.
            EXPECT_EQ(writes[i].flag, writes[i - i % 2].flag);
            if (writes[i].flag) {
                (order[i].second == Property::Visible ? boxes : labels).insert(writes[i].field);
            }
        }
        EXPECT_EQ(boxes, tc.boxes) << static_cast<int>(tc.mode);
        EXPECT_EQ(labels, tc.labels) << static_cast<int>(tc.mode);
    }
}

} // namespace
} // namespace tk::calc

namespace tk::calc {
namespace {

// Texts held in an array indexed by the field read as a page's boxes do.
TEST(SolveTriangle, ReadsTextsHeldInAnArray) {
    const std::array<std::string, kTriangleFieldCount> texts{"2", "3", "", "40.004", ""};
    for (const TriangleMode mode : {TriangleMode::ab, TriangleMode::Sa_A}) {
        test::FakePage<TriangleField> page;
        for (std::size_t i = 0; i < 5; ++i) {
            page.boxes[TriangleField(i)] = texts[i];
        }
        EXPECT_EQ(solveTriangle(mode, readFrom<TriangleField>(texts)).writes,
                  solveTriangle(mode, page.reader()).writes);
    }
}

} // namespace
} // namespace tk::calc
