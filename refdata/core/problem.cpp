#include "refdata/core/problem.h"

#include "refdata/core/catalogue.h"
#include "refdata/core/selection.h"

#include <algorithm>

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

// What a read found damaged, as the rest of a sentence after the file's name; empty when nothing.
// The tables are named in quotes, as everywhere.
std::string damageReport(const Problem& p) {
    if (p.failedTables.empty() && p.damage.empty())
        return {};
    std::string text = " is damaged or incomplete";
    if (!p.damage.empty())
        text += ": " + describe(p.damage);
    if (p.failedTables.empty())
        return text + "; every table could still be read whole.";
    const bool one = p.failedTables.size() == 1;
    text += one ? ". One table could not be read; its fields stay empty: "
                : ". " + std::to_string(p.failedTables.size()) +
                      " tables could not be read; their fields stay empty: ";
    for (std::size_t i = 0; i < p.failedTables.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += quoted(p.failedTables[i].table) + " (" + describe(p.failedTables[i].detail) + ")";
    }
    return text + ".";
}

// A column's type as Access names it.
std::string typeName(const Problem& p) {
    switch (p.jetType) {
    case 1:
        return "Yes/No";
    case 2:
        return "Byte";
    case 3:
        return "Integer";
    case 4:
        return "Long Integer";
    case 5:
        return "Currency";
    case 6:
        return "Single";
    case 7:
        return "Double";
    case 8:
        return "Date/Time";
    case 9:
        return "Binary";
    case 10:
        return "Text";
    case 11:
        return "OLE Object";
    case 12:
        return "Memo";
    case 15:
        return "Replication ID";
    case 16:
        return "Decimal(" + std::to_string(p.precision) + "," + std::to_string(p.scale) + ")";
    case 18:
        return "Attachment or multi-valued";
    default:
        return "type number " + std::to_string(p.jetType);
    }
}

// "row 3", "rows 3 and 7", "rows 1, 2, 3, 4, 5 and 12 more".
std::string rowList(const std::vector<long long>& rows) {
    constexpr std::size_t shown = 5;
    std::string out = rows.size() == 1 ? "row " : "rows ";
    const std::size_t listed = rows.size() > shown + 1 ? shown : rows.size();
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0)
            out += i + 1 == listed && listed == rows.size() ? " and " : ", ";
        out += std::to_string(rows[i]);
    }
    if (listed < rows.size())
        out += " and " + std::to_string(rows.size() - listed) + " more";
    return out;
}

bool names(const Problem& p, std::string_view table) {
    if (p.table == table)
        return true;
    for (const FailedTable& failure : p.failedTables) {
        if (failure.table == table)
            return true;
    }
    return false;
}

constexpr std::string_view kPutDatabase =
    "put the reference database (an SQLite 3 file, or an Access 97-2003 .mdb file) in its place";
constexpr std::string_view kMayBeDamaged = " (the file may be damaged)";

std::string number(long long n) {
    return std::to_string(n);
}

// Milliseconds as seconds, with the decimals they need: 1500 as "1.5".
std::string seconds(long long ms) {
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text;
}

std::string pageText(long long page) {
    return "page " + number(page);
}

// What a Jet table's fault is about, as the start of its sentence.
std::string subject(const Fault& f) {
    switch (f.subject) {
    case FaultSubject::Definition:
        return "its definition";
    case FaultSubject::UsageMap:
        return "its usage map";
    case FaultSubject::Row:
        return "row " + number(f.row);
    case FaultSubject::Memo:
        return "the Memo value in row " + number(f.row) + ", column " + quoted(f.column);
    case FaultSubject::None:
        break;
    }
    return {};
}

