#pragma once
// Reading whole tables from a reference database file, SQLite 3 or Jet (Access 97-2003 .mdb),
// read-only.

#include "refdata/core/fault.h"
#include "refdata/recordset.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tk::refdata {

enum class FileFormat { Missing, Unreadable, Empty, SQLite3, Jet4, Jet3, Ace, Text, Unknown };

// Recognises the format from the file's first bytes.
FileFormat detectFormat(const QString& path);

struct ReadOptions {
    // The Jet reader program; empty: the one installed with this program (jetReaderPath()).
    QString jetReader;
    int jetTimeoutMs = 5000;
    qint64 jetMaxOutputBytes = qint64(64) << 20;
};

// A table the file has but that could not be read whole: it is not in `tables`.
struct TableFailure {
    QString table;
    Fault detail; // worded "its data page 70 lies past the end of the file"
    friend bool operator==(const TableFailure&, const TableFailure&) = default;
};

// The cells of a column of a table that was read that hold a value the reader could not turn
// into text: they read as NULL. The column's type is one the reader does not read (OLE Object,
// Binary, a type it does not know), or the cells are not values of their type.
// Jet's number for binary data, the type an SQLite BLOB is named by.
inline constexpr unsigned kBinaryType = 9;

struct UnreadCells {
    QString table;
    QString column;
    unsigned jetType = 0; // Jet's number of the type (kBinaryType for an SQLite BLOB)
    unsigned precision = 0;
    unsigned scale = 0;
    bool typeUnread = false;
    std::vector<long long> rows; // from 1
    friend bool operator==(const UnreadCells&, const UnreadCells&) = default;
};

struct ReadResult {
    // What is wrong with the file as a whole (worded "it is not a database ..."); empty when it
    // was read.
    Fault error;
    // The requested tables that exist, every column, every row, by table name.
    std::map<QString, RecordSet> tables;
    // Requested tables the file lacks, in request order.
    QStringList missingTables;
    // Requested tables the file has but that are damaged or lie partly past its end, in request
    // order. A table is in exactly one of `tables`, `missingTables` and `failedTables`.
    std::vector<TableFailure> failedTables;
    // Cells of the tables read that hold values the reader could not turn into text.
    std::vector<UnreadCells> unreadCells;
    // What is wrong with the file although tables could be read (worded "its length ... it was
    // cut short"); empty when nothing is.
    Fault damage;
};

// Reads the named tables whole, then closes the file. Never writes to it.
ReadResult readDatabase(const QString& path, const QStringList& tables,
                        const ReadOptions& options = {});

// The Jet reader beside the running executable, else in the libexec folder of the installation
// the executable belongs to, else in the libexec folder it was built for. Empty when none has
// it. Never searched in PATH.
QString jetReaderPath();

} // namespace tk::refdata
