#include "actions/actions.h"

#include "calc/core/angle.h"
#include "calc/core/converters.h"
#include "calc/core/triangle.h"
#include "calc/names/converternames.h"
#include "calc/names/printnames.h"
#include "calc/names/trianglenames.h"
#include "calc/names/trignames.h"
#include "refdata/core/copytable.h"
#include "refdata/core/selection.h"
#include "refdata/core/socketdrives.h"
#include "refdata/core/startup.h"
#include "refdata/core/threads.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tk::actions {

namespace {

using P = ControlWrite::Property;

std::string_view nameOf(calc::TriangleField f) {
    return calc::kTriangleNames[static_cast<std::size_t>(f)];
}
std::string_view nameOf(calc::AngleField f) {
    return calc::kTrigNames[static_cast<std::size_t>(f)];
}
std::string_view nameOf(calc::ConverterField f) {
    return calc::kConverterNames[static_cast<std::size_t>(f)];
}

// A calculator's writes by field, as writes to the controls its page's names table gives.
template <typename Field> Answer byName(const std::vector<calc::Write<Field>>& writes) {
    Answer answer;
    answer.writes.reserve(writes.size());
    for (const calc::Write<Field>& w : writes) {
        const P property = w.property == calc::Property::Text      ? P::Text
                           : w.property == calc::Property::Visible ? P::Visible
                                                                   : P::Enabled;
        answer.writes.push_back({std::string(nameOf(w.field)), property, w.text, w.flag, -1});
    }
    return answer;
}

template <typename Field> Answer byName(const calc::Outcome<Field>& outcome) {
    if (!outcome.ok())
        return {{}, outcome.error};
    return byName(outcome.writes);
}

template <typename Field> calc::ReadText<Field> reader(const ReadBox& read) {
    return [&read](Field f) { return read(nameOf(f)); };
}

Answer driveWrites(int drive) {
    return {refdata::driveSwitch(drive), {}};
}

// A result caption's name and number: "a = 3.0000" is a, 3.0000; "Angle A = 36.87 deg" is
// Angle A, 36.87; "converts to 25.4 mm" names no quantity, only its number.
struct Reading {
    std::string name;
    std::string value;
};
Reading readResult(std::string_view caption) {
    Reading out;
    std::string_view rest = caption;
    if (const std::size_t equals = caption.find('='); equals != std::string_view::npos) {
        out.name = std::string(caption.substr(0, equals));
        rest = caption.substr(equals + 1);
    }
    std::size_t at = 0;
    while (at < rest.size()) {
        const std::size_t from = rest.find_first_not_of(' ', at);
        if (from == std::string_view::npos)
            break;
        const std::size_t to = std::min(rest.find(' ', from), rest.size());
        const std::string_view token = rest.substr(from, to - from);
        if (!refdata::copyNumber(token).empty()) {
            out.value = std::string(token);
            break;
        }
        at = to;
    }
    while (!out.name.empty() && out.name.back() == ' ')
        out.name.pop_back();
    return out;
}

// A calculator on show: a heading row with its chosen option, its inputs, then its results,
// each with its unit. Nothing when none of its controls is on show.
template <std::size_t N, std::size_t M>
bool addCalculation(std::vector<refdata::CopyRow>& rows, const ReadControl& control,
                    const std::array<calc::PrintedControl, N>& printed,
                    const std::array<std::string_view, M>& options) {
    using Kind = refdata::CopyCell::Kind;
    std::vector<refdata::CopyRow> inputs;
    std::vector<refdata::CopyRow> results;
    for (const calc::PrintedControl& c : printed) {
        const ShownControl shown = control(c.value);
        if (!shown.shown)
            continue;
        const std::string caption = c.caption.empty() ? std::string() : control(c.caption).text;
        if (!c.result) {
            inputs.push_back({{caption.empty() ? shown.name : caption, Kind::Text},
                              {shown.text, Kind::Value},
                              {std::string(c.unit), Kind::Text}});
            continue;
        }
        const Reading reading = readResult(shown.text);
        const std::string name = !caption.empty()  ? caption
                                 : !c.name.empty() ? std::string(c.name)
                                                   : reading.name;
        results.push_back(
            {{name, Kind::Text}, {reading.value, Kind::Value}, {std::string(c.unit), Kind::Text}});
    }
    if (inputs.empty() && results.empty())
        return false;
    refdata::CopyRow heading{{"Inputs", Kind::Text}};
    for (const std::string_view option : options) {
        const ShownControl o = control(option);
        if (o.shown && o.chosen)
            heading.push_back({o.text, Kind::Text});
    }
    rows.push_back(std::move(heading));
    rows.insert(rows.end(), inputs.begin(), inputs.end());
    if (!results.empty()) {
        rows.push_back({{"Results", Kind::Text}});
        rows.insert(rows.end(), results.begin(), results.end());
    }
    return true;
}

} // namespace

