// tolvane-kestrix-jet FILE TABLE...: reads the named tables of a Jet 3 or Jet 4 file and writes
// them to stdout in the record stream of refdata/jetprotocol.h. libmdb reads the catalogue and
// the column definitions; the pages of each table (its definition chain, usage map, data pages,
// long values) are found, checked and read here (jetpages.h), where libmdb differs from Access
// on files that were used for years and passes over pages that a file cut short lacks. A table
// with a page past the end of the file, or a reference to a page of the wrong kind, is reported
// as damaged, never as complete, as a record (refdata/core/fault.h) that the program words.
// libmdb's own messages (it prints to both stdout and stderr)
// are sent to /dev/null. A damaged file may make libmdb loop or crash; the parent puts a time
// limit on this process.

#include "number/number.h"
#include "refdata/jetprotocol.h"
#include "refdata/jetreader/confine.h"
#include "refdata/jetreader/jetpages.h"

// mdbtools.h opens its extern "C" block before including glib, which C++ cannot take.
#include <glib.h>

#include <mdbtools.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <optional>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace jet = tk::refdata::jet;
using tk::number::numberToText;

constexpr std::size_t maxOutput = std::size_t(64) << 20;
constexpr std::size_t maxLongValue = std::size_t(16) << 20;
constexpr int maxPointerHops = 8;
constexpr unsigned selfTimeoutSeconds = 60; // in case the parent is gone

class Output {
public:
    explicit Output(int fd) : fd_(fd) { jet::appendRecord(buf_, 'K', jet::magic); }
    void add(char tag, std::string_view payload = {}) { jet::appendRecord(buf_, tag, payload); }
    bool full() const { return buf_.size() > maxOutput; }
    // Where the next record starts, to take back a table that turned out damaged.
    std::size_t mark() const { return buf_.size(); }
    void rollback(std::size_t at) { buf_.resize(at); }
    void finish() {
        add('E');
        const char* p = buf_.data();
        std::size_t left = buf_.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n <= 0) {
                return;
            }
            p += n;
            left -= std::size_t(n);
        }
    }

private:
    int fd_;
    std::string buf_;
};

template <typename T> T readLittleEndian(const unsigned char* p) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        v |= std::uint64_t(p[i]) << (8 * i);
    }
    T out;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&out, &v, 8);
    } else {
        const auto narrow = static_cast<std::uint32_t>(v);
        if constexpr (sizeof(T) == 4) {
            std::memcpy(&out, &narrow, 4);
        } else if constexpr (sizeof(T) == 2) {
            const auto v16 = static_cast<std::uint16_t>(narrow);
            std::memcpy(&out, &v16, 2);
        } else {
            const auto v8 = static_cast<std::uint8_t>(narrow);
            std::memcpy(&out, &v8, 1);
        }
    }
    return out;
}

// Jet 3 text is in the code page the header names (Windows-1252 when it names none or one
// this system cannot convert).
class CodePage {
public:
    explicit CodePage(std::uint16_t number) {
        if (number != 0) {
            cd_ = iconv_open("UTF-8", ("CP" + std::to_string(number)).c_str());
        }
        if (cd_ == iconv_t(-1)) {
            cd_ = iconv_open("UTF-8", "CP1252");
        }
    }
    ~CodePage() {
        if (cd_ != iconv_t(-1)) {
            iconv_close(cd_);
        }
    }
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    std::string toUtf8(jet::Bytes bytes) const {
        std::string out;
        if (cd_ == iconv_t(-1)) {
            return out;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> in(bytes.begin(), bytes.end());
        char* src = in.data();
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char buf[1024];
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, std::size_t(dst - buf));
            if (r == std::size_t(-1) && errno != E2BIG) {
                out += "\xEF\xBF\xBD"; // a byte the code page does not define
                ++src;
                --srcLeft;
            }
        }
        return out;
    }

private:
    iconv_t cd_ = iconv_t(-1);
};

