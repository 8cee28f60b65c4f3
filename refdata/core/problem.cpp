#include "refdata/core/problem.h"

#include "refdata/core/catalogue.h"
#include "refdata/core/selection.h"

namespace tk::refdata {

namespace {

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return out;
}

// "reference database "F" in the folder "D""
std::string database(const Problem& p) {
    return "reference database " + quoted(p.file) + " in the folder " + quoted(p.folder);
}

// " A copy lies beside the program in ...: start the program from that folder." and its like.
std::string copyHint(const CopyHint& copy, bool orCopyIt) {
    if (copy.folder.empty())
        return {};
    std::string out = copy.besideProgram ? " A copy lies beside the program in "
                                         : " The copy installed with the program lies in ";
    out += quoted(copy.folder);
    out += orCopyIt ? ": start the program from that folder, or copy the file from there."
                    : ": start the program from that folder.";
    return out;
}

constexpr std::string_view kPagesStayEmpty = " The look-up pages stay empty.";

} // namespace

std::string describe(const Problem& p) {
    switch (p.kind) {
    case ProblemKind::FileMissing:
        return "The reference database " + quoted(p.file) + " was not found in the folder " +
               quoted(p.folder) + ", the folder the program was started in." +
               copyHint(p.copy, false) + std::string(kPagesStayEmpty);
    case ProblemKind::FileUnusable:
        return "The " + database(p) + " cannot be used: " + p.detail + "." +
               copyHint(p.copy, true) + std::string(kPagesStayEmpty);
    case ProblemKind::NoTables: {
        std::string tables;
        for (const TableSpec& spec : catalogue())
            tables += (tables.empty() ? "" : ", ") + quoted(spec.table);
        return "The " + database(p) + " holds none of the program's tables (" + tables +
               "); it may be damaged or a different database." + copyHint(p.copy, true) +
               std::string(kPagesStayEmpty);
    }
    case ProblemKind::TableMissing:
        return "The table " + quoted(p.table) + " is missing from the " + database(p) +
               "; its fields stay empty.";
    case ProblemKind::TableDamaged:
        return "The table " + quoted(p.table) + " of the " + database(p) +
               " cannot be read: " + p.detail + "; its fields stay empty.";
    case ProblemKind::ColumnMissing:
        return "The table " + quoted(p.table) + " of the " + database(p) + " has no column " +
               quoted(p.column) + "; its fields stay empty.";
    case ProblemKind::NoRow:
        return "The table " + quoted(p.table) + " of the " + database(p) + " has no row " +
               std::to_string(p.row) + " (it holds " + std::to_string(p.rows) +
               " rows); its fields stay empty.";
    case ProblemKind::Overflow:
        return "Overflow: item " + std::to_string(p.row) + " of the size list of table " +
               quoted(p.table) + " has no row number (the row number would pass " +
               std::to_string(kHighestListRow) + "); nothing was moved.";
    }
    return {};
}

std::string startupReport(std::span<const Problem> problems) {
    if (problems.empty())
        return {};
    std::string out;
    for (const Problem& p : problems) {
        if (!out.empty())
            out += "\n\n";
        out += describe(p);
    }
    return out + "\n\nThe calculators work as usual.";
}

const Problem* problemFor(std::span<const Problem> problems, std::string_view table,
                          std::string_view column, bool tableRead) {
    for (const Problem& p : problems) {
        if (p.table != table)
            continue;
        if (!tableRead && p.kind != ProblemKind::NoRow && p.kind != ProblemKind::Overflow)
            return &p;
        if (tableRead && p.kind == ProblemKind::ColumnMissing && p.column == column)
            return &p;
    }
    return !tableRead && !problems.empty() ? &problems.front() : nullptr;
}

} // namespace tk::refdata
