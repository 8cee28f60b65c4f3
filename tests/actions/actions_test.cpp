#include "actions/actions.h"

#include "calc/core/messages.h"
#include "refdata/core/copytable.h"
#include "refdata/core/socketdrives.h"
#include "refdata/core/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using tk::Answer;
using tk::ControlWrite;
using tk::actions::FinderView;
using P = ControlWrite::Property;

ControlWrite selection(const std::string& control, int index) {
    return {control, P::Selection, {}, false, index};
}

// The socket page's four drive lists, `shown` on show, each holding `items`; a screw page's list
// before them.
FinderView socketPage(int shown, const std::vector<std::vector<std::string>>& items) {
    FinderView view;
    view.tabs = "SSTab1";
    view.lists.push_back({"ComboScrewData", true, {"Screw Data (in)", 0, {"#10", "1/4"}}});
    for (int d = 0; d < tk::refdata::kDriveCount; ++d) {
        view.lists.push_back({std::string(tk::refdata::kDriveSets[std::size_t(d)].list),
                              d == shown,
                              {"Socket Wrench Clearance", 8, items[std::size_t(d)]}});
    }
    return view;
}

std::vector<ControlWrite> without(const std::vector<ControlWrite>& writes, std::string_view name) {
    std::vector<ControlWrite> out;
    std::copy_if(writes.begin(), writes.end(), std::back_inserter(out),
                 [&](const ControlWrite& w) { return w.control != name; });
    return out;
}

// The writes without the finder's own: its words and the thread card.
std::vector<ControlWrite> selections(const std::vector<ControlWrite>& writes) {
    return without(without(writes, tk::refdata::kFindResult), tk::refdata::kFindCard);
}

TEST(FindSize, ShowsADriveThatHoldsTheSizeWhenTheOneOnShowDoesNot) {
    // 1/4 is on the screw page and in the .375 and .500 drives' lists; the .250 drive is shown.
    const FinderView view =
        socketPage(0, {{"3/16", "7/32"}, {"5/16", "1/4"}, {"1/4", "3/8"}, {"3/4"}});
    const Answer found = tk::actions::findSize("1/4", view);
    ASSERT_TRUE(found.ok());
    std::vector<ControlWrite> expected{
        selection("ComboScrewData", 1), selection("ComboSDrive_375", 1),
        selection("ComboSDrive_500", 0), selection("OptSW_SDrive_375", 0)};
    // The first drive that holds it, once: the .500 drive's list is not switched to after it.
    for (const ControlWrite& w : tk::refdata::driveSwitch(1))
        expected.push_back(w);
    expected.push_back(selection("SSTab1", 0));
    EXPECT_EQ(selections(found.writes), expected);
    // Last the finder's words, then its card (1/4 has a standard thread), shown.
    ASSERT_GE(found.writes.size(), 3u);
    const auto last = found.writes.end() - 3;
    EXPECT_EQ(last[0].control, tk::refdata::kFindResult);
    EXPECT_EQ(last[1].control, tk::refdata::kFindCard);
    EXPECT_EQ(last[1].text.rfind("Thread: 1/4-20 UNC\n", 0), 0u) << last[1].text;
    EXPECT_EQ(last[2].control, tk::refdata::kFindCard);
    EXPECT_EQ(last[2].property, P::Visible);
    EXPECT_TRUE(last[2].flag);
}

TEST(FindSize, KeepsTheDriveOnShowWhenItHoldsTheSize) {
    const FinderView view = socketPage(2, {{"3/16"}, {"1/4"}, {"1/4"}, {"3/4"}});
    const Answer found = tk::actions::findSize("1/4", view);
    EXPECT_EQ(
        selections(found.writes),
        (std::vector<ControlWrite>{selection("ComboScrewData", 1), selection("ComboSDrive_375", 0),
                                   selection("ComboSDrive_500", 0), selection("SSTab1", 0)}));
}

TEST(FindSize, ASizeNoListHoldsWritesOnlyTheFindersWordsAndCard) {
    // 3/4 and M6 have a standard thread, whose card shows; the others hide the card.
    for (const char* text : {"", "3/4", "M6", "no size"}) {
        const FinderView view = socketPage(0, {{"3/16"}, {"1/4"}, {"1/2"}, {"7/8"}});
        const Answer found = tk::actions::findSize(text, view);
        ASSERT_EQ(found.writes.size(), 3u) << text;
        EXPECT_EQ(found.writes[0].control, tk::refdata::kFindResult) << text;
        EXPECT_EQ(found.writes[0].property, P::Text) << text;
        EXPECT_FALSE(found.writes[0].text.empty()) << text;
        const bool card = std::string_view(text) == "3/4" || std::string_view(text) == "M6";
        EXPECT_EQ(found.writes[1].control, tk::refdata::kFindCard) << text;
        EXPECT_EQ(found.writes[1].text.empty(), !card) << text;
        EXPECT_EQ(found.writes[2].property, P::Visible) << text;
        EXPECT_EQ(found.writes[2].flag, card) << text;
    }
}