// The file's pages, each checked against the file's length and decoded when the file is encoded.
class PageFile {
public:
    PageFile(int fd, const jet::FileHeader& header, long long fileSize)
        : fd_(fd), size_(header.pageSize),
          pages_(std::uint32_t(std::min<long long>(
              fileSize / static_cast<long long>(header.pageSize), 0xFFFFFF + 1LL))),
          key_(header.key) {}
    std::uint32_t pages() const { return pages_; }
    std::size_t pageSize() const { return size_; }
    bool exists(std::uint32_t number) const { return number < pages_; }
    bool read(std::uint32_t number, std::vector<unsigned char>& into) const {
        into.resize(size_);
        if (!exists(number) ||
            ::pread(fd_, into.data(), size_, off_t(number) * off_t(size_)) != ssize_t(size_)) {
            return false;
        }
        jet::decodePage(into, number, key_);
        return true;
    }

private:
    int fd_;
    std::size_t size_;
    std::uint32_t pages_;
    std::uint32_t key_;
};

using tk::refdata::Fault;
using tk::refdata::FaultKind;
using tk::refdata::FaultSubject;

// What a fault of a table is about: its definition, its usage map, a row, a Memo value.
struct Subject {
    FaultSubject what = FaultSubject::None;
    long long row = 0;
    std::string column;
};

Fault fault(FaultKind kind, long long page = 0) {
    Fault f;
    f.kind = kind;
    f.page = page;
    return f;
}

Fault fault(FaultKind kind, const Subject& about, long long page = 0, long long pageRow = 0) {
    Fault f = fault(kind, page);
    f.subject = about.what;
    f.row = about.row;
    f.column = about.column;
    f.pageRow = pageRow;
    return f;
}

class Reader {
public:
    Reader(const jet::FileHeader& header, const PageFile& file)
        : jet3_(header.magic == jet::Magic::Jet3), file_(file), pageSize_(header.pageSize),
          codePage_(header.codePage) {}

    // Why the last table could not be read whole.
    const Fault& damage() const { return damage_; }

    // The pages of a table's definition, of its usage map, and the data pages the map lists:
    // all within the file and of their kind. False (with damage()) otherwise.
    bool checkTable(std::uint32_t definition, std::vector<std::uint32_t>& dataPages) {
        std::vector<unsigned char> page;
        std::vector<unsigned char> first;
        std::uint32_t at = definition;
        // Page 0 is the header: as a first definition page it is damage, as a next one the end.
        for (std::uint32_t hops = 0; hops == 0 || at != 0; ++hops) {
            if (hops > file_.pages()) {
                return fail(fault(FaultKind::DefinitionCircle));
            }
            if (!pageOfKind(at, jet::pageDefinition, {FaultSubject::Definition, 0, {}}, page)) {
                return false;
            }
            if (hops == 0) {
                first = page;
            }
            at = readLittleEndian<std::uint32_t>(page.data() + 4);
        }
        // The usage map: a row on a data page, pointed at from the definition.
        const std::size_t mapAt = jet3_ ? 35 : 55;
        const auto mapRow = jet::rowPointer(readLittleEndian<std::uint32_t>(first.data() + mapAt));
        std::vector<unsigned char> mapPage;
        const auto slot = findRow(mapRow, mapPage, std::nullopt, {FaultSubject::UsageMap, 0, {}});
        if (!slot) {
            return false;
        }
        const auto map = jet::Bytes(mapPage).subspan(slot->start, slot->size);
        if (map.size() < 5) {
            return fail(fault(FaultKind::UsageMapShort));
        }
        dataPages.clear();
        const auto addPage = [&](std::uint64_t number) {
            if (number >= file_.pages()) {
                return fail(
                    fault(FaultKind::DataPagePastEnd,
                          static_cast<long long>(std::min<std::uint64_t>(number, 0xFFFFFFFF))));
            }
            dataPages.push_back(std::uint32_t(number));
            return true;
        };
        if (map[0] == 0) {
            const std::uint64_t base = readLittleEndian<std::uint32_t>(map.data() + 1);
            for (std::size_t bit = 0; bit < (map.size() - 5) * 8; ++bit) {
                if ((map[5 + bit / 8] >> (bit % 8) & 1) != 0 && !addPage(base + bit)) {
                    return false;
                }
            }
        } else if (map[0] == 1) {
            const std::size_t perPage = (pageSize_ - 4) * 8;
            std::vector<unsigned char> bitmap;
            for (std::size_t i = 0; 1 + 4 * i + 4 <= map.size(); ++i) {
                const auto number = readLittleEndian<std::uint32_t>(map.data() + 1 + 4 * i);
                if (number == 0) {
                    continue;
                }
                if (!pageOfKind(number, jet::pageUsageMap, {FaultSubject::UsageMap, 0, {}},
                                bitmap)) {
                    return false;
                }
                for (std::size_t bit = 0; bit < perPage; ++bit) {
                    if ((bitmap[4 + bit / 8] >> (bit % 8) & 1) != 0 &&
                        !addPage(std::uint64_t(i) * perPage + bit)) {
                        return false;
                    }
                }
            }
        } else {
            return fail(fault(FaultKind::UsageMapUnknown));
        }
        // In page order, each once, as a scan reads them.
        std::sort(dataPages.begin(), dataPages.end());
        dataPages.erase(std::unique(dataPages.begin(), dataPages.end()), dataPages.end());
        return true;
    }

