#pragma once
// What a printed page says, apart from its picture: each value with its caption and unit, the
// sources of the values shown and the reasons of the blank ones; and the drill chart, the whole
// drill table on one sheet. Standard C++ only, so both editions print the same words.

#include "refdata/core/sizefinder.h"

#include <string>
#include <string_view>
#include <vector>

namespace tk::refdata {

// A provenance line split into its source and its unit: "ASME B18.3 ...; max; inch" is the
// source "ASME B18.3 ...; max" in "inch" ("mm" and "inch-pounds" alike). The unit is empty for
// "; no unit" and for a line that names none.
struct SourceAndUnit {
    std::string source;
    std::string unit;
};
SourceAndUnit splitProvenance(std::string_view provenance);

struct SheetValue {
    std::string caption; // as the page names the value
    std::string value;   // exactly as shown; empty for a blank field
    std::string unit;    // "inch", "mm" or empty
};

// The values of one size list (its name and the size it shows) or of one calculator.
struct SheetGroup {
    std::string heading;
    std::string size; // the size shown; empty for a calculator
    std::vector<SheetValue> values;
};

// One source and the captions of the shown values taken from it, in the page's order.
struct SheetSource {
    std::string source;
    std::vector<std::string> captions;
};

// Why a shown field is blank; captions with the same reason share one line.
struct SheetBlank {
    std::vector<std::string> captions;
    std::string reason;
};

struct Sheet {
    std::string title; // the page's tab caption
    std::vector<SheetGroup> groups;
    std::vector<SheetSource> sources;
    std::vector<SheetBlank> blanks;
};

// The sheet of a look-up page from the sizes it shows (as copied by Ctrl+Shift+C): units and
// sources from each value's provenance, one source line per distinct source, one blank line
// per distinct reason. A value without provenance (a legacy file) has no unit and no source.
Sheet lookupSheet(std::string title, const std::vector<ShownSize>& sizes);

// Adds the sources and blanks of `group`'s values to `sheet`, given each value's provenance
// and blank reason in the same order. Used by lookupSheet; pages that mix calculators and
// tables add their groups one by one.
void addGroup(Sheet& sheet, SheetGroup group, const std::vector<std::string>& provenance,
              const std::vector<std::string>& blankReasons);

// The drill table as a chart: every drill with its decimal in inches, the same in millimetres
// and its tap, and the table's sources and blank reasons at its foot.
struct DrillChartRow {
    std::string size;
    std::string inch;
    std::string mm; // inchToMillimetres of the inch decimal
    std::string tap;
};
struct DrillChart {
    // Column headings: the drill size, the decimal equivalents (over their "in" and "mm"
    // columns) and the tap, as the page captions them.
    std::string sizeHeading;
    std::string decimalHeading;
    std::string tapHeading;
    std::vector<DrillChartRow> rows;
    std::vector<SheetSource> sources;
    std::vector<SheetBlank> blanks;
};

// The table's columns as the page shows them, with their captions, provenance and, per row, the
// reason a blank cell is blank (empty where the cell holds a value).
struct DrillColumn {
    std::string caption;
    std::string provenance;
    std::vector<std::string> cells;
    std::vector<std::string> blankReasons;
};
DrillChart drillChart(const DrillColumn& size, const DrillColumn& decimal, const DrillColumn& tap);

// A decimal inch value as millimetres, to three places ("0.343" for ".0135", "12.700" for
// ".5000"); empty for a text that holds no number.
std::string inchToMillimetres(std::string_view inch);

} // namespace tk::refdata