TEST(FindSize, GoesToTheDrillAndToTheFirstPageThatHoldsTheSize) {
    FinderView view;
    view.tabs = "SSTab1";
    view.lists.push_back({"ComboBW_Opening", true, {"Box Wrench Clearance", 6, {"1/4", "5/16"}}});
    view.grid = "DataGrid1";
    view.drills = {"Decimal Equivalents", 5, {"F", "G", "1/4"}, {".2570", ".2610", ".2500"}};
    const Answer found = tk::actions::findSize(".250", view);
    EXPECT_EQ(selections(found.writes),
              (std::vector<ControlWrite>{selection("ComboBW_Opening", 0), selection("DataGrid1", 2),
                                         selection("SSTab1", 5)}));
}

TEST(Start, SelectsTheListsThenRepeatsTheOptionsClicks) {
    std::vector<ControlWrite> expected;
    for (const tk::refdata::StartStep& step : tk::refdata::startSteps()) {
        if (!step.list.empty()) {
            expected.push_back(selection(std::string(step.list), step.index));
        } else {
            const Answer option = tk::actions::chooseOption(step.option);
            ASSERT_FALSE(option.writes.empty()) << step.option;
            expected.insert(expected.end(), option.writes.begin(), option.writes.end());
        }
    }
    EXPECT_EQ(tk::actions::start().writes, expected);
}

TEST(PressButton, AnswersByControlNameOrWithTheOneMessage) {
    const auto boxes = [](std::string a, std::string b) {
        return [a, b](std::string_view name) {
            return name == "TextRAside_a" ? a : name == "TextRAside_b" ? b : std::string();
        };
    };
    const Answer solved = tk::actions::pressButton("CommandRightAng", "OptRA_ab", boxes("3", "4"));
    ASSERT_TRUE(solved.ok());
    const auto c = std::find_if(solved.writes.begin(), solved.writes.end(),
                                [](const ControlWrite& w) { return w.control == "Labside_c"; });
    ASSERT_NE(c, solved.writes.end());
    EXPECT_NE(c->text.find('5'), std::string::npos) << c->text;

    const Answer refused = tk::actions::pressButton("CommandRightAng", "OptRA_ab", boxes("0", "4"));
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.writes.empty());

    // Names no page knows answer with nothing.
    for (const auto& [button, option] : std::vector<std::pair<std::string, std::string>>{
             {"CommandRightAng", "OptSine"}, {"CommandExit", ""}, {"", ""}}) {
        const Answer none = tk::actions::pressButton(button, option, boxes("3", "4"));
        EXPECT_TRUE(none.ok() && none.writes.empty()) << button << " " << option;
    }
    EXPECT_TRUE(tk::actions::chooseOption("OptNone").writes.empty());
}

TEST(PickSize, MovesTheDataSourceOrAnswersTheProblemAsARecord) {
    using tk::refdata::ProblemKind;
    struct Case {
        const char* name;
        int listIndex, currentRow, rowCount;
        bool available;
        int row;
        bool moved;
        std::optional<ProblemKind> problem;
        long long problemRow;
    };
    const Case cases[] = {
        {"first item", 0, 0, 5, true, 1, true, std::nullopt, 0},
        {"last item", 4, 1, 5, true, 5, true, std::nullopt, 0},
        {"no selection asks for row 0, which no table has", -1, 3, 5, true, 0, true,
         ProblemKind::NoRow, 0},
        {"an item past the table's rows", 5, 2, 5, true, 0, true, ProblemKind::NoRow, 6},
        {"an unread table says nothing more", 5, 0, 0, false, 0, true, std::nullopt, 0},
        {"no 16-bit row number moves nothing", 32767, 4, 5, true, 4, false, ProblemKind::Overflow,
         32767},
    };
    for (const Case& c : cases) {
        const tk::actions::SizePick pick =
            tk::actions::pickSize("wrench", c.listIndex, c.currentRow, c.rowCount, c.available);
        EXPECT_EQ(pick.row, c.row) << c.name;
        EXPECT_EQ(pick.moved, c.moved) << c.name;
        ASSERT_EQ(pick.problem.has_value(), c.problem.has_value()) << c.name;
        if (!c.problem)
            continue;
        EXPECT_EQ(pick.problem->kind, *c.problem) << c.name;
        EXPECT_EQ(pick.problem->table, "wrench") << c.name;
        EXPECT_EQ(pick.problem->row, c.problemRow) << c.name;
        EXPECT_EQ(pick.problem->rows, c.rowCount) << c.name;
    }
}

