#pragma once
// What went wrong reading the reference database or moving a data source, as a record. The
// words for the user are made from the record here alone, for the start-up message, the
// messages of a failed move, the blank fields' tooltips and the browser edition alike.

#include <span>
#include <string>
#include <string_view>

namespace tk::refdata {

enum class ProblemKind {
    FileMissing,   // no database in the folder the program was started in
    FileUnusable,  // the file as a whole cannot be read; `detail` is the reader's reason
    NoTables,      // the file holds none of the program's tables
    TableMissing,  // `table` is not in the file
    TableDamaged,  // `table` is there but cannot be read; `detail` says why
    ColumnMissing, // `table` lacks `column`
    NoRow,         // a move to `row` of `table`, which holds `rows` rows
    Overflow,      // list index `row` of `table`'s size list has no 16-bit row number
};

// Where a copy of the database that came with the program lies, for the hint in a message.
struct CopyHint {
    std::string folder; // native separators; empty: there is none
    bool besideProgram = false;

    bool operator==(const CopyHint&) const = default;
};

struct Problem {
    ProblemKind kind = ProblemKind::FileMissing;
    std::string file;   // the database's file name
    std::string folder; // the folder it was looked for in, native separators
    std::string table;
    std::string column;
    std::string detail;
    long long row = 0;
    long long rows = 0;
    CopyHint copy;

    bool operator==(const Problem&) const = default;
};

// The message for the user: one or more sentences, ending with a full stop.
std::string describe(const Problem& problem);

// The start-up message box's text: every problem so far, then that the calculators work.
// Empty when there is none.
std::string startupReport(std::span<const Problem> problems);

// The problem a blank field of `table`'s `column` is about, or nullptr: when the table could
// not be read, the first problem naming the table, else the first of all; when it was read,
// the problem of its missing column.
const Problem* problemFor(std::span<const Problem> problems, std::string_view table,
                          std::string_view column, bool tableRead);

} // namespace tk::refdata
