#pragma once
// The eleven tables the program reads: the name of each data source, its table and the columns
// read by name, as window.json describes them. Standard C++ only.

#include <span>
#include <string_view>

namespace tk::refdata {

// The reference database, looked up in the current working directory.
inline constexpr char databaseFileName[] = "Tolvane-Kestrix.mdb";

enum class Table : int {
    ScrewDataIn,
    ScrewDataMm,
    CounterboredIn,
    CounterboredMm,
    BoxWrench,
    OpenEndWrench,
    Socket250,
    Socket375,
    Socket500,
    Socket750,
    DecimalEquivalents,
};
inline constexpr int tableCount = 11;

struct TableSpec {
    Table id;
    const char* dataSource; // "DataEnvBoxWrench"
    const char* table;      // "Box Wrench"
    // Columns read by name, in this order; empty: every column the table has, in its order.
    std::span<const char* const> columns;
};

// The optional table in which the default database says where each column's values come from:
// columns "table", "column" and "text". A database without it is complete all the same.
inline constexpr char provenanceTable[] = "provenance";

// The optional table in which the default database says why a cell holds no value: columns
// "table", "column", "row" (1-based, as the record set counts) and "reason".
inline constexpr char blankTable[] = "blank";

// All eleven, in the order of the Table enumeration.
std::span<const TableSpec> catalogue();
// By data-source name ("DataEnvCB_mm"); nullptr when there is none of that name.
const TableSpec* findTableSpec(std::string_view dataSourceName);
// By table name, as the database names it ("Box Wrench"); nullptr when there is none.
const TableSpec* findTable(std::string_view table);

} // namespace tk::refdata
