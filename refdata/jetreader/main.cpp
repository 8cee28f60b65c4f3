// tolvane-kestrix-jet FILE TABLE...: reads the named tables of a Jet 3 or Jet 4 file and writes
// them to stdout in the record stream of refdata/jetprotocol.h. libmdb reads the catalogue, the
// table definitions and the usage maps; the rows themselves are read from the pages here
// (jetpages.h), where libmdb differs from Access on files that were used for years. libmdb's
// own messages (it prints to both stdout and stderr) are sent to /dev/null. A damaged file may
// make libmdb loop or crash; the parent puts a time limit on this process.

#include "number/number.h"
#include "refdata/jetprotocol.h"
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

class Reader {
public:
    Reader(MdbHandle* mdb, const jet::FileHeader& header, long fileSize)
        : mdb_(mdb), jet3_(header.magic == jet::Magic::Jet3), pageSize_(header.pageSize),
          pages_(fileSize / long(header.pageSize)), codePage_(header.codePage) {}

    // Writes one table; false when its rows cannot be made out.
    bool writeTable(MdbTableDef* table, Output& out) {
        if (mdb_read_columns(table) == nullptr) {
            return false;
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
        if (table->usage_map == nullptr) {
            return false; // libmdb would follow it regardless
        }
        const auto owner = std::uint32_t(table->entry->table_pg);
        mdb_rewind_table(table);
        std::vector<unsigned char> page;
        std::vector<unsigned char> target;
        for (long pages = 0; mdb_read_next_dpg(table) > 0; ++pages) {
            if (pages > pages_) {
                return false; // a usage map that goes round in circles
            }
            page.assign(mdb_->pg_buf, mdb_->pg_buf + pageSize_);
            const auto slots = jet::rowSlots(page, jet3_);
            if (!slots) {
                return false;
            }
            for (const jet::RowSlot& slot : *slots) {
                // Deleted rows, and the data of moved rows (read through their pointers), are
                // not rows of the scan.
                if (slot.flags & jet::rowDeleted) {
                    continue;
                }
                const std::vector<unsigned char>* in = &page;
                jet::RowSlot row = slot;
                for (int hop = 0; row.flags & jet::rowMoved; ++hop) {
                    if (hop == maxPointerHops || row.size < 4) {
                        return false;
                    }
                    const auto to =
                        jet::rowPointer(readLittleEndian<std::uint32_t>(in->data() + row.start));
                    const auto found = findRow(to, target, owner);
                    if (!found) {
                        return false;
                    }
                    row = *found;
                    in = &target;
                }
                const auto cells = jet::crackRow(*in, row.start, row.size, jet3_, variable, layout);
                if (!cells) {
                    return false;
                }
                out.add('R');
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const auto text = cellText(*in, columns[c], (*cells)[c]);
                    if (text) {
                        out.add('V', *text);
                    } else {
                        out.add('N');
                    }
                }
                if (out.full()) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    bool readPage(std::uint32_t number, std::vector<unsigned char>& into) {
        if (number == 0 || long(number) >= pages_ ||
            mdb_read_alt_pg(mdb_, number) != ssize_t(pageSize_)) {
            return false;
        }
        into.assign(mdb_->alt_pg_buf, mdb_->alt_pg_buf + pageSize_);
        return true;
    }

    // The row a pointer names, on a data page (owner != 0: of that table) or an LVAL page.
    std::optional<jet::RowSlot> findRow(jet::RowPointer at, std::vector<unsigned char>& page,
                                        std::uint32_t owner) {
        if (!readPage(at.page, page) || page[0] != 0x01) {
            return std::nullopt;
        }
        if (owner != 0 && readLittleEndian<std::uint32_t>(page.data() + 4) != owner) {
            return std::nullopt;
        }
        const auto slots = jet::rowSlots(page, jet3_);
        if (!slots || at.row >= slots->size()) {
            return std::nullopt;
        }
        jet::RowSlot slot = (*slots)[at.row];
        if (slot.flags & jet::rowDeleted) {
            // The data of a moved row: its bounds were not checked with the live rows.
            const std::size_t end =
                at.row == 0 ? pageSize_ : std::min((*slots)[at.row - 1].start, pageSize_);
            if (slot.start > end || slot.start < (jet3_ ? 10u : 14u) + 2 * slots->size()) {
                return std::nullopt;
            }
            slot.size = end - slot.start;
            slot.flags = 0;
        }
        return slot;
    }

    // A Memo's bytes: inline, on one LVAL page or chained over several.
    std::optional<std::string> longValueBytes(jet::Bytes cell) {
        const auto value = jet::longValue(cell);
        if (!value || value->length > maxLongValue) {
            return std::nullopt;
        }
        if (value->kind == jet::LongValue::Inline) {
            const auto data = cell.subspan(12, value->length);
            return std::string(data.begin(), data.end());
        }
        std::string bytes;
        std::vector<unsigned char> lval;
        jet::RowPointer at = value->first;
        for (long hop = 0; bytes.size() < value->length; ++hop) {
            const auto row = hop <= pages_ ? findRow(at, lval, 0) : std::nullopt;
            if (!row) {
                return std::nullopt;
            }
            const auto data = jet::Bytes(lval).subspan(row->start, row->size);
            if (value->kind == jet::LongValue::OnePage) {
                if (data.size() < value->length) {
                    return std::nullopt;
                }
                return std::string(data.begin(), data.begin() + std::ptrdiff_t(value->length));
            }
            if (data.size() < 4) {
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
            return std::nullopt;
        }
        return bytes;
    }

    std::string text(jet::Bytes bytes) const {
        return jet3_ ? codePage_.toUtf8(bytes) : jet::jet4Text(bytes);
    }

    std::optional<std::string> cellText(const std::vector<unsigned char>& page,
                                        const MdbColumn* col, const jet::CellSpan& cell) {
        // A Boolean is held in the null mask itself: a clear bit is False.
        if (col->col_type == MDB_BOOL) {
            return std::string(cell.null ? "False" : "True");
        }
        if (cell.null) {
            return std::nullopt;
        }
        const jet::Bytes bytes = jet::Bytes(page).subspan(cell.start, cell.size);
        const unsigned char* p = bytes.data();
        const auto need = [&](std::size_t n) { return bytes.size() >= n; };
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
            if (const auto data = longValueBytes(bytes)) {
                return text(
                    jet::Bytes(reinterpret_cast<const unsigned char*>(data->data()), data->size()));
            }
            return std::nullopt;
        case MDB_DATETIME:
            if (need(8)) {
                char* s = mdb_col_to_string(mdb_, const_cast<unsigned char*>(page.data()),
                                            int(cell.start), col->col_type, int(cell.size));
                if (s != nullptr) {
                    std::string out(s);
                    g_free(s);
                    return out;
                }
            }
            return std::nullopt;
        default:
            return std::nullopt; // binary, OLE and the like: nothing to show in a text box
        }
    }

    MdbHandle* mdb_;
    bool jet3_;
    std::size_t pageSize_;
    long pages_;
    CodePage codePage_;
};

std::string headOf(const char* path) {
    std::string head(jet::headerBytes, '\0');
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        return {};
    }
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    return head;
}

long sizeOf(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        return -1;
    }
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    return size;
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
        out.add('F', "no file given");
        out.finish();
        return 2;
    }
    const jet::FileHeader header = jet::readFileHeader(headOf(argv[1]));
    if (header.pageSize == 0) {
        out.add('F', "it is not an Access 97-2003 (Jet) database");
        out.finish();
        return 0;
    }
    // Jet files are made of whole pages; anything else was cut short or padded.
    const long size = sizeOf(argv[1]);
    if (size <= 0 || size % long(header.pageSize) != 0) {
        out.add('F', "it is damaged (its length is not a whole number of Jet pages)");
        out.finish();
        return 0;
    }
    if (header.key != 0) {
        out.add('F', "it is encoded (Access's \"Encrypt Database\"); decode it in Access "
                     "(Tools, Security, Decrypt Database) and try again");
        out.finish();
        return 0;
    }
    MdbHandle* mdb = mdb_open(argv[1], MDB_NOFLAGS); // read-only
    if (mdb == nullptr) {
        out.add('F', "libmdb cannot open it");
        out.finish();
        return 0;
    }
    Reader reader(mdb, header, size);
    if (mdb_read_catalog(mdb, MDB_TABLE) == nullptr) {
        out.add('F', "its table catalogue cannot be read");
    } else {
        for (int i = 2; i < argc; ++i) {
            MdbTableDef* table = mdb_read_table_by_name(mdb, argv[i], MDB_TABLE);
            if (table == nullptr) {
                out.add('M', argv[i]);
                continue;
            }
            const bool ok = reader.writeTable(table, out);
            mdb_free_tabledef(table);
            if (!ok) {
                out.add('F', std::string("the rows of table \"") + argv[i] +
                                 "\" cannot be read (the file may be damaged)");
                break;
            }
        }
    }
    mdb_close(mdb);
    out.finish();
    return 0;
}
