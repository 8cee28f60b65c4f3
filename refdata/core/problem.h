#pragma once
// What went wrong reading the reference database or moving a data source, as a record. The
// words for the user are made from the record here alone, for the start-up message, the
// messages of a failed move, the blank fields' tooltips and the browser edition alike.

#include "refdata/core/fault.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk::refdata {

enum class ProblemKind {
    FileMissing,   // no database in the folder the program was started in; the pages show the
                   // copy that came with the program when `copyShown`, else `detail` may say why
                   // that copy could not be used
    FileUnusable,  // the file as a whole cannot be read; `detail` is the reader's fault
    NoTables,      // the file holds none of the program's tables
    FileDamaged,   // the file is damaged or incomplete: `damage` says how, `failedTables` which
                   // tables could not be read
    TableMissing,  // `table` is not in the file
    ColumnMissing, // `table` lacks `column`
    NoRow,         // a move to `row` of `table`, which holds `rows` rows
    Overflow,      // list index `row` of `table`'s size list has no 16-bit row number
    TypeUnread,    // `table`'s `column` is of a type the program does not read (`jetType`): its
                   // values in `cellRows` show empty
    CellsUnread,   // the values of `table`'s `column` in `cellRows` are not values of its type
                   // (`jetType`, `precision`, `scale`) and show empty
};

// Where a copy of the database that came with the program lies, for the hint in a message.
struct CopyHint {
    std::string folder; // native separators; empty: there is none
    bool besideProgram = false;

    bool operator==(const CopyHint&) const = default;
};

// A table a damaged file could not give whole, and why.
struct FailedTable {
    std::string table;
    Fault detail;

    bool operator==(const FailedTable&) const = default;
};

struct Problem {
    ProblemKind kind = ProblemKind::FileMissing;
    std::string file;   // the database's file name
    std::string folder; // the folder it was looked for in, native separators
    std::string table;
    std::string column;
    Fault detail;
    long long row = 0;
    long long rows = 0;
    CopyHint copy;
    bool copyShown = false;
    // What a read found damaged in the file (or in the copy shown): a note on the whole file, and
    // the tables that could not be read.
    Fault damage;
    std::vector<FailedTable> failedTables;
    // A column's type as Jet numbers it, for TypeUnread and CellsUnread, and the rows (from 1)
    // whose values could not be read.
    unsigned jetType = 0;
    unsigned precision = 0;
    unsigned scale = 0;
    std::vector<long long> cellRows;

    bool operator==(const Problem&) const = default;
};

// The message for the user: one or more sentences, ending with a full stop.
std::string describe(const Problem& problem);

// A reader's fault as the rest of a sentence: "it is a text file, not a database; ...", "its
// data page 70 lies past the end of the file". Empty for none.
std::string describe(const Fault& fault);

// The start-up message box's text: every problem so far, then that the calculators work.
// Empty when there is none.
std::string startupReport(std::span<const Problem> problems);

// The problem a blank field of `table`'s `column` is about, or nullptr: when the table could
// not be read, the first problem naming the table, else the first of all; when it was read,
// the problem of its missing column, or of its value in `row` (from 1) that could not be read.
const Problem* problemFor(std::span<const Problem> problems, std::string_view table,
                          std::string_view column, bool tableRead, long long row = 0);

} // namespace tk::refdata
