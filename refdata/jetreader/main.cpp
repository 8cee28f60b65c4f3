// tolvane-kestrix-jet FILE TABLE...: reads the named tables of a Jet 4.0 file with libmdb and
// writes them to stdout in the record stream of refdata/jetprotocol.h. libmdb's own messages
// (it prints to both stdout and stderr) are sent to /dev/null. A damaged file may make libmdb
// loop or crash; the parent puts a time limit on this process.

#include "number/number.h"
#include "refdata/jetprotocol.h"

// mdbtools.h opens its extern "C" block before including glib, which C++ cannot take.
#include <glib.h>

#include <mdbtools.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace jet = tk::refdata::jet;
using tk::number::numberToText;

constexpr std::size_t maxOutput = std::size_t(64) << 20;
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

std::optional<std::string> libmdbText(MdbHandle* mdb, const MdbColumn* col, const MdbField& f) {
    char* s = mdb_col_to_string(mdb, mdb->pg_buf, f.start, col->col_type, f.siz);
    if (s == nullptr) {
        return std::nullopt;
    }
    std::string text(s);
    g_free(s);
    return text;
}

std::optional<std::string> cellText(MdbHandle* mdb, const MdbColumn* col, const MdbField& f) {
    // A Boolean is held in the null mask itself: a clear bit is False.
    if (col->col_type == MDB_BOOL) {
        return std::string(f.is_null ? "False" : "True");
    }
    if (f.is_null) {
        return std::nullopt;
    }
    const auto pageSize = std::size_t(mdb->fmt->pg_size);
    if (f.start < 0 || f.siz < 0 || std::size_t(f.start) + std::size_t(f.siz) > pageSize) {
        return std::nullopt;
    }
    const unsigned char* p = mdb->pg_buf + f.start;
    const auto need = [&](int bytes) { return f.siz >= bytes; };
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
        return need(4) ? std::optional(jet::singleText(readLittleEndian<float>(p))) : std::nullopt;
    case MDB_DOUBLE:
        return need(8) ? std::optional(numberToText(readLittleEndian<double>(p))) : std::nullopt;
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_DATETIME:
        return libmdbText(mdb, col, f);
    default:
        return std::nullopt; // binary, OLE and the like: nothing to show in a text box
    }
}

// Writes one table; false when its rows cannot be made out.
bool writeTable(MdbHandle* mdb, MdbTableDef* table, Output& out) {
    if (mdb_read_columns(table) == nullptr) {
        return false;
    }
    const unsigned numCols = table->num_cols;
    out.add('T', table->name);
    for (unsigned i = 0; i < numCols; ++i) {
        const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        out.add('C', col->name);
    }
    std::vector<MdbField> fields(numCols == 0 ? 1 : numCols);
    mdb_rewind_table(table);
    while (numCols > 0 && mdb_fetch_row(table)) {
        // mdb_fetch_row has just cracked row cur_row - 1 of the page in pg_buf; crack it
        // again to learn which cells are NULL and where each value lies.
        int start = 0;
        size_t size = 0;
        if (table->cur_row == 0 || mdb_find_row(mdb, int(table->cur_row - 1), &start, &size) != 0) {
            return false;
        }
        const int count = mdb_crack_row(table, start & 0x1fff, size, fields.data());
        if (count < 0 || unsigned(count) > numCols) {
            return false;
        }
        std::vector<std::optional<std::string>> cells(numCols);
        for (int i = 0; i < count; ++i) {
            const int colnum = fields[std::size_t(i)].colnum;
            if (colnum < 0 || unsigned(colnum) >= numCols) {
                return false;
            }
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, colnum));
            cells[std::size_t(colnum)] = cellText(mdb, col, fields[std::size_t(i)]);
        }
        out.add('R');
        for (const auto& cell : cells) {
            if (cell) {
                out.add('V', *cell);
            } else {
                out.add('N');
            }
        }
        if (out.full()) {
            return false;
        }
    }
    return true;
}

std::string headOf(const char* path) {
    std::string head(jet::headBytes, '\0');
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        return {};
    }
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
    return head;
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
    if (jet::classify(headOf(argv[1])) != jet::Magic::Jet4) {
        out.add('F', "it is not a Jet 4.0 database");
        out.finish();
        return 0;
    }
    // Jet 4.0 files are made of whole 4 KiB pages; anything else was cut short or padded.
    if (std::FILE* f = std::fopen(argv[1], "rb")) {
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fclose(f);
        if (size <= 0 || size % 4096 != 0) {
            out.add('F', "it is damaged (its length is not a whole number of Jet pages)");
            out.finish();
            return 0;
        }
    }
    MdbHandle* mdb = mdb_open(argv[1], MDB_NOFLAGS); // read-only
    if (mdb == nullptr) {
        out.add('F', "libmdb cannot open it");
        out.finish();
        return 0;
    }
    if (mdb_read_catalog(mdb, MDB_TABLE) == nullptr) {
        out.add('F', "its table catalogue cannot be read");
    } else {
        for (int i = 2; i < argc; ++i) {
            MdbTableDef* table = mdb_read_table_by_name(mdb, argv[i], MDB_TABLE);
            if (table == nullptr) {
                out.add('M', argv[i]);
                continue;
            }
            const bool ok = writeTable(mdb, table, out);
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
