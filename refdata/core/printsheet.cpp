#include "refdata/core/printsheet.h"

#include "number/number.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tk::refdata {

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void addSource(std::vector<SheetSource>& sources, const std::string& source,
               const std::string& caption) {
    if (source.empty())
        return;
    const auto it = std::find_if(sources.begin(), sources.end(),
                                 [&](const SheetSource& s) { return s.source == source; });
    if (it == sources.end())
        sources.push_back({source, {caption}});
    else if (std::find(it->captions.begin(), it->captions.end(), caption) == it->captions.end())
        it->captions.push_back(caption);
}

void addBlank(std::vector<SheetBlank>& blanks, const std::string& caption,
              const std::string& reason) {
    const auto it = std::find_if(blanks.begin(), blanks.end(),
                                 [&](const SheetBlank& b) { return b.reason == reason; });
    if (it == blanks.end())
        blanks.push_back({{caption}, reason});
    else if (std::find(it->captions.begin(), it->captions.end(), caption) == it->captions.end())
        it->captions.push_back(caption);
}

} // namespace

SourceAndUnit splitProvenance(std::string_view provenance) {
    for (const std::string_view unit : {"inch", "mm", "inch-pounds", "no unit"}) {
        std::string tail = "; ";
        tail += unit;
        if (endsWith(provenance, tail)) {
            return {std::string(provenance.substr(0, provenance.size() - tail.size())),
                    unit == "no unit" ? std::string() : std::string(unit)};
        }
    }
    return {std::string(provenance), {}};
}

void addGroup(Sheet& sheet, SheetGroup group, const std::vector<std::string>& provenance,
              const std::vector<std::string>& blankReasons) {
    for (std::size_t i = 0; i < group.values.size(); ++i) {
        const SheetValue& value = group.values[i];
        if (value.value.empty()) {
            if (i < blankReasons.size() && !blankReasons[i].empty())
                addBlank(sheet.blanks, value.caption, blankReasons[i]);
        } else if (i < provenance.size()) {
            addSource(sheet.sources, splitProvenance(provenance[i]).source, value.caption);
        }
    }
    sheet.groups.push_back(std::move(group));
}

Sheet lookupSheet(std::string title, const std::vector<ShownSize>& sizes) {
    Sheet sheet;
    sheet.title = std::move(title);
    for (const ShownSize& shown : sizes) {
        SheetGroup group{shown.heading, shown.size, {}};
        std::vector<std::string> provenance;
        std::vector<std::string> reasons;
        for (const ShownValue& v : shown.values) {
            group.values.push_back({v.name, v.value, splitProvenance(v.provenance).unit});
            provenance.push_back(v.provenance);
            reasons.push_back(v.blankReason);
        }
        addGroup(sheet, std::move(group), provenance, reasons);
    }
    return sheet;
}

std::string inchToMillimetres(std::string_view inch) {
    // A plain decimal only: a drill's name ("#7", "A") is no length.
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (std::none_of(inch.begin(), inch.end(), digit) ||
        !std::all_of(inch.begin(), inch.end(), [&](char c) { return digit(c) || c == '.'; }))
        return {};
    const double mm = number::reread(number::textToNumber(inch) * 25.4);
    std::string text = number::numberToText(number::roundDecimal(mm, 3));
    // Three places always, so that the column lines up.
    const std::size_t point = text.find('.');
    if (text.find('E') != std::string::npos)
        return text;
    if (point == std::string::npos)
        text += ".000";
    else
        text.append(3 - std::min<std::size_t>(3, text.size() - point - 1), '0');
    return text;
}

DrillChart drillChart(const DrillColumn& size, const DrillColumn& decimal, const DrillColumn& tap) {
    DrillChart chart;
    chart.sizeHeading = size.caption;
    chart.decimalHeading = decimal.caption;
    chart.tapHeading = tap.caption;
    const auto cell = [](const DrillColumn& column, std::size_t row) {
        return row < column.cells.size() ? column.cells[row] : std::string();
    };
    for (std::size_t row = 0; row < size.cells.size(); ++row) {
        const std::string inch = cell(decimal, row);
        chart.rows.push_back({cell(size, row), inch, inchToMillimetres(inch), cell(tap, row)});
    }
    // The sources of the columns that show a value, then the blank cells' reasons.
    for (const DrillColumn* column : {&size, &decimal, &tap}) {
        const bool anyValue = std::any_of(column->cells.begin(), column->cells.end(),
                                          [](const std::string& c) { return !c.empty(); });
        if (anyValue)
            addSource(chart.sources, splitProvenance(column->provenance).source, column->caption);
    }
    for (const DrillColumn* column : {&size, &decimal, &tap}) {
        for (std::size_t row = 0; row < column->cells.size(); ++row) {
            if (column->cells[row].empty() && row < column->blankReasons.size() &&
                !column->blankReasons[row].empty())
                addBlank(chart.blanks, column->caption, column->blankReasons[row]);
        }
    }
    return chart;
}

} // namespace tk::refdata
