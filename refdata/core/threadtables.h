#pragma once
// The thread card's tables as the build compiles them from data/threads/*.csv, the drill table
// (data/Decimal Equivlents.csv) and data/SOURCES.md (tools/threadtables.cmake): the cells as
// written, each column's provenance and the Blank lines' reasons. Standard C++ only.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tk::refdata {

// A table as the build writes it: "NAME\tPROVENANCE" lines, the rows (cells between commas, a
// row a line) and "COLUMN\tROWS\tREASON" blank lines.
struct TableText {
    std::string_view name;
    std::string_view columns;
    std::string_view rows;
    std::string_view blanks; // "Blank COLUMN rows 10, 16: REASON" (rows empty: every empty cell,
                             // and every size without a row, of the column)
};

class CompiledTable {
public:
    explicit CompiledTable(const TableText& text);

    std::string_view name() const { return name_; }
    std::size_t rowCount() const { return rows_; }
    std::optional<std::size_t> column(std::string_view name) const;
    // The cell, empty for a row or column that does not exist; rows count from 0.
    std::string_view cell(std::size_t row, std::string_view column) const;
    std::string_view provenance(std::string_view column) const;
    // Why the cell of `row` (from 0; nullopt: a size the table has no row for) is blank.
    std::string_view blankReason(std::string_view column, std::optional<std::size_t> row) const;

private:
    // One list of texts: each column's name and provenance, the cells row by row, then each
    // Blank line's column, rows and reason.
    std::string_view name_;
    std::vector<std::string_view> texts_;
    std::size_t columns_ = 0;
    std::size_t rows_ = 0;
};

namespace tables {
const CompiledTable& unified();     // threads/unified: Size, Major, UNC, UNF, UNEF, UN8
const CompiledTable& metric();      // threads/metric: Size, Pitch, Series, TapDrill
const CompiledTable& clearanceIn(); // threads/clearance_in: Size, Close, Normal, Loose
const CompiledTable& clearanceMm(); // threads/clearance_mm: Size, Fine, Medium, Coarse
const CompiledTable& drills();      // Decimal Equivlents: DrillSize, DecimalEquiv
} // namespace tables

} // namespace tk::refdata
