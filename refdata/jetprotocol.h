#pragma once
// The stream the Jet reader writes to its parent: records of one tag byte, a 32-bit
// little-endian payload length and the payload (UTF-8). Standard C++ only: both sides use it.
//
//   'K' magic             first record
//   'T' table name        a table follows: 'C' column names, then rows of 'R' and one 'V' text
//                         or 'N' (NULL, empty payload) per column
//   'M' table name        the file has no such table
//   'D' table name, NUL,  the table is in the file but cannot be read whole (a page past the
//       fault             end of a file cut short, a reference to a page of the wrong kind)
//   'U' unread cells      after a table's rows: the cells of one column that hold a value the
//                         reader could not turn into text (shown as NULL), unreadPayload()
//   'W' fault             what is wrong with the file as a whole although tables were read
//                         (its length is not a whole number of pages)
//   'F' fault             the file cannot be read at all
// A fault is a record (refdata/core/fault.h), written by faultPayload(); the words for the user
// are made from it on the program's side.
//   'E'                   end of output

#include "refdata/core/fault.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk::refdata::jet {

inline constexpr std::string_view magic = "tolvane-kestrix-jet 1";

// What a file's first bytes (at least 0x15 of them, fewer give Unknown) say it is.
enum class Magic { SQLite3, Jet3, Jet4, Ace, Unknown };
inline constexpr std::size_t headBytes = 0x15;
Magic classify(std::string_view head);

// Currency, a 64-bit count of ten-thousandths, written exactly without trailing zeros.
std::string currencyText(std::int64_t tenThousandths);
// A Single with the digits it was entered with (8.002, not 8.00199985504150), in the plain form.
std::string singleText(float value);

void appendRecord(std::string& out, char tag, std::string_view payload = {});

struct TableRows {
    std::string name;
    std::vector<std::string> columns;
    std::size_t rowCount = 0;
    // Row-major, columns.size() cells a row: the texts one after another in `text`, and where
    // each ends, or'ed with nullBit for a NULL. One buffer, not a string per cell.
    static constexpr std::uint64_t nullBit = std::uint64_t(1) << 63;
    std::string text;
    std::vector<std::uint64_t> ends;

    // nullopt for a NULL and for a cell the table lacks.
    std::optional<std::string_view> cell(std::size_t row, std::size_t column) const;
    friend bool operator==(const TableRows&, const TableRows&) = default;
};

// A fault as a payload: its fields separated by NUL.
std::string faultPayload(const Fault& fault);

struct Damage {
    std::string table;
    Fault detail;
    friend bool operator==(const Damage&, const Damage&) = default;
};
// The payload of a 'D' record.
std::string damagePayload(std::string_view table, const Fault& detail);

// The cells of one column that hold a value but were written as NULL: the column's type is one
// the reader does not turn into text (OLE Object, Binary, a type it does not know), or the cell
// is not a value of its type (a Decimal with more digits than its precision).
struct UnreadCells {
    std::string table;
    std::string column;
    unsigned type = 0; // Jet's number of the column's type
    unsigned precision = 0;
    unsigned scale = 0;
    bool typeUnread = false;       // no value of this type is read
    std::vector<std::size_t> rows; // from 1, in scan order
    friend bool operator==(const UnreadCells&, const UnreadCells&) = default;
};
// The payload of a 'U' record: table, column, type, precision, scale, "T" (type unread) or
// "C", and the rows joined by ",", separated by NUL.
std::string unreadPayload(const UnreadCells& cells);

struct Decoded {
    std::vector<TableRows> tables;
    std::vector<std::string> missing;
    std::vector<Damage> damaged;
    std::vector<UnreadCells> unread;
    Fault fileDamage; // the 'W' fault, if any
    Fault fatal;      // the 'F' fault, if any
};

// Checks the whole stream's shape; nullopt when it is malformed or incomplete.
std::optional<Decoded> decode(std::string_view stream);

} // namespace tk::refdata::jet