    // Writes one table; false (with damage()) when its rows cannot be read whole.
    bool writeTable(MdbTableDef* table, const std::vector<std::uint32_t>& dataPages, Output& out) {
        if (mdb_read_columns(table) == nullptr) {
            return fail(fault(FaultKind::ColumnsUnreadable));
        }
        std::vector<const MdbColumn*> columns;
        std::vector<jet::ColumnLayout> layout;
        bool variable = false;
        for (unsigned i = 0; i < table->num_cols; ++i) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            columns.push_back(col);
            layout.push_back({unsigned(col->col_num), col->var_col_num,
                              std::size_t(std::max(col->fixed_offset, 0)),
                              std::size_t(std::max(col->col_size, 0)), col->is_fixed != 0});
            variable = variable || col->is_fixed == 0;
        }
        out.add('T', table->name);
        for (const MdbColumn* col : columns) {
            out.add('C', col->name);
        }
        if (columns.empty()) {
            return true;
        }
        // The rows of each column whose value could not be turned into text: no cell is
        // left blank without a word.
        std::vector<std::vector<std::size_t>> unreadRows(columns.size());
        const auto owner = std::uint32_t(table->entry->table_pg);
        std::vector<unsigned char> page;
        std::vector<unsigned char> target;
        std::size_t rows = 0;
        for (const std::uint32_t number : dataPages) {
            if (!file_.read(number, page)) {
                return fail(fault(FaultKind::DataPageUnreadable, number));
            }
            // A data page of another table may be left in a map; anything else is damage.
            if (page[0] != jet::pageData) {
                return fail(fault(FaultKind::DataPageOtherKind, number));
            }
            if (readLittleEndian<std::uint32_t>(page.data() + 4) != owner) {
                continue;
            }
            const auto slots = jet::rowSlots(page, jet3_);
            if (!slots) {
                return fail(fault(FaultKind::RowTableDamaged, number));
            }
            for (const jet::RowSlot& slot : *slots) {
                // Deleted rows, and the data of moved rows (read through their pointers), are
                // not rows of the scan.
                if (slot.flags & jet::rowDeleted) {
                    continue;
                }
                ++rows;
                const Subject where{FaultSubject::Row, static_cast<long long>(rows), {}};
                const std::vector<unsigned char>* in = &page;
                jet::RowSlot row = slot;
                for (int hop = 0; row.flags & jet::rowMoved; ++hop) {
                    if (hop == maxPointerHops || row.size < 4) {
                        return fail(fault(FaultKind::PointsToItself, where));
                    }
                    const auto to =
                        jet::rowPointer(readLittleEndian<std::uint32_t>(in->data() + row.start));
                    const auto found = findRow(to, target, owner, where);
                    if (!found) {
                        return false;
                    }
                    row = *found;
                    in = &target;
                }
                const auto cells = jet::crackRow(*in, row.start, row.size, jet3_, variable, layout);
                if (!cells) {
                    return fail(fault(FaultKind::Damaged, where));
                }
                out.add('R');
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    bool unread = false;
                    const auto text = cellText(*in, columns[c], (*cells)[c], where, unread);
                    if (!damage_.empty()) {
                        return false;
                    }
                    if (text) {
                        out.add('V', *text);
                    } else {
                        out.add('N');
                    }
                    if (unread) {
                        unreadRows[c].push_back(rows);
                    }
                }
                if (out.full()) {
                    return false;
                }
            }
        }
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!unreadRows[c].empty()) {
                const MdbColumn* col = columns[c];
                const bool decimal = col->col_type == MDB_NUMERIC;
                out.add('U',
                        jet::unreadPayload({table->name, col->name, unsigned(col->col_type),
                                            decimal ? precision(col) : 0, decimal ? scale(col) : 0,
                                            !typeRead(col->col_type), unreadRows[c]}));
            }
        }
        return true;
    }

    bool fail(Fault why) {
        damage_ = std::move(why);
        return false;
    }
    void clearDamage() { damage_ = {}; }

