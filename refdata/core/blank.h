#pragma once
// Why a bound field or a grid cell is blank, in the words of its tooltip.

#include "refdata/core/problem.h"

#include <string>
#include <string_view>

namespace tk::refdata {

// The grey dash an empty field shows; its text stays empty.
inline constexpr std::string_view kBlankMark = "\u2013";

// What a blank cell knows of itself.
struct BlankCell {
    bool tableRead = true;    // false: its table could not be read
    bool anyTableRead = true; // false: no table at all could be read
    // The load problem the cell is about (problemFor); nullptr: none.
    const Problem* problem = nullptr;
    int row = 0;                 // the data source's row, 1-based; 0: none
    std::string_view reason;     // why the database says the cell is blank; empty: it says not
    std::string_view provenance; // where the column's values come from
};

// The tooltip of a blank cell: the reason the database gives for the cell ("not defined: ..."
// or "no public source: ..."), else what its column's provenance says, else that it has none;
// for a table or column that could not be read, the load problem, a sentence to a line.
std::string blankNote(const BlankCell& cell);

// A bound field's tooltip: where its value comes from (the column's provenance), or for a blank
// field (empty `value`) why it is blank.
std::string fieldTip(std::string_view value, const BlankCell& cell);

} // namespace tk::refdata
