#include "number/number.h"
#include "refdata/reader_p.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace tk::refdata::detail {
namespace {

class Database {
public:
    explicit Database(sqlite3* db) : db_(db) {}
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close_v2(db_); }
    sqlite3* get() const { return db_; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const QByteArray& sql) {
        rc_ = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt_, nullptr);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// A name as an SQL identifier: in double quotes, inner double quotes doubled.
QByteArray quotedIdentifier(const QString& name) {
    QByteArray utf8 = name.toUtf8();
    utf8.replace('"', "\"\"");
    return '"' + utf8 + '"';
}

// Appends the cell's display text to the record set's current row; returns the value's size
// in bytes as SQLite gives it. A BLOB, which no text box can show, is appended as NULL with
// `blob` set.
int appendCell(RecordSet& records, sqlite3_stmt* stmt, int column, bool& blob) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        char digits[24];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(stmt, column)).ptr;
        records.appendUtf8(std::string_view(digits, std::size_t(end - digits)));
        break;
    }
    case SQLITE_FLOAT:
        records.appendUtf8(number::numberToText(sqlite3_column_double(stmt, column)));
        break;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int bytes = sqlite3_column_bytes(stmt, column);
        records.appendUtf8(std::string_view(text, std::size_t(bytes)));
        return bytes;
    }
    case SQLITE_BLOB:
        blob = true;
        records.appendNull();
        break;
    default:
        records.appendNull();
        break;
    }
    return sqlite3_column_bytes(stmt, column);
}

// A damaged or crafted file (a recursive view, say) can keep a query going without end: the
// whole read gets the Jet reader's default time and output limit.
constexpr int timeLimitMs = 5000;
constexpr qint64 maxReadBytes = qint64(64) << 20;

int pastDeadline(void* deadline) {
    return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

// A file shorter than the size its header gives (when the header's size is valid: its change
// counter equals its version-valid-for number) was cut short; SQLite itself only calls such a
// file malformed. Empty when the file is as long as it says.
Fault cutShort(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(100);
    if (head.size() < 100) {
        Fault fault;
        fault.kind = FaultKind::SqliteHeaderShort;
        fault.number = head.size();
        return fault;
    }
    const auto byte = [&](int at) { return quint32(static_cast<unsigned char>(head[at])); };
    const auto big32 = [&](int at) {
        return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    };
    const quint32 pageSize = byte(16) << 8 | byte(17);
    const qint64 bytesPerPage = pageSize == 1 ? 65536 : qint64(pageSize);
    const qint64 pages = big32(28);
    const bool powerOfTwo = (bytesPerPage & (bytesPerPage - 1)) == 0;
    if (big32(24) != big32(92) || pages == 0 || bytesPerPage < 512 || !powerOfTwo)
        return {};
    if (file.size() >= pages * bytesPerPage)
        return {};
    Fault fault;
    fault.kind = FaultKind::SqliteCutShort;
    fault.number = file.size();
    fault.number2 = pages * bytesPerPage;
    fault.pages = pages;
    fault.pageSize = bytesPerPage;
    return fault;
}

Fault sqliteFault(FaultKind kind, const Database& db, const QString& table = {}) {
    Fault fault;
    fault.kind = kind;
    fault.name = table.toStdString();
    fault.text = db.error().toStdString();
    return fault;
}

// What the program's own tables need (measured on the reference database: the smallest value
// that still reads every table), with room for a file another tool made of the same tables.
// A crafted schema or view that needs more ends in a message.
constexpr struct {
    int id;
    int value;
} untrustedLimits[] = {
    {SQLITE_LIMIT_LENGTH, 1 << 16},         // a value, a row, a schema entry (343 bytes)
    {SQLITE_LIMIT_SQL_LENGTH, 1 << 14},     // a statement, the schema's too (343 bytes)
    {SQLITE_LIMIT_COLUMN, 100},             // columns of a table or view (20)
    {SQLITE_LIMIT_EXPR_DEPTH, 10},          // (3)
    {SQLITE_LIMIT_COMPOUND_SELECT, 3},      // (0)
    {SQLITE_LIMIT_VDBE_OP, 1000},           // a statement's program (42 steps)
    {SQLITE_LIMIT_FUNCTION_ARG, 8},         // (0)
    {SQLITE_LIMIT_ATTACHED, 0},             // (0)
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 50}, // (0)
    {SQLITE_LIMIT_VARIABLE_NUMBER, 1},      // (1)
    {SQLITE_LIMIT_TRIGGER_DEPTH, 1},        // nothing is written (0)
    {SQLITE_LIMIT_WORKER_THREADS, 0},       // (0)
};

} // namespace