private:
    // Page `number` into `into`, checked to be in the file and of `kind`.
    bool pageOfKind(std::uint32_t number, unsigned char kind, const Subject& what,
                    std::vector<unsigned char>& into) {
        if (!file_.exists(number)) {
            return fail(fault(FaultKind::PagePastEnd, what, number));
        }
        if (number == 0) {
            return fail(fault(FaultKind::PageIsHeader, what));
        }
        if (!file_.read(number, into)) {
            return fail(fault(FaultKind::PageUnreadable, what, number));
        }
        if (into[0] != kind) {
            return fail(fault(FaultKind::PageOtherKind, what, number));
        }
        return true;
    }

    // The row a pointer names, on a data page: of the table `owner`, or of any owner when
    // nullopt, or a long-value (LVAL) page when 0.
    std::optional<jet::RowSlot> findRow(jet::RowPointer at, std::vector<unsigned char>& page,
                                        std::optional<std::uint32_t> owner, const Subject& what) {
        if (!pageOfKind(at.page, jet::pageData, what, page)) {
            return std::nullopt;
        }
        const std::uint32_t pageOwner = readLittleEndian<std::uint32_t>(page.data() + 4);
        static constexpr std::uint32_t lval = 'L' | 'V' << 8 | 'A' << 16 | std::uint32_t('L') << 24;
        if (owner && pageOwner != (*owner == 0 ? lval : *owner)) {
            fail(fault(*owner == 0 ? FaultKind::PageNoLongValues : FaultKind::PageOtherTable, what,
                       at.page));
            return std::nullopt;
        }
        const auto slots = jet::rowSlots(page, jet3_);
        if (!slots || at.row >= slots->size()) {
            fail(fault(FaultKind::RowNotThere, what, at.page, at.row));
            return std::nullopt;
        }
        jet::RowSlot slot = (*slots)[at.row];
        if (slot.flags & jet::rowDeleted) {
            // The data of a moved row: its bounds were not checked with the live rows.
            const std::size_t end =
                at.row == 0 ? pageSize_ : std::min((*slots)[at.row - 1].start, pageSize_);
            if (slot.start > end || slot.start < (jet3_ ? 10u : 14u) + 2 * slots->size()) {
                fail(fault(FaultKind::RowDamaged, what, at.page, at.row));
                return std::nullopt;
            }
            slot.size = end - slot.start;
            slot.flags = 0;
        }
        return slot;
    }

    // A Memo's bytes: inline, on one LVAL page or chained over several; nullopt (with
    // damage()) when the value is not there whole.
    std::optional<std::string> longValueBytes(jet::Bytes cell, const Subject& what) {
        const auto value = jet::longValue(cell);
        if (!value) {
            fail(fault(FaultKind::Damaged, what));
            return std::nullopt;
        }
        if (value->length > maxLongValue) {
            Fault tooLong = fault(FaultKind::TooLong, what);
            tooLong.number = static_cast<long long>(maxLongValue >> 20);
            fail(tooLong);
            return std::nullopt;
        }
        if (value->kind == jet::LongValue::Inline) {
            const auto data = cell.subspan(12, value->length);
            return std::string(data.begin(), data.end());
        }
        std::string bytes;
        std::vector<unsigned char> lval;
        jet::RowPointer at = value->first;
        for (std::uint32_t hop = 0; bytes.size() < value->length; ++hop) {
            if (hop > file_.pages()) {
                fail(fault(FaultKind::Circle, what));
                return std::nullopt;
            }
            const auto row = findRow(at, lval, 0, what);
            if (!row) {
                return std::nullopt;
            }
            const auto data = jet::Bytes(lval).subspan(row->start, row->size);
            if (value->kind == jet::LongValue::OnePage) {
                if (data.size() < value->length) {
                    fail(fault(FaultKind::CutShort, what));
                    return std::nullopt;
                }
                return std::string(data.begin(), data.begin() + std::ptrdiff_t(value->length));
            }
            if (data.size() < 4) {
                fail(fault(FaultKind::CutShort, what));
                return std::nullopt;
            }
            const auto piece =
                data.subspan(4, std::min(data.size() - 4, value->length - bytes.size()));
            bytes.append(piece.begin(), piece.end());
            const auto next = readLittleEndian<std::uint32_t>(data.data());
            if (next == 0) {
                break;
            }
            at = jet::rowPointer(next);
        }
        if (bytes.size() != value->length) {
            fail(fault(FaultKind::CutShort, what));
            return std::nullopt;
        }
        return bytes;
    }

    std::string text(jet::Bytes bytes) const {
        return jet3_ ? codePage_.toUtf8(bytes) : jet::jet4Text(bytes);
    }

    // A Decimal's precision and scale: the column definition's bytes 11 and 12, which libmdb
    // reads into col_scale and col_prec, the other way round.
    static unsigned precision(const MdbColumn* col) {
        return unsigned(std::max(col->col_scale, 0));
    }
    static unsigned scale(const MdbColumn* col) { return unsigned(std::max(col->col_prec, 0)); }

    // Whether the reader turns a column's values into text at all.
    static bool typeRead(int type) {
        switch (type) {
        case MDB_BOOL:
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_DATETIME:
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_REPID:
        case MDB_NUMERIC:
            return true;
        default:
            return false; // binary, OLE and what Access after 2003 added: no text to show
        }
    }

    // The cell's text; nullopt for a NULL, and (with `unread` set) for a value the reader cannot
    // turn into text.
    std::optional<std::string> cellText(const std::vector<unsigned char>& page,
                                        const MdbColumn* col, const jet::CellSpan& cell,
                                        const Subject& row, bool& unread) {
        // A Boolean is held in the null mask itself: a clear bit is False.
        if (col->col_type == MDB_BOOL) {
            return std::string(cell.null ? "False" : "True");
        }
        if (cell.null) {
            return std::nullopt;
        }
        const jet::Bytes bytes = jet::Bytes(page).subspan(cell.start, cell.size);
        const unsigned char* p = bytes.data();
        const auto need = [&](std::size_t n) {
            unread = bytes.size() < n;
            return !unread;
        };
        switch (col->col_type) {
        case MDB_BYTE:
            return need(1) ? std::optional(std::to_string(p[0])) : std::nullopt;
        case MDB_INT:
            return need(2) ? std::optional(std::to_string(readLittleEndian<std::int16_t>(p)))
                           : std::nullopt;
        case MDB_LONGINT:
            return need(4) ? std::optional(std::to_string(readLittleEndian<std::int32_t>(p)))
                           : std::nullopt;
        case MDB_MONEY:
            return need(8) ? std::optional(jet::currencyText(readLittleEndian<std::int64_t>(p)))
                           : std::nullopt;
        case MDB_FLOAT:
            return need(4) ? std::optional(jet::singleText(readLittleEndian<float>(p)))
                           : std::nullopt;
        case MDB_DOUBLE:
            return need(8) ? std::optional(numberToText(readLittleEndian<double>(p)))
                           : std::nullopt;
        case MDB_TEXT:
            return text(bytes);
        case MDB_MEMO:
            if (const auto data = longValueBytes(bytes, {FaultSubject::Memo, row.row, col->name})) {
                return text(
                    jet::Bytes(reinterpret_cast<const unsigned char*>(data->data()), data->size()));
            }
            return std::nullopt;
        case MDB_DATETIME:
            if (need(8)) {
                const double days = readLittleEndian<double>(p);
                return jet::dateText(days).value_or(numberToText(days));
            }
            return std::nullopt;
        case MDB_REPID:
            if (need(16)) {
                return jet::guidText(bytes.first(16));
            }
            return std::nullopt;
        case MDB_NUMERIC:
            if (need(17)) {
                auto value = jet::decimalText(bytes.first(17), precision(col), scale(col));
                unread = !value;
                return value;
            }
            return std::nullopt;
        default:
            unread = true;
            return std::nullopt;
        }
    }

    bool jet3_;
    const PageFile& file_;
    std::size_t pageSize_;
    CodePage codePage_;
    Fault damage_;
};