Answer chooseOption(std::string_view option) {
    if (const auto mode = calc::fieldOf<calc::TriangleMode>(calc::kTriangleOptions, option))
        return byName(calc::knownQuantityWrites(*mode));
    if (const auto ratio = calc::fieldOf<calc::Ratio>(calc::kRatioOptions, option))
        return byName(calc::ratioSelectionWrites(*ratio));
    if (const auto drive = refdata::driveOfOption(option))
        return driveWrites(*drive);
    return {};
}

bool knowsButton(std::string_view button) {
    return button == calc::kTriangleButton || button == calc::kRatioButton ||
           calc::fieldOf<calc::Conversion>(calc::kConverterButtons, button).has_value();
}

Answer pressButton(std::string_view button, std::string_view option, const ReadBox& read) {
    if (button == calc::kTriangleButton) {
        const auto mode = calc::fieldOf<calc::TriangleMode>(calc::kTriangleOptions, option);
        return mode ? byName(calc::solveTriangle(*mode, reader<calc::TriangleField>(read)))
                    : Answer{};
    }
    if (button == calc::kRatioButton) {
        const auto ratio = calc::fieldOf<calc::Ratio>(calc::kRatioOptions, option);
        return ratio ? byName(calc::angleFromSides(*ratio, reader<calc::AngleField>(read)))
                     : Answer{};
    }
    if (const auto conversion = calc::fieldOf<calc::Conversion>(calc::kConverterButtons, button))
        return byName(calc::convert(*conversion, reader<calc::ConverterField>(read)));
    return {};
}

Answer start() {
    Answer answer;
    for (const refdata::StartStep& step : refdata::startSteps()) {
        if (!step.list.empty()) {
            answer.writes.push_back({std::string(step.list), P::Selection, {}, false, step.index});
        } else {
            const Answer writes = chooseOption(step.option);
            answer.writes.insert(answer.writes.end(), writes.writes.begin(), writes.writes.end());
        }
    }
    return answer;
}