sqlite3* openSqlite(const QString& path, Fault& error) {
    // immutable=1: no locks, no journal; the file's bytes and times stay as they are.
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro&immutable=1";
    sqlite3* db = nullptr;
    // One thread uses the connection: no mutex around every call.
    if (sqlite3_open_v2(uri.constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error.kind = FaultKind::SqliteCannotOpen;
        error.text = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Before the schema is read: it is read under these settings.
    int on = 0;
    int trusted = 1;
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &on) != SQLITE_OK || on != 1 ||
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) != SQLITE_OK ||
        trusted != 0) {
        error.kind = FaultKind::SqliteNotDefensive;
        error.text = sqlite3_libversion();
        sqlite3_close_v2(db);
        return nullptr;
    }
    for (const auto& limit : untrustedLimits) {
        sqlite3_limit(db, limit.id, limit.value);
    }
    // These read the schema when they can; a damaged one is named by the first statement.
    sqlite3_exec(db, "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0", nullptr, nullptr,
                 nullptr);
    return db;
}

ReadResult readSqlite(const QString& path, const QStringList& tables) {
    ReadResult result;
    if (Fault cut = cutShort(path); !cut.empty()) {
        result.error = std::move(cut);
        return result;
    }
    const Database db(openSqlite(path, result.error));
    if (db.get() == nullptr) {
        return result;
    }
    // Each page is read once, in a scan: a small page cache spares allocating and touching
    // the default 2 MiB of it.
    sqlite3_exec(db.get(), "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
    QDeadlineTimer deadline(timeLimitMs);
    sqlite3_progress_handler(db.get(), 1000, pastDeadline, &deadline);
    qint64 readBytes = 0;
    for (const QString& table : tables) {
        Statement exists(db.get(), "SELECT name FROM sqlite_schema WHERE type IN ('table', "
                                   "'view') AND name = ?1 COLLATE NOCASE");
        if (!exists.ok()) {
            result.error = sqliteFault(FaultKind::SqliteNotDatabase, db);
            return result;
        }
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(exists.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(exists.get()) != SQLITE_ROW) {
            result.missingTables << table;
            continue;
        }
        // The whole table, no filter, no sort: a plain scan of a rowid table returns the rows
        // in rowid order, which is the order they were inserted in.
        Statement select(db.get(), "SELECT * FROM " + quotedIdentifier(table));
        if (!select.ok()) {
            result.error = sqliteFault(FaultKind::SqliteTable, db, table);
            return result;
        }
        RecordSet records;
        const int columns = sqlite3_column_count(select.get());
        for (int c = 0; c < columns; ++c) {
            records.columns << QString::fromUtf8(sqlite3_column_name(select.get(), c));
        }
        // The rows of each column that hold a BLOB: shown empty, never in silence.
        std::vector<std::vector<long long>> blobRows(std::size_t(std::max(columns, 0)));
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            records.appendRow();
            for (int c = 0; c < columns; ++c) {
                // The cell's text and its bookkeeping.
                bool blob = false;
                readBytes += appendCell(records, select.get(), c, blob) + qint64(sizeof(Cell));
                if (blob) {
                    blobRows[std::size_t(c)].push_back(records.rowCount());
                }
            }
            if (readBytes > maxReadBytes) {
                result.error.kind = FaultKind::TooMuchData;
                result.error.number = maxReadBytes >> 20;
                return result;
            }
        }
        if (rc == SQLITE_INTERRUPT) {
            result.error.kind = FaultKind::SqliteTimeout;
            result.error.name = table.toStdString();
            result.error.number = timeLimitMs / 1000;
            return result;
        }
        if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_IOERR) {
            // A damaged table is named, never shown in part; the others may still be whole.
            result.failedTables.push_back({table, sqliteFault(FaultKind::SqliteTableDamaged, db)});
            continue;
        }
        if (rc != SQLITE_DONE) {
            result.error = sqliteFault(FaultKind::SqliteTable, db, table);
            return result;
        }
        for (int c = 0; c < columns; ++c) {
            if (!blobRows[std::size_t(c)].empty()) {
                result.unreadCells.push_back({table, records.columns[c], kBinaryType, 0, 0, true,
                                              std::move(blobRows[std::size_t(c)])});
            }
        }
        result.tables.emplace(table, std::move(records));
    }
    return result;
}

} // namespace tk::refdata::detail