std::string headOf(int fd) {
    std::string head(jet::headerBytes, '\0');
    const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
    head.resize(n > 0 ? std::size_t(n) : 0);
    return head;
}

// The catalogue entry of a table, found as libmdb finds it (ASCII case ignored).
MdbCatalogEntry* catalogueEntry(MdbHandle* mdb, const char* name) {
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && g_ascii_strcasecmp(entry->object_name, name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

int finish(Output& out, char tag, const Fault& why) {
    out.add(tag, jet::faultPayload(why));
    out.finish();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    alarm(selfTimeoutSeconds);
    // Keep stdout for the record stream; everything else libmdb prints goes nowhere.
    const int channel = dup(STDOUT_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    if (channel < 0 || devNull < 0) {
        return 3;
    }
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);

    Output out(channel);
    if (argc < 2) {
        finish(out, 'F', fault(FaultKind::NoFileGiven));
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        return finish(out, 'F', fault(FaultKind::OpenRefused));
    }
    // Nothing of the file is parsed before the child gives up what a reader does not need.
    jet::confine(argv[1], channel);
    const jet::FileHeader header = jet::readFileHeader(headOf(fd));
    if (header.pageSize == 0) {
        return finish(out, 'F', fault(FaultKind::NotJet));
    }
    const long long size = status.st_size;
    if (size < static_cast<long long>(header.pageSize) * 3) {
        Fault tooShort = fault(FaultKind::JetTooShort);
        tooShort.number = size;
        return finish(out, 'F', tooShort);
    }
    if (header.password) {
        return finish(out, 'F', fault(FaultKind::JetPassword));
    }
    // Jet files are made of whole pages: a file that ends inside one was cut short. What lies
    // wholly before the cut is read; every table that needs a page after it is named.
    if (size % static_cast<long long>(header.pageSize) != 0) {
        Fault cut = fault(FaultKind::NotWholePages);
        cut.number = size;
        cut.number2 = static_cast<long long>(header.pageSize);
        out.add('W', jet::faultPayload(cut));
    }
    const PageFile file(fd, header, size);
    MdbHandle* mdb = mdb_open(argv[1], MDB_NOFLAGS); // read-only
    if (mdb == nullptr) {
        return finish(out, 'F', fault(FaultKind::JetNoLibrary));
    }
    Reader reader(header, file);
    // The file and its code page's converter are open: no more files from here on.
    jet::forbidOpening();
    std::vector<std::uint32_t> pages;
    if (!reader.checkTable(2, pages)) {
        Fault catalogue = reader.damage();
        catalogue.inCatalogue = true;
        out.add('F', jet::faultPayload(catalogue));
    } else if (mdb_read_catalog(mdb, MDB_TABLE) == nullptr) {
        out.add('F', jet::faultPayload(fault(FaultKind::CatalogueUnreadable)));
    } else {
        for (int i = 2; i < argc; ++i) {
            MdbCatalogEntry* entry = catalogueEntry(mdb, argv[i]);
            if (entry == nullptr) {
                out.add('M', argv[i]);
                continue;
            }
            reader.clearDamage();
            MdbTableDef* table = nullptr;
            const std::size_t mark = out.mark();
            bool ok = reader.checkTable(std::uint32_t(entry->table_pg), pages);
            if (ok) {
                table = mdb_read_table(entry);
                ok = table != nullptr ? reader.writeTable(table, pages, out)
                                      : reader.fail(fault(FaultKind::DefinitionUnreadable));
            }
            if (table != nullptr) {
                mdb_free_tabledef(table);
            }
            if (!ok && reader.damage().empty()) {
                Fault tooMuch = fault(FaultKind::TooMuchData);
                tooMuch.number = static_cast<long long>(maxOutput >> 20);
                out.add('F', jet::faultPayload(tooMuch));
                break;
            }
            if (!ok) {
                out.rollback(mark);
                out.add('D', jet::damagePayload(argv[i], reader.damage()));
            }
        }
    }
    mdb_close(mdb);
    out.finish();
    return 0;
}