// A page as a copy reads it: its controls on show by name.
tk::actions::ReadControl pageOf(std::map<std::string, tk::actions::ShownControl> controls) {
    return [controls = std::move(controls)](std::string_view name) {
        const auto it = controls.find(std::string(name));
        return it == controls.end() ? tk::actions::ShownControl{} : it->second;
    };
}

// A calculator's page: its chosen option, the inputs on show with their captions and units,
// the results read out of their captions; hidden boxes are left out.
TEST(CopyShown, ACalculatorAsInputsAndResults) {
    tk::actions::CopyView view;
    view.control = pageOf({
        {"OptRA_ab", {true, "Side a and side b", "", true}},
        {"OptRA_ac", {true, "Side a and hypotenuse c", "", false}},
        {"TextRAside_a", {true, "3", "Side a", false}},
        {"TextRAside_b", {true, "4", "Side b", false}},
        {"TextRAside_c", {false, "", "Hypotenuse c", false}},
        {"TextRA_angA", {false, "", "Angle A", false}},
        {"LabRA_inp_side_a", {true, "Side a", "", false}},
        {"LabRA_inp_side_b", {true, "Side b", "", false}},
        {"LabRA_inp_angA", {true, "Angle A", "", false}},
        {"Labside_a", {true, "a = 3.0000", "", false}},
        {"Labside_c", {true, "c = 5.0000", "", false}},
        {"LabangA", {true, "36.87", "", false}},
        {"LabRA_area", {true, "Area = 6.0000", "", false}},
    });
    const tk::Copy copy = tk::actions::copyShown(view);
    EXPECT_EQ(copy.text, "Inputs\tSide a and side b\n"
                         "Side a\t3\t\n"
                         "Side b\t4\t\n"
                         "Results\n"
                         "a\t3.0000\t\n"
                         "c\t5.0000\t\n"
                         "Angle A\t36.87\tdeg\n"
                         "Area\t6.0000\t\n");
    EXPECT_EQ(copy.note, "Copied as a table: inputs and results.");
    EXPECT_NE(copy.html.find("x:num=\"36.87\""), std::string::npos);

    // A result not worked out yet is copied blank; a converter's result is named.
    view.control = pageOf({
        {"TextTrifun_side", {true, "1", "", false}},
        {"LabTrifun_Side", {true, "Side", "", false}},
        {"OptSine", {true, "Sine", "", true}},
        {"LabTriFun_Adeg", {true, "Angle A =", "", false}},
    });
    EXPECT_EQ(tk::actions::copyShown(view).text,
              "Inputs\tSine\nSide\t1\t\nResults\nAngle A\t\tdeg\n");
    view.control = pageOf({
        {"TextDecEqu_input_in", {true, "1", "Length in inches", false}},
        {"LabDecEqu_output_mm", {true, "converts to 25.4 mm", "", false}},
    });
    EXPECT_EQ(tk::actions::copyShown(view).text,
              "Inputs\nLength in inches\t1\tinch\nResults\nMillimeters\t25.4\tmm\n");
}

// A look-up page copies its sizes, the drill page its row and its converters; a page with
// neither copies nothing.
TEST(CopyShown, SizesThenCalculators) {
    tk::actions::CopyView view;
    view.sizes = {{"Drill Size", "1/4", {{"Decimal Equivalents", ".2500", "chart; inch", ""}}}};
    const tk::Copy drill = tk::actions::copyShown(view);
    EXPECT_EQ(drill.text, "Drill Size\t1/4\nDecimal Equivalents\t.2500\tinch\tchart\n");
    EXPECT_EQ(drill.note, "Copied as a table: 1/4.");
    EXPECT_EQ(drill.html, tk::refdata::copyHtml(tk::refdata::sizeRows(view.sizes)));

    view.control = pageOf({{"TextDecEqu_input_mm", {true, "10", "Length in millimeters", false}}});
    const tk::Copy both = tk::actions::copyShown(view);
    EXPECT_EQ(both.text, drill.text + "Inputs\nLength in millimeters\t10\tmm\n");
    EXPECT_EQ(both.note, "Copied as a table: 1/4, inputs and results.");

    EXPECT_TRUE(tk::actions::copyShown({{}, pageOf({})}).empty());
    EXPECT_TRUE(tk::actions::copyShown({}).empty());
    EXPECT_EQ(tk::actions::copyShown({}).note, "");
}

} // namespace
