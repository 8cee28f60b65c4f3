#pragma once
// The parts of the Jet page format that the reader decodes itself, where libmdb reads files
// that Access wrote over the years differently from Access: the row offset table of a data page
// (deleted rows, rows moved to another page), rows with more or fewer cells than the table now
// defines, Jet 3 rows past 256 bytes, Jet 4 text with Unicode compression, and Memo values.
// Standard C++ only; every read is checked against the bytes it is given.

#include "refdata/jetprotocol.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk::refdata::jet {

using Bytes = std::span<const unsigned char>;

// What the header page says, its encrypted part (from 0x18) decoded.
struct FileHeader {
    Magic magic = Magic::Unknown;
    std::size_t pageSize = 0;   // 2048 (Jet 3) or 4096 (Jet 4); 0 for anything else
    std::uint16_t codePage = 0; // of Jet 3 text; 0 when not given
    std::uint32_t key = 0;      // not 0: the pages are encoded ("Encode Database")
    bool password = false;      // a database password is set
};
inline constexpr std::size_t headerBytes = 0x18 + 128;
FileHeader readFileHeader(std::string_view firstBytes);

// An encoded file's page as it was written: every page but the header is RC4 over the page with
// the database key, xor'ed with the page number, as its four little-endian bytes.
void decodePage(std::span<unsigned char> page, std::uint32_t number, std::uint32_t key);

// The first byte of a page says what it holds.
enum PageKind : unsigned char {
    pageData = 0x01,       // rows of a table, or long values (owner "LVAL")
    pageDefinition = 0x02, // a table's definition, maybe continued on further pages
    pageUsageMap = 0x05,   // a bitmap of pages, reached from a usage map of type 1
};

// The flags of a row offset table entry.
inline constexpr std::uint16_t rowDeleted = 0x8000; // deleted, or the data of a moved row
inline constexpr std::uint16_t rowMoved = 0x4000;   // holds a pointer to the row's data

struct RowSlot {
    std::uint16_t flags = 0;
    std::size_t start = 0;
    std::size_t size = 0;
};

// The row offset table of a data or LVAL page; nullopt when it does not fit the page. Entries
// of deleted rows are listed too (their bounds unchecked: nothing reads them).
std::optional<std::vector<RowSlot>> rowSlots(Bytes page, bool jet3);

// Where a moved row's data lies: the 4-byte pointer its slot holds.
struct RowPointer {
    std::uint32_t page = 0;
    unsigned row = 0;
};
RowPointer rowPointer(std::uint32_t value);

// A column as its table defines it now.
struct ColumnLayout {
    unsigned number = 0;   // in the row's null mask; deleted columns keep theirs
    unsigned varIndex = 0; // in the row's variable offset table
    std::size_t fixedOffset = 0;
    std::size_t size = 0;
    bool fixed = false;
};

// One cell of a row: NULL, or its bytes within the page. A Boolean is its null-mask bit.
struct CellSpan {
    bool null = true;
    std::size_t start = 0;
    std::size_t size = 0;
};

// Splits the row at [start, start + size) of `page` into a cell per column of the table. The
// row may have been written before columns were deleted (more cells than the table defines) or
// added (fewer): a column is in the row when its number is below the row's cell count (and, for
// a variable one, its index below the row's variable count). A row written while the table had
// no variable column holds no variable offsets at all, and reads with every variable column
// NULL. nullopt when the row's own bookkeeping points outside it.
std::optional<std::vector<CellSpan>> crackRow(Bytes page, std::size_t start, std::size_t size,
                                              bool jet3, bool tableHasVariableColumns,
                                              std::span<const ColumnLayout> columns);

// Jet 4 text (UCS-2, or compressed: FF FE, then one-byte runs and two-byte runs switched by a
// 0x00 byte) as UTF-8; surrogate pairs are joined, a lone surrogate becomes U+FFFD.
std::string jet4Text(Bytes bytes);

// The 12-byte header of a Memo (or OLE) cell.
struct LongValue {
    enum Kind { Inline, OnePage, Chain } kind = Inline;
    std::size_t length = 0;
    RowPointer first; // OnePage, Chain
};
std::optional<LongValue> longValue(Bytes cell);

// A Date/Time cell (days since 1899-12-30, the fraction the time of day; before that day the
// fraction still counts forward from midnight) in ISO 8601 with a four-digit year: "1905-12-23",
// "2031-05-04T13:45:30", milliseconds where the value holds them ("...T13:45:30.25").
// nullopt outside the years 100 to 9999, which Access allows.
std::optional<std::string> dateText(double days);

// A Replication ID (16 bytes: a GUID, its first three fields little-endian) as Access shows it:
// "{3DE92DF4-378A-4B52-8FFF-F1D204558D79}". Empty when the cell is not 16 bytes.
std::string guidText(Bytes cell);

// A Decimal cell (a sign byte, 0x80 for negative, then a 128-bit magnitude as four 32-bit
// little-endian words, the most significant first) at its column's scale, exactly, in the plain
// form: "153", "-0.5", "12345678901234567.89". nullopt when the cell is not 17 bytes, the sign
// byte is neither 0x00 nor 0x80, or the magnitude has more digits than `precision` allows (at
// most 28, and at least `scale`).
std::optional<std::string> decimalText(Bytes cell, unsigned precision, unsigned scale);

} // namespace tk::refdata::jet