std::string faultText(const Fault& f) {
    switch (f.kind) {
    case FaultKind::None:
        return {};
    case FaultKind::FileGone:
        return "the file does not exist";
    case FaultKind::FileUnreadable:
        return "the file cannot be opened for reading";
    case FaultKind::OpenRefused:
        return "it cannot be opened for reading";
    case FaultKind::FileEmpty:
        return "the file is empty (0 bytes); " + std::string(kPutDatabase);
    case FaultKind::AccessLater:
        return "it is an Access 2007 or later database (.accdb format), which the program cannot "
               "read; open it in Access and save it as an Access 2002-2003 database (.mdb)";
    case FaultKind::TextFile:
        return "it is a text file, not a database; " + std::string(kPutDatabase);
    case FaultKind::NotADatabase:
        return "it is not a database (neither SQLite 3 nor Access 97-2003); " +
               std::string(kPutDatabase);
    case FaultKind::TooMuchData:
        return "it holds more than " + number(f.number) + " MiB of values" +
               std::string(kMayBeDamaged);
    case FaultKind::JetReaderAbsent:
        return "it is an Access (Jet) database, and the Jet reader " + quoted(f.name) +
               " is neither beside the program nor in " + quoted(f.text);
    case FaultKind::JetReaderNotStarted:
        return "the Jet reader " + quoted(f.name) + " could not be started (" + f.text + ")";
    case FaultKind::JetReaderTooMuch:
        return "the Jet reader wrote more than " + number(f.number) + " MiB" +
               std::string(kMayBeDamaged);
    case FaultKind::JetReaderTimeout:
        return "the Jet reader did not finish within " + seconds(f.number) + " seconds" +
               std::string(kMayBeDamaged);
    case FaultKind::JetReaderCrashed:
        return "the Jet reader stopped abnormally" + std::string(kMayBeDamaged);
    case FaultKind::JetReaderGarbled:
        return "the Jet reader's output is incomplete or malformed";
    case FaultKind::NoFileGiven:
        return "no file given";
    case FaultKind::NotJet:
        return "it is not an Access 97-2003 (Jet) database";
    case FaultKind::JetTooShort:
        return "it is damaged or incomplete: " + number(f.number) +
               " bytes, too short for even its table catalogue";
    case FaultKind::JetPassword:
        return "it is protected by a database password, and the program asks for none; remove "
               "the password in Access (open the file with \"Open Exclusive\", then Tools, "
               "Security, Unset Database Password) and try again";
    case FaultKind::JetNoLibrary:
        return "libmdb cannot open it";
    case FaultKind::CatalogueUnreadable:
        return "its table catalogue cannot be read";
    case FaultKind::NotWholePages:
        return "its length, " + number(f.number) + " bytes, is not a whole number of " +
               number(f.number2) + "-byte pages: it was cut short";
    case FaultKind::SqliteCutShort:
        return "it is damaged or incomplete: it was cut short: it holds " + number(f.number) +
               " bytes, and its header says " + number(f.number2) + " (" + number(f.pages) +
               " pages of " + number(f.pageSize) + " bytes)";
    case FaultKind::SqliteHeaderShort:
        return "it is damaged or incomplete: its " + number(f.number) +
               " bytes are too few even for its header";
    case FaultKind::SqliteCannotOpen:
        return "SQLite cannot open it (" + f.text + ")";
    case FaultKind::SqliteNotDefensive:
        return "SQLite cannot open it (SQLite " + f.text + " lacks the defensive settings)";
    case FaultKind::SqliteNotDatabase:
        return "it is damaged or not an SQLite database (" + f.text + ")";
    case FaultKind::SqliteTable:
        return "table " + quoted(f.name) + " cannot be read (" + f.text + ")";
    case FaultKind::SqliteTimeout:
        return "reading table " + quoted(f.name) + " took more than " + number(f.number) +
               " seconds" + std::string(kMayBeDamaged);
    case FaultKind::SqliteTableDamaged:
        return "SQLite: " + f.text;
    case FaultKind::PagePastEnd:
        return subject(f) + ": " + pageText(f.page) + " lies past the end of the file";
    case FaultKind::PageIsHeader:
        return subject(f) + ": page 0 is the file's header";
    case FaultKind::PageUnreadable:
        return subject(f) + ": " + pageText(f.page) + " cannot be read";
    case FaultKind::PageOtherKind:
        return subject(f) + ": " + pageText(f.page) + " holds something else";
    case FaultKind::PageNoLongValues:
        return subject(f) + ": " + pageText(f.page) + " holds no long values";
    case FaultKind::PageOtherTable:
        return subject(f) + ": " + pageText(f.page) + " belongs to another table";
    case FaultKind::RowNotThere:
        return subject(f) + ": row " + number(f.pageRow) + " of " + pageText(f.page) +
               " is not there";
    case FaultKind::RowDamaged:
        return subject(f) + ": row " + number(f.pageRow) + " of " + pageText(f.page) +
               " is damaged";
    case FaultKind::DefinitionCircle:
        return "its definition pages go round in a circle";
    case FaultKind::UsageMapShort:
        return "its usage map is cut short";
    case FaultKind::UsageMapUnknown:
        return "its usage map is of an unknown kind";
    case FaultKind::DataPagePastEnd:
        return "its data " + pageText(f.page) + " lies past the end of the file";
    case FaultKind::DataPageUnreadable:
        return "its data " + pageText(f.page) + " cannot be read";
    case FaultKind::DataPageOtherKind:
        return "its data " + pageText(f.page) + " holds something else";
    case FaultKind::RowTableDamaged:
        return "the row table of its data " + pageText(f.page) + " is damaged";
    case FaultKind::ColumnsUnreadable:
        return "its column definitions cannot be read";
    case FaultKind::DefinitionUnreadable:
        return "its definition cannot be read";
    case FaultKind::PointsToItself:
        return subject(f) + " points to itself or is cut short";
    case FaultKind::Damaged:
        return subject(f) + " is damaged";
    case FaultKind::TooLong:
        return subject(f) + " is longer than " + number(f.number) + " MiB";
    case FaultKind::Circle:
        return subject(f) + " goes round in a circle";
    case FaultKind::CutShort:
        return subject(f) + " is cut short";
    }
    return {};
}

} // namespace

