#pragma once
// Why a reader could not read a file, or one of its tables, as a record: a kind and the details
// it needs (a page, a row, a column, a count). The readers fill it in; describe() in problem.h
// words it. Header only: the Jet reader's child process writes it without the rest of the core.

#include <string>

namespace tk::refdata {

enum class FaultKind {
    None,
    // The file as the program finds it.
    FileGone,       // it does not exist
    FileUnreadable, // it cannot be opened for reading
    OpenRefused,    // the same, as the Jet reader says it
    FileEmpty,      // 0 bytes
    AccessLater,    // an Access 2007 or later (.accdb) file
    TextFile,
    NotADatabase,
    TooMuchData, // more than `number` MiB of values
    // The Jet reader, a child process.
    JetReaderAbsent,     // `name` the reader's file name, `text` the folder it was looked for in
    JetReaderNotStarted, // `name` its path, `text` the system's reason
    JetReaderTooMuch,    // it wrote more than `number` MiB
    JetReaderTimeout,    // it did not finish within `number` milliseconds
    JetReaderCrashed,
    JetReaderGarbled,
    // What the Jet reader says of the file as a whole.
    NoFileGiven,
    NotJet,
    JetTooShort,  // `number` bytes
    JetPassword,  // a database password is set
    JetNoLibrary, // libmdb cannot open it
    CatalogueUnreadable,
    NotWholePages, // `number` bytes, not a whole number of `number2`-byte pages
    // SQLite.
    SqliteCutShort,     // it holds `number` bytes, its header says `number2` (`pages` x `pageSize`)
    SqliteHeaderShort,  // `number` bytes, too few for its header
    SqliteCannotOpen,   // `text` SQLite's message
    SqliteNotDefensive, // SQLite `text` lacks the settings for files from elsewhere
    SqliteNotDatabase,  // `text`
    SqliteTable,        // table `name` cannot be read: `text`
    SqliteTimeout,      // reading table `name` took more than `number` seconds
    SqliteTableDamaged, // `text`
    // A Jet table that cannot be read whole. Those with a subject name it first: its
    // definition, its usage map, row `row`, or the Memo value in row `row`, column `column`.
    PagePastEnd,        // subject: page `page` lies past the end of the file
    PageIsHeader,       // subject: page 0 is the file's header
    PageUnreadable,     // subject: page `page` cannot be read
    PageOtherKind,      // subject: page `page` holds something else
    PageNoLongValues,   // subject: page `page` holds no long values
    PageOtherTable,     // subject: page `page` belongs to another table
    RowNotThere,        // subject: row `pageRow` of page `page` is not there
    RowDamaged,         // subject: row `pageRow` of page `page` is damaged
    DefinitionCircle,   // its definition pages go round in a circle
    UsageMapShort,      // its usage map is cut short
    UsageMapUnknown,    // its usage map is of an unknown kind
    DataPagePastEnd,    // its data page `page` lies past the end of the file
    DataPageUnreadable, // its data page `page` cannot be read
    DataPageOtherKind,  // its data page `page` holds something else
    RowTableDamaged,    // the row table of its data page `page` is damaged
    ColumnsUnreadable,  // its column definitions cannot be read
    DefinitionUnreadable,
    PointsToItself, // subject points to itself or is cut short
    Damaged,        // subject is damaged
    TooLong,        // subject is longer than `number` MiB
    Circle,         // subject goes round in a circle
    CutShort,       // subject is cut short
};

enum class FaultSubject { None, Definition, UsageMap, Row, Memo };

struct Fault {
    FaultKind kind = FaultKind::None;
    FaultSubject subject = FaultSubject::None;
    long long row = 0; // the subject's row, from 1
    long long page = 0;
    long long pageRow = 0; // a row of `page`, from 0
    long long number = 0;
    long long number2 = 0;
    long long pages = 0;
    long long pageSize = 0;
    bool inCatalogue = false; // the fault is in the file's table catalogue
    std::string column;
    std::string name;
    std::string text; // words of another library (SQLite's message, the system's), as given

    bool empty() const { return kind == FaultKind::None; }
    bool operator==(const Fault&) const = default;
};

} // namespace tk::refdata