Answer findSize(std::string_view text, const FinderView& view) {
    std::vector<refdata::SizeList> lists;
    lists.reserve(view.lists.size());
    for (const FinderView::List& l : view.lists)
        lists.push_back(l.list);
    const refdata::FindResult found = refdata::findSize(text, lists, view.drills);

    Answer answer;
    auto& writes = answer.writes;
    if (found.found()) {
        // Each list through its own Click.
        for (std::size_t l = 0; l < lists.size(); ++l) {
            if (found.listIndex[l] >= 0)
                writes.push_back(
                    {view.lists[l].control, P::Selection, {}, false, found.listIndex[l]});
        }
        // A page that shows one drive's list shows a drive that holds the size, when the one
        // on show does not.
        std::vector<bool> shown;
        for (const FinderView::List& l : view.lists)
            shown.push_back(l.shown);
        for (std::size_t l = 0; l < lists.size(); ++l) {
            if (found.listIndex[l] < 0 || shown[l])
                continue;
            bool shownHolds = false;
            for (std::size_t o = 0; o < lists.size(); ++o) {
                shownHolds = shownHolds || (found.listIndex[o] >= 0 && shown[o] &&
                                            lists[o].pageOrder == lists[l].pageOrder);
            }
            const auto set = std::find_if(
                refdata::kDriveSets.begin(), refdata::kDriveSets.end(),
                [&](const refdata::DriveSet& s) { return s.list == view.lists[l].control; });
            if (shownHolds || set == refdata::kDriveSets.end())
                continue;
            const int drive = int(set - refdata::kDriveSets.begin());
            writes.push_back({std::string(set->option), P::Selection, {}, false, 0});
            const Answer drives = driveWrites(drive);
            writes.insert(writes.end(), drives.writes.begin(), drives.writes.end());
            for (std::size_t o = 0; o < lists.size(); ++o) {
                for (int d = 0; d < refdata::kDriveCount; ++d) {
                    if (view.lists[o].control == refdata::kDriveSets[std::size_t(d)].list)
                        shown[o] = d == drive;
                }
            }
        }
        if (!view.grid.empty() && found.drill.row >= 0)
            writes.push_back({view.grid, P::Selection, {}, false, found.drill.row});
        // The first page that holds it.
        int first = -1;
        for (const refdata::SizeList& l : lists) {
            if (first < 0 && l.page == found.pages.front())
                first = l.pageOrder;
        }
        if (first < 0 && view.drills.page == found.pages.front())
            first = view.drills.pageOrder;
        if (first >= 0)
            writes.push_back({view.tabs, P::Selection, {}, false, first});
    }
    writes.push_back({std::string(refdata::kFindResult), P::Text, found.message, false, -1});
    const auto& card = found.thread.card;
    writes.push_back({std::string(refdata::kFindCard), P::Text,
                      card ? refdata::cardText(*card) : std::string(), false, -1});
    writes.push_back({std::string(refdata::kFindCard), P::Visible, {}, card.has_value(), -1});
    return answer;
}

Copy copyThreadCard(std::string_view text) {
    const refdata::ThreadAnswer thread = refdata::findThread(text);
    if (!thread.card)
        return {};
    std::vector<refdata::CopyRow> rows;
    for (const refdata::CardLine& line : thread.card->lines)
        rows.push_back({{line.name},
                        {line.value, refdata::CopyCell::Kind::Value},
                        {line.unit},
                        {line.source}});
    return {refdata::cardTable(*thread.card), refdata::copyHtml(rows),
            refdata::copyNote({thread.card->thread})};
}

SizePick pickSize(std::string_view table, int listIndex, int currentRow, int rowCount,
                  bool available) {
    const refdata::Move move = refdata::selectionStep(listIndex, currentRow, rowCount, available);
    SizePick pick;
    pick.moved = move.problem != refdata::ProblemKind::Overflow;
    pick.row = pick.moved ? move.row : currentRow;
    if (move.problem) {
        refdata::Problem problem;
        problem.kind = *move.problem;
        problem.table = std::string(table);
        // The row asked for: past the 16 bits, the list's index itself.
        problem.row = pick.moved ? (long long)listIndex + 1 : listIndex;
        problem.rows = rowCount;
        pick.problem = std::move(problem);
    }
    return pick;
}

Copy copyShown(const CopyView& view) {
    std::vector<refdata::CopyRow> rows = refdata::sizeRows(view.sizes);
    std::vector<std::string> what;
    for (const refdata::ShownSize& s : view.sizes)
        what.push_back(s.size.empty() ? s.heading : s.size);
    if (view.control) {
        constexpr std::array<std::string_view, 0> none{};
        const bool triangle =
            addCalculation(rows, view.control, calc::kTrianglePrinted, calc::kTriangleOptions);
        const bool trig =
            addCalculation(rows, view.control, calc::kTrigPrinted, calc::kRatioOptions);
        const bool converters = addCalculation(rows, view.control, calc::kConverterPrinted, none);
        if (triangle || trig || converters)
            what.emplace_back(refdata::kCopiedCalculation);
    }
    if (rows.empty())
        return {};
    return {refdata::copyText(rows), refdata::copyHtml(rows), refdata::copyNote(what)};
}

} // namespace tk::actions