std::string describe(const Fault& fault) {
    const std::string text = faultText(fault);
    return fault.inCatalogue
               ? "it is damaged or incomplete: its table catalogue cannot be read (" + text + ")"
               : text;
}

std::string describe(const Problem& p) {
    switch (p.kind) {
    case ProblemKind::FileMissing: {
        const std::string missing = "The reference database " + quoted(p.file) +
                                    " was not found in the folder " + quoted(p.folder) +
                                    ", the folder the program was started in.";
        const std::string which = p.copy.besideProgram ? "the copy beside the program"
                                                       : "the copy installed with the program";
        if (p.copyShown) {
            const std::string damage = damageReport(p);
            return missing + " The look-up pages show " + which + ", from the folder " +
                   quoted(p.copy.folder) + " (read-only)." +
                   (damage.empty() ? std::string() : " That copy" + damage);
        }
        if (!p.copy.folder.empty() && !p.detail.empty()) {
            std::string capital = which;
            capital[0] = 'T';
            return missing + " " + capital + ", in the folder " + quoted(p.copy.folder) +
                   ", cannot be used either: " + describe(p.detail) + "." +
                   std::string(kPagesStayEmpty);
        }
        return missing + copyHint(p.copy, false) + std::string(kPagesStayEmpty);
    }
    case ProblemKind::FileUnusable:
        return "The " + database(p) + " cannot be used: " + describe(p.detail) + "." +
               copyHint(p.copy, true) + std::string(kPagesStayEmpty);
    case ProblemKind::NoTables: {
        std::string tables;
        for (const TableSpec& spec : catalogue())
            tables += (tables.empty() ? "" : ", ") + quoted(spec.table);
        return "The " + database(p) + " holds none of the program's tables (" + tables +
               "); it may be damaged or a different database." + copyHint(p.copy, true) +
               std::string(kPagesStayEmpty);
    }
    case ProblemKind::FileDamaged:
        return "The " + database(p) + damageReport(p) + copyHint(p.copy, true);
    case ProblemKind::TableMissing:
        return "The table " + quoted(p.table) + " is missing from the " + database(p) +
               "; its fields stay empty.";
    case ProblemKind::ColumnMissing:
        return "The table " + quoted(p.table) + " of the " + database(p) + " has no column " +
               quoted(p.column) + "; its fields stay empty.";
    case ProblemKind::NoRow:
        return "The table " + quoted(p.table) + " of the " + database(p) + " has no row " +
               std::to_string(p.row) + " (it holds " + std::to_string(p.rows) +
               " rows); its fields stay empty.";
    case ProblemKind::TypeUnread: {
        const bool one = p.cellRows.size() == 1;
        return "The column " + quoted(p.column) + " of the table " + quoted(p.table) + " of the " +
               database(p) + " is of a type the program cannot show (" + typeName(p) + "); its " +
               (one ? "value in " : "values in ") + rowList(p.cellRows) +
               (one ? " stays empty." : " stay empty.");
    }
    case ProblemKind::CellsUnread: {
        const bool one = p.cellRows.size() == 1;
        return "The column " + quoted(p.column) + " (" + typeName(p) + ") of the table " +
               quoted(p.table) + " of the " + database(p) + " holds " +
               (one ? "a value" : "values") + " the program cannot read in " + rowList(p.cellRows) +
               (one ? "; it stays empty." : "; they stay empty.");
    }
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
                          std::string_view column, bool tableRead, long long row) {
    for (const Problem& p : problems) {
        if (!names(p, table))
            continue;
        const bool unread = p.kind == ProblemKind::TypeUnread || p.kind == ProblemKind::CellsUnread;
        if (!tableRead && p.kind != ProblemKind::NoRow && p.kind != ProblemKind::Overflow &&
            !unread)
            return &p;
        if (tableRead && p.kind == ProblemKind::ColumnMissing && p.column == column)
            return &p;
        if (tableRead && unread && p.column == column &&
            std::find(p.cellRows.begin(), p.cellRows.end(), row) != p.cellRows.end())
            return &p;
    }
    return !tableRead && !problems.empty() ? &problems.front() : nullptr;
}

} // namespace tk::refdata
